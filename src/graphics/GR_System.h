// TLcfSystemGraphic: the game's system graphic and its companions (the battle graphic, the
// screen frame, the built-in extended glyphs), and the one text drawer every window uses.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "graphics/OrvaneSheet.h"
#include "graphics/OrvaneTypes.h"
#include "platform/FontGlyphs.h"

namespace velkor {

class TOrvaneBoard;

// Bytes of the character that starts at pos: 2 for a lead byte with a byte after it, else 1
// (a lead byte at the end of the text stands alone and is never read past).
size_t TextCharLength(std::string_view text, size_t pos, int codePage);

// A 1:1 copy of indices between sheets, clipped against both; with skipZero the source's
// index-0 pixels leave the destination as it is.
void CopySheetIndices(TOrvaneSheet& to, int dx, int dy, const TOrvaneSheet& from, const TRect& r,
                      bool skipZero);

class TLcfSystemGraphic {
 public:
  static constexpr int kColorCount = 20;
  using TGlyphSource = platform::TGlyphMask (*)(std::string_view bytes, int codePage, bool mincho);

  // Builds the extended glyphs from the runtime's own recipe.
  TLcfSystemGraphic();
  TLcfSystemGraphic(const TLcfSystemGraphic&) = delete;
  TLcfSystemGraphic& operator=(const TLcfSystemGraphic&) = delete;

  TOrvaneSheet SystemSheet;   // 160×80
  TOrvaneSheet GlyphSheet;    // 156×48, 4 rows of 13 glyphs of 12×12
  TOrvaneSheet System2Sheet;  // 80×96, transparent
  TOrvaneSheet GaugeSheet;    // 80×16: the battle graphic's third gauge row, opacity 96
  TOrvaneSheet FrameSheet;    // 320×240, transparent
  bool WindowTiling = false;
  bool Mincho = false;
  // Where character masks come from; the installed fonts unless a test puts its own here.
  TGlyphSource GlyphSource = &platform::GlyphMask;

  // Loads the three images by asset name (errors raised); an empty system or battle graphic
  // name leaves that sheet cleared, an empty frame name leaves the frame alone.
  void Load(const std::string& systemName, const std::string& system2Name,
            const std::string& frameName);
  void SetFont(bool mincho) { Mincho = mincho; }

  // The palette colour under pixel (0, 32).
  TPaletteEntry BackgroundColor() const;
  int ShadowIndex() const { return Pixel(16, 32); }

  // Onto a board (the screen board in play).
  void DrawUpArrow(TOrvaneBoard& board, int x, int y);
  void DrawDownArrow(TOrvaneBoard& board, int x, int y);
  void DrawVehicleShadow(TOrvaneBoard& board, int x, int y, int strength);
  void DrawTimer(TOrvaneBoard& board, int x, int y, int ticks);
  void DrawIcon(TOrvaneBoard& board, int x, int y, int column, int row);
  void DrawGauge(TOrvaneBoard& board, int x, int y, int fill, int kind);
  void DrawGaugeDim(TOrvaneBoard& board, int x, int y, int fill);
  void DrawBattleCursorA(TOrvaneBoard& board, int x, int y, int ticks);
  void DrawBattleCursorB(TOrvaneBoard& board, int x, int y, int ticks);
  void DrawBattleNumber(TOrvaneBoard& board, int x, int y, int value);
  void DrawScreenFrame(TOrvaneBoard& board);

  // Into a sheet: the window background (tiled or stretched from the 32×32 block), the frame
  // of 8×8 pieces, both, and the cursor (frame 0 or 1) over a rectangle.
  void DrawWindow(TOrvaneSheet& sheet, int x, int y, int width, int height) const;
  void DrawWindowBackground(TOrvaneSheet& sheet, int x, int y, int width, int height) const;
  void DrawWindowFrame(TOrvaneSheet& sheet, int x, int y, int width, int height) const;
  void DrawCursor(TOrvaneSheet& sheet, const TRect& rect, int frame) const;

  // Text in the game's code page at (x, y): each character a 12×12 mask painted with colour
  // block color of the system graphic and a one-pixel shadow, 6 pixels per single-byte
  // character and 12 per double-byte one; nothing is drawn outside the sheet. Returns the x
  // after the text.
  int DrawText(TOrvaneSheet& sheet, int x, int y, std::string_view text, int color);

 private:
  uint8_t Pixel(int x, int y) const;
  void DrawSystemPiece(TOrvaneBoard& board, int x, int y, const TRect& piece);
  void DrawPieces(TOrvaneSheet& sheet, int x, int y, int width, int height, int bx, int by,
                  bool inner) const;
  void PaintMask(TOrvaneSheet& sheet, int x, int y, const std::array<uint16_t, 12>& rows, int color,
                 int shadow) const;
  bool IsLimitMark(std::string_view bytes, int codePage);

  std::array<std::array<uint16_t, 12>, 52> extended_{};  // masks of $A..$Z, $a..$z
  int marksCodePage_ = -1;
  std::array<std::string, 4> marks_;  // 、。，． in marksCodePage_
};

}  // namespace velkor
