/*
 * Runs the drawing helpers, the indexed image and the noise sources on small inputs and checks
 * what comes back. The drawing tests paint into fresh images whose pixels start at index 0, so a
 * nonzero index marks what was drawn and Count gives its area. The noise and random tests need no
 * image and compare the values of repeated calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "kit/Draw.h"
#include "kit/Noise.h"

namespace velkor::kit {
namespace {

int Count(const IndexedImage& img, uint8_t index) {
  return static_cast<int>(std::count(img.Pixels().begin(), img.Pixels().end(), index));
}

TEST(KitDraw, EllipsesFillTheirBoxExactlyAndSymmetrically) {
  const Rect boxes[] = {{0, 0, 1, 1}, {1, 2, 2, 2}, {3, 1, 7, 4}, {2, 2, 12, 13}, {0, 5, 16, 6}};
  for (const Rect& r : boxes) {
    IndexedImage img(24, 24);
    FillEllipse(img, r, 1);
    // These starting bounds lie outside the image, so an ellipse that draws nothing fails the edge
    // checks below.
    int minX = 99, maxX = -1, minY = 99, maxY = -1;
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x)
        if (img.At(x, y)) {
          minX = std::min(minX, x), maxX = std::max(maxX, x);
          minY = std::min(minY, y), maxY = std::max(maxY, y);
          // Mirrored left-right and top-bottom within the box.
          EXPECT_EQ(img.At(2 * r.x + r.w - 1 - x, y), 1);
          // The box {3, 1, 7, 4} spans rows 1 to 4, so row 1 pairs with 2 * 1 + 4 - 1 - 1 = 4.
          EXPECT_EQ(img.At(x, 2 * r.y + r.h - 1 - y), 1);
        }
    EXPECT_EQ(minX, r.x) << r.w << "x" << r.h;
    EXPECT_EQ(maxX, r.x + r.w - 1) << r.w << "x" << r.h;
    EXPECT_EQ(minY, r.y) << r.w << "x" << r.h;
    EXPECT_EQ(maxY, r.y + r.h - 1) << r.w << "x" << r.h;
    IndexedImage rim(24, 24);
    OutlineEllipse(rim, r, 1);
    EXPECT_LE(Count(rim, 1), Count(img, 1));
  }
}

TEST(KitDraw, DitherLevelsCoverTheirShareAndGrowMonotonically) {
  for (int level = 0; level <= 16; ++level) {
    int on = 0;
    for (int y = 5; y < 9; ++y)  // any 4×4 block
      for (int x = 2; x < 6; ++x) {
        // A lit pixel adds 1, so the sum over the block must equal the level: 0 lights none of the
        // 16 pixels and 16 lights them all.
        on += Dither(x, y, level);
        if (level > 0 && Dither(x, y, level - 1)) {
          EXPECT_TRUE(Dither(x, y, level));
        }
      }
    EXPECT_EQ(on, level);
  }
  IndexedImage img(8, 8);
  // Level 4 lights 4 of every 16 pixels, so the 64 split into 16 of index 2 and 48 of index 1.
  DitherRect(img, {0, 0, 8, 8}, 1, 2, 4);
  EXPECT_EQ(Count(img, 2), 16);
  EXPECT_EQ(Count(img, 1), 48);
}

TEST(KitDraw, GradientsRunFromTheFirstEntryToTheLast) {
  IndexedImage img(8, 20);
  GradientRect(img, {0, 0, 8, 20}, {1, 2, 3, 4});
  for (int x = 0; x < 8; ++x) {
    EXPECT_EQ(img.At(x, 0), 1);
    EXPECT_EQ(img.At(x, 19), 4);
    for (int y = 1; y < 20; ++y)
      EXPECT_GE(img.At(x, y) + 1, img.At(x, y - 1)) << "at most one step back by dithering";
  }
}

TEST(KitDraw, LinesJoinBothEndsWithoutGaps) {
  const int ends[][4] = {{0, 0, 9, 0}, {2, 9, 2, 1}, {0, 0, 9, 9}, {9, 1, 1, 6}, {3, 3, 3, 3}};
  for (const auto& e : ends) {
    IndexedImage img(10, 10);
    Line(img, e[0], e[1], e[2], e[3], 1);
    EXPECT_EQ(img.At(e[0], e[1]), 1);
    EXPECT_EQ(img.At(e[2], e[3]), 1);
    // From (9, 1) to (1, 6) the spans are 8 and 5, which makes 9 pixels; a point joined to itself
    // gives 0 + 1.
    int longest = std::max(std::abs(e[2] - e[0]), std::abs(e[3] - e[1]));
    EXPECT_EQ(Count(img, 1), longest + 1) << "one pixel per step along the longer axis";
  }
}

TEST(KitDraw, OutlinesRimShapesInsideTheirRectangleOnly) {
  IndexedImage img(6, 6);
  img.Set(2, 2, 1);
  img.Set(0, 5, 1);
  OutlineShapes(img, {0, 0, 4, 6}, 9);
  EXPECT_EQ(img.At(1, 2), 9);
  EXPECT_EQ(img.At(3, 2), 9);
  EXPECT_EQ(img.At(2, 1), 9);
  EXPECT_EQ(img.At(2, 3), 9);
  EXPECT_EQ(img.At(1, 1), 0) << "diagonals stay clear";
  EXPECT_EQ(img.At(0, 4), 9);
  EXPECT_EQ(img.At(1, 5), 9);
  // Four surround (2, 2) and two touch the corner pixel (0, 5), whose other neighbours lie outside
  // the image.
  EXPECT_EQ(Count(img, 9), 6);
  OutlineShapes(img, {0, 0, 4, 6}, 9);
  EXPECT_EQ(Count(img, 9), 6) << "the rim itself gets no second rim";
}

TEST(KitDraw, CopiesMirrorAndRemapColours) {
  IndexedImage src(4, 2);
  uint8_t red = src.Ink({255, 0, 0}), blue = src.Ink({0, 0, 255});
  src.Set(0, 0, red);
  src.Set(3, 1, blue);
  IndexedImage dst(4, 2);
  // Green gets index 1 here just as red did in src, so copying raw indices would turn red into
  // green. The checks therefore compare palette colours.
  uint8_t green = dst.Ink({0, 255, 0});
  FillRect(dst, {0, 0, 4, 2}, green);
  CopyRemapped(dst, 0, 0, src, {0, 0, 4, 2}, true);
  EXPECT_EQ(dst.Palette()[dst.At(0, 0)], (Rgb{255, 0, 0}));
  EXPECT_EQ(dst.Palette()[dst.At(3, 1)], (Rgb{0, 0, 255}));
  EXPECT_EQ(dst.At(1, 0), green) << "index 0 of the source left the destination alone";
  MirrorRect(dst, {0, 0, 4, 2});
  EXPECT_EQ(dst.Palette()[dst.At(3, 0)], (Rgb{255, 0, 0}));
  EXPECT_EQ(dst.Palette()[dst.At(0, 1)], (Rgb{0, 0, 255}));
}

TEST(KitImage, InkReusesColoursAndRefusesA257th) {
  IndexedImage img(1, 1);
  EXPECT_EQ(img.Ink({1, 2, 3}), 1);
  EXPECT_EQ(img.Ink({4, 5, 6}), 2);
  EXPECT_EQ(img.Ink({1, 2, 3}), 1);
  for (int i = 3; i < 256; ++i)
    img.Ink({static_cast<uint8_t>(i), 0, 0});
  // Index 0 counts too: 1 for it, 2 from the first inks and 253 from the loop make 256.
  EXPECT_EQ(img.ColorCount(), 256);
  EXPECT_THROW(img.Ink({0, 0, 1}), std::runtime_error);
  EXPECT_EQ(img.Ink({4, 5, 6}), 2) << "known colours are still found";
}

TEST(KitNoise, RepeatsWithItsPeriodAndReplaysItsSeed) {
  for (int y = -20; y < 20; y += 3)
    for (int x = -20; x < 20; x += 5) {
      int v = ValueNoise(7, x, y, 4, 4);
      EXPECT_GE(v, 0);
      EXPECT_LE(v, 255);
      // Four cells of 4 pixels make a period of 16, which must also hold at negative coordinates.
      EXPECT_EQ(v, ValueNoise(7, x + 16, y, 4, 4));
      EXPECT_EQ(v, ValueNoise(7, x, y - 16, 4, 4));
    }
  SeededRandom a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    int va = a.Below(10);
    EXPECT_EQ(va, b.Below(10));
    // The |= still draws from c on each pass, so all three generators stay at the same position.
    differs |= va != c.Below(10);
    EXPECT_GE(va, 0);
    EXPECT_LT(va, 10);
  }
  EXPECT_TRUE(differs);
  EXPECT_EQ(SeededRandom(1).Below(0), 0);
}

}  // namespace
}  // namespace velkor::kit
