#include "graphics/GR_CharSet.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "graphics/ImageErrors.h"
#include "graphics/ImageWriters.h"
#include "graphics/SheetAssets.h"
#include "shell/AssetFinder.h"
#include "shell/Settings.h"
#include "support/GameFolderTest.h"
#include "support/ImageFixtures.h"

namespace velkor {
namespace {

using test::GameFolderTest;
using test::IndexAt;

// A character sheet whose every 24×32 frame is filled with its own index 1 + 12c + 3d + f; the
// palette shows index i as red i mod 32 and green i div 32.
TOrvaneBitmap CharacterSheetBitmap() {
  TOrvaneBitmap b;
  b.SetFormat(288, 256, 8);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 288; ++x) {
      const int c = x / 72 + y / 128 * 4, f = x % 72 / 24, d = y % 128 / 32;
      b.ScanLine(y)[x] = static_cast<uint8_t>(1 + c * 12 + d * 3 + f);
    }
  test::SetIndexPalette(b);
  return b;
}

using CharSetTest = GameFolderTest;

TEST_F(CharSetTest, FramesByCharacterDirectionAndPattern) {
  WriteImage("CharSet/Hero.png", CharacterSheetBitmap());
  TLcfCharSetGraphic cache;
  const int sheet = cache.Load("Hero");
  struct Case {
    int charIndex, direction, frame, expected;
  } cases[] = {
      {0, 0, 0, 1},
      {0, 2, 1, 1 + 6 + 1},
      {5, 3, 2, 1 + 60 + 9 + 2},
      {7, 1, 3, 1 + 84 + 3 + 1},  // frame 3 shows column 1
      {2, 9, 0, 1 + 24},          // an unknown direction shows row 0
  };
  for (const Case& c : cases) {
    TOrvaneBoard board(64, 64);
    cache.DrawCharacter(board, 30, 40, sheet, c.charIndex, c.direction, c.frame, 0);
    EXPECT_EQ(IndexAt(board, 18, 8), c.expected) << c.charIndex << "/" << c.direction;
    EXPECT_EQ(IndexAt(board, 41, 39), c.expected);  // the foot point is the bottom centre
    EXPECT_EQ(board.Pixel(17, 8), 0);
    EXPECT_EQ(board.Pixel(42, 39), 0);
    EXPECT_EQ(board.Pixel(18, 40), 0);
  }
  TOrvaneBoard board(64, 64);
  cache.DrawCharacter(board, 30, 40, sheet, -1, 0, 0, 0);  // off the sheet: nothing
  cache.DrawCharacter(board, 30, 40, sheet, 0, 0, 0, 4);   // unknown bush mode: nothing
  EXPECT_EQ(board.Pixel(20, 20), 0);
}

TEST_F(CharSetTest, BushDepthTranslucencyAndGrey) {
  TOrvaneBitmap white = CharacterSheetBitmap();
  for (int i = 1; i < 256; ++i)
    white.Palette[i] = {255, 255, 255, 0};
  WriteImage("CharSet/White.png", white);
  TLcfCharSetGraphic cache;
  const int sheet = cache.Load("White");
  // White over black at opacity o has green (o + 1) × 63 div 256.
  auto green = [](int opacity) { return (opacity + 1) * 63 / 256; };
  struct Case {
    int bush, translucency, upper, lower;  // opacity of row 0 and of row 31
    int split;                             // first row drawn at the lower opacity
  } cases[] = {
      {0, 0, 255, 255, 32}, {1, 0, 255, 127, 21}, {2, 0, 255, 127, 16},
      {3, 0, 127, 127, 0},  {0, 8, 15, 15, 32},   {1, 8, 15, 7, 21},
  };
  for (const Case& c : cases) {
    cache.Translucency = c.translucency;
    TOrvaneBoard board(24, 32);
    cache.DrawCharacter(board, 12, 32, sheet, 0, 0, 0, c.bush);
    EXPECT_EQ(Green6(board.Pixel(5, 0)), green(c.upper)) << "bush " << c.bush;
    EXPECT_EQ(Green6(board.Pixel(5, 31)), green(c.lower)) << "bush " << c.bush;
    if (c.split > 0 && c.split < 32) {
      EXPECT_EQ(Green6(board.Pixel(5, c.split - 1)), green(c.upper));
      EXPECT_EQ(Green6(board.Pixel(5, c.split)), green(c.lower));
    }
  }
  // Grey: the colour (255, 0, 0) becomes e = 3 × 31 / 10 = 9 on each scale (green 2e).
  cache.Translucency = 0;
  cache.SheetAt(sheet).SetPaletteEntry(1, 255, 0, 0);
  cache.Grayed = true;
  TOrvaneBoard board(24, 32);
  cache.DrawCharacter(board, 12, 32, sheet, 0, 0, 0, 0);
  EXPECT_EQ(board.Pixel(0, 0), Rgb565(9, 18, 9));
  cache.Grayed = false;
  cache.DrawCharacter(board, 12, 32, sheet, 0, 0, 0, 0);
  EXPECT_EQ(board.Pixel(0, 0), Rgb565(31, 0, 0));
  // Transparency comes from the cache.
  cache.SheetAt(sheet).FillRect({0, 0, 1, 1}, 0);
  cache.Transparent = true;
  board.FillRect(board.BoundsRect(), 0, 0, 255);
  cache.DrawCharacter(board, 12, 32, sheet, 0, 0, 0, 0);
  EXPECT_EQ(board.Pixel(0, 0), Rgb565(0, 0, 31));
}

// "C0" … "C24".
std::string SheetName(int i) {
  return std::string("C") + std::to_string(i);
}

TEST_F(CharSetTest, CacheSharesNamesIgnoringCaseAndPurgesUnused) {
  TOrvaneBitmap tiny = test::MakePatternBitmap(2, 2);
  for (int i = 0; i < 25; ++i)
    WriteImage("CharSet/" + SheetName(i) + ".png", tiny);
  TLcfCharSetGraphic cache;
  EXPECT_EQ(cache.Load("C0"), 0);
  EXPECT_EQ(cache.Load("c0"), 0);
  EXPECT_EQ(cache.IndexOf("C0"), 0);
  EXPECT_EQ(cache.IndexOf("C1"), -1);
  EXPECT_EQ(cache.SheetAt(0).Width(), 288);
  EXPECT_EQ(cache.SheetAt(0).Pixel(1, 1), tiny.ScanLine(1)[1]);
  for (int i = 1; i < 25; ++i)
    cache.Load(SheetName(i));
  cache.ClearUsage();
  cache.Load("C0");
  cache.Load("C24");
  cache.Purge();
  // Removal goes on while 20 or more are cached: six go, 19 stay.
  ASSERT_EQ(cache.Count(), 19);
  EXPECT_EQ(cache.NameAt(0), "C0");
  EXPECT_EQ(cache.NameAt(1), "C7");
  EXPECT_EQ(cache.NameAt(18), "C24");
  // The last entry is never purged, and small caches are left alone.
  cache.ClearUsage();
  cache.Purge();
  EXPECT_EQ(cache.Count(), 19);
  cache.Clear();
  EXPECT_EQ(cache.Count(), 0);
  EXPECT_FALSE(cache.Transparent);
}

TEST_F(CharSetTest, TwoByteNamesDifferingInATrailByteAreTwoSheets) {
  // In code page 932 0x83 0x61 and 0x83 0x41 are two katakana, although their second bytes
  // read as 'a' and 'A'; a fold of those bytes would load the second sprite from the first.
  const int savedCodePage = GameCodePage;
  GameCodePage = 932;
  WriteImage("CharSet/\x83\x61.png", test::MakePatternBitmap(2, 2));
  TOrvaneBitmap other = test::MakePatternBitmap(2, 2);
  other.ScanLine(0)[0] = 200;
  WriteImage("CharSet/\x83\x41.png", other);
  TLcfCharSetGraphic cache;
  EXPECT_EQ(cache.Load("\x83\x61"), 0);
  EXPECT_EQ(cache.Load("\x83\x41"), 1);
  EXPECT_EQ(cache.SheetAt(0).Pixel(0, 0), 1);  // (0 × 7 + 0 × 13 + 1) mod 256
  EXPECT_EQ(cache.SheetAt(1).Pixel(0, 0), 200);
  // ASCII letters after a two-byte character still fold.
  WriteImage("CharSet/\x83\x41x.png", other);
  EXPECT_EQ(cache.Load("\x83\x41x"), 2);
  EXPECT_EQ(cache.Load("\x83\x41X"), 2);
  GameCodePage = savedCodePage;
}

TEST_F(CharSetTest, MissingCharacterImageRaises) {
  TLcfCharSetGraphic cache;
  try {
    cache.Load("Nobody");
    ADD_FAILURE();
  } catch (const EImageError& e) {
    EXPECT_STREQ(e.what(),
                 "Cannot find the image \"CharSet/Nobody\" (.bmp, .png or .xyz) in the game "
                 "folder or the runtime package.");
  }
}

using SheetAssetTest = GameFolderTest;

TEST_F(SheetAssetTest, LoadsByNameWithRaiseErrors) {
  const TOrvaneBitmap picture = test::MakePatternBitmap(5, 4);
  dir_.Write("Picture/Sign.xyz", WriteXyz(picture));
  dir_.Write("Picture/Broken.png", {137, 'P', 'N', 'G', 13, 10, 26, 10, 0});
  TOrvaneSheet sheet;
  sheet.AutoSize = true;
  EXPECT_TRUE(LoadImageAsset(sheet, "Sign", "Picture", true));
  EXPECT_EQ(sheet.Width(), 5);
  EXPECT_EQ(sheet.Pixel(4, 3), picture.ScanLine(3)[4]);
  EXPECT_FALSE(LoadImageAsset(sheet, "Missing", "Picture", false));
  EXPECT_TRUE(sheet.RectIsClear(sheet.BoundsRect()));
  EXPECT_THROW(LoadImageAsset(sheet, "Missing", "Picture", true), EImageError);
  try {
    LoadImageAsset(sheet, "Broken", "Picture", true);
    ADD_FAILURE();
  } catch (const EInvalidGraphic& e) {
    EXPECT_STREQ(e.what(), "Invalid PNG Image");
  }
}

TEST_F(SheetAssetTest, NamesThatLeaveTheGameAreNeverOpened) {
  // The runtime plays from inside the game folder; images lie beside it and at the top of the
  // scratch folder, under the very names the game data gives.
  const TOrvaneBitmap picture = test::MakePatternBitmap(4, 4);
  dir_.Write("outside", WritePng(picture));
  dir_.Write("game/Picture/inside.png", WritePng(picture));
  GameDir = dir_.Path().string() + "/game/";
  const auto savedFolder = std::filesystem::current_path();
  std::filesystem::current_path(GameDir);
  const std::string outside = (dir_.Path() / "outside").string();
  TOrvaneSheet sheet;
  sheet.AutoSize = true;
  for (const std::string& name : {std::string("../outside"), std::string("../../outside"), outside,
                                  std::string("../game/Picture/inside")}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(FindAssetFile(name, "Picture", AssetKind::Image), "");
    EXPECT_FALSE(LoadImageAsset(sheet, name, "Picture", false));
    EXPECT_EQ(sheet.Width(), 0);
    EXPECT_THROW(LoadImageAsset(sheet, name, "Picture", true), EImageError);
  }
  EXPECT_TRUE(LoadImageAsset(sheet, "inside", "Picture", true));
  EXPECT_EQ(sheet.Width(), 4);
  std::filesystem::current_path(savedFolder);
}

TEST_F(SheetAssetTest, FacesAreCutFromTheFaceSet) {
  TOrvaneBitmap faces;
  faces.SetFormat(192, 192, 8);
  for (int y = 0; y < 192; ++y)
    for (int x = 0; x < 192; ++x)
      faces.ScanLine(y)[x] = static_cast<uint8_t>(1 + x / 48 + y / 48 * 4);
  WriteImage("FaceSet/Crew.png", faces);
  TOrvaneSheet face;
  for (int i : {0, 5, 15}) {
    ASSERT_TRUE(LoadFace(face, "Crew", i, true));
    EXPECT_EQ(face.Width(), 48);
    EXPECT_TRUE(face.Transparent);
    EXPECT_EQ(face.Pixel(0, 0), i + 1);
    EXPECT_EQ(face.Pixel(47, 47), i + 1);
  }
  for (int i : {-1, 16, 1000}) {
    LoadFace(face, "Crew", i, true);
    EXPECT_TRUE(face.RectIsClear(face.BoundsRect())) << i;
  }
  LoadFace(face, "Crew", 3, true);
  LoadFace(face, "", 3, true);  // an empty name clears
  EXPECT_TRUE(face.RectIsClear(face.BoundsRect()));
}

}  // namespace
}  // namespace velkor
