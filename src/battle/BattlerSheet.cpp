/*
 * Copies one sheet's contents and settings into another, sizing the target first.
 */
#include "battle/BattlerSheet.h"

#include <algorithm>

namespace velkor {

namespace {
void CopyControl(TOrvaneColorControl& to, const TOrvaneColorControl& from) {
  to.SetAll(from.Red, from.Green, from.Blue, from.Gray, from.FlashRed, from.FlashGreen,
            from.FlashBlue, from.FlashLevel, false);
}
}  // namespace

void TBattlerSheet::CopyFrom(const TOrvaneSheet& other) {
  SetSize(other.Width(), other.Height());
  // Rows go one at a time through ScanLine, so nothing assumes they are adjacent in memory;
  // SetSize must come first to give the target matching rows.
  for (int y = 0; y < other.Height(); ++y)
    std::copy_n(other.ScanLine(y), other.Width(), ScanLine(y));
  Palette = other.Palette;
  Palette16 = other.Palette16;
  Transparent = other.Transparent;
  Opacity = other.Opacity;
  AutoSize = other.AutoSize;
  Brightness = other.Brightness;
  CopyControl(OwnColor, other.OwnColor);
  CopyControl(ScreenColor, other.ScreenColor);
}

}  // namespace velkor
