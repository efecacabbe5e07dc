/*
 * Draws pieces of the system and battle graphics onto boards, and writes windows, cursors and text
 * into sheets as palette indices. The constructor turns the built-in glyph image into bit masks
 * and sizes the sheets, and Load then fills them from the game's images. DrawText splits its text
 * into characters, finds a 12-row mask for each and hands it to PaintMask, which takes its colours
 * pixel by pixel from the system sheet. Since only indices are written, a target sheet shows the
 * intended colours only under the system sheet's palette.
 */
#include "graphics/GR_System.h"

#include <algorithm>
#include <cstdio>

#include "graphics/OrvaneBoard.h"
#include "graphics/SheetAssets.h"
#include "kit/ExtendedGlyphs.h"
#include "platform/CodePage.h"
#include "shell/Settings.h"
#include "shell/Text.h"

namespace velkor {

namespace {

constexpr int kGlyphSize = 12;

bool IsLetter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Needs a byte that passed IsLetter: 'A' gives 0, 'Z' 25, 'a' 26 and 'z' 51, the order of the
// glyphs in the sheet and in extended_.
int ExtendedIndex(unsigned char c) {
  return c <= 'Z' ? c - 'A' : 26 + (c - 'a');
}

// A byte that can only be the second half of a double-byte character (or no character at
// all) in a double-byte code page; 932's single-byte katakana are characters of their own.
bool IsStrayByte(unsigned char c, int codePage) {
  if (c < 0x80) return false;
  switch (codePage) {
    case 932:
      return !(c >= 0xA1 && c <= 0xDF);
    case 936:
    case 949:
    case 950:
      return true;
    default:
      return false;
  }
}

// The box a character without a glyph is drawn as: an outline one pixel inside its cell.
std::array<uint16_t, 12> MissingGlyphBox(int width) {
  // Masks keep the leftmost pixel in bit 11. A cell 12 wide gets its right edge in column 10 (bit
  // 1), one 6 wide in column 4 (bit 7), so neighbouring boxes never touch.
  std::array<uint16_t, 12> rows{};
  const uint16_t left = 1u << 11, right = static_cast<uint16_t>(1u << (11 - (width - 2)));
  uint16_t full = 0;
  for (int c = 0; c <= width - 2; ++c)
    full |= static_cast<uint16_t>(1u << (11 - c));
  rows[1] = rows[10] = full;
  for (int r = 2; r < 10; ++r)
    rows[r] = left | right;
  return rows;
}

}  // namespace

size_t TextCharLength(std::string_view text, size_t pos, int codePage) {
  // Both halves of the test matter: without the size check, a lead byte ending the text would make
  // callers step past its end.
  if (pos + 1 < text.size() && IsLeadByte(static_cast<unsigned char>(text[pos]), codePage))
    return 2;
  return 1;
}

void CopySheetIndices(TOrvaneSheet& to, int dx, int dy, const TOrvaneSheet& from, const TRect& r,
                      bool skipZero) {
  int sx = r.Left, sy = r.Top, w = r.Width(), h = r.Height();
  // The clipped origin and size are what the loop below relies on; it does no bounds checks of its
  // own.
  if (!ClipCopy(sx, sy, dx, dy, w, h, from.Width(), from.Height(), to.Width(), to.Height())) return;
  for (int row = 0; row < h; ++row) {
    const uint8_t* src = from.ScanLine(sy + row) + sx;
    uint8_t* dst = to.ScanLine(dy + row) + dx;
    if (!skipZero) {
      std::copy_n(src, w, dst);
      continue;
    }
    for (int i = 0; i < w; ++i)
      if (src[i] != 0) dst[i] = src[i];
  }
}

TLcfSystemGraphic::TLcfSystemGraphic() {
  const kit::IndexedImage glyphs = kit::DrawExtendedGlyphs();
  GlyphSheet.SetSize(glyphs.Width(), glyphs.Height());
  for (int y = 0; y < glyphs.Height(); ++y)
    std::copy_n(glyphs.Pixels().data() + static_cast<size_t>(y) * glyphs.Width(), glyphs.Width(),
                GlyphSheet.ScanLine(y));
  for (int i = 0; i < 256; ++i)
    GlyphSheet.SetPaletteEntry(i, glyphs.Palette()[i].r, glyphs.Palette()[i].g,
                               glyphs.Palette()[i].b);
  GlyphSheet.UpdatePalette();
  // Glyphs lie 13 to a row: g = 27 ('b') is cut from (12, 24). The size test in the loop leaves
  // bits unset if the image is smaller than 156×48.
  for (int g = 0; g < 52; ++g) {
    const int gx = g % 13 * kGlyphSize, gy = g / 13 * kGlyphSize;
    for (int i = 0; i < kGlyphSize; ++i)
      for (int j = 0; j < kGlyphSize; ++j)
        if (gx + j < GlyphSheet.Width() && gy + i < GlyphSheet.Height() &&
            GlyphSheet.Pixel(gx + j, gy + i) != 0)
          extended_[g][i] |= static_cast<uint16_t>(1u << (11 - j));
  }
  SystemSheet.SetSize(160, 80);
  System2Sheet.SetSize(80, 96);
  GaugeSheet.SetSize(80, 16);
  FrameSheet.SetSize(320, 240);
  System2Sheet.Transparent = true;
  GaugeSheet.Transparent = true;
  GaugeSheet.Opacity = 96;
  FrameSheet.Transparent = true;
}

void TLcfSystemGraphic::Load(const std::string& systemName, const std::string& system2Name,
                             const std::string& frameName) {
  LoadImageAsset(SystemSheet, systemName, "System", true);
  LoadImageAsset(System2Sheet, system2Name, "System2", true);
  // The same image as System2Sheet, read from (0, 64) down, so the third gauge row gets its own
  // sheet and can have an opacity without dimming the rest of the battle graphic.
  LoadImageAsset(GaugeSheet, system2Name, "System2", true, {0, 64});
  if (!frameName.empty()) LoadImageAsset(FrameSheet, frameName, "Frame", true);
  // Set again after loading, so that the drawing state does not depend on what the loader leaves
  // in the sheets.
  System2Sheet.Transparent = true;
  GaugeSheet.Transparent = true;
  GaugeSheet.Opacity = 96;
  FrameSheet.Transparent = true;
}

uint8_t TLcfSystemGraphic::Pixel(int x, int y) const {
  // Reads outside the sheet give index 0, which lets the window and text code sample a system
  // image of unexpected size.
  if (x < 0 || y < 0 || x >= SystemSheet.Width() || y >= SystemSheet.Height()) return 0;
  return SystemSheet.Pixel(x, y);
}

TPaletteEntry TLcfSystemGraphic::BackgroundColor() const {
  return SystemSheet.Palette[Pixel(0, 32)];
}

void TLcfSystemGraphic::DrawSystemPiece(TOrvaneBoard& board, int x, int y, const TRect& piece) {
  SystemSheet.Transparent = true;
  board.Draw(x, y, SystemSheet, piece);
}

void TLcfSystemGraphic::DrawUpArrow(TOrvaneBoard& board, int x, int y) {
  DrawSystemPiece(board, x, y, TRect::Sized(40, 8, 16, 8));
}

void TLcfSystemGraphic::DrawDownArrow(TOrvaneBoard& board, int x, int y) {
  DrawSystemPiece(board, x, y, TRect::Sized(40, 16, 16, 8));
}

void TLcfSystemGraphic::DrawVehicleShadow(TOrvaneBoard& board, int x, int y, int strength) {
  // A strength of 400 gives opacity 100, and from 1020 on it is full. Two pieces are laid on the
  // same spot at that opacity, which must go back to 255 because every other system piece is drawn
  // from the same sheet.
  SystemSheet.Opacity = std::clamp(strength / 4, 0, 255);
  DrawSystemPiece(board, x, y, TRect::Sized(128, 32, 16, 16));
  DrawSystemPiece(board, x, y, TRect::Sized(144, 32, 16, 16));
  SystemSheet.Opacity = 255;
}

// Only digits are drawn: a count from a save may be negative or run past 99 minutes.
void TLcfSystemGraphic::DrawTimer(TOrvaneBoard& board, int x, int y, int ticks) {
  char text[32];
  // At 60 ticks a second, 5430 ticks give "01:30". Position 2 is left out of the loop, since the
  // colon blinks separately.
  std::snprintf(text, sizeof text, "%.2d:%.2d", ticks / 3600, ticks / 60 % 60);
  for (int i : {0, 1, 3, 4}) {
    // A negative or very long count puts a sign or a colon at one of these positions; the digit
    // test keeps it from selecting a rectangle outside the digits.
    const char c = text[i];
    if (c >= '0' && c <= '9')
      DrawSystemPiece(board, x + 8 * i, y, TRect::Sized(32 + 8 * (c - '0'), 32, 8, 16));
  }
  // The colon shows in the second half of each second: 5430 % 60 is 30, so it is drawn there,
  // while at 5429 it is not.
  if (ticks % 60 >= 30) DrawSystemPiece(board, x + 16, y, TRect::Sized(112, 32, 8, 16));
}

void TLcfSystemGraphic::DrawIcon(TOrvaneBoard& board, int x, int y, int column, int row) {
  if (column < 0 || column > 3 || row < 0 || row > 3) return;
  DrawSystemPiece(board, x, y, TRect::Sized(128 + 8 * column, 8 * row, 8, 8));
}

void TLcfSystemGraphic::DrawGauge(TOrvaneBoard& board, int x, int y, int fill, int kind) {
  // Kinds 0, 1 and 2 use the rows at 32, 48 and 64 of the battle graphic; other values go to the
  // nearest of them.
  const int r = (std::clamp(kind, 0, 2) + 2) * 16;
  System2Sheet.Transparent = true;
  board.Draw(x - 16, y, System2Sheet, TRect::Sized(0, r, 16, 16));
  board.StretchDraw(TRect::Sized(x, y, 25, 16), System2Sheet, TRect::Sized(16, r, 16, 16));
  board.Draw(x + 25, y, System2Sheet, TRect::Sized(32, r, 16, 16));
  // The caps are 16 pixels wide on either side of a 25-pixel bar, and fill is the filled width in
  // pixels. Below 25 the piece at 48 is stretched, from 25 on the one at 64. The cap of 10000
  // bounds the stretch for absurd values.
  if (fill > 0)
    board.StretchDraw(TRect::Sized(x, y, std::min(fill, 10000), 16), System2Sheet,
                      TRect::Sized(fill < 25 ? 48 : 64, r, 16, 16));
}

void TLcfSystemGraphic::DrawGaugeDim(TOrvaneBoard& board, int x, int y, int fill) {
  // Same layout as DrawGauge, but its rows start at 0 because GaugeSheet holds just the one gauge
  // row.
  board.Draw(x - 16, y, GaugeSheet, TRect::Sized(0, 0, 16, 16));
  board.StretchDraw(TRect::Sized(x, y, 25, 16), GaugeSheet, TRect::Sized(16, 0, 16, 16));
  board.Draw(x + 25, y, GaugeSheet, TRect::Sized(32, 0, 16, 16));
  if (fill > 0)
    board.StretchDraw(TRect::Sized(x, y, std::min(fill, 10000), 16), GaugeSheet,
                      TRect::Sized(fill < 25 ? 48 : 64, 0, 16, 16));
}

namespace {
// The battle cursor's frames run 0, 1, 2, 1, each for 20 ticks.
int BattleCursorFrame(int ticks) {
  static constexpr int kFrames[4] = {0, 1, 2, 1};
  // Adding 4 before the second remainder keeps the index in 0..3 for negative ticks too. At 70
  // ticks the step is 3, which shows frame 1.
  return kFrames[((ticks / 20) % 4 + 4) % 4];
}
}  // namespace

void TLcfSystemGraphic::DrawBattleCursorA(TOrvaneBoard& board, int x, int y, int ticks) {
  System2Sheet.Transparent = true;
  board.Draw(x, y, System2Sheet, TRect::Sized(16 * BattleCursorFrame(ticks), 0, 16, 16));
}

void TLcfSystemGraphic::DrawBattleCursorB(TOrvaneBoard& board, int x, int y, int ticks) {
  System2Sheet.Transparent = true;
  board.Draw(x, y, System2Sheet, TRect::Sized(16 * BattleCursorFrame(ticks), 16, 16, 16));
}

void TLcfSystemGraphic::DrawBattleNumber(TOrvaneBoard& board, int x, int y, int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1d", value);
  System2Sheet.Transparent = true;
  // A minus sign is not drawn but keeps its 8 pixels, so -5 puts its digit at x + 8.
  for (int i = 0; text[i]; ++i)
    if (text[i] >= '0' && text[i] <= '9')
      board.Draw(x + 8 * i, y, System2Sheet, TRect::Sized(8 * (text[i] - '0'), 80, 8, 16));
}

void TLcfSystemGraphic::DrawScreenFrame(TOrvaneBoard& board) {
  FrameSheet.Transparent = true;
  board.Draw(0, 0, FrameSheet, FrameSheet.BoundsRect());
}

void TLcfSystemGraphic::DrawWindow(TOrvaneSheet& sheet, int x, int y, int width, int height) const {
  // The background must come first: the frame skips index 0, and the background shows through
  // there.
  DrawWindowBackground(sheet, x, y, width, height);
  if (width >= 8 && height >= 8) DrawWindowFrame(sheet, x, y, width, height);
}

void TLcfSystemGraphic::DrawWindowBackground(TOrvaneSheet& sheet, int x, int y, int width,
                                             int height) const {
  if (width <= 0 || height <= 0) return;
  // i and j count from the window's own corner, so clipping a window that starts at x = -5 begins
  // at j = 5 without shifting the pattern.
  const int x0 = std::max(0, -x), y0 = std::max(0, -y);
  const int x1 = std::min(width, sheet.Width() - x), y1 = std::min(height, sheet.Height() - y);
  for (int i = y0; i < y1; ++i) {
    // Stretching maps the window's height onto 32 source rows: with height 80, row 40 reads source
    // row 16. The 64-bit product cannot overflow for a large window.
    const int sy = WindowTiling ? i % 32 : static_cast<int>(int64_t{i} * 32 / height);
    uint8_t* row = sheet.ScanLine(y + i) + x;
    for (int j = x0; j < x1; ++j)
      row[j] = Pixel(WindowTiling ? j % 32 : static_cast<int>(int64_t{j} * 32 / width), sy);
  }
}

// The 8-pixel piece layout shared by the frame and the cursor: edges alternate between two
// variants (the second on odd steps), corners come last; with inner, the cursor's middle
// pieces fill the inside first.
void TLcfSystemGraphic::DrawPieces(TOrvaneSheet& sheet, int x, int y, int width, int height, int bx,
                                   int by, bool inner) const {
  // The count of pieces between the corners, rounded up. Width 50 gives 5, covering 8..47, while
  // the right corner starts at 42 and paints over the overlap; this is why corners must come last.
  // At width 8 the count is -1 and just the corners are drawn.
  const int nW = (width + 7) / 8 - 2, nH = (height + 7) / 8 - 2;
  auto piece = [&](int dx, int dy, int px, int py) {
    CopySheetIndices(sheet, dx, dy, SystemSheet, TRect::Sized(px, py, 8, 8), true);
  };
  if (inner)
    for (int i = 1; i <= nH; ++i)
      for (int j = 1; j <= nW; ++j)
        piece(x + 8 * j, y + 8 * i, bx + (j % 2 ? 16 : 8), by + (i % 2 ? 16 : 8));
  for (int i = 1; i <= nW; ++i) {
    const int px = bx + (i % 2 ? 16 : 8);
    piece(x + 8 * i, y, px, by);
    piece(x + 8 * i, y + height - 8, px, by + 24);
  }
  for (int i = 1; i <= nH; ++i) {
    const int py = by + (i % 2 ? 16 : 8);
    piece(x, y + 8 * i, bx, py);
    piece(x + width - 8, y + 8 * i, bx + 24, py);
  }
  piece(x, y, bx, by);
  piece(x + width - 8, y, bx + 24, by);
  piece(x, y + height - 8, bx, by + 24);
  piece(x + width - 8, y + height - 8, bx + 24, by + 24);
}

void TLcfSystemGraphic::DrawWindowFrame(TOrvaneSheet& sheet, int x, int y, int width,
                                        int height) const {
  if (width < 8 || height < 8) return;
  DrawPieces(sheet, x, y, width, height, 32, 0, false);
}

void TLcfSystemGraphic::DrawCursor(TOrvaneSheet& sheet, const TRect& rect, int frame) const {
  if (rect.Width() < 8 || rect.Height() < 8) return;
  // The two cursor frames sit side by side at 64 and 96; masking with 1 lets any counter choose
  // between them.
  DrawPieces(sheet, rect.Left, rect.Top, rect.Width(), rect.Height(), 64 + 32 * (frame & 1), 0,
             true);
}

void TLcfSystemGraphic::PaintMask(TOrvaneSheet& sheet, int x, int y,
                                  const std::array<uint16_t, 12>& rows, int color,
                                  int shadow) const {
  // Colours 0..19 name the blocks; above, the block repeats every 20; below 0 is colour 0.
  color = std::max(color, 0);
  // Each block is 16×16, and the glyph samples a 12×12 part of it starting at (2, 4). Colour 13
  // reads from (50, 68). Each pixel takes the index at its own place in the block, so a block with
  // a gradient gives shaded letters.
  const int cx = 16 * (color % 10) + 2, cy = 48 + 16 * (color / 10 % 2) + 4;
  const int w = sheet.Width(), h = sheet.Height();
  for (int i = 0; i < kGlyphSize; ++i) {
    const uint16_t bits = rows[i];
    if (!bits) continue;
    for (int j = 0; j < kGlyphSize; ++j) {
      if (!(bits & (1u << (11 - j)))) continue;
      // 64-bit sums keep the bounds tests right for positions near the int limits. The mask starts
      // 2 rows below y.
      const int64_t px = int64_t{x} + j, py = int64_t{y} + i + 2;
      // The shadow goes down and to the right, onto pixels the loops reach later, so a glyph's own
      // pixels always end up over its shadow. Shadow index 0 is skipped, as it means transparent
      // in the skipZero copies.
      if (shadow != 0 && px + 1 >= 0 && px + 1 < w && py + 1 >= 0 && py + 1 < h)
        sheet.ScanLine(static_cast<int>(py + 1))[px + 1] = static_cast<uint8_t>(shadow);
      if (px >= 0 && px < w && py >= 0 && py < h)
        sheet.ScanLine(static_cast<int>(py))[px] = Pixel(cx + j, cy + i);
    }
  }
}

bool TLcfSystemGraphic::IsLimitMark(std::string_view bytes, int codePage) {
  // The marks are converted once per code page and again when it changes. A mark that has no
  // two-byte form there is cleared and so never matches.
  if (marksCodePage_ != codePage) {
    marksCodePage_ = codePage;
    const char* utf8[4] = {"\xE3\x80\x81", "\xE3\x80\x82", "\xEF\xBC\x8C", "\xEF\xBC\x8E"};
    for (int i = 0; i < 4; ++i)
      if (!platform::Utf8ToCodePage(utf8[i], codePage, marks_[i]) || marks_[i].size() != 2)
        marks_[i].clear();
  }
  return std::any_of(marks_.begin(), marks_.end(),
                     [&](const std::string& m) { return !m.empty() && m == bytes; });
}

int TLcfSystemGraphic::DrawText(TOrvaneSheet& sheet, int x, int y, std::string_view text,
                                int color) {
  const int codePage = GameCodePage;
  const int shadow = ShadowIndex();
  size_t pos = 0;
  while (pos < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[pos]);
    // Byte 1 is a gap of 3 pixels and draws nothing.
    if (c == 1) {
      x += 3;
      ++pos;
      continue;
    }
    size_t bytes = TextCharLength(text, pos, codePage);
    int cells = static_cast<int>(bytes);  // width in 6-pixel cells
    const std::array<uint16_t, 12>* rows = nullptr;
    // Declared outside the branches, like box below, because rows may point into it until
    // PaintMask has run.
    platform::TGlyphMask mask;
    if (c == '$' && pos + 1 < text.size() && IsLetter(text[pos + 1])) {
      rows = &extended_[ExtendedIndex(text[pos + 1])];
      // "$A" takes two bytes and 12 pixels; "$$" takes two bytes but draws a single "$" 6 pixels
      // wide. A "$" before anything else is an ordinary character.
      bytes = cells = 2;
    } else if (c == '$' && pos + 1 < text.size() && text[pos + 1] == '$') {
      mask = GlyphSource("$", codePage, Mincho);
      bytes = 2;
      cells = 1;
    } else if (c < 0x20 || (bytes == 1 && IsStrayByte(c, codePage))) {
      // Control bytes, stray trail bytes and a lead byte cut off at the end are blanks.
      mask.Found = true;
    } else {
      mask = GlyphSource(text.substr(pos, bytes), codePage, Mincho);
    }
    std::array<uint16_t, 12> box;
    if (!rows) {
      if (!mask.Found) {
        box = MissingGlyphBox(6 * cells);
        rows = &box;
      } else {
        rows = &mask.Rows;
      }
    }
    // Leaves 6 pixels free at the right: on a sheet 200 wide a 12-pixel character must start
    // before 182. A limit mark may also start exactly at 182.
    const int64_t limit = int64_t{sheet.Width()} - 6 * cells - 6;
    if (x < limit || (x == limit && bytes == 2 && IsLimitMark(text.substr(pos, 2), codePage)))
      PaintMask(sheet, x, y, *rows, color, shadow);
    // The position advances even when the character was not painted, so the returned x measures
    // the whole text.
    pos += bytes;
    x += 6 * cells;
  }
  return x;
}

}  // namespace velkor
