// The vehicles frame by frame on the small map world: boarding and leaving, the airship's
// take-off and landing counters with the shadow and lift they draw with, the leave-at-once of
// teleports, the teleport list, and the vehicle states brought back into range after a save.
#include <gtest/gtest.h>

#include "data/LD_ChipSet.h"
#include "data/LD_MapTree.h"
#include "support/VehicleWorld.h"
#include "support/WorldFixture.h"
#include "world/LGD_Party.h"
#include "world/LGD_Ship.h"
#include "world/LGD_Teleport.h"

namespace velkor {
namespace {

using testing::kGrass;
using testing::kOpenUpper;
using testing::kWater;

constexpr int kWaterTerrain = 2, kGrassTerrain = 1;

// The fixture's map with water terrain on row 8 (boat and ship; the airship passes) and grass
// everywhere else (the airship lands); the party at (5, 7) facing down, the boat at (5, 8), the
// airship at (2, 3), the ship away on map 9.
class VehicleRide : public ::testing::Test {
 protected:
  VehicleRide() {
    TLcfDataBase& db = w.game.DataBase();
    w.tileset.Terrain[kGrass - 5000 + 18] = kGrassTerrain;
    w.tileset.Terrain[kWater - 5000 + 18] = kWaterTerrain;
    TLcfGroundItem& grass = *db.Ground.ItemById(kGrassTerrain);
    grass.AirshipPass = grass.AirshipLand = 1;
    TLcfGroundItem& water = *db.Ground.ItemById(kWaterTerrain);
    water.BoatPass = water.ShipPass = water.AirshipPass = 1;
    db.System.Music[kMusicBoat].FileName = "Sail";
    db.System.Music[kMusicAirship].FileName = "Wind";
    for (int x = 0; x < 20; ++x)
      w.unit.LowerLayer.Tiles()[static_cast<size_t>(8 * 20 + x)] = kWater;
    v.Put(1, 1, 5, 8);
    v.Put(2, 9, 0, 0);
    v.Put(3, 1, 2, 3);
    ships[2].MoveSpeed = 5;
    w.system.CurrentMusic.FileName = "Meadow";
    w.Enter();
  }
  template <typename F>
  int FramesUntil(F done) {
    return v.FramesUntil(done);
  }

