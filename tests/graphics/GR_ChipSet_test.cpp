#include "graphics/GR_ChipSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/LD_ChipSet.h"
#include "data/LD_Map.h"
#include "graphics/ImageErrors.h"
#include "shell/Errors.h"
#include "support/GameFolderTest.h"

namespace velkor {
namespace {

// In the test tileset every 8×8 cell (cx, cy) carries its coordinates: its top-left pixel is
// index cx + 1, the one right of it 100 + cy, the rest 200. The palette shows index i as red
// i mod 32 and green i div 32, so a board pixel gives the index back.
constexpr int kFill = 200;

void PaintCoordinates(TOrvaneSheet& sheet) {
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 480; ++x) {
      int index = kFill;
      if (y % 8 == 0 && x % 8 == 0) index = x / 8 + 1;
      if (y % 8 == 0 && x % 8 == 1) index = 100 + y / 8;
      sheet.ScanLine(y)[x] = static_cast<uint8_t>(index);
    }
  for (int i = 0; i < 256; ++i)
    sheet.SetPaletteEntry(i, i % 32 << 3, i / 32 << 2, 0);
  sheet.UpdatePalette();
}

int IndexAt(const TOrvaneBoard& board, int x, int y) {
  const uint16_t c = board.Pixel(x, y);
  return Red5(c) + 32 * Green6(c);
}

// The sheet cell whose top-left pixel was drawn at (x, y).
TPoint CellAt(const TOrvaneBoard& board, int x, int y) {
  return {IndexAt(board, x, y) - 1, IndexAt(board, x + 1, y) - 100};
}

class ChipSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    graphic_.SetChipSet(&record_);
    PaintCoordinates(graphic_.Sheet);
    graphic_.Analyse();
  }
  // The four quarter cells of a tile drawn at size 16: top-left, top-right, bottom-left,
  // bottom-right.
  std::vector<TPoint> Quarters(int tileId, int32_t frameCount = 0) {
    TOrvaneBoard board(16, 16);
    graphic_.DrawTile(board, 0, 0, 16, tileId, frameCount);
    return {CellAt(board, 0, 0), CellAt(board, 8, 0), CellAt(board, 0, 8), CellAt(board, 8, 8)};
  }
  std::vector<TPoint> Block(int cx, int cy) {
    return {{cx, cy}, {cx + 1, cy}, {cx, cy + 1}, {cx + 1, cy + 1}};
  }
  // Whether drawing the tile leaves a board filled with a marker colour untouched.
  bool DrawsNothing(int tileId) {
    TOrvaneBoard board(16, 16);
    board.FillRect(board.BoundsRect(), 255, 255, 255);
    const std::vector<uint16_t> before(board.Pixels(), board.Pixels() + 256);
    graphic_.DrawTile(board, 0, 0, 16, tileId, 0);
    return std::vector<uint16_t>(board.Pixels(), board.Pixels() + 256) == before;
  }

  TLcfChipSetItem record_{1};
  TLcfChipSetGraphic graphic_;
};

