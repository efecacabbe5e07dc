#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "graphics/OrvaneBoard.h"
#include "graphics/OrvaneSheet.h"

namespace velkor {
namespace {

// A sheet whose palette entry i shows as red level i (green and blue 0), so that a board pixel's
// red field names the sheet index drawn there.
void MakeIndexSheet(TOrvaneSheet& sheet, int width, int height,
                    const std::vector<uint8_t>& indices) {
  sheet.SetSize(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      sheet.ScanLine(y)[x] = indices[static_cast<size_t>(y * width + x)];
  for (int i = 0; i < 32; ++i)
    sheet.SetPaletteEntry(i, i << 3, 0, 0);
  sheet.UpdatePalette();
}

// A 4×4 sheet holding indices 1..16 row by row ('a'..'p'); answers the indices.
std::vector<uint8_t> MakeCountingSheet(TOrvaneSheet& sheet) {
  std::vector<uint8_t> indices;
  for (int i = 1; i <= 16; ++i)
    indices.push_back(static_cast<uint8_t>(i));
  MakeIndexSheet(sheet, 4, 4, indices);
  return indices;
}

// The board as rows of sheet indices ('.' for an untouched pixel), for readable failures.
std::vector<std::string> Picture(const TOrvaneBoard& board) {
  std::vector<std::string> rows;
  for (int y = 0; y < board.Height(); ++y) {
    std::string row;
    for (int x = 0; x < board.Width(); ++x) {
      const uint16_t c = board.Pixel(x, y);
      row += c == Rgb565(0, 0, 31) ? '.' : static_cast<char>('a' + Red5(c) - 1);
    }
    rows.push_back(row);
  }
  return rows;
}

TOrvaneBoard BlueBoard(int w, int h) {
  TOrvaneBoard board(w, h);
  board.FillRect(board.BoundsRect(), 0, 0, 255);
  return board;
}

TEST(OrvaneBoardDraw, OpacityBlendsEachFieldAndIsClamped) {
  // Source (0, 63, 0) over destination (31, 0, 31): w = opacity + 1, v = 257 − w.
  struct Case {
    int opacity, r, g, b;
  } cases[] = {{0, 31, 0, 31},  {1, 30, 0, 30},   {128, 15, 31, 15}, {254, 0, 62, 0},
               {255, 0, 63, 0}, {-15, 31, 0, 31}, {300, 0, 63, 0}};
  for (const Case& c : cases) {
    TOrvaneSheet sheet;
    sheet.SetSize(1, 1);
    sheet.ScanLine(0)[0] = 1;
    sheet.SetPaletteEntry(1, 0, 255, 0);
    sheet.UpdatePalette();
    sheet.Opacity = c.opacity;
    TOrvaneBoard board(1, 1);
    board.FillRect(board.BoundsRect(), 255, 0, 255);
    board.Draw(0, 0, sheet, sheet.BoundsRect());
    EXPECT_EQ(board.Pixel(0, 0), Rgb565(c.r, c.g, c.b)) << "opacity " << c.opacity;
  }
}

TEST(OrvaneBoardDraw, IndexZeroIsSkippedOnlyWhenTransparent) {
  for (int opacity : {255, 128}) {
    TOrvaneSheet sheet;
    MakeIndexSheet(sheet, 2, 1, {0, 1});
    sheet.SetPaletteEntry(0, 0, 255, 0);
    sheet.UpdatePalette();
    sheet.Opacity = opacity;
    TOrvaneBoard board = BlueBoard(2, 1);
    sheet.Transparent = true;
    board.Draw(0, 0, sheet, sheet.BoundsRect());
    EXPECT_EQ(board.Pixel(0, 0), Rgb565(0, 0, 31));
    sheet.Transparent = false;
    board.Draw(0, 0, sheet, sheet.BoundsRect());
    EXPECT_NE(board.Pixel(0, 0), Rgb565(0, 0, 31));
    EXPECT_GT(Green6(board.Pixel(0, 0)), 30) << opacity;
  }
}

TEST(OrvaneBoardDraw, SheetFollowsTheBoardsBrightness) {
  TOrvaneSheet sheet;
  MakeIndexSheet(sheet, 1, 1, {20});
  TOrvaneBoard bright(1, 1), dim(1, 1);
  dim.Brightness = 50;
  bright.Draw(0, 0, sheet, sheet.BoundsRect());
  dim.Draw(0, 0, sheet, sheet.BoundsRect());
  EXPECT_EQ(sheet.Brightness, 50);
  EXPECT_EQ(Red5(bright.Pixel(0, 0)), 20);
  EXPECT_EQ(Red5(dim.Pixel(0, 0)), 10);
  bright.Draw(0, 0, sheet, sheet.BoundsRect());
  EXPECT_EQ(Red5(bright.Pixel(0, 0)), 20);
  TOrvaneBoard white(1, 1);
  white.Brightness = 200;
  white.Draw(0, 0, sheet, sheet.BoundsRect());
  EXPECT_EQ(white.Pixel(0, 0), 0xFFFF);
}

// Every draw kind at 1:1 and at 2×, placed so that the image crosses each edge of the board,
// must match the plain placement of the scaled image at its top-left corner.
TEST(OrvaneBoardDraw, EveryDrawKindClipsAtEachEdge) {
  TOrvaneSheet sheet;
  const std::vector<uint8_t> indices = MakeCountingSheet(sheet);
  const TRect all = sheet.BoundsRect();
  using DrawFn = std::function<void(TOrvaneBoard&, int x, int y)>;
  struct Kind {
    const char* name;
    int scale;
    DrawFn draw;
  };
  const Kind kinds[] = {
      {"Draw", 1, [&](TOrvaneBoard& b, int x, int y) { b.Draw(x, y, sheet, all); }},
      {"StretchDraw 1", 1,
       [&](TOrvaneBoard& b, int x, int y) { b.StretchDraw(TRect::Sized(x, y, 4, 4), sheet, all); }},
      {"StretchDraw 2", 2,
       [&](TOrvaneBoard& b, int x, int y) { b.StretchDraw(TRect::Sized(x, y, 8, 8), sheet, all); }},
      {"ZoomDraw 1", 1,
       [&](TOrvaneBoard& b, int x, int y) { b.ZoomDraw(x + 2, y + 2, sheet, all, 2, 2, 1.0); }},
      {"ZoomDraw 2", 2,
       [&](TOrvaneBoard& b, int x, int y) { b.ZoomDraw(x + 4, y + 4, sheet, all, 2, 2, 2.0); }},
      {"RotateDraw 1", 1,
       [&](TOrvaneBoard& b, int x, int y) { b.RotateDraw(x + 2, y + 2, sheet, all, 2, 2, 0, 1); }},
      {"RotateDraw 2", 2,
       [&](TOrvaneBoard& b, int x, int y) {
         b.RotateDraw(x + 4, y + 4, sheet, all, 2, 2, 256, 2);
       }},
      {"WaveDraw 1", 1,
       [&](TOrvaneBoard& b, int x, int y) {
         b.WaveDraw(x + 2, y + 2, sheet, all, 2, 2, 0, 16, 0, 1.0);
       }},
      {"WaveDraw 2", 2,
       [&](TOrvaneBoard& b, int x, int y) {
         b.WaveDraw(x + 4, y + 4, sheet, all, 2, 2, 0, 16, 40, 2.0);
       }},
  };
  const TPoint places[] = {{-3, 2}, {7, 1}, {2, -3}, {1, 7}, {-20, 0}, {3, 3}};
  for (const Kind& kind : kinds) {
    for (TPoint at : places) {
      TOrvaneBoard board = BlueBoard(10, 10);
      kind.draw(board, at.X, at.Y);
      TOrvaneBoard expected = BlueBoard(10, 10);
      for (int y = 0; y < 4 * kind.scale; ++y)
        for (int x = 0; x < 4 * kind.scale; ++x) {
          const int bx = at.X + x, by = at.Y + y;
          if (bx >= 0 && bx < 10 && by >= 0 && by < 10)
            expected.ScanLine(by)[bx] =
                sheet.Palette16[indices[y / kind.scale * 4 + x / kind.scale]];
        }
      EXPECT_EQ(Picture(board), Picture(expected)) << kind.name << " at " << at.X << "," << at.Y;
    }
  }
}

TEST(OrvaneBoardDraw, SourceRectanglesAreClippedToTheSheet) {
  TOrvaneSheet sheet;
  MakeIndexSheet(sheet, 2, 2, {1, 2, 3, 4});
  const TRect beyond = {-1, -1, 3, 3};  // one pixel of nothing around the sheet
  TOrvaneBoard a = BlueBoard(6, 6), b = BlueBoard(6, 6), c = BlueBoard(6, 6), d = BlueBoard(6, 6);
  a.Draw(1, 1, sheet, beyond);
  b.StretchDraw(TRect::Sized(1, 1, 4, 4), sheet, beyond);
  c.RotateDraw(3, 3, sheet, beyond, 2, 2, 0, 1.0);
  d.StretchDraw(TRect::Sized(1, 1, 8, 8), sheet, beyond);  // keeps the 2× scale of the rect
  const std::vector<std::string> plain = {"......", "......", "..ab..",
                                          "..cd..", "......", "......"};
  EXPECT_EQ(Picture(a), plain);
  EXPECT_EQ(Picture(c), plain);
  EXPECT_EQ(Picture(d),
            (std::vector<std::string>{"......", "......", "......", "...aab", "...aab", "...ccd"}));
  // A 4×4 destination for a 4×4 source is a plain draw at its corner.
  EXPECT_EQ(Picture(b), plain);
}

TEST(OrvaneBoardDraw, UnevenStretchCutByTheBoardEdges) {
  // A 3×2 sheet stretched to 7×5 at (−2, −1): board column offset o takes source column
  // floor(3o / 7) and row offset o source row floor(2o / 5). Offsets 2..6 are on the board,
  // giving columns 0 1 1 2 2; row offsets 1..4 give rows 0 0 1 1.
  TOrvaneSheet sheet;
  MakeIndexSheet(sheet, 3, 2, {1, 2, 3, 4, 5, 6});
  TOrvaneBoard board = BlueBoard(6, 5);
  board.StretchDraw({-2, -1, 5, 4}, sheet, sheet.BoundsRect());
  EXPECT_EQ(Picture(board),
            (std::vector<std::string>{"abbcc.", "abbcc.", "deeff.", "deeff.", "......"}));
  // Shrunk to 2×1 the columns are floor(3o / 2) = 0, 1 and the row floor(2o / 1) = 0.
  TOrvaneBoard small = BlueBoard(3, 2);
  small.StretchDraw({1, 0, 3, 1}, sheet, sheet.BoundsRect());
  EXPECT_EQ(Picture(small), (std::vector<std::string>{".ab", "..."}));
}

TEST(OrvaneBoardDraw, RotationByQuarterTurns) {
  TOrvaneSheet sheet;
  MakeIndexSheet(sheet, 3, 2, {1, 2, 3, 4, 5, 6});
  struct Case {
    int angle;
    std::vector<std::string> picture;
  } cases[] = {
      {0, {"......", "......", "......", "...abc", "...def", "......"}},
      {64, {"......", "......", "......", "...da.", "...eb.", "...fc."}},
      {128, {"......", "......", "......", "..fed.", "..cba.", "......"}},
      {192, {"......", "......", "...cf.", "...be.", "...ad.", "......"}},
      {-64, {"......", "......", "...cf.", "...be.", "...ad.", "......"}},  // = 192
      {320, {"......", "......", "......", "...da.", "...eb.", "...fc."}},  // = 64
  };
  for (const Case& c : cases) {
    TOrvaneBoard board = BlueBoard(6, 6);
    board.RotateDraw(4, 4, sheet, sheet.BoundsRect(), 1, 1, c.angle, 1.0);
    EXPECT_EQ(Picture(board), c.picture) << "angle " << c.angle;
  }
}

TEST(OrvaneBoardDraw, WaveShiftsRowsAndEqualsZoomWithoutAmplitude) {
  TOrvaneSheet sheet;
  MakeCountingSheet(sheet);
  for (double zoom : {1.0, 1.5, 2.0, 0.5}) {
    for (int y : {12, 1}) {  // the second is clipped at the top
      TOrvaneBoard wave = BlueBoard(24, 24), zoomed = BlueBoard(24, 24);
      wave.WaveDraw(12, y, sheet, sheet.BoundsRect(), 2, 2, 0, 8, 77, zoom);
      zoomed.ZoomDraw(12, y, sheet, sheet.BoundsRect(), 2, 2, zoom);
      EXPECT_EQ(Picture(wave), Picture(zoomed)) << "zoom " << zoom << " y " << y;
    }
  }
  // Amplitude 2, period 4: rows take phase 0, 64, 128, 192 and shift by 0, 2, 0, −2.
  TOrvaneBoard board = BlueBoard(8, 4);
  board.WaveDraw(4, 2, sheet, sheet.BoundsRect(), 2, 2, 2, 4, 0, 1.0);
  EXPECT_EQ(Picture(board),
            (std::vector<std::string>{"..abcd..", "....efgh", "..ijkl..", "mnop...."}));
  // A negative phase wraps like its positive equivalent.
  TOrvaneBoard wrapped = BlueBoard(8, 4), positive = BlueBoard(8, 4);
  wrapped.WaveDraw(4, 2, sheet, sheet.BoundsRect(), 2, 2, 2, 4, -64, 1.0);
  positive.WaveDraw(4, 2, sheet, sheet.BoundsRect(), 2, 2, 2, 4, 192, 1.0);
  EXPECT_EQ(Picture(wrapped), Picture(positive));
  EXPECT_EQ(Picture(wrapped)[0], "abcd....");  // phase 192 shifts the first row left
}

TEST(OrvaneBoardDraw, DegenerateInputsDrawNothing) {
  TOrvaneSheet sheet;
  MakeIndexSheet(sheet, 2, 2, {1, 2, 3, 4});
  const TRect all = sheet.BoundsRect();
  const std::vector<std::string> empty(4, "....");
  const std::function<void(TOrvaneBoard&)> draws[] = {
      [&](TOrvaneBoard& b) { b.ZoomDraw(2, 2, sheet, all, 1, 1, 0.0); },
      [&](TOrvaneBoard& b) { b.ZoomDraw(2, 2, sheet, all, 1, 1, -1.0); },
      [&](TOrvaneBoard& b) { b.RotateDraw(2, 2, sheet, all, 1, 1, 10, 0.0); },
      [&](TOrvaneBoard& b) { b.RotateDraw(2, 2, sheet, all, 1, 1, 10, -2.0); },
      [&](TOrvaneBoard& b) { b.WaveDraw(2, 2, sheet, all, 1, 1, 3, 0, 0, 1.0); },
      [&](TOrvaneBoard& b) { b.WaveDraw(2, 2, sheet, all, 1, 1, 3, 8, 0, -1.0); },
      [&](TOrvaneBoard& b) {
        b.StretchDraw({2, 2, 2, 4}, sheet, all);
      },
      [&](TOrvaneBoard& b) {
        b.StretchDraw({0, 0, 4, 4}, sheet, {1, 1, 1, 2});
      },
      [&](TOrvaneBoard& b) {
        b.Draw(0, 0, sheet, {5, 5, 9, 9});
      },
      [&](TOrvaneBoard& b) {
        b.RotateDraw(2, 2, sheet, {5, 5, 9, 9}, 1, 1, 0, 1.0);
      },
      [&](TOrvaneBoard& b) {
        b.WaveDraw(2, 2, sheet, {-9, 0, -5, 2}, 1, 1, 0, 8, 0, 1.0);
      },
  };
  int i = 0;
  for (const auto& draw : draws) {
    TOrvaneBoard board = BlueBoard(4, 4);
    draw(board);
    EXPECT_EQ(Picture(board), empty) << "case " << i++;
  }
  // Absurd zooms from game data draw what the arithmetic in doubles gives instead of failing. At
  // 1e300 the centre (2, 2) vanishes beside the half-size 1e300, so the 2×2 sheet's rectangle
  // spans ±1e300 and every board pixel maps to column 2 × (x + 1e300) / 2e300 = 1 and row 1:
  // index 4, 'd'. The wave's row q takes phase 1 × q × 256 / 4 / 3 = 0, 21, 42, 64; only row 0
  // (sin 0 = 0) stays on the board, the others are pushed a million times 1e300 pixels aside.
  // At 1e-300 every rectangle is empty.
  struct Absurd {
    const char* what;
    std::function<void(TOrvaneBoard&, double)> draw;
    std::vector<std::string> atHugeZoom;
  } absurd[] = {
      {"zoom",
       [&](TOrvaneBoard& b, double z) { b.ZoomDraw(2, 2, sheet, all, 1, 1, z); },
       {"dddd", "dddd", "dddd", "dddd"}},
      {"rotate",
       [&](TOrvaneBoard& b, double z) { b.RotateDraw(2, 2, sheet, all, 1, 1, 5, z); },
       {"dddd", "dddd", "dddd", "dddd"}},
      {"wave",
       [&](TOrvaneBoard& b, double z) { b.WaveDraw(2, 2, sheet, all, 1, 1, 1000000, 3, 0, z); },
       {"dddd", "....", "....", "...."}},
  };
  for (const Absurd& c : absurd) {
    TOrvaneBoard huge = BlueBoard(4, 4), tiny = BlueBoard(4, 4);
    c.draw(huge, 1e300);
    c.draw(tiny, 1e-300);
    EXPECT_EQ(Picture(huge), c.atHugeZoom) << c.what;
    EXPECT_EQ(Picture(tiny), empty) << c.what;
  }
}

// The draws write rows in blocks of 16 pixels and pass over blocks that show nothing, with
// vector loops and their tails: rows of every length around a block, cut at the board's right
// edge, at opacities 255, 128 and 0. Index 16 shows as red 16 over the blue (0, 0, 31) board;
// at opacity 128 (w = 129, v = 128) it blends to red 129 × 16 div 256 = 8, blue 128 × 31 div
// 256 = 15 ('x'); opaque it is 'p'; an untouched pixel is '.'.
std::string BlendedRow(const TOrvaneBoard& board, int y) {
  std::string row;
  for (int x = 0; x < board.Width(); ++x) {
    const uint16_t c = board.Pixel(x, y);
    row += c == Rgb565(0, 0, 31)   ? '.'
           : c == Rgb565(8, 0, 15) ? 'x'
           : c == Rgb565(16, 0, 0) ? 'p'
                                   : '?';
  }
  return row;
}

TEST(OrvaneBoardDraw, TransparentRowsAroundBlocksAndTheRightEdge) {
  // Pattern of a row: a clear block of 16, then shown, clear and shown again from 20 on, and
  // the block from 32 clear only at its ends; for short rows every third pixel is clear
  // instead, so that no whole block is.
  auto pattern = [](int length, int k) {
    if (length <= 16) return k % 3 == 1 ? '.' : 's';
    return k < 16 || k == 18 || k == 19 || k == 32 || k == 47 ? '.' : 's';
  };
  struct Kind {
    const char* name;
    int scale;  // board columns per sheet column
    std::function<void(TOrvaneBoard&, TOrvaneSheet&, int x, int length)> draw;
  };
  const Kind kinds[] = {
      {"Draw", 1,
       [](TOrvaneBoard& b, TOrvaneSheet& s, int x, int) { b.Draw(x, 0, s, s.BoundsRect()); }},
      {"StretchDraw rows doubled", 1,
       [](TOrvaneBoard& b, TOrvaneSheet& s, int x, int n) {
         b.StretchDraw(TRect::Sized(x, 0, n, 2), s, s.BoundsRect());
       }},
      {"StretchDraw 2", 2,
       [](TOrvaneBoard& b, TOrvaneSheet& s, int x, int n) {
         b.StretchDraw(TRect::Sized(x, 0, 2 * n, 2), s, s.BoundsRect());
       }},
      {"RotateDraw", 1,
       [](TOrvaneBoard& b, TOrvaneSheet& s, int x, int n) {
         b.RotateDraw(x + n / 2, 0, s, s.BoundsRect(), n / 2, 0, 0, 1.0);
       }},
      {"WaveDraw 2", 2,
       [](TOrvaneBoard& b, TOrvaneSheet& s, int x, int n) {
         b.WaveDraw(x + 2 * (n / 2), 0, s, s.BoundsRect(), n / 2, 0, 0, 8, 0, 2.0);
       }},
  };
  for (int opacity : {255, 128, 0}) {
    const char shown = opacity == 255 ? 'p' : opacity == 0 ? '.' : 'x';
    for (int length : {1, 2, 7, 15, 16, 17, 31, 33, 40, 48}) {
      TOrvaneSheet sheet;
      std::vector<uint8_t> indices;
      for (int k = 0; k < length; ++k)
        indices.push_back(pattern(length, k) == '.' ? 0 : 16);
      MakeIndexSheet(sheet, length, 1, indices);
      sheet.Transparent = true;
      sheet.Opacity = opacity;
      for (const Kind& kind : kinds) {
        if (kind.name == std::string("RotateDraw") && length % 2 != 0) continue;  // centred
        // Placed whole at x 3, and cut by the right edge after 21 board columns.
        for (bool cut : {false, true}) {
          const int boardWidth = 3 + (cut ? 21 : kind.scale * length + 2);
          TOrvaneBoard board = BlueBoard(boardWidth, 2);
          kind.draw(board, sheet, 3, length);
          std::string expected = "...";
          for (int k = 0; k < kind.scale * length && 3 + k < boardWidth; ++k)
            expected += pattern(length, k / kind.scale) == '.' ? '.' : shown;
          expected.resize(static_cast<size_t>(boardWidth), '.');
          EXPECT_EQ(BlendedRow(board, 0), expected)
              << kind.name << ", length " << length << ", opacity " << opacity
              << (cut ? ", cut" : "");
        }
      }
    }
  }
}

TEST(OrvaneBoardDraw, OddScalesMapColumnsByTheirOwnRule) {
  // Five columns onto thirteen: board column o takes sheet column floor(5o / 13), that is
  // 0 0 0 1 1 1 2 2 3 3 3 4 4; index 0 (columns 1 and 3) is transparent.
  TOrvaneSheet sheet;
  MakeIndexSheet(sheet, 5, 1, {1, 0, 2, 0, 3});
  sheet.Transparent = true;
  TOrvaneBoard stretched = BlueBoard(15, 1), waved = BlueBoard(15, 1);
  stretched.StretchDraw({1, 0, 14, 1}, sheet, sheet.BoundsRect());
  // 13 / 5: the wave's rectangle is trunc(2.6 × 5) = 13 wide from 8 − trunc(2 × 2.6) = 3.
  waved.WaveDraw(8, 0, sheet, sheet.BoundsRect(), 2, 0, 0, 8, 0, 2.6);
  EXPECT_EQ(Picture(stretched)[0], ".aaa...bb...cc.");
  EXPECT_EQ(Picture(waved)[0], "...aaa...bb...c");
}

TEST(OrvaneBoardDraw, EnlargedWaveRowsShareSourceRowsAtTheirOwnShifts) {
  // A 4×4 sheet at zoom 2 on an 8×8 board: rectangle (0, 0, 8, 8), board row q shows sheet row
  // q div 2 with its columns doubled, shifted by trunc(2 × 2 × sin(32q steps)): 0, 2, 4, 2, 0,
  // −2, −4, −2 (sin of an eighth turn is 0.707…, so 2.83 → 2).
  TOrvaneSheet sheet;
  MakeCountingSheet(sheet);
  TOrvaneBoard board = BlueBoard(8, 8);
  board.WaveDraw(4, 4, sheet, sheet.BoundsRect(), 2, 2, 2, 4, 0, 2.0);
  EXPECT_EQ(Picture(board),
            (std::vector<std::string>{"aabbccdd", "..aabbcc", "....eeff", "..eeffgg", "iijjkkll",
                                      "jjkkll..", "oopp....", "nnoopp.."}));
}

TEST(OrvaneBoardDraw, TransparencyNeverHidesAColourOfAnotherIndex) {
  // Scaled draws know transparent pixels by a colour of their own: it must differ from every
  // other index's colour, whatever the palette. Index 1 black on a sheet whose index 0 is black
  // too; then 255 colours with all high bytes but 0x4D, index 0 sharing index 3's colour.
  struct Case {
    const char* name;
    std::function<uint16_t(int)> color;
    std::vector<uint8_t> row;
  } cases[] = {
      {"black", [](int) { return uint16_t{0}; }, {0, 1, 0, 1, 1, 0}},
      {"crowded",
       [](int i) {
         if (i == 0) i = 3;
         const int high = i - 1 < 0x4D ? i - 1 : i;
         return static_cast<uint16_t>(high << 8 | 0x55);
       },
       {0, 3, 0, 200, 255, 78, 77, 1}},
  };
  for (const Case& c : cases) {
    TOrvaneSheet sheet;
    sheet.SetSize(static_cast<int>(c.row.size()), 1);
    for (size_t k = 0; k < c.row.size(); ++k)
      sheet.ScanLine(0)[k] = c.row[k];
    for (int i = 0; i < 256; ++i)
      sheet.Palette16[static_cast<size_t>(i)] = c.color(i);
    sheet.Transparent = true;
    const int n = sheet.Width();
    const std::function<void(TOrvaneBoard&)> draws[] = {
        [&](TOrvaneBoard& b) {
          b.StretchDraw({0, 0, n, 2}, sheet, sheet.BoundsRect());
        },
        [&](TOrvaneBoard& b) { b.RotateDraw(n / 2, 0, sheet, sheet.BoundsRect(), n / 2, 0, 0, 1); },
        [&](TOrvaneBoard& b) { b.WaveDraw(n, 0, sheet, sheet.BoundsRect(), n / 2, 0, 0, 4, 0, 2); },
    };
    const int scales[] = {1, 1, 2};
    for (int d = 0; d < 3; ++d) {
      TOrvaneBoard board(2 * n, 1);
      board.FillRect(board.BoundsRect(), 0, 0, 255);
      draws[d](board);
      for (int x = 0; x < scales[d] * n; ++x) {
        const uint8_t index = c.row[static_cast<size_t>(x / scales[d])];
        const uint16_t expected = index == 0 ? Rgb565(0, 0, 31) : c.color(index);
        EXPECT_EQ(board.Pixel(x, 0), expected) << c.name << ", draw " << d << ", x " << x;
      }
    }
  }
}

TEST(OrvaneBoardDraw, RotationOnAVeryWideSheet) {
  // Positions 40 000 pixels into a sheet no longer fit 32 bits of 16.16 fixed point: the far
  // right end of a sheet that wide, turned, must draw as the same four pixels on a sheet of
  // their own.
  TOrvaneSheet wide, small;
  wide.SetSize(40000, 2);
  for (int i = 0; i < 32; ++i)
    wide.SetPaletteEntry(i, i << 3, 0, 0);
  const std::vector<uint8_t> pixels = {1, 2, 3, 4, 5, 6, 7, 8};
  for (int k = 0; k < 8; ++k)
    wide.ScanLine(k / 4)[39996 + k % 4] = pixels[static_cast<size_t>(k)];
  wide.UpdatePalette();
  MakeIndexSheet(small, 4, 2, pixels);
  TOrvaneBoard plain = BlueBoard(6, 4);
  plain.RotateDraw(3, 2, wide, {39996, 0, 40000, 2}, 2, 1, 0, 1.0);
  EXPECT_EQ(Picture(plain), (std::vector<std::string>{"......", ".abcd.", ".efgh.", "......"}));
  for (int angle : {0, 64, 128, 192, 37})
    for (double zoom : {1.0, 1.5}) {
      TOrvaneBoard a = BlueBoard(12, 12), b = BlueBoard(12, 12);
      a.RotateDraw(6, 6, wide, {39996, 0, 40000, 2}, 2, 1, angle, zoom);
      b.RotateDraw(6, 6, small, small.BoundsRect(), 2, 1, angle, zoom);
      EXPECT_EQ(Picture(a), Picture(b)) << "angle " << angle << ", zoom " << zoom;
    }
}

}  // namespace
}  // namespace velkor
