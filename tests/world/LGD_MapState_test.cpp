#include <gtest/gtest.h>

#include "data/LD_Event.h"
#include "support/WorldFixture.h"

namespace velkor {
namespace {

using namespace velkor::testing;

TEST(MapPassability, UpperTilesOverLowerTiles) {
  WorldFixture w;
  w.unit.LowerLayer.SetTile(1, 0, kWater);
  w.unit.LowerLayer.SetTile(2, 0, kWater);
  w.unit.UpperLayer.SetTile(2, 0, kOpenUpper);
  w.unit.UpperLayer.SetTile(3, 0, kStarBlock);
  // Wall-flagged autotile (index 6): its top edge pattern 22 passes under a star, 24 does not.
  w.tileset.LowerFlags[6] = kPassWall;
  w.unit.LowerLayer.SetTile(4, 0, 4022);
  w.unit.LowerLayer.SetTile(5, 0, 4024);
  struct Case {
    int x, bit;
    bool passes;
  } cases[] = {
      {0, 4, true},  {1, 4, false},  // the empty upper tile over grass, over water
      {2, 4, true},  {2, 0, true},   // an upper tile without star, with the direction bits
      {3, 4, false},                 // a star without any direction
      {4, 4, true},  {5, 4, false}, {4, 3, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(w.map.Passable(c.x, 0, 0, c.bit), c.passes) << c.x << " " << c.bit;
  // One direction bit missing below the star tile blocks that direction only.
  w.tileset.LowerFlags[18] = 15 & ~kPassLeft;
  EXPECT_FALSE(w.map.Passable(0, 0, 0, 1));
  EXPECT_TRUE(w.map.Passable(0, 0, 0, 2));
}

TEST(MapPassability, TileEventsBelowTheHeroReplaceTheUpperTile) {
  struct Case {
    int graphic, layer;
    bool ignored, passes;
  } cases[] = {
      {2, 0, false, false},   // a blocking tile
      {4, 0, false, true},    // a star tile does not replace
      {2, 1, false, true},    // only below the hero
      {2, 0, true, true},     // the asking event itself
      {-1, 0, false, false},  // no upper tile: blocked
      {500, 0, false, false},
  };
  for (const Case& c : cases) {
    WorldFixture w;
    TLcfEventPageItem& page = w.AddEvent(3, 3);
    page.CharIndex = c.graphic;
    page.Layer = static_cast<uint8_t>(c.layer);
    w.Enter();
    EXPECT_EQ(w.map.Passable(3, 3, c.ignored ? 1 : 0, 4), c.passes) << c.graphic;
  }
}

TEST(MapPassability, ATileEventBlocksWhatItsTileBlocksForTheHerosLevelToo) {
  WorldFixture w;
  // A tile event below the hero whose tile lets nothing out to the right.
  w.tileset.UpperFlags[5] = 15 & ~kPassRight;
  TLcfEventPageItem& page = w.AddEvent(3, 3);
  page.CharIndex = 5;
  w.AddEvent(4, 3).Layer = 1;
  w.Enter();
  EXPECT_FALSE(w.Event(1).StepToward(kDirRight));
  w.Event(1).SetPosition(1, 3, 4);
  EXPECT_TRUE(w.Event(1).StepToward(kDirRight));
}

TEST(MapSubstitution, TablesRangesAndIdsBeyondThem) {
  WorldFixture w;
  w.unit.LowerLayer.SetTile(0, 0, 5003);
  w.unit.LowerLayer.SetTile(1, 0, 5200);
  w.unit.UpperLayer.SetTile(0, 0, 10143);
  w.unit.UpperLayer.SetTile(1, 0, 10150);
  w.map.Substitute(0, 3, 7);
  w.map.Substitute(1, 143, 1);
  w.map.Substitute(0, 7, 144);  // ignored: outside the table
  w.map.Substitute(0, 7, -1);
  EXPECT_EQ(w.map.LowerTileAt(0, 0), 5007);
  EXPECT_EQ(w.map.LowerTileAt(1, 0), 5200);
  EXPECT_EQ(w.map.UpperTileAt(0, 0), 10001);
  EXPECT_EQ(w.map.UpperTileAt(1, 0), 10150);
  // Every entry that held 3 moved on; a saved entry outside the table means none.
  w.map.LowerSubstitution[3] = 200;
  EXPECT_EQ(w.map.LowerTileAt(0, 0), 5003);
}

TEST(MapEvents, TheTileIndexFollowsMovesAndAnswersTheLastInListOrder) {
  WorldFixture w;
  w.AddEvent(2, 2);
  w.AddEvent(2, 2);
  w.AddEvent(5, 5);
  w.Enter();
  EXPECT_EQ(w.map.EventAt(2, 2), 2);
  w.Event(2).SetPosition(1, 6, 6);
  EXPECT_EQ(w.map.EventAt(2, 2), 1);
  EXPECT_EQ(w.map.EventAt(6, 6), 2);
  w.Event(3).SetPosition(1, 6, 6);
  w.Event(1).SetPosition(1, 6, 6);
  EXPECT_EQ(w.map.EventAt(6, 6), 3);
  EXPECT_EQ(w.map.EventAt(2, 2), 0);
  // Characters present: the events in list order, then the hero.
  ASSERT_EQ(w.map.CharacterCount(), 4);
  EXPECT_EQ(w.map.CharacterAt(0), &w.Event(1));
  EXPECT_EQ(w.map.CharacterAt(3), &w.hero);
  EXPECT_EQ(w.map.CharacterAt(4), nullptr);
}

TEST(MapState, EncounterStepsTilesetOverrideAndTheMissingMap) {
  WorldFixture w;
  EXPECT_EQ(w.map.GetEncounterSteps(), w.game.MapTree().Entry(1).EncounterSteps);
  w.map.SetEncounterSteps(0);
  EXPECT_EQ(w.map.GetEncounterSteps(), 0);
  w.game.DataBase().ChipSet.ItemById(3)->ChipName = "Cave";
  w.map.SetTileset(3);
  EXPECT_EQ(w.map.TilesetId(), 3);
  EXPECT_EQ(w.map.TilesetImage(), "Cave");
  w.map.SetTileset(0);
  EXPECT_EQ(w.map.TilesetId(), 1);
  w.hero.MapId = 0;
  EXPECT_THROW(w.map.LoadMap(true), ELcfNotFound);
}

}  // namespace
}  // namespace velkor