TEST_F(ChipSetTest, ComposedTilesTakeTheirQuartersFromTheShape) {
  // Autotile 0's block starts at cell (0, 16), autotile 5's at (18, 0); water at (0, 0).
  struct Case {
    int id;
    std::vector<TPoint> cells;
  } cases[] = {
      {4000, {{2, 20}, {3, 20}, {2, 21}, {3, 21}}},  // shape 0: the centre piece (2,4)..(3,5)
      {4046, {{0, 18}, {5, 18}, {0, 23}, {5, 23}}},  // 46: (0,2) (5,2) (0,7) (5,7)
      {4001, {{4, 16}, {3, 20}, {2, 21}, {3, 21}}},  // 1: the top-left inner corner (4,0)
      {4035, {{0, 18}, {1, 18}, {0, 19}, {5, 17}}},  // 35: top and left, inner corner (5,1)
      {4049, Block(0, 16)},                          // 49: the icon (0,0)..(1,1)
      {4047, {{2, 20}, {3, 20}, {2, 21}, {3, 21}}},  // 47 and 48 as 0
      {4048, {{2, 20}, {3, 20}, {2, 21}, {3, 21}}},
      {4250 + 16, {{18, 4}, {19, 4}, {18, 5}, {19, 5}}},      // autotile 5, left edge: columns 0, 1
      {4000 + 24 + 3, {{4, 16}, {5, 20}, {4, 17}, {5, 21}}},  // right edge, inner BL and TL
      {0 + 46, Block(0, 0)},                                  // water A, all edges
      {1000 + 46, Block(6, 0)},                               // water B's shore pieces
      {1000 + 49, Block(6, 0)},                               // 49 is 46 for water A and B
      {0 + 200, {{0, 8}, {1, 8}, {0, 11}, {1, 9}}},           // mask 4: bottom-left from row 10 + 1
      {2000, {{0, 14}, {1, 14}, {0, 15}, {1, 15}}},           // deep water's open centre
      {2049, {{0, 12}, {1, 12}, {0, 13}, {1, 13}}},           // deep water's icon
      {750, {{0, 10}, {1, 10}, {0, 11}, {1, 11}}},            // mask 15 on water A: rows 10-11
      {2750, {{0, 12}, {1, 12}, {0, 13}, {1, 13}}},           // mask 15 on deep water: rows 12-13
      {0 + 16, {{0, 2}, {1, 8}, {0, 3}, {1, 9}}},    // water, left edge: left side rows 2-3
      {0 + 20, {{0, 4}, {1, 4}, {0, 9}, {1, 9}}},    // top edge: its vertical sides from row 4
      {1000 + 1, {{6, 6}, {1, 8}, {0, 9}, {1, 9}}},  // water B inner corner: column 6
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const std::vector<TPoint> got = Quarters(c.id);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(got[i].X, c.cells[i].X) << "quarter " << i;
      EXPECT_EQ(got[i].Y, c.cells[i].Y) << "quarter " << i;
    }
  }
}

TEST_F(ChipSetTest, WaterAndAnimatedTilesFollowTheFrameCounter) {
  // Slow (speed 0) two-way water (type 0): a frame every 24 ticks, 0, 1, 2, 1, 0.
  const int twoWay[] = {0, 1, 2, 1, 0};
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(Quarters(46, 24 * i)[0].X, 2 * twoWay[i]) << 24 * i;
  EXPECT_EQ(Quarters(1046, 48)[1].X, 7 + 4);  // water B moves by 16 pixels a frame as well
  record_.WaterAnimation = 1;                 // the three-step cycle: 72 ticks is t = 3, frame 0
  EXPECT_EQ(graphic_.WaterFrame(72), 0);
  EXPECT_EQ(graphic_.WaterFrame(48), 2);
  record_.AnimationSpeed = 1;  // fast: every 12 ticks
  EXPECT_EQ(graphic_.WaterFrame(12), 1);
  EXPECT_EQ(graphic_.WaterFrame(11), 0);
  record_.WaterAnimation = record_.AnimationSpeed = 0;

  // Animated tile 0 at (6, 8): a frame every 6 ticks, 16 pixels (two cells) down each.
  const struct {
    int32_t ticks;
    int row;
  } animated[] = {{0, 8}, {6, 10}, {18, 14}, {24, 8}, {-1, 14}};
  for (const auto& a : animated)
    EXPECT_EQ(Quarters(3000, a.ticks)[0].Y, a.row) << a.ticks;
  EXPECT_EQ(Quarters(3100, 6)[0].X, 10);  // animated tile 2's strip

  // A negative counter is the tick before 0: -1 shows what 95 shows (t = 3, frame 1), and the
  // most negative counter still picks a water frame.
  EXPECT_EQ(Quarters(46, -1)[0].X, 2);
  const int lowest = Quarters(46, INT32_MIN)[0].X;
  EXPECT_TRUE(lowest == 0 || lowest == 2 || lowest == 4) << lowest;
}

