#include "graphics/SheetTestScene.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "graphics/FileBytes.h"
#include "graphics/ImageFile.h"
#include "graphics/ImageWriters.h"

namespace velkor {
namespace {

const std::string kExpected = std::string(VELKOR_SOURCE_DIR) + "/tests/graphics/data/sheets.png";

TEST(SheetTestScene, PictureHasTheHandComputedPixels) {
  TOrvaneBoard board(320, 240);
  DrawSheetTestPicture(board);
  // Sheet pixel (16, 16) is index 7, (126, 143, 167); the background is (40, 48, 64).
  EXPECT_EQ(board.Pixel(24, 24), Rgb565(15, 35, 20));
  EXPECT_EQ(board.Pixel(8, 9), Rgb565(5, 12, 8));    // transparent index 0
  EXPECT_EQ(board.Pixel(88, 9), Rgb565(31, 0, 31));  // index 0 drawn when not transparent
  // Opacity 128 over the background: (129 × s + 128 × d) div 256 per field.
  EXPECT_EQ(board.Pixel(64, 24), Rgb565(10, 23, 14));
  // Tone red 200 drives red to its maximum.
  EXPECT_EQ(board.Pixel(24, 152), Rgb565(31, 35, 20));
  EXPECT_EQ(board.Brightness, 100);
}

// The picture against the committed image (VELKOR_UPDATE_EXPECTED=1 rewrites it after a
// deliberate change).
TEST(SheetTestScene, PictureMatchesTheExpectedImage) {
  TOrvaneBoard board(320, 240);
  DrawSheetTestPicture(board);
  const TOrvaneBitmap actual = BoardToBitmap(board);
  if (std::getenv("VELKOR_UPDATE_EXPECTED")) {
    ASSERT_TRUE(WriteFileBytes(kExpected, WritePng(actual)));
  }
  TOrvaneBitmap expected;
  LoadImageFile(expected, kExpected);
  ASSERT_EQ(expected.Width(), 320);
  ASSERT_EQ(expected.Height(), 240);
  int differing = 0;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320 * 3; ++x)
      differing += actual.ScanLine(y)[x] != expected.ScanLine(y)[x];
  EXPECT_EQ(differing, 0);
}

// The same picture through the runtime: the hidden test scene and a headless screenshot.
TEST(SheetTestScene, HeadlessScreenshotShowsThePicture) {
  const std::string shot = ::testing::TempDir() + "velkor-sheets-shot.png";
  const std::string command = std::string(VELKOR_EXE) +
                              " --headless --test-scene sheets --frames 40 --screenshot 30:" + shot;
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  TOrvaneBitmap actual, expected;
  LoadImageFile(actual, shot);
  LoadImageFile(expected, kExpected);
  ASSERT_EQ(actual.Width(), expected.Width());
  ASSERT_EQ(actual.Height(), expected.Height());
  for (int y = 0; y < expected.Height(); ++y)
    ASSERT_EQ(std::vector<uint8_t>(actual.ScanLine(y), actual.ScanLine(y) + 960),
              std::vector<uint8_t>(expected.ScanLine(y), expected.ScanLine(y) + 960))
        << "row " << y;
  std::remove(shot.c_str());
}

}  // namespace
}  // namespace velkor
