/*
 * Runs the image checker and the PNG converter on files written to a scratch folder. The checker
 * test redirects process-wide state, the game folder and two environment variables, and has to put
 * it back before its assertions. The converter test works with explicit paths and needs none of
 * that.
 */
#include "graphics/ImageTools.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "graphics/ImageFile.h"
#include "graphics/ImageWriters.h"
#include "shell/AssetFinder.h"
#include "shell/Settings.h"
#include "support/ImageFixtures.h"

namespace velkor {
namespace {

TEST(ImageTools, CheckListsMissingAndBrokenImagesWithTheirRecords) {
  test::ScratchDir dir;
  const std::string saved = GameDir;
  GameDir = dir.Path().string() + "/";
  std::filesystem::create_directories(dir.Path() / "rtp");
  setenv("VELKOR_RUNTIME_PACKAGE", (dir.Path() / "rtp").c_str(), 1);
  setenv("VELKOR_CONFIG_FILE", (dir.Path() / "user.ini").c_str(), 1);
  // The asset cache is cleared after the redirection, so that no earlier lookup answers for the
  // scratch folder, and again after the restore for the tests that follow.
  ClearAssetCache();
  dir.Write("CharSet/Hero.png", WritePng(test::MakePatternBitmap(4, 4)));
  dir.Write("rtp/Picture/Sign.bmp", WriteBmp(test::MakePatternBitmap(4, 4)));
  dir.Write("Picture/Photo.png", WritePng(test::MakePatternBitmap(4, 4, 24)));
  dir.Write("Picture/Cut.xyz", {'X', 'Y', 'Z', '1', 0, 0});
  const std::vector<TImageReference> refs = {
      {"Hero", "CharSet", "hero 1"},    {"Sign", "Picture", "event 3"},
      {"Photo", "Picture", "event 4"},  {"Cut", "Picture", "event 5"},
      {"Nobody", "CharSet", "hero 2"},  {"", "FaceSet", "hero 3"},
      {"Nobody", "CharSet", "event 9"},
  };
  const std::vector<TImageProblem> problems = CheckImages(refs);
  // Restoring comes before the first ASSERT, which would leave the test on failure with GameDir
  // still pointing at the scratch folder.
  GameDir = saved;
  unsetenv("VELKOR_RUNTIME_PACKAGE");
  unsetenv("VELKOR_CONFIG_FILE");
  ClearAssetCache();
  // Seven references give four problems, in their original order. Hero loads, Sign is found in the
  // runtime package and the empty name is skipped. Nobody is reported twice, once for each record
  // that uses it.
  ASSERT_EQ(problems.size(), 4u);
  EXPECT_EQ(problems[0].Reference.Record, "event 4");
  EXPECT_EQ(problems[0].Error, "Inavlid image format");
  EXPECT_FALSE(problems[0].Missing);
  EXPECT_EQ(problems[1].Reference.Record, "event 5");
  EXPECT_EQ(problems[1].Error, "Invalid XYZ Image");
  EXPECT_EQ(problems[2].Reference.Record, "hero 2");
  EXPECT_TRUE(problems[2].Missing);
  EXPECT_EQ(problems[3].Reference.Record, "event 9");
  EXPECT_TRUE(problems[3].Missing);
}

TEST(ImageTools, ConvertWritesTheColoursAsRgbPng) {
  test::ScratchDir dir;
  const TOrvaneBitmap picture = test::MakePatternBitmap(3, 2);
  const std::string in = dir.Write("a.bmp", WriteBmp(picture, {40, false, true, 256}));
  const std::string out = (dir.Path() / "a.png").string();
  ASSERT_EQ(ConvertImageToRgbPng(in, out), "");
  TOrvaneBitmap rgb;
  LoadImageFile(rgb, out);
  ASSERT_EQ(rgb.BitsPerPixel(), 24);
  // Pixel (2, 1) starts at byte 2 × 3 = 6 of its row, stored as blue, green, red.
  const TPaletteEntry& e = picture.Palette[picture.ScanLine(1)[2]];
  EXPECT_EQ(rgb.ScanLine(1)[6], e.Blue);
  EXPECT_EQ(rgb.ScanLine(1)[7], e.Green);
  EXPECT_EQ(rgb.ScanLine(1)[8], e.Red);
  EXPECT_EQ(ConvertImageToRgbPng((dir.Path() / "none.png").string(), out).empty(), false);
  char verb[] = "image", one[] = "x";
  char* argv[] = {verb, one};
  EXPECT_EQ(RunImageVerb(2, argv), 2);
}

}  // namespace
}  // namespace velkor