TEST_F(ChipSetTest, PlainTilesAndTheEndsOfTheTable) {
  EXPECT_EQ(Quarters(5000), Block(24, 0));    // lower tile 0 at (192, 0)
  EXPECT_EQ(Quarters(5007), Block(26, 2));    // lower tile 7: second row, second column
  EXPECT_EQ(Quarters(5096), Block(36, 0));    // lower tile 96 at (288, 0)
  EXPECT_EQ(Quarters(5143), Block(46, 14));   // lower tile 143 at (368, 112)
  EXPECT_EQ(Quarters(10000), Block(36, 16));  // upper tile 0 at (288, 128)
  EXPECT_EQ(Quarters(10048), Block(48, 0));   // upper tile 48 at (384, 0)
  EXPECT_EQ(Quarters(10143), Block(58, 30));  // upper tile 143 at (464, 240)
  EXPECT_EQ(Quarters(19999), Block(58, 30));  // beyond 143: the last upper tile

  for (int id : {3150, 3999, 4600, 4999, 20000, 65535})
    EXPECT_TRUE(DrawsNothing(id)) << id;
  for (int id : {5144, 9999, -1}) {
    TOrvaneBoard board(16, 16);
    try {
      graphic_.DrawTile(board, 0, 0, 16, id, 0);
      ADD_FAILURE() << id << " was drawn";
    } catch (const EAssertionFailed& e) {
      const std::string text = e.what();
      EXPECT_NE(text.find("GR_ChipSet"), std::string::npos) << text;
      EXPECT_NE(text.find(std::to_string(id)), std::string::npos) << text;
    }
  }
  TLcfChipSetGraphic none;
  TOrvaneBoard board(16, 16);
  EXPECT_THROW(none.DrawTile(board, 0, 0, 16, 5000, 0), EAssertionFailed);
}

TEST_F(ChipSetTest, DrawsScaledAndClipped) {
  // At size 32 each quarter covers 16 × 16: shape 1's inner corner (4, 16) fills the top left.
  TOrvaneBoard board(40, 40);
  graphic_.DrawTile(board, 4, 4, 32, 4001, 0);
  // Every source pixel becomes 2 × 2: the cell's code pixels at x 4-5 and 6-7.
  for (const TPoint p : {TPoint{4, 4}, TPoint{5, 4}, TPoint{4, 5}, TPoint{5, 5}})
    EXPECT_EQ(IndexAt(board, p.X, p.Y), 4 + 1) << p.X << "," << p.Y;
  EXPECT_EQ(IndexAt(board, 6, 4), 100 + 16);
  EXPECT_EQ(IndexAt(board, 4, 6), kFill);
  EXPECT_EQ(IndexAt(board, 20, 4), 3 + 1);  // the top-right quarter, cell (3, 20)
  EXPECT_EQ(IndexAt(board, 22, 4), 100 + 20);
  // A tile partly off the board draws its visible part only.
  TOrvaneBoard small(8, 8);
  graphic_.DrawTile(small, -8, -8, 16, 5000, 0);
  EXPECT_EQ(IndexAt(small, 0, 0), 25 + 1);  // cell (25, 1): its top-left pixel
  EXPECT_EQ(IndexAt(small, 1, 0), 101);
}

TEST_F(ChipSetTest, TransparentClearTilesAreSkipped) {
  // Upper tile 1 (cells 38..39, 16..17) all index 0.
  graphic_.Sheet.FillRect(TRect::Sized(304, 128, 16, 16), 0);
  graphic_.Analyse();
  EXPECT_TRUE(graphic_.UpperTile(1).Clear);
  EXPECT_FALSE(graphic_.UpperTile(2).Clear);
  EXPECT_TRUE(graphic_.Sheet.Transparent);  // from the start
  EXPECT_TRUE(DrawsNothing(10001));
  EXPECT_FALSE(DrawsNothing(10002));
  graphic_.SetTransparent(false);
  EXPECT_FALSE(DrawsNothing(10001));  // index 0 drawn in palette colour 0

  graphic_.SetTranslucency(2);
  EXPECT_EQ(graphic_.Sheet.Opacity, 195);
  graphic_.SetTranslucency(9);
  EXPECT_EQ(graphic_.Sheet.Opacity, 0);
  graphic_.SetTranslucency(0);
  EXPECT_EQ(graphic_.Sheet.Opacity, 255);
}

