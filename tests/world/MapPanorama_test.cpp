// The map state and what follows its view: the panorama it sets up from the map and the
// pictures that scroll with the map.
#include <gtest/gtest.h>

#include "data/LD_Map.h"
#include "graphics/LGD_Panorama.h"
#include "graphics/LGD_Picture.h"
#include "support/GameFolderTest.h"
#include "world/LGD_Map.h"

namespace velkor {
namespace {

class MapPanoramaTest : public test::GameFolderTest {
 protected:
  void SetUp() override {
    GameFolderTest::SetUp();
    TOrvaneBitmap image;
    image.SetFormat(640, 480, 8);
    WriteImage("Panorama/Hills.png", image);
    WriteImage("Picture/Sign.png", image);
    GamePanorama = &panorama;
    GamePicture = &pictures;
    unit.SetSize(40, 30);
    unit.PanoramaEnabled = 1;
    unit.PanoramaName = "Hills";
    unit.PanoramaLoopV = 1;
    unit.PanoramaAutoScrollV = 1;
    unit.PanoramaSpeedV = 2;
    map.Unit = &unit;
  }
  void TearDown() override {
    GamePanorama = nullptr;
    GamePicture = nullptr;
    GameFolderTest::TearDown();
  }

  TLcfgPanorama panorama;
  TLcfgPicture pictures;
  TLcfMap unit;
  TLcfgMap map;
};

TEST_F(MapPanoramaTest, TheMapSetsThePanoramaAndItsViewMovesIt) {
  map.SetScrollX(2560);  // the middle of the 20 tiles of range
  map.SetScrollY(640);
  map.PreparePanorama();
  const TPanoramaSettings& s = panorama.Settings;
  EXPECT_EQ(s.Name, "Hills");
  EXPECT_TRUE(s.Enabled && s.FollowMap && s.LoopY && s.AutoY);
  EXPECT_FALSE(s.LoopX || s.AutoX || s.MapLoopsX || s.Transparent);
  EXPECT_EQ(s.SpeedY, 2);
  EXPECT_EQ(s.MapWidth, 40);
  EXPECT_EQ(panorama.Width, 640);
  // Horizontally in proportion: c = min(320, 640 − 320), 320 × 2560 × 2 div 320; vertically
  // the looping axis starts at the view.
  EXPECT_EQ(panorama.OffsetX, 5120);
  EXPECT_EQ(panorama.OffsetY, 640);

  // One pixel right and down: the proportion again, and 16/32 pixel on the looping axis.
  EXPECT_TRUE(map.ScrollRight(16));
  EXPECT_TRUE(map.ScrollDown(16));
  EXPECT_EQ(panorama.OffsetX, 320 * 2576 * 2 / 320);
  EXPECT_EQ(panorama.OffsetY, 656);
  // A view that is held at the edge moves nothing.
  map.SetScrollX(5120);
  EXPECT_FALSE(map.ScrollRight(16));
}

TEST_F(MapPanoramaTest, PicturesThatScrollWithTheMapFollowTheView) {
  TPictureParams p;
  p.X = 100;
  p.Y = 100;
  pictures.Show(1, "Sign", true, false, p);
  pictures.Show(2, "Sign", false, false, p);
  map.SetScrollX(0);
  map.SetScrollY(0);
  EXPECT_TRUE(map.ScrollRight(32));  // two pixels
  EXPECT_TRUE(map.ScrollDown(16));
  EXPECT_DOUBLE_EQ(pictures.Item(1).X, 98);
  EXPECT_DOUBLE_EQ(pictures.Item(1).Y, 99);
  EXPECT_DOUBLE_EQ(pictures.Item(2).X, 100);
  // At the left edge the view cannot move: neither does the picture.
  map.SetScrollX(0);
  EXPECT_FALSE(map.ScrollLeft(16));
  EXPECT_DOUBLE_EQ(pictures.Item(1).X, 98);
}

}  // namespace
}  // namespace velkor
