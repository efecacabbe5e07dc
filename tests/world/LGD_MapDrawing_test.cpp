#include <gtest/gtest.h>

#include "data/LD_Event.h"
#include "data/LD_Ground.h"
#include "support/WorldFixture.h"
#include "world/LGD_MapDrawing.h"

namespace velkor {
namespace {

using namespace velkor::testing;

TEST(MapDrawing, ThreeListsByLayerThenRowWithTheHeroLastOnItsRow) {
  WorldFixture w(40, 30);
  w.AddEvent(5, 5).Layer = 2;
  w.AddEvent(6, 4).Layer = 1;
  w.AddEvent(3, 5).Layer = 1;   // the hero's row, left of it
  w.AddEvent(9, 5).Layer = 1;   // the hero's row, right of it
  w.AddEvent(4, 5);             // below
  w.AddEvent(30, 5).Layer = 1;  // far out of view
  w.hero.SetPosition(1, 7, 5);
  // A vehicle on the ground stands beside the hero, one in the air is drawn last; one on
  // another map not at all.
  TLcfgCharacter boat, airship, ship;
  boat.SetPosition(1, 2, 9);
  airship.SetPosition(1, 7, 2);
  airship.Flying = 1;
  ship.SetPosition(2, 7, 5);
  w.map.Vehicles = {&boat, &ship, &airship};
  w.Enter();
  const TMapCharacterLists lists = ListCharactersToDraw(w.map);
  EXPECT_EQ(lists.Airborne, std::vector<TLcfgCharacter*>{&airship});
  ASSERT_EQ(lists.Below.size(), 1u);
  EXPECT_EQ(lists.Below[0], &w.Event(5));
  ASSERT_EQ(lists.Above.size(), 1u);
  EXPECT_EQ(lists.Above[0], &w.Event(1));
  // Row 4 first; on row 5 by column, the hero after the others whatever its column; the boat
  // on row 9.
  EXPECT_EQ(lists.Beside,
            (std::vector<TLcfgCharacter*>{&w.Event(2), &w.Event(3), &w.Event(4), &w.hero, &boat}));
  w.map.Vehicles = {};
}

TEST(MapDrawing, EventsAreAnimationTargetsAndTakeTheirFlash) {
  WorldFixture w;
  w.AddEvent(2, 3);
  w.Enter();
  TMapCharacterTargets targets(w.map);
  EXPECT_EQ(targets.FindTarget(7), nullptr);
  EXPECT_EQ(targets.FindTarget(10002), nullptr);
  TScreenAnimationTarget* event = targets.FindTarget(1);
  ASSERT_NE(event, nullptr);
  // The bottom centre of tile (2, 3): 2 × 16 + 8, 3 × 16 + 16.
  EXPECT_EQ(event->ScreenX(), 40);
  EXPECT_EQ(event->ScreenY(), 64);
  event->SetFlash(31, 0, 0, 20, 6);
  EXPECT_EQ(w.Event(1).FlashLevel, 20);
  EXPECT_EQ(w.Event(1).FlashFrames, 6);
  EXPECT_EQ(targets.FindTarget(10001)->ScreenX(), w.hero.ScreenX());
}

TEST(MapDrawing, BushDepthComesFromTheTerrainOnTheHerosLevelOnly) {
  WorldFixture w;
  w.tileset.Terrain[18] = 4;  // grass
  w.game.DataBase().Ground.ItemById(4)->BushDepth = 2;
  w.hero.SetPosition(1, 3, 3);
  EXPECT_EQ(w.hero.TerrainId(), 4);
  EXPECT_EQ(w.hero.BushDepth(), 2);
  w.hero.Jumping = 1;
  EXPECT_EQ(w.hero.BushDepth(), 0);
  w.hero.Jumping = 0;
  w.hero.Layer = 2;
  EXPECT_EQ(w.hero.BushDepth(), 0);
  w.hero.Layer = 1;
  w.tileset.Terrain[18] = 77;  // names no terrain
  EXPECT_EQ(w.hero.BushDepth(), 0);
}

}  // namespace
}  // namespace velkor