TEST_F(ChipSetTest, AnalysisFindsOpaqueTilesAndJoins) {
  TOrvaneSheet& s = graphic_.Sheet;
  s.ScanLine(100)[20] = 0;                           // water's centre pieces
  s.ScanLine(127)[95] = 0;                           // animated tile 2's last row
  s.ScanLine(64 + 3)[96] = 0;                        // autotile 6 at (96, 64)
  s.ScanLine(15)[192 + 16] = 0;                      // lower tile 1 (index 19)
  s.FillRect(TRect::Sized(192 + 32, 0, 16, 16), 0);  // lower tile 2: all clear
  // Autotile 7 (block (144, 64)) continues autotile 3 (block (48, 192)): the piece right of its
  // icon is autotile 3's icon.
  s.Draw(144 + 16, 64, s, TRect::Sized(48, 192, 16, 16));
  graphic_.Analyse();

  EXPECT_FALSE(graphic_.IsTileOpaque(0));
  EXPECT_FALSE(graphic_.IsTileOpaque(2049));
  EXPECT_TRUE(graphic_.IsTileOpaque(3000));
  EXPECT_FALSE(graphic_.IsTileOpaque(3100));
  EXPECT_FALSE(graphic_.IsTileOpaque(4300 + 46));
  EXPECT_TRUE(graphic_.IsTileOpaque(4250));
  EXPECT_TRUE(graphic_.IsTileOpaque(5000));
  EXPECT_FALSE(graphic_.IsTileOpaque(5001));
  EXPECT_FALSE(graphic_.IsTileOpaque(5002));
  EXPECT_TRUE(graphic_.Tile(20).Clear);
  EXPECT_FALSE(graphic_.Tile(19).Clear);
  EXPECT_TRUE(graphic_.IsTileOpaque(5143));
  EXPECT_FALSE(graphic_.IsTileOpaque(-1));
  EXPECT_FALSE(graphic_.IsTileOpaque(100000));
  EXPECT_THROW(graphic_.IsTileOpaque(5144), EAssertionFailed);
  EXPECT_THROW(graphic_.IsTileOpaque(10001), EAssertionFailed);  // not a lower-layer tile

  EXPECT_EQ(graphic_.AutotileJoin(13), 9);
  for (int index : {6, 9, 12, 14, 17})
    EXPECT_EQ(graphic_.AutotileJoin(index), -1) << index;
  for (int index : {0, 2, 3, 5})
    EXPECT_EQ(graphic_.AutotileJoin(index), 0) << index;
  for (int index : {-1, 18, 161})
    EXPECT_EQ(graphic_.AutotileJoin(index), -1) << index;
}

TEST(ChipSetIndex, TileIndexOfLowerIds) {
  const struct {
    int id, index;
  } cases[] = {{-1, -1},   {0, 0},      {999, 0},    {1000, 1},    {2999, 2},
               {3000, 3},  {3149, 5},   {3150, 6},   {4000, 6},    {4599, 17},
               {5000, 18}, {5143, 161}, {5144, 162}, {10000, 5018}};
  for (const auto& c : cases)
    EXPECT_EQ(TLcfChipSetGraphic::TileIndex(c.id), c.index) << c.id;
}

// A map of w × h whose lower cells show plain lower tile (x + 7y) mod 100 and whose upper layer
// is empty (upper tile 0, cleared in the tileset).
struct TestMap {
  TestMap(int w, int h, uint8_t scrollType = 0) {
    map.SetSize(w, h);
    map.ScrollType = scrollType;
    map.ApplyScrollType();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        map.LowerLayer.SetTile(x, y, static_cast<uint16_t>(5000 + (x + 7 * y) % 100));
  }
  TLcfMap map;
  TLayerTiles tiles{map.LowerLayer, map.UpperLayer};
};

