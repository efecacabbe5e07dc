// The system graphic: window frames, cursors and backgrounds piece by piece, the text drawer's
// rules (extended glyphs, "$" pairs, half spaces, the right limit, colours, shadow, clipping)
// and the timer digits.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "graphics/GR_System.h"
#include "graphics/OrvaneBoard.h"
#include "shell/Settings.h"
#include "support/WindowFixture.h"

namespace velkor {
namespace {

using testing::FakeGlyphs;
using testing::IndexColor;

class SystemGraphic : public testing::WindowFixture {};

// Runs of piece columns along one edge: {first pixel, piece column a (0 corner, 1 first edge
// variant, 2 second variant, 3 far corner)}, worked out by hand from the piece layout: edges
// at 8i for i = 1 .. ceil(W / 8) - 2 (odd i the second variant), corners last at 0 and W - 8.
struct EdgeCase {
  int size;
  std::vector<std::pair<int, int>> runs;
};

const std::vector<EdgeCase>& EdgeCases() {
  static const std::vector<EdgeCase> cases = {
      {8, {{0, 3}}},                                     // corners only, the far one on top
      {9, {{0, 0}, {1, 3}}},                             // no edge piece
      {16, {{0, 0}, {8, 3}}},                            //
      {17, {{0, 0}, {8, 2}, {9, 3}}},                    // one edge piece, mostly covered
      {24, {{0, 0}, {8, 2}, {16, 3}}},                   //
      {33, {{0, 0}, {8, 2}, {16, 1}, {24, 2}, {25, 3}}}  // edges 1, 2, 3 alternate
  };
  return cases;
}

int PieceAt(const EdgeCase& c, int pos) {
  int a = -1;
  for (const auto& [from, piece] : c.runs)
    if (pos >= from) a = piece;
  return a;
}

TEST_F(SystemGraphic, FramePiecesAlongEveryEdgeForEachSize) {
  for (const EdgeCase& c : EdgeCases()) {
    TOrvaneSheet sheet;
    sheet.SetSize(c.size, c.size);
    Graphic().DrawWindowFrame(sheet, 0, 0, c.size, c.size);
    for (int p = 0; p < c.size; ++p) {
      const int a = PieceAt(c, p);
      // The top row takes piece row 0 and the bottom row piece row 3 (at 8 the bottom corners
      // are drawn over the top ones); the left column piece column 0, the right column 3.
      EXPECT_EQ(sheet.Pixel(p, 0), 100 + 4 * a + (c.size == 8 ? 3 : 0)) << c.size << " x " << p;
      EXPECT_EQ(sheet.Pixel(p, c.size - 1), 100 + 4 * a + 3) << c.size << " x " << p;
      EXPECT_EQ(sheet.Pixel(0, p), 100 + (c.size == 8 ? 12 : 0) + a) << c.size << " y " << p;
      EXPECT_EQ(sheet.Pixel(c.size - 1, p), 100 + 12 + a) << c.size << " y " << p;
    }
    if (c.size >= 24) {
      EXPECT_EQ(sheet.Pixel(c.size / 2, c.size / 2), 0) << "inside stays";
    }
  }
  TOrvaneSheet seven;
  seven.SetSize(7, 7);
  Graphic().DrawWindowFrame(seven, 0, 0, 7, 7);
  EXPECT_TRUE(seven.RectIsClear(seven.BoundsRect()));
}

TEST_F(SystemGraphic, CursorFillsItsInsideWithTheAlternatingInnerPieces) {
  for (const EdgeCase& c : EdgeCases()) {
    for (int frame : {0, 1}) {
      TOrvaneSheet sheet;
      sheet.SetSize(c.size, c.size);
      Graphic().DrawCursor(sheet, TRect::Sized(0, 0, c.size, c.size), frame);
      const int base = frame ? 200 : 150;
      // A middle row: the left and right edge pieces in their rows, inner pieces between.
      const int y = c.size / 2;
      const int b = PieceAt(c, y);
      for (int x = 0; x < c.size; ++x) {
        const int a = PieceAt(c, x);
        EXPECT_EQ(sheet.Pixel(x, y), base + 4 * a + b)
            << c.size << " frame " << frame << " at " << x;
      }
    }
  }
  TOrvaneSheet sheet;
  sheet.SetSize(16, 16);
  Graphic().DrawCursor(sheet, TRect::Sized(0, 0, 16, 7), 0);
  EXPECT_TRUE(sheet.RectIsClear(sheet.BoundsRect()));
}

TEST_F(SystemGraphic, BackgroundStretchedTakesEachColumnTwiceAndTiledRepeats) {
  TOrvaneSheet sheet;
  sheet.SetSize(64, 4);
  sheet.FillRect(sheet.BoundsRect(), 99);
  Graphic().WindowTiling = false;
  Graphic().DrawWindowBackground(sheet, 0, 0, 64, 4);
  // 4 rows from 32: rows 0, 8, 16, 24, all even, so every value is 1 + x.
  for (int x = 0; x < 64; ++x)
    EXPECT_EQ(sheet.Pixel(x, 1), 1 + x / 2) << x;
  EXPECT_EQ(sheet.Pixel(10, 0), 0);  // source (5, 0) is index 0, copied as it is
  EXPECT_EQ(sheet.Pixel(11, 0), 0);

  TOrvaneSheet tiled;
  tiled.SetSize(40, 3);
  tiled.FillRect(tiled.BoundsRect(), 99);
  Graphic().WindowTiling = true;
  Graphic().DrawWindowBackground(tiled, 0, 0, 40, 3);
  for (int x = 0; x < 40; ++x) {
    EXPECT_EQ(tiled.Pixel(x, 1), 1 + x % 32 + 32) << x;  // row 1 is odd
    if (x % 32 != 5) {
      EXPECT_EQ(tiled.Pixel(x, 0), 1 + x % 32) << x;
    }
  }
  EXPECT_EQ(tiled.Pixel(5, 0), 0);
  EXPECT_EQ(tiled.Pixel(37, 0), 0);
}

// One ink pixel at the cell's top-left lands at (x, y + 2) in the colour, its shadow at
// (x + 1, y + 3).
struct TextCase {
  const char* name;
  std::string text;
  int codePage;
  int x;
  std::vector<std::string> asked;  // the characters handed to the fonts
  std::vector<int> inkAt;          // x of every character cell that gets its ink pixel
  int end;                         // x after the text
};

TEST_F(SystemGraphic, DrawTextCharacterRules) {
  const std::vector<TextCase> cases = {
      {"letter", "A", 1252, 0, {"A"}, {0}, 6},
      {"dollar before a digit", "$1", 1252, 0, {"$", "1"}, {0, 6}, 12},
      {"dollar pair", "$$", 1252, 0, {"$"}, {0}, 6},
      {"dollar at the end", "a$", 1252, 0, {"a", "$"}, {0, 6}, 12},
      {"half space",
       "\x01"
       "A",
       1252,
       0,
       {"A"},
       {3},
       9},
      {"control byte",
       "\x02"
       "A",
       1252,
       0,
       {"A"},
       {6},
       12},
      {"double-byte", "\x82\xA0", 932, 0, {"\x82\xA0"}, {0}, 12},
      {"lone lead byte", "a\x82", 932, 0, {"a"}, {0}, 12},
      {"stray trail byte",
       "\x80"
       "b",
       932,
       0,
       {"b"},
       {6},
       12},
      {"katakana is single-byte", "\xB1", 932, 0, {"\xB1"}, {0}, 6},
  };
  for (const TextCase& c : cases) {
    GameCodePage = c.codePage;
    FakeGlyphs::Log.clear();
    TOrvaneSheet sheet;
    sheet.SetSize(64, 16);
    // Exactly the text's bytes on the heap, so a read past the end is caught.
    std::vector<char> bytes(c.text.begin(), c.text.end());
    const int end =
        Graphic().DrawText(sheet, c.x, 0, std::string_view(bytes.data(), bytes.size()), 0);
    EXPECT_EQ(end, c.end) << c.name;
    EXPECT_EQ(FakeGlyphs::Log, c.asked) << c.name;
    int inked = 0;
    for (int x = 0; x < 64; ++x)
      if (sheet.Pixel(x, 2) == 20) ++inked;
    EXPECT_EQ(inked, static_cast<int>(c.inkAt.size())) << c.name;
    for (int x : c.inkAt) {
      EXPECT_EQ(sheet.Pixel(x, 2), 20) << c.name << " at " << x;
      EXPECT_EQ(sheet.Pixel(x + 1, 3), 7) << c.name << " shadow at " << x;
    }
  }
}

TEST_F(SystemGraphic, DollarLetterDrawsTheExtendedGlyphTwelveWide) {
  TOrvaneSheet sheet;
  sheet.SetSize(40, 16);
  EXPECT_EQ(Graphic().DrawText(sheet, 0, 0, "$A", 0), 12);
  EXPECT_TRUE(FakeGlyphs::Log.empty());
  // Every ink pixel of the first glyph (the top-left 12×12 block) shows in the colour; the
  // glyph of "$b" sits in the third row of the image, second column.
  int ink = 0;
  for (int i = 0; i < 12; ++i)
    for (int j = 0; j < 12; ++j)
      if (Graphic().GlyphSheet.Pixel(j, i) != 0) {
        ++ink;
        EXPECT_EQ(sheet.Pixel(j, i + 2), 20) << j << "," << i;
      }
  EXPECT_GT(ink, 20);
  TOrvaneSheet b;
  b.SetSize(40, 16);
  Graphic().DrawText(b, 0, 0, "$b", 0);
  for (int i = 0; i < 12; ++i)
    for (int j = 0; j < 12; ++j)
      if (Graphic().GlyphSheet.Pixel(12 + j, 24 + i) != 0) {
        EXPECT_EQ(b.Pixel(j, i + 2), 20);
      }
}

TEST_F(SystemGraphic, RightLimitLetsOnlyTheFourMarksSitOnIt) {
  GameCodePage = 932;
  // Width 40: a double-byte character is placed below 40 - 12 - 6 = 22, and at 22 only
  // when it is one of the four marks; a single-byte one below 40 - 6 - 6 = 28.
  struct Case {
    std::string text;
    int x;
    bool placed;
  } cases[] = {
      {"\x81\x41", 22, true},   // ideographic comma
      {"\x81\x42", 22, true},   // ideographic full stop
      {"\x81\x43", 22, true},   // full-width comma
      {"\x81\x44", 22, true},   // full-width full stop
      {"\x82\xA0", 22, false},  // a kana is not
      {"\x82\xA0", 21, true},   //
      {"\x81\x41", 23, false},  // past the limit even a mark is not
      {"a", 27, true},          //
      {"a", 28, false},         //
  };
  for (const Case& c : cases) {
    TOrvaneSheet sheet;
    sheet.SetSize(40, 16);
    EXPECT_EQ(Graphic().DrawText(sheet, c.x, 0, c.text, 0), c.x + 6 * int(c.text.size()));
    EXPECT_EQ(sheet.Pixel(c.x, 2) == 20, c.placed) << c.x << " " << c.text.size();
  }
}

TEST_F(SystemGraphic, ColoursWrapAboveNineteenNegativeIsZeroShadowZeroIsNone) {
  struct Case {
    int color;
    int expected;
  } cases[] = {{0, 20}, {7, 27}, {19, 39}, {20, 20}, {33, 33}, {-1, 20}, {-2147483647 - 1, 20}};
  for (const Case& c : cases) {
    TOrvaneSheet sheet;
    sheet.SetSize(16, 16);
    Graphic().DrawText(sheet, 0, 0, "A", c.color);
    EXPECT_EQ(sheet.Pixel(0, 2), c.expected) << c.color;
  }
  Graphic().SystemSheet.ScanLine(32)[16] = 0;
  TOrvaneSheet sheet;
  sheet.SetSize(16, 16);
  Graphic().DrawText(sheet, 0, 0, "A", 0);
  EXPECT_EQ(sheet.Pixel(0, 2), 20);
  EXPECT_EQ(sheet.Pixel(1, 3), 0);
}

TEST_F(SystemGraphic, TextIsClippedOnEverySide) {
  FakeGlyphs::Full = true;
  TOrvaneSheet sheet;
  sheet.SetSize(20, 16);
  // Every pixel of the 6×12 cells: from x -10 the second cell is partly off the left, and
  // from y 12 the rows (14 on) run past the bottom.
  Graphic().DrawText(sheet, -10, 12, "ABC", 0);
  Graphic().DrawText(sheet, -100000, -100000, "AB", 0);
  Graphic().DrawText(sheet, 2147483000, 2147483000, "AB", 0);
  EXPECT_EQ(sheet.Pixel(0, 15), 20);  // "B" at -4 reaches columns 0 and 1
  EXPECT_EQ(sheet.Pixel(1, 15), 20);
  EXPECT_EQ(sheet.Pixel(2, 15), 20);  // and "C" at 2..7
  EXPECT_EQ(sheet.Pixel(7, 15), 20);
  EXPECT_EQ(sheet.Pixel(8, 15), 7);  // the shadow of C's last column
  EXPECT_EQ(sheet.Pixel(9, 15), 0);
}

TEST_F(SystemGraphic, TimerShowsMinutesAndSecondsWithTheColonInTheSecondHalf) {
  struct Case {
    int ticks;
    int digits[4];
    bool colon;
  } cases[] = {
      {3599, {0, 0, 5, 9}, true},   // 59 s, 59 ticks into it
      {3600, {0, 1, 0, 0}, false},  // the colon is hidden for the first 30 ticks
      {3630, {0, 1, 0, 0}, true},
      {-5, {0, 0, 0, 0}, false},  // only digits are drawn: nothing of "-0:-0" but zeros
  };
  for (const Case& c : cases) {
    board.Clear();
    Graphic().DrawTimer(board, 100, 50, c.ticks);
    const int xs[4] = {100, 108, 124, 132};
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(board.Pixel(xs[i], 50), IndexColor(120 + c.digits[i])) << c.ticks;
    EXPECT_EQ(board.Pixel(116, 50) == IndexColor(130), c.colon) << c.ticks;
  }
}

}  // namespace
}  // namespace velkor
