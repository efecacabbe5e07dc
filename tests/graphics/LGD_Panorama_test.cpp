#include "graphics/LGD_Panorama.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "graphics/ImageErrors.h"
#include "graphics/OrvaneBoard.h"
#include "support/GameFolderTest.h"

namespace velkor {
namespace {

// A panorama image whose pixel (x, y) has index 1 + (x + 7y) mod 200, so every piece drawn
// tells where in the image it came from.
TOrvaneBitmap Pattern(int w, int h) {
  TOrvaneBitmap b;
  b.SetFormat(w, h, 8);
  test::SetIndexPalette(b);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b.ScanLine(y)[x] = static_cast<uint8_t>(1 + (x + 7 * y) % 200);
  return b;
}

int PatternAt(int x, int y) {
  return 1 + (x + 7 * y) % 200;
}

class PanoramaTest : public test::GameFolderTest {
 protected:
  // A map of `tiles` × 15 tiles with the named image, looping or not.
  void Load(const std::string& name, int w, int h, bool loopX, int mapTiles = 20) {
    WriteImage("Panorama/" + name + ".png", Pattern(w, h));
    TPanoramaSettings s;
    s.Name = name;
    s.Enabled = true;
    s.LoopX = s.LoopY = loopX;
    s.FollowMap = true;
    s.MapWidth = mapTiles;
    s.MapHeight = 15;
    panorama.Set(s);
    panorama.LoadImage();
  }

