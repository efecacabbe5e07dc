/*
 * Draws the demo art in memory, writes it as PNG files into temporary folders, and checks both
 * against the pixel layout the runtime expects. WriteDemoArt returns the names it wrote, and the
 * tests find each file at folder/name.png. DrawDemoArt gives the same pictures as palette indices,
 * so the layout tests need no files. Index 0 means transparent throughout, which is why the
 * helpers that scan rectangles look only for zero or non-zero.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "graphics/ImageFile.h"
#include "kit/DemoArt.h"
#include "kit/DemoTiles.h"
#include "support/TempDir.h"

namespace velkor::kit {
namespace {

// A file that cannot be opened gives an empty vector instead of an error, so callers check the
// size before they index into it.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// PNG stores its integers with the high byte first: bytes 0, 0, 1, 64 give 320. Widening before
// the shift keeps a high first byte out of a signed int's sign bit. The caller guarantees that at
// + 3 is inside the vector.
uint32_t Big32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | b[at + 3];
}

// The result refers into art, so the vector must outlive it.
const IndexedImage& Find(const std::vector<DemoAsset>& art, const std::string& folder,
                         const std::string& name) {
  for (const DemoAsset& a : art)
    if (a.folder == folder && a.name == name) return a.image;
  throw std::runtime_error("no asset " + folder + "/" + name);
}

bool AllZero(const IndexedImage& img, int x, int y, int w, int h) {
  for (int yy = y; yy < y + h; ++yy)
    for (int xx = x; xx < x + w; ++xx)
      if (img.At(xx, yy) != 0) return false;
  return true;
}

// Not the opposite of AllZero: a rectangle with both clear and drawn pixels fails both.
bool NoZero(const IndexedImage& img, int x, int y, int w, int h) {
  for (int yy = y; yy < y + h; ++yy)
    for (int xx = x; xx < x + w; ++xx)
      if (img.At(xx, yy) == 0) return false;
  return true;
}

// Compares palette indices, not colours, between two rectangles of one image.
bool SameBlock(const IndexedImage& img, int ax, int ay, int bx, int by, int w, int h) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (img.At(ax + x, ay + y) != img.At(bx + x, by + y)) return false;
  return true;
}

TEST(DemoArt, WritesEveryPictureAsPalettedPngOfTheSizeTheRuntimeCuts) {
  testing::TempDir dir;
  std::vector<AssetName> written = WriteDemoArt(dir.dir());
  struct Size {
    int w, h;
  };
  const std::map<std::string, Size> sizes = {
      {"ChipSet", {480, 256}},  {"CharSet", {288, 256}},      {"FaceSet", {192, 192}},
      {"System", {160, 80}},    {"System2", {80, 96}},        {"Title", {320, 240}},
      {"GameOver", {320, 240}}, {"Backdrop", {320, 240}},     {"Panorama", {320, 240}},
      {"Battle", {480, 288}},   {"BattleCharSet", {144, 576}}};
  std::map<std::string, int> perFolder;
  for (const AssetName& asset : written) {
    SCOPED_TRACE(asset.folder + "/" + asset.name);
    ++perFolder[asset.folder];
    std::vector<uint8_t> png = ReadBytes(dir.path() / asset.folder / (asset.name + ".png"));
    // The 8-byte signature plus the IHDR chunk (4 length, 4 type, 13 data, 4 checksum) make 33
    // bytes. Stopping here on a short file keeps the fixed offsets below in range.
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(std::vector<uint8_t>(png.begin(), png.begin() + 8),
              (std::vector<uint8_t>{137, 'P', 'N', 'G', 13, 10, 26, 10}));
    EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
    EXPECT_EQ(png[24], 8) << "bit depth";
    EXPECT_EQ(png[25], 3) << "paletted";
    EXPECT_EQ(png[28], 0) << "not interlaced";
    // The IHDR data starts at byte 16 with the width, then the height at 20; depth, colour type
    // and interlacing follow at 24, 25 and 28.
    int w = static_cast<int>(Big32(png, 16)), h = static_cast<int>(Big32(png, 20));
    // These two folders have no fixed size; their pictures only have to fit the 320 by 240 screen.
    if (asset.folder == "Monster" || asset.folder == "Picture") {
      EXPECT_TRUE(w > 0 && w <= 320 && h > 0 && h <= 240);
    } else {
      ASSERT_TRUE(sizes.count(asset.folder));
      EXPECT_EQ(w, sizes.at(asset.folder).w);
      EXPECT_EQ(h, sizes.at(asset.folder).h);
    }
  }
  EXPECT_EQ(perFolder["CharSet"], 2);
  EXPECT_EQ(perFolder["Monster"], 3);
  EXPECT_EQ(perFolder["Picture"], 3);  // the crest, the banner and the cloud
  for (const auto& [folder, size] : sizes)
    EXPECT_GE(perFolder[folder], 1) << folder;
}

TEST(DemoArt, TheRuntimeReadsBackEveryIndexAndColour) {
  testing::TempDir dir;
  std::vector<AssetName> written = WriteDemoArt(dir.dir());
  // A second, separate drawing serves as the expected result, so this also relies on drawing being
  // repeatable and on both lists having the same order.
  std::vector<DemoAsset> art = DrawDemoArt();
  ASSERT_EQ(written.size(), art.size());
  for (size_t i = 0; i < art.size(); ++i) {
    SCOPED_TRACE(art[i].folder + "/" + art[i].name);
    TOrvaneBitmap bitmap;
    LoadImageFile(bitmap, (dir.path() / art[i].folder / (art[i].name + ".png")).string());
    const IndexedImage& img = art[i].image;
    // The pixel loop reads one byte per pixel within the expected size, so a wrong depth or size
    // must end the test first.
    ASSERT_EQ(bitmap.BitsPerPixel(), 8);
    ASSERT_EQ(bitmap.Width(), img.Width());
    ASSERT_EQ(bitmap.Height(), img.Height());
    for (int c = 0; c < 256; ++c) {
      const Rgb& want = img.Palette()[c];
      EXPECT_EQ(bitmap.Palette[c], (TPaletteEntry{want.r, want.g, want.b, 0})) << c;
    }
    for (int y = 0; y < img.Height(); ++y)
      for (int x = 0; x < img.Width(); ++x)
        ASSERT_EQ(bitmap.ScanLine(y)[x], img.At(x, y)) << x << "," << y;
  }
}

TEST(DemoArt, TwoRunsWriteTheSameBytes) {
  testing::TempDir a, b;
  std::vector<AssetName> first = WriteDemoArt(a.dir());
  std::vector<AssetName> second = WriteDemoArt(b.dir());
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) {
    // The first run's names locate both files, so a name that changed between runs would not be
    // found in the second folder.
    std::filesystem::path file = std::filesystem::path(first[i].folder) / (first[i].name + ".png");
    EXPECT_EQ(ReadBytes(a.path() / file), ReadBytes(b.path() / file)) << file;
  }
}

TEST(DemoArt, SpritesAreTransparentAroundAndScreensOpaque) {
  std::vector<DemoAsset> art = DrawDemoArt();
  for (const DemoAsset& a : art) {
    SCOPED_TRACE(a.folder + "/" + a.name);
    const IndexedImage& img = a.image;
    int w = img.Width(), h = img.Height();
    if (a.folder == "Title" || a.folder == "GameOver" || a.folder == "Backdrop" ||
        a.folder == "Panorama") {
      EXPECT_TRUE(NoZero(img, 0, 0, w, h));
    }
    // The crest and the cloud are shown with index 0 clear: their corners must be.
    if (a.folder == "Monster" || a.name == demo_art::kCrest || a.name == demo_art::kCloud) {
      EXPECT_EQ(img.At(0, 0), 0);
      EXPECT_EQ(img.At(w - 1, h - 1), 0);
      // Without this a completely empty picture would pass the two corner checks.
      EXPECT_FALSE(AllZero(img, 0, 0, w, h));
    }
    if (a.folder == "CharSet" || a.folder == "FaceSet" || a.folder == "Battle" ||
        a.folder == "BattleCharSet") {
      // Every cell keeps its top-left corner clear: the figures stand inside their cells.
      int cw = a.folder == "CharSet" ? 24 : (a.folder == "Battle" ? 96 : 48);
      // Cells are 24 by 32 for CharSet, 96 square for Battle and 48 square for the other two.
      int ch = a.folder == "CharSet" ? 32 : cw;
      for (int y = 0; y < h; y += ch)
        for (int x = 0; x < w; x += cw)
          EXPECT_EQ(img.At(x, y), 0) << x << "," << y;
    }
  }
  // The hero's sheet: every used cell has a figure, and facing left mirrors facing right.
  const IndexedImage& heroes = Find(art, "CharSet", demo_art::kHeroes);
  for (int c = 0; c < 2; ++c)
    for (int f = 0; f < 3; ++f) {
      // A figure's block is three 24-pixel frames wide, four blocks to a row: c = 1, f = 2 starts
      // at 72 + 48 = 120.
      int x = (c % 4) * 72 + f * 24;
      for (int dir = 0; dir < 4; ++dir)
        EXPECT_FALSE(AllZero(heroes, x, dir * 32, 24, 32)) << c << " " << f << " " << dir;
      // The row at y = 96 must mirror the one at y = 32 within each frame, so column 0 equals
      // column 23.
      for (int y = 0; y < 32; ++y)
        for (int i = 0; i < 24; ++i)
          ASSERT_EQ(heroes.At(x + i, 96 + y), heroes.At(x + 23 - i, 32 + y));
    }
  EXPECT_TRUE(AllZero(heroes, 144, 0, 144, 256)) << "blocks 2..7 unused";
  // Every battle pose of every hero is drawn.
  for (const char* name : demo_art::kBattlers) {
    const IndexedImage& poses = Find(art, "BattleCharSet", name);
    for (int y = 0; y < 576; y += 48)
      for (int x = 0; x < 144; x += 48)
        EXPECT_FALSE(AllZero(poses, x, y, 48, 48)) << name << " pose " << y / 48;
  }
}

TEST(DemoArt, TilesetBlocksFollowTheLayoutOfTheTileMap) {
  std::vector<DemoAsset> art = DrawDemoArt();
  const IndexedImage& t = Find(art, "ChipSet", demo_art::kTileset);
  // Water and animated tiles are fully opaque, so the panorama never shows through them.
  EXPECT_TRUE(NoZero(t, 0, 0, 96, 64));
  EXPECT_TRUE(NoZero(t, 0, 64, 96, 64));
  // Top-left corners of the twelve 48 by 64 autotile blocks, each holding 3 by 4 tiles of 16
  // pixels. They are listed in autotile order, running down the sheet's left part before moving
  // right.
  const int origins[12][2] = {{0, 128}, {48, 128}, {0, 192},  {48, 192},  {96, 0},   {144, 0},
                              {96, 64}, {144, 64}, {96, 128}, {144, 128}, {96, 192}, {144, 192}};
  for (int k = 0; k < 12; ++k) {
    SCOPED_TRACE("autotile " + std::to_string(k));
    auto [bx, by] = origins[k];
    EXPECT_TRUE(NoZero(t, bx, by, 48, 64));
    // The join marker matches no autotile's icon: no autotile joins another.
    for (int j = 0; j < 12; ++j)
      EXPECT_FALSE(SameBlock(t, bx + 16, by, origins[j][0], origins[j][1], 16, 16)) << j;
    // The icon (shape 49) is a bordered patch of its own, not the plain centre.
    EXPECT_FALSE(SameBlock(t, bx, by, bx + 16, by + 32, 16, 16)) << "icon differs from centre";
  }
  // Plain lower tiles that the demo paints are opaque; the empty upper tile is clear.
  using namespace demo_tiles;
  for (int id : {kGrassPlain, kEarth, kWoodWall, kRedRoof, kCaveWallFace, kCaveFloorPlain,
                 kStairsDown, kBridgeAcross, kDarkness}) {
    // Lower tiles run six to a row from x = 192: i = 7 lies at 208, 16.
    int i = id - kLowerBase;
    EXPECT_TRUE(NoZero(t, 192 + 16 * (i % 6), 16 * (i / 6), 16, 16)) << id;
  }
  EXPECT_TRUE(AllZero(t, 288, 128, 16, 16));
  for (int id : {kTreeTop, kChestClosed, kChestOpen, kCaveGateClosed}) {
    // Upper tiles start at 288, 128, also six to a row: j = 8 lies at 320, 144.
    int j = id - kUpperBase;
    // A drawn tile with a clear corner lets the lower tile show around its figure.
    EXPECT_FALSE(AllZero(t, 288 + 16 * (j % 6), 128 + 16 * (j / 6), 16, 16)) << id;
    EXPECT_EQ(t.At(288 + 16 * (j % 6), 128 + 16 * (j / 6)), 0) << id;
  }
  TilesetFlags flags = DemoTilesetFlags();
  // 31 is the four passage bits (15) plus 16, the bit that lets the lower tile decide as well.
  EXPECT_EQ(flags.upper[0], 31);
  EXPECT_EQ(flags.lower[kPond / 1000], 0) << "water is not walkable";
  // Plain lower tiles start at entry 18, after 3 water, 3 animated and 12 autotile entries.
  EXPECT_EQ(flags.lower[kGrassPlain - kLowerBase + 18], 15);
  EXPECT_EQ(flags.upper[kTreeTop - kUpperBase] & 16, 16) << "tree tops cover the hero";
}

TEST(DemoArt, SystemGraphicHasShadowColoursAndOpaqueBackground) {
  std::vector<DemoAsset> art = DrawDemoArt();
  const IndexedImage& s = Find(art, "System", demo_art::kSystem);
  EXPECT_TRUE(NoZero(s, 0, 0, 32, 32)) << "window background is copied index 0 included";
  EXPECT_NE(s.At(16, 32), 0) << "text has a shadow";
  // Compares the colours themselves, since two different indices could hold the same one.
  EXPECT_NE(s.Palette()[s.At(0, 32)], s.Palette()[s.At(16, 32)]);
  // Twenty 16-pixel colour cells, ten to a row from y = 48, tested on an inner 12 by 12 patch: c =
  // 13 starts at 50, 68.
  for (int c = 0; c < 20; ++c)
    EXPECT_TRUE(NoZero(s, 16 * (c % 10) + 2, 48 + 16 * (c / 10) + 4, 12, 12)) << "colour " << c;
  // The frame's middle is transparent apart from the arrows, so windows keep their background.
  EXPECT_EQ(s.At(37, 5), 0);
  EXPECT_EQ(s.At(58, 26), 0);
  EXPECT_FALSE(AllZero(s, 40, 8, 16, 8));
  EXPECT_FALSE(AllZero(s, 40, 16, 16, 8));
  // Both cursor frames differ, so the cursor blinks.
  EXPECT_FALSE(SameBlock(s, 64, 0, 96, 0, 32, 32));
}

}  // namespace
}  // namespace velkor::kit