// The map cell whose plain lower tile was drawn with its top-left at (x, y), by the cell of the
// tileset it shows: lower tile n (below 96) lies at cell (24 + 2 (n mod 6), 2 (n div 6)).
int LowerTileShownAt(const TOrvaneBoard& board, int x, int y) {
  const TPoint cell = CellAt(board, x, y);
  return (cell.X - 24) / 2 + 6 * (cell.Y / 2);
}

class MapDrawingTest : public ChipSetTest {
 protected:
  void SetUp() override {
    ChipSetTest::SetUp();
    graphic_.Sheet.FillRect(TRect::Sized(288, 128, 16, 16), 0);
    graphic_.Analyse();  // the tileset is transparent from the start, so this tile is not drawn
  }
  TOrvaneBoard board_{320, 240};
};

TEST_F(MapDrawingTest, ViewOriginFromScrollAndShake) {
  TMapView view;
  view.ScrollX = 4200;
  view.ShakeX = 3;
  const TMapGrid g = MapGridOf(view);  // 4200 − 48 = 4152: column 16, offset 259 mod 16 = 3
  EXPECT_EQ(g.Column, 16);
  EXPECT_EQ(g.OffsetX, 3);
  TestMap m(30, 20);
  DrawMapFirstPass(board_, graphic_, m.tiles, view);
  EXPECT_EQ(LowerTileShownAt(board_, 13, 0), 17);               // grid column 1 at 16 − 3
  EXPECT_EQ(LowerTileShownAt(board_, 16 * 5 - 3, 16), 21 + 7);  // column 21, row 1

  // No scroll with a shake of 5 on a map that does not loop: column -1 lies outside, so x 0..4
  // stay cleared and column 0 starts at x 5.
  board_.Clear();
  view.ScrollX = 0;
  view.ShakeX = 5;
  EXPECT_EQ(MapGridOf(view).OffsetX, -5);
  DrawMapFirstPass(board_, graphic_, m.tiles, view);
  for (int x = 0; x < 5; ++x)
    EXPECT_EQ(board_.Pixel(x, 3), 0) << x;
  EXPECT_EQ(LowerTileShownAt(board_, 5, 0), 0);
  // Shaken past the right edge of the map: the last column is followed by nothing.
  board_.Clear();
  view.ScrollX = 30 * 256 - 5120;
  view.ShakeX = -5;
  DrawMapFirstPass(board_, graphic_, m.tiles, view);
  EXPECT_EQ(LowerTileShownAt(board_, 320 - 16 - 5, 0), 29);
  for (int x = 320 - 5; x < 320; ++x)
    EXPECT_EQ(board_.Pixel(x, 3), 0) << x;
}

TEST_F(MapDrawingTest, SmallMapsShowNothingPastTheirEdge) {
  TestMap m(12, 10);
  DrawMapFirstPass(board_, graphic_, m.tiles, TMapView{});
  EXPECT_EQ(LowerTileShownAt(board_, 16 * 11, 16 * 9), (11 + 63) % 100);
  for (const TPoint p : {TPoint{16 * 12, 0}, TPoint{319, 239}, TPoint{0, 16 * 10}})
    EXPECT_EQ(board_.Pixel(p.X, p.Y), 0) << p.X << "," << p.Y;
}

TEST_F(MapDrawingTest, LoopingAxesRepeatTheMap) {
  TestMap m(5, 4, 3);  // narrower and lower than the view, looping both ways
  TMapView view;
  DrawMapFirstPass(board_, graphic_, m.tiles, view);
  EXPECT_EQ(LowerTileShownAt(board_, 16 * 7, 0), 2);              // column 7 is column 2
  EXPECT_EQ(LowerTileShownAt(board_, 16 * 19, 16 * 14), 4 + 14);  // (19, 14) is (4, 2)
  // Far from the map and before its start: a non-negative remainder of any distance.
  view.ScrollX = 256 * 5 * 1000 + 256 * 3;
  view.ScrollY = -256 * 4 * 100 - 256;
  DrawMapFirstPass(board_, graphic_, m.tiles, view);
  EXPECT_EQ(LowerTileShownAt(board_, 0, 0), 3 + 7 * 3);  // column 3, row -1 is row 3
  EXPECT_EQ(LowerTileShownAt(board_, 32, 16), 0);        // column 5 is 0, row 0
}

