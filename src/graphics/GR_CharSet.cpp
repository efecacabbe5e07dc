/*
 * Caches character sheets by name and draws single frames from them. Load returns an index into
 * the cache, which the drawing takes. To trim the cache, clear the usage marks, load the names
 * still needed, which marks them again, then purge. Purging moves later entries down, so an index
 * taken before it may name another sheet or none.
 */
#include "graphics/GR_CharSet.h"

#include <algorithm>
#include <cstdint>

#include "graphics/SheetAssets.h"
#include "shell/Text.h"

namespace velkor {

namespace {

int Clamped(int opacity) {
  return std::clamp(opacity, 0, 255);
}

}  // namespace

int TLcfCharSetGraphic::IndexOf(const std::string& name) const {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (SameIgnoringCase(entries_[i].name, name, GameCodePage)) return static_cast<int>(i);
  return -1;
}

int TLcfCharSetGraphic::Load(const std::string& name) {
  const int found = IndexOf(name);
  if (found >= 0) {
    entries_[found].inUse = true;
    return found;
  }
  Entry entry{name, std::make_unique<TOrvaneSheet>(), true};
  entry.sheet->SetSize(kSheetWidth, kSheetHeight);
  // The entry is cached before loading so that a failed name is not retried every frame.
  entries_.push_back(std::move(entry));
  // If this throws, the entry stays cached and marked, so the next call with this name returns its
  // index without an error.
  LoadImageAsset(*entries_.back().sheet, name, "CharSet", true);
  return Count() - 1;
}

void TLcfCharSetGraphic::ClearUsage() {
  for (Entry& e : entries_)
    e.inUse = false;
}

void TLcfCharSetGraphic::Purge() {
  size_t i = 0;
  while (i + 1 < entries_.size()) {
    if (entries_[i].inUse) {
      ++i;
      continue;
    }
    if (entries_.size() < static_cast<size_t>(kKeepAtLeast)) break;
    // The index stays put because the next entry slides into this place. With 25 unused entries,
    // six go and 19 stay.
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void TLcfCharSetGraphic::Clear() {
  entries_.clear();
  Transparent = false;
  Translucency = 0;
  Grayed = false;
}

void TLcfCharSetGraphic::DrawCharacter(TOrvaneBoard& board, int x, int y, int sheetIndex,
                                       int charIndex, int direction, int frame, int bushMode) {
  if (bushMode < 0 || bushMode > 3) return;
  TOrvaneSheet& sheet = SheetAt(sheetIndex);
  // The block column is a non-negative modulo, so a negative character index lands above the
  // sheet (drawing nothing) instead of mixing columns; odd frames are clipped by the sheet.
  const int blockColumn = ((charIndex % 4) + 4) % 4;
  // The subtraction makes the division exact below zero too: 5 gives column 1, row 1, and -1 gives
  // column 3, row -1.
  const int blockRow = (charIndex - blockColumn) / 4;
  const int column = frame == 3 ? 1 : frame;
  const int row = direction >= 1 && direction <= 3 ? direction : 0;
  const int64_t left = int64_t{blockColumn} * 72 + int64_t{column} * kFrameWidth;
  const int64_t top = int64_t{blockRow} * 128 + int64_t{row} * kFrameHeight;
  if (left < 0 || left >= sheet.Width() || top < 0 || top >= sheet.Height()) return;

  sheet.Transparent = Transparent;
  sheet.OwnColor.SetTone(100, 100, 100, Grayed ? 0 : 100, true);
  // Level 3 gives 165 and a half of 82; from level 9 on both are negative and get clamped to 0.
  const int full = 255 - 30 * Translucency;
  const int half = full / 2;
  // Source and target move down by the same firstRow, so the two strips of a split frame meet
  // without a gap.
  auto draw = [&](int opacity, int firstRow, int rows) {
    sheet.Opacity = Clamped(opacity);
    board.Draw(
        x - 12, y - 32 + firstRow, sheet,
        TRect::Sized(static_cast<int>(left), static_cast<int>(top) + firstRow, kFrameWidth, rows));
  };
  switch (bushMode) {
    case 0:
      draw(full, 0, 32);
      break;
    case 1:
      draw(full, 0, 21);
      draw(half, 21, 11);
      break;
    case 2:
      draw(full, 0, 16);
      draw(half, 16, 16);
      break;
    default:
      draw(half, 0, 32);
      break;
  }
}

}  // namespace velkor