  TLcfgPanorama panorama;
};

TEST_F(PanoramaTest, TheSheetRepeatsItsFirstColumnsAndRowsAlsoForSmallImages) {
  // 20 × 12: the 16 margin rows repeat rows 0..11 and then 0..3 again.
  Load("Small", 20, 12, true);
  EXPECT_EQ(panorama.Width, 20);
  EXPECT_EQ(panorama.Height, 12);
  const TOrvaneSheet& sheet = panorama.Sheet();
  ASSERT_EQ(sheet.Width(), 36);
  ASSERT_EQ(sheet.Height(), 28);
  for (int y = 0; y < 28; ++y)
    for (int x = 0; x < 36; ++x)
      ASSERT_EQ(sheet.Pixel(x, y), PatternAt(x % 20, y % 12)) << x << "," << y;

  // Without a name: a black 16×16 image in a 32×32 sheet; not enabled: nothing.
  TPanoramaSettings s = panorama.Settings;
  s.Name.clear();
  panorama.Set(s);
  panorama.LoadImage();
  EXPECT_EQ(panorama.Width, 16);
  EXPECT_EQ(panorama.Sheet().Width(), 32);
  EXPECT_EQ(panorama.Sheet().Pixel(31, 31), 0);
  s.Enabled = false;
  panorama.Set(s);
  panorama.LoadImage();
  EXPECT_EQ(panorama.Width, 0);
  EXPECT_EQ(panorama.Sheet().Width(), 0);
  TOrvaneBoard board(32, 32);
  panorama.DrawCell(board, 0, 0, 0, 0);  // draws nothing, divides by nothing
  s.Enabled = true;
  s.Name = "Gone";
  panorama.Set(s);
  EXPECT_THROW(panorama.LoadImage(), EImageError);
  EXPECT_EQ(panorama.Width, 0);
}

TEST_F(PanoramaTest, OffsetsWrapIntoTheImageFromAnyValue) {
  Load("Sixteen", 16, 16, true);
  struct Case {
    int64_t value;
    int32_t want;
  };
  // 32 × 16 = 512 steps of 1/32 pixel.
  for (Case c : {Case{-1, 511},
                 {512, 0},
                 {1000, 488},
                 {-513, 511},
                 {int64_t{std::numeric_limits<int32_t>::min()} * 64, 0},
                 {std::numeric_limits<int64_t>::min() / 2, 0}}) {
    panorama.SetOffsetX(c.value);
    panorama.SetOffsetY(c.value);
    EXPECT_EQ(panorama.OffsetX, c.want) << c.value;
    EXPECT_EQ(panorama.OffsetY, c.want) << c.value;
  }
}

TEST_F(PanoramaTest, AutomaticScrollMovesBySpeedSquaredAgainstItsSign) {
  Load("Sky", 64, 64, true);
  TPanoramaSettings s = panorama.Settings;
  s.AutoX = s.AutoY = true;
  s.SpeedX = -2;
  s.SpeedY = 3;
  panorama.Set(s);
  panorama.Update();
  EXPECT_EQ(panorama.OffsetX, 4);
  EXPECT_EQ(panorama.OffsetY, 32 * 64 - 9);
  panorama.Update();
  EXPECT_EQ(panorama.OffsetX, 8);
  // Only a looping axis scrolls by itself.
  s.LoopX = false;
  panorama.Set(s);
  panorama.Update();
  EXPECT_EQ(panorama.OffsetX, 8);
  // A speed from a save far beyond any image still wraps (its square needs 64 bits).
  s.LoopX = true;
  s.SpeedX = std::numeric_limits<int>::min();
  panorama.Set(s);
  panorama.Update();
  EXPECT_GE(panorama.OffsetX, 0);
  EXPECT_LT(panorama.OffsetX, 32 * 64);
}

TEST_F(PanoramaTest, ANonLoopingPanoramaFollowsTheMapToItsFarEdge) {
  // 640 pixels over a map of 40 tiles: range (40 − 20) × 16 = 320, c = min(320, 640 − 320).
  Load("Wide", 640, 240, false, 40);
  struct Case {
    int64_t viewX;
    int32_t offset;
  };
  for (Case c : {Case{0, 0}, {2560, 5120}, {5120, 10240}}) {
    panorama.ScrollWithMap(16, 0, c.viewX, 0);
    EXPECT_EQ(panorama.OffsetX, c.offset) << c.viewX;
  }
  // At the map's right edge the right half shows: screen column 0 reads image column 320.
  TOrvaneBoard board(320, 240);
  panorama.DrawCell(board, 0, 0, 0, 0);
  EXPECT_EQ(test::IndexAt(board, 0, 0), PatternAt(320, 0));
  // Without FollowMap (battle layers) it stays put.
  TPanoramaSettings s = panorama.Settings;
  s.FollowMap = false;
  panorama.Set(s);
  panorama.FitToMap();
  EXPECT_EQ(panorama.OffsetX, 0);
  // A wide image over a huge map: the product needs 64 bits.
  s.FollowMap = true;
  s.MapWidth = 100000;
  panorama.Set(s);
  panorama.ScrollWithMap(16, 0, int64_t{99980} * 256, 0);
  EXPECT_EQ(panorama.OffsetX, 10240);
}

TEST_F(PanoramaTest, ALoopingPanoramaMovesAtHalfTheMapsSpeed) {
  Load("Sky", 64, 64, true);
  panorama.ScrollWithMap(16, 0, 16, 0);  // one pixel right: half a pixel of panorama
  EXPECT_EQ(panorama.OffsetX, 16);
  panorama.ScrollWithMap(-48, 32, 0, 32);
  EXPECT_EQ(panorama.OffsetX, 32 * 64 - 32);
  EXPECT_EQ(panorama.OffsetY, 32);
  panorama.PlaceAt(320, 100);
  EXPECT_EQ(panorama.OffsetX, 320);
  EXPECT_EQ(panorama.OffsetY, 100);
}

TEST_F(PanoramaTest, AnEightPixelImageTilesTheScreen) {
  Load("Tiny", 8, 8, true);
  panorama.SetOffsetX(3 * 32);  // three pixels in
  TOrvaneBoard board(320, 240);
  for (int y = -16; y < 240; y += 16)
    for (int x = -16; x < 320; x += 16)
      panorama.DrawCell(board, x, y, 0, 0);
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x)
      ASSERT_EQ(test::IndexAt(board, x, y), PatternAt((x + 3) % 8, y % 8)) << x << "," << y;
}

TEST_F(PanoramaTest, HugeOffsetsAndShakesOnSixteenPixelsStayInsideTheSheet) {
  Load("Sixteen", 16, 16, true);
  TOrvaneBoard board(64, 64);
  const int extremes[] = {std::numeric_limits<int>::min(), -17, 0, 5,
                          std::numeric_limits<int>::max()};
  for (int shake : extremes) {
    panorama.SetOffsetX(std::numeric_limits<int64_t>::max() / 4);
    panorama.DrawCell(board, 16, 16, shake, shake);
    const int sx =
        static_cast<int>(((panorama.OffsetX / 32 + 16 + 16 - int64_t{shake}) % 16 + 16) % 16);
    const int sy = static_cast<int>(((16 + 16 - int64_t{shake}) % 16 + 16) % 16);
    EXPECT_EQ(test::IndexAt(board, 16, 16), PatternAt(sx, sy)) << shake;
  }
}

// Each cell looks exactly as the sheet drawn onto the board would: in the screen's tone, at the
// board's brightness, again after either changes, and with index 0 left out when transparent.
TEST_F(PanoramaTest, CellsShowTheSheetInTheScreensColours) {
  Load("Sky", 64, 40, true);
  auto expectSameAsSheetDraw = [&](int brightness, const char* what) {
    SCOPED_TRACE(what);
    TOrvaneBoard board(48, 48), reference(48, 48);
    board.Brightness = reference.Brightness = brightness;
    for (TOrvaneBoard* b : {&board, &reference})
      b->FillRect(b->BoundsRect(), 200, 10, 90);
    panorama.SetOffsetX(37 * 32);
    for (int y = -8; y < 48; y += 16)
      for (int x = -3; x < 48; x += 16) {
        panorama.DrawCell(board, x, y, 0, 0);
        const int sx = (37 + 64 + x) % 64, sy = (40 + y) % 40;
        reference.Draw(x, y, panorama.Sheet(), {sx, sy, sx + 16, sy + 16});
      }
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 48; ++x)
        ASSERT_EQ(board.Pixel(x, y), reference.Pixel(x, y)) << x << "," << y;
  };
  expectSameAsSheetDraw(100, "neutral");
  panorama.Sheet().ScreenColor.SetAll(40, 130, 90, 60, 31, 0, 0, 8, true);
  expectSameAsSheetDraw(100, "toned and flashed");
  expectSameAsSheetDraw(70, "darker board");
  panorama.Sheet().ScreenColor.SetAll(100, 100, 100, 100, 0, 0, 0, 0, true);
  expectSameAsSheetDraw(100, "neutral again");
  TOrvaneBitmap holes = Pattern(64, 40);
  for (int y = 0; y < 40; y += 3)
    for (int x = y % 5; x < 64; x += 5)
      holes.ScanLine(y)[x] = 0;
  WriteImage("Panorama/Holes.png", holes);
  TPanoramaSettings s = panorama.Settings;
  s.Name = "Holes";
  s.Transparent = true;
  panorama.Set(s);
  panorama.LoadImage();
  expectSameAsSheetDraw(100, "transparent");
}

TEST_F(PanoramaTest, TheDumpNamesTheImageAndItsScroll) {
  Load("Sky", 64, 32, true);
  panorama.SetOffsetX(40);
  nlohmann::json j;
  panorama.WriteState(j);
  EXPECT_EQ(j["Name"], "Sky");
  EXPECT_EQ(j["Width"], 64);
  EXPECT_EQ(j["Height"], 32);
  EXPECT_EQ(j["OffsetX"], 40);
  EXPECT_EQ(j["LoopX"], true);
  EXPECT_EQ(j["Folder"], "Panorama");
}

}  // namespace
}  // namespace velkor