TEST_F(MapDrawingTest, StarTilesWaitForTheSecondPass) {
  record_.LowerFlags[19] |= kPassStar;  // lower tile 1 (id 5001)
  record_.UpperFlags[2] |= kPassStar;   // upper tile 2
  TestMap m(20, 15);
  m.map.LowerLayer.SetTile(3, 0, 5001);
  m.map.UpperLayer.SetTile(5, 0, 10002);
  m.map.UpperLayer.SetTile(6, 0, 10003);
  TMapView view;
  DrawMapFirstPass(board_, graphic_, m.tiles, view);
  EXPECT_EQ(board_.Pixel(16 * 3, 0), 0);
  EXPECT_EQ(LowerTileShownAt(board_, 16 * 5, 0), 5);  // the star upper tile not yet over it
  EXPECT_EQ(CellAt(board_, 16 * 6, 0), (TPoint{42, 16}));
  board_.FillRect(board_.BoundsRect(), 255, 255, 255);  // the characters
  DrawMapStarPass(board_, graphic_, m.tiles, view);
  EXPECT_EQ(LowerTileShownAt(board_, 16 * 3, 0), 1);
  EXPECT_EQ(CellAt(board_, 16 * 5, 0), (TPoint{40, 16}));
  EXPECT_EQ(board_.Pixel(16 * 6, 0), 0xFFFF);  // not a star tile: left under the characters
  EXPECT_EQ(board_.Pixel(16 * 4, 0), 0xFFFF);
}

// Records where the panorama would be drawn.
class RecordingUnderlay : public TMapUnderlay {
 public:
  void DrawCell(TOrvaneBoard&, int x, int y) override { cells.push_back({x, y}); }
  std::vector<TPoint> cells;
};

TEST_F(MapDrawingTest, UnderlayOnlyWhereTheLowerTileShowsThrough) {
  graphic_.Sheet.ScanLine(5)[192 + 16 * 4 + 3] = 0;  // lower tile 4 has a hole
  graphic_.Analyse();
  TestMap m(20, 15);
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 20; ++x)
      m.map.LowerLayer.SetTile(x, y, 5000);
  m.map.LowerLayer.SetTile(2, 1, 5004);
  RecordingUnderlay underlay;
  TMapView view;
  view.Underlay = &underlay;
  DrawMapFirstPass(board_, graphic_, m.tiles, view);
  // 22 × 17 grid cells, 20 × 15 of them on the map: the 74 outside and the one with the hole.
  EXPECT_EQ(underlay.cells.size(), 75u);
  EXPECT_NE(std::find(underlay.cells.begin(), underlay.cells.end(), TPoint{32, 16}),
            underlay.cells.end());
  EXPECT_EQ(std::find(underlay.cells.begin(), underlay.cells.end(), TPoint{16, 16}),
            underlay.cells.end());
}

TEST_F(MapDrawingTest, ScreenToneAndFlashColourTheTiles) {
  TestMap m(20, 15);
  TMapView view;
  view.Screen.Red = 0;  // no red left: the pixel keeps only its green
  DrawMapFirstPass(board_, graphic_, m.tiles, view);
  EXPECT_EQ(board_.Pixel(3, 3), Rgb565(0, kFill / 32, 0));
  view.Screen = {};
  view.Screen.FlashRed = view.Screen.FlashGreen = view.Screen.FlashBlue = 31;
  view.Screen.FlashLevel = 32;  // flash colour only; green on its 6-bit scale
  DrawMapFirstPass(board_, graphic_, m.tiles, view);
  EXPECT_EQ(board_.Pixel(3, 3), Rgb565(31, 62, 31));
}

