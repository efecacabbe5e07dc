/*
 * Checks how a map view keeps its scroll position, tile lookups and tileset choice right on maps
 * whose axes may loop. The tests attach a view to a small map unit, drive it through setters,
 * single scroll steps or lookups, and read the result back. Positions count 256 units to a tile,
 * and the view spans 20 by 15 tiles, so an axis that does not loop can scroll only by what the map
 * has beyond that. A step that moves the view is reported through a callback, which other parts
 * can follow.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/GameData.h"
#include "data/LD_DataBase.h"
#include "data/LD_Map.h"
#include "world/LGD_Map.h"
#include "world/WorldDump.h"

namespace velkor {
namespace {

// A map unit of the given size and scroll type with its view state attached.
struct ViewFixture {
  // ApplyScrollType has to run after ScrollType is set. In these tests type 1 loops the vertical
  // axis, type 2 the horizontal one, and type 3 loops the horizontal one too. The view keeps a
  // pointer to the sibling member, so a fixture must not be copied.
  ViewFixture(int width, int height, int scrollType) {
    unit.SetSize(width, height);
    unit.ScrollType = static_cast<uint8_t>(scrollType);
    unit.ApplyScrollType();
    view.Unit = &unit;
  }
  // Declared before the view that points to it, so it is destroyed after it.
  TLcfMap unit;
  TLcfgMap view;
};

// Wrapping has to work several widths away and below zero: with 1280 units, 3000 − 2 × 1280 = 440
// and −2561 + 3 × 1280 = 1279.
TEST(MapView, ScrollSettersClampOrWrap) {
  struct Case {
    int width, scrollType;
    int64_t value;
    int expected;
  };
  // 30 tiles: 30 × 256 − 20 × 256 = 2560 at most; 12 tiles leave no range; a looping width of
  // 5 tiles is 1280 units.
  for (Case c :
       {Case{30, 0, 3000, 2560}, Case{30, 0, -1, 0}, Case{30, 0, 1000, 1000}, Case{12, 0, 3000, 0},
        Case{12, 0, -3000, 0}, Case{20, 0, 5, 0}, Case{5, 2, -1, 1279}, Case{5, 2, 3000, 440},
        Case{5, 2, -2561, 1279}, Case{5, 3, 1280, 0}, Case{5, 1, 3000, 0}}) {
    ViewFixture f(c.width, 15, c.scrollType);
    f.view.SetScrollX(c.value);
    EXPECT_EQ(f.view.ScrollX, c.expected) << c.width << " " << c.scrollType << " " << c.value;
  }
  // The vertical axis with its view of 15 tiles: 20 tiles high is 1280 at most.
  ViewFixture tall(20, 20, 0);
  tall.view.SetScrollY(9999);
  EXPECT_EQ(tall.view.ScrollY, 1280);
  ViewFixture loopsV(20, 7, 1);
  // One tile above the top of 7 looping rows is the last row, 6.
  loopsV.view.SetScrollY(-256);
  EXPECT_EQ(loopsV.view.ScrollY, 6 * 256);
}

TEST(MapView, WrapAndOnMapOnLoopingAxesOnly) {
  ViewFixture loops(5, 4, 2);
  EXPECT_EQ(loops.view.WrapX(-1), 4);
  // 23 − 4 × 5 = 3, and below, −11 + 3 × 5 = 4; a bare C++ remainder would give −1 for the latter.
  EXPECT_EQ(loops.view.WrapX(23), 3);
  EXPECT_EQ(loops.view.WrapX(-11), 4);
  EXPECT_EQ(loops.view.WrapY(-1), -1);  // this axis does not loop
  EXPECT_TRUE(loops.view.OnMap(-7, 0));
  EXPECT_FALSE(loops.view.OnMap(0, 4));
  EXPECT_FALSE(loops.view.OnMap(0, -1));

  ViewFixture plain(5, 4, 0);
  EXPECT_EQ(plain.view.WrapX(23), 23);
  EXPECT_TRUE(plain.view.OnMap(4, 3));
  EXPECT_FALSE(plain.view.OnMap(5, 0));
  EXPECT_FALSE(plain.view.OnMap(-1, 0));
}

TEST(MapView, TilesOutsideTheMapAreNoCells) {
  ViewFixture f(5, 4, 2);
  f.unit.LowerLayer.SetTile(4, 1, 5007);
  f.unit.UpperLayer.SetTile(0, 3, 10020);
  // Columns −1 and 9 both wrap to column 4, where the tile was set; column 10 below wraps to 0.
  EXPECT_EQ(f.view.LowerTileAt(-1, 1), 5007);
  EXPECT_EQ(f.view.LowerTileAt(9, 1), 5007);
  EXPECT_EQ(f.view.UpperTileAt(10, 3), 10020);
  // The vertical axis does not loop: no fill value beyond it.
  EXPECT_EQ(f.view.LowerTileAt(4, -1), -1);
  EXPECT_EQ(f.view.UpperTileAt(0, 4), -1);
  // A view without a unit answers −1, the same value as a cell beyond the edge.
  TLcfgMap detached;
  EXPECT_EQ(detached.LowerTileAt(0, 0), -1);
}

TEST(MapView, ScrollsAnswerWhetherTheViewMovedAndPassTheShiftOn) {
  ViewFixture f(30, 20, 0);
  std::vector<std::pair<int, int>> shifts;
  f.view.OnViewShift = [&](int dx, int dy) { shifts.emplace_back(dx, dy); };
  EXPECT_FALSE(f.view.ScrollLeft(16));
  EXPECT_FALSE(f.view.ScrollUp(16));
  EXPECT_TRUE(f.view.ScrollRight(16));
  EXPECT_TRUE(f.view.ScrollDown(32));
  // The setter does not report a shift: the list checked below holds entries from the three
  // successful steps only. From 2550 the next step has just 10 units left.
  f.view.SetScrollX(2550);
  // Only the part up to the edge happens.
  EXPECT_TRUE(f.view.ScrollRight(16));
  EXPECT_EQ(f.view.ScrollX, 2560);
  EXPECT_FALSE(f.view.ScrollRight(16));
  EXPECT_EQ(shifts, (std::vector<std::pair<int, int>>{{16, 0}, {0, 32}, {10, 0}}));

  // Across the wrap of a looping axis the shift is the step asked for.
  ViewFixture loops(5, 15, 2);
  shifts.clear();
  loops.view.OnViewShift = [&](int dx, int dy) { shifts.emplace_back(dx, dy); };
  EXPECT_TRUE(loops.view.ScrollLeft(16));
  EXPECT_EQ(loops.view.ScrollX, 1280 - 16);
  EXPECT_EQ(shifts, (std::vector<std::pair<int, int>>{{-16, 0}}));
}

TEST(MapView, GraphicsUseTilesetOneWhenMissingAndReloadOnlyNewImages) {
  TLcfDataBase db;
  db.ChipSet.ItemById(1)->ChipName = "World";
  db.ChipSet.ItemById(4)->ChipName = "Town";
  db.ChipSet.ItemById(5)->ChipName = "Town";
  TLcfDataBase* saved = DataBase;
  // The global must be put back before db goes out of scope. EXPECT checks do not leave the test
  // when they fail, so the last line is reached; a failing ASSERT would skip it.
  DataBase = &db;
  ViewFixture f(20, 15, 0);
  std::vector<std::string> loaded;
  f.view.LoadTilesetImage = [&](const std::string& image) { loaded.push_back(image); };
  // No tileset 9 was set up, so tileset 1 and its image "World" are taken.
  f.unit.ChipSetId = 9;
  f.view.PrepareGraphics();
  EXPECT_EQ(f.view.TilesetId(), 1);
  f.unit.ChipSetId = 4;
  f.view.PrepareGraphics();
  f.unit.ChipSetId = 5;  // another tileset with the same image
  f.view.PrepareGraphics();
  EXPECT_EQ(f.view.TilesetId(), 5);
  EXPECT_EQ(f.view.TilesetImage(), "Town");
  EXPECT_EQ(loaded, (std::vector<std::string>{"World", "Town"}));
  DataBase = saved;
}

TEST(MapView, DumpNamesTheMapItsViewAndTileset) {
  ViewFixture f(30, 17, 3);
  f.unit.SetId(12);
  // One tile left of 0 on a looping width of 30 is column 29.
  f.view.SetScrollX(-256);
  f.view.SetScrollY(300);
  nlohmann::json j;
  DumpMapState(f.view, j);
  // The whole object is compared, so a key added to the dump must be added here too. The tileset
  // entries are still 0 and empty because PrepareGraphics was not called.
  EXPECT_EQ(j, nlohmann::json({{"id", 12},
                               {"width", 30},
                               {"height", 17},
                               {"scrollType", 3},
                               {"scrollX", 29 * 256},
                               {"scrollY", 300},
                               {"tilesetId", 0},
                               {"tilesetImage", ""},
                               {"generator",
                                {{"enabled", false},
                                 {"mode", 0},
                                 {"seed", 0},
                                 {"party", {-1, -1}},
                                 {"points", nlohmann::json::array()},
                                 {"floorCells", 0},
                                 {"lowerHash", "0000000000000000"},
                                 {"upperHash", "0000000000000000"}}}}));
}

}  // namespace
}  // namespace velkor
