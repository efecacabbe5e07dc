/*
 * Draws a system sheet in which a pixel's palette index tells which part it came from, and fakes
 * glyphs that need no font. The window fixture installs both with a fresh database and code page
 * 1252 on top of the shell fixture's globals, so a test can check drawn text and frames by colour.
 */
#include "support/WindowFixture.h"

#include "data/GameData.h"
#include "shell/Settings.h"

namespace velkor::testing {

std::vector<std::string> FakeGlyphs::Log;
bool FakeGlyphs::Full = false;

platform::TGlyphMask FakeGlyphs::Mask(std::string_view bytes, int, bool) {
  Log.emplace_back(bytes);
  platform::TGlyphMask mask;
  mask.Found = true;
  if (Full) {
    // Bit 11 is the leftmost column, so 0xFFF fills all 12 columns of a double-byte cell and 0xFC0
    // the left 6 of a single-byte one.
    mask.Rows.fill(bytes.size() == 2 ? 0xFFF : 0xFC0);
    return mask;
  }
  mask.Rows[0] = 1u << 11;
  if (bytes.size() == 2) mask.Rows[11] = 1u;
  return mask;
}

void CraftSystemSheet(TOrvaneSheet& sheet) {
  sheet.SetSize(160, 80);
  sheet.FillRect(sheet.BoundsRect(), 0);
  // Red takes the low five bits of the index and green the high three, shifted so that RGB565
  // keeps them whole: index 105 gets red 72 and green 12, which IndexColor states as 9 and 3.
  for (int i = 0; i < 256; ++i)
    sheet.SetPaletteEntry(i, (i & 31) << 3, (i >> 5) << 2, 0);
  sheet.UpdatePalette();
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      sheet.ScanLine(y)[x] = static_cast<uint8_t>(x == 5 && y == 0 ? 0 : 1 + x + 32 * (y % 2));
  // Three 32 pixel blocks, at x 32, 64 and 96, are cut into flat 8 pixel pieces, so a single pixel
  // shows which piece was drawn.
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b) {
      sheet.FillRect(TRect::Sized(32 + 8 * a, 8 * b, 8, 8), 100 + 4 * a + b);
      sheet.FillRect(TRect::Sized(64 + 8 * a, 8 * b, 8, 8), 150 + 4 * a + b);
      sheet.FillRect(TRect::Sized(96 + 8 * a, 8 * b, 8, 8), 200 + 4 * a + b);
    }
  sheet.ScanLine(32)[0] = 3;
  sheet.ScanLine(32)[16] = 7;
  for (int d = 0; d < 10; ++d)
    sheet.FillRect(TRect::Sized(32 + 8 * d, 32, 8, 16), 120 + d);
  sheet.FillRect(TRect::Sized(112, 32, 8, 16), 130);
  // The colour blocks form two rows of ten: block 13 lies at (48, 64) and holds index 33.
  for (int c = 0; c < 20; ++c)
    sheet.FillRect(TRect::Sized(16 * (c % 10), 48 + 16 * (c / 10), 16, 16), 20 + c);
}

uint16_t IndexColor(int index) {
  return Rgb565(index & 31, index >> 5, 0);
}

WindowFixture::WindowFixture() {
  db = std::make_unique<TLcfDataBase>();
  db->Player.Get(1).Name = "Aren";
  // Assigned, not set from a one-letter literal, which the optimiser wrongly warns overlaps.
  db->Vocabulary.Text(95).assign(1, 'G');
  savedDataBase_ = DataBase;
  DataBase = db.get();
  savedCodePage_ = GameCodePage;
  GameCodePage = 1252;
  system.Reset();
  system.Scene = 1;
  system.Graphic = std::make_unique<TLcfSystemGraphic>();
  CraftSystemSheet(system.Graphic->SystemSheet);
  system.Graphic->GlyphSource = &FakeGlyphs::Mask;
  // The log and the flag are static, so without this they would carry over from the test before.
  FakeGlyphs::Log.clear();
  FakeGlyphs::Full = false;
}

WindowFixture::~WindowFixture() {
  DataBase = savedDataBase_;
  GameCodePage = savedCodePage_;
  TestPlayMode = false;
}

void WindowFixture::Press(std::initializer_list<int> buttons, bool shift) {
  uint32_t bits = 0;
  for (int b : buttons)
    bits |= ButtonBit(b);
  input->Pressed = input->Repeated = bits;
  // Shift goes into Held alone, so it counts as kept down and not as a new press.
  input->Held = bits | (shift ? ButtonBit(ibShift) : 0u);
}

}  // namespace velkor::testing