TEST_F(MapDrawingTest, RefusedIdsEndTheDrawing) {
  const struct {
    bool upper;
    int id;
  } cases[] = {{false, 5144}, {true, 5144}, {true, 9999}, {false, 10001}, {false, 65535}};
  for (const auto& c : cases) {
    TestMap m(20, 15);
    (c.upper ? m.map.UpperLayer : m.map.LowerLayer).SetTile(4, 4, static_cast<uint16_t>(c.id));
    try {
      DrawMapFirstPass(board_, graphic_, m.tiles, TMapView{});
      ADD_FAILURE() << c.id << " was drawn";
    } catch (const EAssertionFailed& e) {
      EXPECT_NE(std::string(e.what()).find(std::to_string(c.id)), std::string::npos) << e.what();
    }
  }
}

using ChipSetImageTest = test::GameFolderTest;

TOrvaneBitmap TilesetBitmap(uint8_t index) {
  TOrvaneBitmap b;
  b.SetFormat(480, 256, 8);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 480; ++x)
      b.ScanLine(y)[x] = index;
  for (int i = 0; i < 256; ++i)
    b.Palette[i] = {static_cast<uint8_t>(i), 0, 0, 0};
  return b;
}

TEST_F(ChipSetImageTest, LoadsOnlyWhenTheNameChanges) {
  WriteImage("ChipSet/Field.png", TilesetBitmap(7));
  WriteImage("ChipSet/Cave.png", TilesetBitmap(0));
  TLcfChipSetItem record(1);
  record.ChipName = "Field";
  TLcfChipSetGraphic graphic;
  graphic.SetChipSet(&record);
  EXPECT_EQ(graphic.FileName(), "Field");
  EXPECT_EQ(graphic.Sheet.Pixel(479, 255), 7);
  EXPECT_TRUE(graphic.IsTileOpaque(5000));

  nlohmann::json state;
  graphic.WriteState(state);
  EXPECT_EQ(state, nlohmann::json::parse(R"({"tileset": 1, "image": "Field"})"));

  graphic.Sheet.FillRect(graphic.Sheet.BoundsRect(), 9);  // would be replaced by a reload
  graphic.LoadImage("Field");
  EXPECT_EQ(graphic.Sheet.Pixel(0, 0), 9);
  graphic.LoadImage("Cave");
  EXPECT_EQ(graphic.Sheet.Pixel(0, 0), 0);
  EXPECT_FALSE(graphic.IsTileOpaque(5000));
  EXPECT_TRUE(graphic.Tile(18).Clear);

  // A missing image is the loading error; the name stays, so it is not looked for again.
  EXPECT_THROW(graphic.LoadImage("Gone"), EImageError);
  EXPECT_EQ(graphic.FileName(), "Gone");
  EXPECT_NO_THROW(graphic.LoadImage("Gone"));
  graphic.SetChipSet(nullptr);
  EXPECT_EQ(graphic.FileName(), "");
  EXPECT_EQ(graphic.ChipSet(), nullptr);
}

TEST(MapLayer, TileAtWrapsAnyDistance) {
  TLcfMap map;
  map.SetSize(5, 3);
  for (int x = 0; x < 5; ++x)
    map.LowerLayer.SetTile(x, 0, static_cast<uint16_t>(x));
  EXPECT_EQ(map.LowerLayer.TileAt(-1, 0), -1);
  EXPECT_EQ(map.LowerLayer.TileAt(5, 0), -1);
  EXPECT_EQ(map.UpperLayer.TileAt(0, 3), -1);
  EXPECT_EQ(map.UpperLayer.TileAt(0, 2), 10000);
  map.ScrollType = 2;
  map.ApplyScrollType();
  EXPECT_EQ(map.LowerLayer.TileAt(-1, 0), 4);
  EXPECT_EQ(map.LowerLayer.TileAt(23, 0), 3);
  EXPECT_EQ(map.LowerLayer.TileAt(-11, 0), 4);
  EXPECT_EQ(map.LowerLayer.TileAt(0, -1), -1);  // the other axis does not wrap
}

}  // namespace
}  // namespace velkor