  testing::WorldFixture w;
  testing::VehicleWorld v{w, 5, 7};
  TLcfgShip (&ships)[3] = v.ships;
  TLcfgParty& party = v.party;
};

TEST_F(VehicleRide, BoardingTheBoatInFrontTakesOneStepOfEightFrames) {
  ASSERT_TRUE(party.BoardOrLeave());
  EXPECT_EQ(party.VehicleKind, 1);
  EXPECT_TRUE(party.Boarding);
  EXPECT_FALSE(party.Aboard);
  EXPECT_TRUE(party.VehicleBusy());
  EXPECT_EQ(w.system.CurrentMusic.FileName, "Sail");
  EXPECT_EQ(w.system.VehicleMapMusic.FileName, "Meadow");
  // Speed 4 covers 32/256 of a tile a frame.
  EXPECT_EQ(FramesUntil([&] { return party.Aboard != 0; }), 8);
  EXPECT_FALSE(party.Boarding);
  EXPECT_EQ(party.Facing, kDirLeft);
  EXPECT_EQ(party.Y, 8);
  EXPECT_FALSE(party.VehicleBusy());
  // Riding: the boat follows; it cannot go back onto the grass.
  EXPECT_FALSE(party.CanStep(5, 8, 5, 7));
  EXPECT_TRUE(party.CanStep(5, 8, 6, 8));
  w.Frame();
  EXPECT_EQ(ships[0].X, 5);
  EXPECT_EQ(ships[0].Y, 8);
  EXPECT_EQ(ships[0].Facing, kDirLeft);
}

TEST_F(VehicleRide, LeavingStepsOffAndTheMapMusicPlaysAgain) {
  ASSERT_TRUE(party.BoardOrLeave());
  FramesUntil([&] { return party.Aboard != 0; });
  party.MoveDirection = kDirUp;
  party.Facing = kDirUp;
  ASSERT_TRUE(party.BoardOrLeave());
  EXPECT_TRUE(party.Leaving);
  EXPECT_EQ(party.VehicleKind, 0);
  EXPECT_EQ(party.MoveSpeed, 4);
  EXPECT_EQ(w.system.CurrentMusic.FileName, "Meadow");
  EXPECT_EQ(w.system.CurrentMusic.FadeIn, 0);
  EXPECT_EQ(FramesUntil([&] { return party.Leaving == 0; }), 8);
  EXPECT_EQ(party.Y, 7);
  EXPECT_EQ(ships[0].Y, 8);
  EXPECT_EQ(ships[0].MoveDirection, kDirLeft);
}

TEST_F(VehicleRide, ABoatCannotEnterWaterUnderAPlainUpperTile) {
  w.unit.UpperLayer.Tiles()[static_cast<size_t>(8 * 20 + 6)] = kOpenUpper;
  w.Enter();
  EXPECT_FALSE(ships[0].CanStep(5, 8, 6, 8));
  EXPECT_TRUE(ships[0].CanStep(5, 8, 4, 8));
  // Not on the water at all.
  EXPECT_FALSE(ships[0].CanStep(5, 8, 5, 9));
  // The airship crosses both.
  EXPECT_TRUE(ships[2].CanStep(5, 8, 6, 8));
  EXPECT_TRUE(ships[2].CanStep(5, 8, 5, 9));
}

TEST_F(VehicleRide, TheAirshipRisesAndLandsOver32FramesWithItsShadow) {
  party.SetPosition(1, 2, 3);
  ASSERT_TRUE(party.BoardOrLeave());
  TLcfgShip& air = ships[2];
  EXPECT_EQ(party.VehicleKind, 3);
  EXPECT_TRUE(party.Flying);
  EXPECT_TRUE(air.Airborne());
  EXPECT_EQ(party.MoveSpeed, 5);
  EXPECT_EQ(party.SavedSpeed, 4);
  EXPECT_EQ(w.system.CurrentMusic.FileName, "Wind");
  EXPECT_EQ(air.Rising, 256);
  EXPECT_EQ(air.AirStrength(), 0);
  for (int i = 0; i < 16; ++i)
    w.Frame();
  EXPECT_EQ(air.Rising, 128);
  EXPECT_EQ(air.AirStrength(), 128);
  EXPECT_EQ(air.AirRaise(), 8);
  EXPECT_TRUE(party.VehicleBusy());
  for (int i = 0; i < 16; ++i)
    w.Frame();
  EXPECT_EQ(air.Rising, 0);
  EXPECT_EQ(air.AirRaise(), 16);
  EXPECT_FALSE(party.VehicleBusy());
  // Landing on grass: 32 frames down, then the party stands there facing down.
  ASSERT_TRUE(party.BoardOrLeave());
  EXPECT_EQ(air.Landing, 256);
  EXPECT_EQ(FramesUntil([&] { return party.Aboard == 0; }), 32);
  EXPECT_EQ(party.Facing, kDirDown);
  EXPECT_EQ(party.VehicleKind, 0);
  EXPECT_FALSE(party.Flying);
  EXPECT_FALSE(air.Flying);
  EXPECT_EQ(party.MoveSpeed, 4);
  EXPECT_EQ(w.system.CurrentMusic.FileName, "Meadow");
}

TEST_F(VehicleRide, LandingWhereAnEventStandsGoesBackUp) {
  w.AddEvent(2, 3);
  w.Enter();
  party.SetPosition(1, 2, 3);
  ASSERT_TRUE(party.BoardOrLeave());
  FramesUntil([&] { return ships[2].Rising == 0; });
  ASSERT_TRUE(party.BoardOrLeave());
  for (int i = 0; i < 32; ++i)
    w.Frame();
  EXPECT_EQ(ships[2].Landing, 0);
  EXPECT_EQ(ships[2].Rising, 256);
  EXPECT_TRUE(party.Aboard);
  EXPECT_EQ(FramesUntil([&] { return ships[2].Rising == 0; }), 32);
  EXPECT_TRUE(party.Flying);
}

TEST_F(VehicleRide, ATeleportLeavesTheBoatWhereItIs) {
  ASSERT_TRUE(party.BoardOrLeave());
  FramesUntil([&] { return party.Aboard != 0; });
  // Map 4 is an area of map 1: its coordinates are map 1's.
  TLcfMapTreeItem& area = *w.game.MapTree().ItemById(4);
  area.EntryType = kEntryArea;
  area.ParentId = 1;
  TLcfgTeleportItem target(4);
  target.TargetMap = 4;
  target.TargetX = 12;
  target.TargetY = 3;
  target.SetsSwitch = 1;
  target.SwitchId = 6;
  TLcfgTeleport::TeleportTo(target);
  EXPECT_EQ(party.MapId, 1);
  EXPECT_EQ(party.X, 12);
  EXPECT_EQ(party.Y, 3);
  EXPECT_EQ(party.Facing, kDirDown);
  EXPECT_FALSE(party.Aboard);
  EXPECT_EQ(party.VehicleKind, 0);
  EXPECT_TRUE(w.system.GetSwitch(6));
  EXPECT_EQ(ships[0].X, 5);
  EXPECT_EQ(ships[0].Y, 8);
}

TEST_F(VehicleRide, VehicleStatesFromASaveComeBackIntoRange) {
  // A party on a fifth kind of vehicle, aboard and flying: no vehicle at all.
  TLcfgParty saved;
  saved.VehicleKind = 7;
  saved.Aboard = saved.Boarding = saved.Leaving = saved.Flying = 1;
  TLcfgParty read;
  read.LoadFromBytes(saved.SaveToBytes());
  EXPECT_EQ(read.VehicleKind, 0);
  EXPECT_FALSE(read.Aboard || read.Boarding || read.Leaving || read.Flying);
  // A ship saved as an airship is the ship; counters outside 0..256 are brought in.
  TLcfgShip wrong(TLcfgShip::kAirship);
  wrong.Rising = -3;
  wrong.Landing = 900;
  TLcfgShip ship(TLcfgShip::kShip);
  ship.LoadFromBytes(wrong.SaveToBytes());
  EXPECT_EQ(ship.VehicleKind, TLcfgShip::kShip);
  EXPECT_EQ(ship.Rising, 0);
  EXPECT_EQ(ship.Landing, 256);
  // A counter off the step of 8 still ends: 5 is over after one frame.
  party.SetPosition(1, 2, 3);
  ASSERT_TRUE(party.BoardOrLeave());
  ships[2].Rising = 5;
  w.Frame();
  EXPECT_EQ(ships[2].Rising, 0);
  EXPECT_FALSE(party.VehicleBusy());
}

TEST(TeleportList, TargetsAreKeyedByMapAndTheEscapeItemStays) {
  TLcfgTeleport list;
  list.AddTarget(3, 1, 1, false, 0);
  list.AddTarget(3, 7, 8, true, 2);
  ASSERT_EQ(list.Count(), 2);
  const TLcfgTeleportItem* three = list.FindItem(3);
  ASSERT_NE(three, nullptr);
  EXPECT_EQ(three->TargetX, 7);
  EXPECT_EQ(three->TargetY, 8);
  EXPECT_EQ(three->SwitchId, 2);
  // Maps 0 and below are never targets: the escape item keeps its empty place.
  list.AddTarget(0, 4, 4, false, 0);
  list.AddTarget(-1, 4, 4, false, 0);
  list.RemoveTarget(0);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.EscapeTarget().TargetMap, 0);
  list.AddTarget(2, 0, 0, false, 0);
  list.AddTarget(5, 0, 0, false, 0);
  list.RemoveTarget(3);
  std::vector<int32_t> ids;
  for (int i = 0; i < list.Count(); ++i)
    ids.push_back(list.ItemAt(i)->Id());
  EXPECT_EQ(ids, (std::vector<int32_t>{0, 2, 5}));
  list.SetEscapeTarget(9, 3, 4, true, 1);
  EXPECT_EQ(list.EscapeTarget().TargetMap, 9);
  // A list read without its escape item gets it back.
  list.Clear();
  list.AfterLoad();
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.EscapeTarget().TargetMap, 0);
}

}  // namespace
}  // namespace velkor
