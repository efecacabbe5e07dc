/*
 * Draws the extended symbol sheet and the startup logo and checks their sizes and pixels, with
 * index 0 read as empty.
 */
#include <gtest/gtest.h>

#include "kit/ExtendedGlyphs.h"
#include "kit/RuntimeLogo.h"

namespace velkor::kit {
namespace {

TEST(ExtendedGlyphs, FiftyTwoInkedSymbolsInTheirCells) {
  IndexedImage img = DrawExtendedGlyphs();
  ASSERT_EQ(img.Width(), 156);
  ASSERT_EQ(img.Height(), 48);
  for (int i = 0; i < 52; ++i) {
    // Thirteen cells of 12 pixels fill the 156-pixel width, so glyph 20 starts at x = 7 * 12 = 84
    // and y = 1 * 12 = 12.
    int x0 = (i % 13) * 12, y0 = (i / 13) * 12, ink = 0;
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 12; ++x)
        ink += img.At(x0 + x, y0 + y) != 0;
    // Each symbol is a readable shape, neither a speck nor a filled block.
    EXPECT_GT(ink, 10) << "glyph " << i;
    EXPECT_LT(ink, 144) << "glyph " << i;
  }
}

TEST(StartupLogo, FillsTheScreenWithoutTheTransparentIndex) {
  IndexedImage img = DrawStartupLogo();
  ASSERT_EQ(img.Width(), 320);
  ASSERT_EQ(img.Height(), 240);
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x)
      ASSERT_NE(img.At(x, y), 0) << x << "," << y;
}

}  // namespace
}  // namespace velkor::kit
