// The commands that move the party, the vehicles and the view, and start event battles, run by
// the main interpreter over the game's script world on the small map world with a field
// scene: teleports within the map, boarding, vehicle places, the teleport lists, pan, move
// routes from the line and the battle set-up.
#include <gtest/gtest.h>

#include <memory>

#include "interpreter/GameScriptWorld.h"
#include "interpreter/LGD_Scripter.h"
#include "interpreter/ScriptCommands.h"
#include "support/FakeScriptWorld.h"
#include "support/ScriptRunner.h"
#include "support/VehicleWorld.h"
#include "support/WorldFixture.h"
#include "world/LGD_Party.h"
#include "world/LGD_Ship.h"
#include "world/LGD_Teleport.h"
#include "world/LS_Field.h"

namespace velkor {
namespace {

using testing::kWater;

// Shared world for the command tests: a script given to Start runs its first frame at once, and
// FramesToEnd then plays world and interpreter together to measure how long the script waits.
// Derived fixtures change only the map width and the scroll type.
class TravelCommands : public ::testing::Test {
 protected:
  // The one water tile is at column 5 of row 8, found in the layer as 8 × width + 5, so it stays
  // in place on wider maps. Its terrain 2 lets the boat and the ship pass, and the boat is put on
  // that tile.
  explicit TravelCommands(int width = 20, int scrollType = 0) : w_(width, 15, scrollType) {
    TLcfGroundItem& water = *w_.game.DataBase().Ground.ItemById(2);
    water.BoatPass = water.ShipPass = 1;
    w_.tileset.Terrain[kWater - 5000 + 18] = 2;
    w_.unit.LowerLayer.Tiles()[static_cast<size_t>(8 * width + 5)] = kWater;
    v_.Put(1, 1, 5, 8);
    v_.Put(2, 1, 0, 0);
    v_.Put(3, 1, 0, 0);
    w_.Enter();
    world_.Install();
    field_ = std::make_unique<TLcfFieldScene>();
    main_.SetCommands(&GameScriptCommands());
    // The global points at a member of this fixture, so the destructor has to clear it before
    // main_ goes away.
    GameScripter = &main_;
  }
  // The scene is released first, while the script world is still installed and the interpreter
  // still set. The members themselves are destroyed only after this body.
  ~TravelCommands() override {
    field_.reset();
    TGameScriptWorld::Uninstall();
    GameScripter = nullptr;
  }
  // An empty line with code 0 is appended to close the list. The single Update means that checks
  // right after Start see the state at the end of the command's first frame.
  void Start(std::initializer_list<TLcfEventScriptLine> lines) {
    TScriptPtr script = test::Lines(lines);
    script->Append(TLcfEventScriptLine{});
    main_.StartScript(script, 1);
    main_.Update();
  }
  // Frames after the first until the script has ended.
  int FramesToEnd() {
    int frames = 0;
    // The limit keeps a script that never ends from hanging the test; the count then comes back as
    // 100000 and fails the comparison. The world's frame runs before the interpreter's, so a wait
    // sees movement already made in that frame.
    while (main_.IsRunning() && frames < 100000) {
      w_.Frame();
      main_.Update();
      ++frames;
    }
    return frames;
  }

  // The declaration order matters: v_ is built from w_, and the references below are bound to
  // members of v_.
  testing::WorldFixture w_;
  testing::VehicleWorld v_{w_, 5, 7};
  // The index is one less than the vehicle kind, so ships_[0] is kind 1, the boat. Command 10850
  // uses this index as its vehicle number.
  TLcfgShip (&ships_)[3] = v_.ships;
  TLcfgParty& party_ = v_.party;
  TLcfgTeleport& teleport_ = v_.teleport;
  TGameScriptWorld world_;
  std::unique_ptr<TLcfFieldScene> field_;
  TLcfgScripter main_;
};

// Command 10810 takes map, x, y and a direction, where 4 turns the hero left. Since the target is
// the current map, the hero is placed at once and no transfer is left pending. Command 10830 takes
// the numbers of the variables that hold map, x and y.
TEST_F(TravelCommands, TeleportAndRecallOnTheSameMapPlaceAndTurnTheHero) {
  Start({{10810, 0, "", {1, 12, 4, 4}}});
  EXPECT_FALSE(field_->TransferPending);
  EXPECT_EQ(party_.X, 12);
  EXPECT_EQ(party_.Y, 4);
  EXPECT_EQ(party_.Facing, kDirLeft);
  w_.system.SetVariable(1, 1);
  w_.system.SetVariable(2, 3);
  w_.system.SetVariable(3, 9);
  // Without a direction integer the facing stays.
  Start({{10830, 0, "", {1, 2, 3}}});
  EXPECT_EQ(party_.X, 3);
  EXPECT_EQ(party_.Y, 9);
  EXPECT_EQ(party_.Facing, kDirLeft);
}

class LoopingTravel : public TravelCommands {
 protected:
  // Scroll type 3 makes the map loop in both directions.
  LoopingTravel() : TravelCommands(20, 3) {}
};

TEST_F(LoopingTravel, PlacesOnALoopingMapComeIntoIt) {
  // On the 20 by 15 map x 23 becomes 23 - 20 = 3 and y -2 becomes -2 + 15 = 13. Direction 0 asks
  // for no turn. The vehicle command wraps in the same way: -1 becomes 19 and 16 becomes 1.
  Start({{10810, 0, "", {1, 23, -2, 0}}});
  EXPECT_EQ(party_.X, 3);
  EXPECT_EQ(party_.Y, 13);
  Start({{10850, 0, "", {1, 0, 1, -1, 16, 2}}});
  EXPECT_EQ(ships_[1].X, 19);
  EXPECT_EQ(ships_[1].Y, 1);
  EXPECT_EQ(ships_[1].Facing, kDirRight);
}

TEST_F(TravelCommands, BoardingByCommandAndVehiclePlaces) {
  // The interpreter waits for the boarding step.
  Start({{10840, 0, "", {}}, {10220, 0, "", {0, 1, 1, 0, 0, 5}}});
  EXPECT_EQ(party_.VehicleKind, 1);
  EXPECT_TRUE(party_.Boarding);
  // Still 0, because the line after the boarding command is held back until the step has ended, 8
  // frames later.
  EXPECT_EQ(w_.system.GetVariable(1), 0);
  EXPECT_EQ(FramesToEnd(), 8);
  EXPECT_EQ(w_.system.GetVariable(1), 5);
  // Stops the test here if boarding failed, as the moves below carry the hero along only when he
  // is aboard.
  ASSERT_TRUE(party_.Aboard);
  // The ridden boat moved on this map moves the hero with it; direction 3 is down.
  Start({{10850, 0, "", {0, 0, 1, 6, 8, 3}}});
  EXPECT_EQ(party_.X, 6);
  EXPECT_EQ(party_.Y, 8);
  EXPECT_EQ(party_.Facing, kDirDown);
  EXPECT_EQ(ships_[0].X, 6);
  EXPECT_EQ(ships_[0].Facing, kDirDown);
  // The airship from variables, to another map.
  w_.system.SetVariable(4, 7);
  w_.system.SetVariable(5, 2);
  w_.system.SetVariable(6, 3);
  // With operand kind 1 the last three integers are variable numbers: 4, 5 and 6 hold map 7, x 2
  // and y 3.
  Start({{10850, 0, "", {2, 1, 4, 5, 6}}});
  EXPECT_EQ(ships_[2].MapId, 7);
  EXPECT_EQ(ships_[2].X, 2);
  EXPECT_EQ(ships_[2].Y, 3);
  // No fourth vehicle, no third operand kind.
  Start({{10850, 0, "", {3, 0, 1, 9, 9}}, {10850, 0, "", {1, 2, 1, 9, 9}}});
  // The ship still at 0, 0 shows that the line with operand kind 2 did not move it to 9, 9.
  EXPECT_EQ(ships_[1].X, 0);
  EXPECT_EQ(ships_[1].Y, 0);
}

TEST(ListCommands, TeleportTargetsAndTheEscapeTargetInTheDump) {
  using testing::Cmd;
  using J = nlohmann::json;
  // A list of pairs that each start with a string becomes a JSON object in nlohmann, so this
  // builds one entry as the dump writes it. A teleport entry has its map number as id, and the
  // escape target has id 0.
  const auto item = [](int id, int map, int x, int y, bool sets, int sw) {
    return J{{"id", id},     {"TargetMap", map},   {"TargetX", x},
             {"TargetY", y}, {"SetsSwitch", sets}, {"SwitchId", sw}};
  };
  struct Case {
    const char* what;
    std::vector<TLcfEventScriptLine> lines;
    J teleports;
  } cases[] = {
      {"map 3 twice: one entry, the newer place",
       {Cmd(11810, {0, 3, 1, 2, 0, 0}), Cmd(11810, {0, 3, 7, 8, 1, 4})},
       J{item(0, 0, 0, 0, false, 0), item(3, 3, 7, 8, true, 4)}},
      {"3 removed from 2, 3, 5",
       {Cmd(11810, {0, 2, 1, 1, 0, 0}), Cmd(11810, {0, 3, 1, 1, 0, 0}),
        Cmd(11810, {0, 5, 1, 1, 0, 0}), Cmd(11810, {1, 3})},
       J{item(0, 0, 0, 0, false, 0), item(2, 2, 1, 1, false, 0), item(5, 5, 1, 1, false, 0)}},
      {"maps 0 and -1 and operation 2 change nothing",
       {Cmd(11810, {0, 0, 4, 4, 1, 1}), Cmd(11810, {0, -1, 4, 4, 1, 1}), Cmd(11810, {1, 0}),
        Cmd(11810, {2, 3, 4, 4, 0, 0})},
       J{item(0, 0, 0, 0, false, 0)}},
      {"the escape target", {Cmd(11830, {6, 7, 8, 1, 2})}, J{item(0, 6, 7, 8, true, 2)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::ScriptRunner r;
    EXPECT_EQ(r.Run(c.lines)["teleports"], c.teleports);
  }
}

TEST_F(TravelCommands, PanMovesTheViewTargetAndWaitsForTheFramesItNeeds) {
  Start({{11060, 0, "", {0}}});
  EXPECT_EQ(party_.CameraFollows, 0);
  Start({{11060, 0, "", {1}}});
  EXPECT_EQ(party_.CameraFollows, 1);
  // Right 2 tiles at speed 3 (16 a frame): 512 / 16 frames.
  Start({{11060, 0, "", {2, 1, 2, 3, 1}}});
  // One tile is 256 units, so 2 tiles are 512. Panning right lowers the target and panning up
  // raises it.
  EXPECT_EQ(party_.ViewTargetX, 2304 - 512);
  EXPECT_EQ(FramesToEnd(), 32);
  // Up 3 tiles at speed 6 (128 a frame): 768 / 128 frames; without wait none.
  Start({{11060, 0, "", {2, 0, 3, 6, 1}}});
  EXPECT_EQ(party_.ViewTargetY, 1792 + 768);
  EXPECT_EQ(FramesToEnd(), 6);
  // Operation 3 brings the target back to its starting place. The last integer is the wait, and
  // with 0 the script has ended after its first frame even though the view had a distance to
  // cover.
  Start({{11060, 0, "", {3, 0, 0, 4, 0}}});
  EXPECT_EQ(party_.ViewTargetX, 2304);
  EXPECT_EQ(party_.ViewTargetY, 1792);
  EXPECT_FALSE(main_.IsRunning());
  // No fifth operation, no fifth direction.
  Start({{11060, 0, "", {4, 1, 2, 3, 1}}, {11060, 0, "", {2, 4, 2, 3, 1}}});
  EXPECT_EQ(party_.ViewTargetX, 2304);
  EXPECT_EQ(party_.ViewTargetY, 1792);
  // The refused lines also ask for a wait, so a script that has ended shows that they did not
  // start one either.
  EXPECT_FALSE(main_.IsRunning());
}

class WideTravel : public TravelCommands {
 protected:
  // The map is 40 tiles wide so that the view has room to scroll to the right of the hero.
  WideTravel() : TravelCommands(40, 0) {}
};

TEST_F(WideTravel, APanRightScrollsTheMapByItsDistance) {
  party_.SetPosition(1, 20, 7);
  const int32_t before = w_.map.ScrollX;
  Start({{11060, 0, "", {2, 1, 2, 3, 1}}});
  EXPECT_EQ(FramesToEnd(), 32);
  // The scroll rises by the same 512 units by which the view position falls, so the hero moves
  // left in the view while staying on his tile.
  EXPECT_EQ(w_.map.ScrollX, before + 512);
  EXPECT_EQ(party_.ViewX, 2304 - 512);
}

// The first four integers are the character, the frequency and the repeat and skip flags; the
// commands start at the fifth. A text is its length followed by one integer for each character, so
// "Townsfolk" takes 9 and then nine letters, with the graphic's index after them.
TEST(MoveRouteLine, CommandsAndTheirArgumentsReadByteByByte) {
  TLcfEventScriptLine line;
  line.Code = 11330;
  // Up, switch on 7, graphic "Townsfolk" 2, sound "Door" 100 100 50, down.
  line.Args = {10001, 3,   0,   1, 0,  32, 7,   34,  9,   'T', 'o', 'w', 'n', 's', 'f',
               'o',   'l', 'k', 2, 35, 4,  'D', 'o', 'o', 'r', 100, 100, 50,  2};
  const TLcfMoveRoute route = RouteFromLine(line);
  // The checks below dereference commands 0 to 4, so the test must stop here if fewer were read.
  ASSERT_EQ(route.Count(), 5);
  EXPECT_EQ(route.Command(0)->Code, 0);
  EXPECT_EQ(route.Command(1)->Code, 32);
  EXPECT_EQ(route.Command(1)->Switch, 7);
  EXPECT_EQ(route.Command(2)->Name, "Townsfolk");
  EXPECT_EQ(route.Command(2)->Index, 2);
  EXPECT_EQ(route.Command(3)->SoundName, "Door");
  EXPECT_EQ(route.Command(3)->Volume, 100);
  EXPECT_EQ(route.Command(3)->Tempo, 100);
  EXPECT_EQ(route.Command(3)->Balance, 50);
  EXPECT_EQ(route.Command(4)->Code, 2);
  struct Cut {
    const char* what;
    std::vector<int32_t> args;
    // How many commands survive. Reading ends at the first incomplete command, which is dropped,
    // and those before it are kept: in the first case the move 1 stays and the graphic with its 9
    // announced letters does not.
    int commands;
  } cuts[] = {
      {"a name longer than the line", {10001, 3, 0, 0, 1, 34, 9, 'A', 'b'}, 1},
      {"a negative count", {10001, 3, 0, 0, 1, 35, -1, 100, 100, 50}, 1},
      {"a switch without its id", {10001, 3, 0, 0, 1, 33}, 1},
      {"a graphic without its index", {10001, 3, 0, 0, 34, 1, 'A'}, 0},
  };
  for (const Cut& c : cuts) {
    SCOPED_TRACE(c.what);
    line.Args = c.args;
    EXPECT_EQ(RouteFromLine(line).Count(), c.commands);
  }
}

TEST_F(TravelCommands, MoveRoutesGoToTheCharacterOrTheHeroRidingIt) {
  // 10002 stands for the boat. Frequency 8, repeat 0 and skip 1 come before the route, which
  // leaves the two final integers as its commands.
  Start({{11330, 0, "", {10002, 8, 0, 1, 1, 1}}});
  EXPECT_TRUE(ships_[0].ForcedActive);
  EXPECT_EQ(ships_[0].ForcedRoute.Count(), 2);
  EXPECT_EQ(ships_[0].MoveFrequency, 8);
  EXPECT_TRUE(ships_[0].ForcedRoute.Skip);
  EXPECT_FALSE(ships_[0].ForcedRoute.Repeat);
  // Ends the boat's own route before the hero boards, so that the last check can show the second
  // route did not go to the boat.
  ships_[0].EndMoveRoute();
  party_.BoardOrLeave();
  FramesToEnd();
  // Boarding takes 8 frames, and it was started directly rather than by a script, so FramesToEnd
  // does not wait for it.
  for (int i = 0; i < 8; ++i)
    w_.Frame();
  ASSERT_TRUE(party_.Aboard);
  Start({{11330, 0, "", {10002, 4, 0, 0, 1}}});
  EXPECT_TRUE(party_.ForcedActive);
  EXPECT_FALSE(ships_[0].ForcedActive);
}

TEST_F(TravelCommands, AnEventBattleTakesItsSetUpFromTheLine) {
  TLcfGroundItem& grass = *w_.game.DataBase().Ground.ItemById(1);
  grass.Backdrop = "Field";
  // Formation 1 always, should a terrain's special formations be drawn.
  grass.SpecialFormations = 1;
  // With a chance of 100 a drawn formation would show up in the results. The expected 0 in the
  // terrain cases therefore proves that the command takes its formation from the line.
  grass.FormationChance[0] = 100;
  w_.tileset.Terrain[testing::kGrass - 5000 + 18] = 1;
  struct Case {
    const char* what;
    std::vector<int32_t> args;
    const char* text;
    int group, layout, terrain, formation;
    const char* background;
    bool escape, defeat, first, escapeEnds;
  } cases[] = {
      // clang-format off
      {"named background, escape branch", {0, 5, 1, 2, 1, 1, 3, 2}, "Cave",
       5, 2, 0, 3, "Cave", true, true, true, false},
      {"seven integers: layout 1", {0, 5, 1, 1, 0, 0, 0}, "Cave",
       5, 1, 0, 0, "Cave", true, false, false, true},
      {"the terrain under the hero", {0, 6, 0, 0, 0, 0, 0}, "",
       6, 0, 1, 0, "Field", false, false, false, false},
      {"terrain integer absent: terrain 1", {0, 6, 2, 0, 0, 0}, "",
       6, 0, 1, 0, "Field", false, false, false, false},
      {"troop from variable 9", {1, 9, 0, 0, 0, 0, 2}, "",
       44, 0, 1, 2, "Field", false, false, false, false},
      // clang-format on
  };
  w_.system.SetVariable(9, 44);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Reset for each case, so that scene 2 below must come from this line and not from the one
    // before.
    w_.system.Scene = 0;
    TLcfEventScriptLine line{10710, 0, c.text, TLcfScriptArgs(c.args)};
    Start({line});
    const TBattleSetup& b = field_->Battle;
    EXPECT_EQ(w_.system.Scene, 2);
    EXPECT_EQ(b.MonsterGroup, c.group);
    EXPECT_EQ(b.BackgroundLayout, c.layout);
    EXPECT_EQ(b.Terrain, c.terrain);
    EXPECT_EQ(b.Formation, c.formation);
    EXPECT_EQ(b.Background, c.background);
    EXPECT_EQ(b.EscapeAllowed, c.escape);
    EXPECT_EQ(b.DefeatBranch, c.defeat);
    EXPECT_EQ(b.FirstStrike, c.first);
    EXPECT_TRUE(b.FromEvent);
    // This flag is kept by the interpreter, not in the battle set-up, and is on only for escape
    // mode 1.
    EXPECT_EQ(main_.EscapeEndsEvent != 0, c.escapeEnds);
  }
  // A background kind or troop operand kind outside the table starts nothing.
  w_.system.Scene = 0;
  Start({{10710, 0, "", {0, 5, 3, 0, 0, 0}}, {10710, 0, "", {2, 5, 0, 0, 0, 0}}});
  EXPECT_EQ(w_.system.Scene, 0);
}

// The whole script is at depth 1, so a result stored for depth 0 would not be found by the branch
// lines.
TEST_F(TravelCommands, TheBattleResultGoesToTheBranchStateAtTheCommandsDepth) {
  // Victory branch, escape branch, defeat branch, end.
  TScriptPtr script = test::Lines({{10710, 1, "", {0, 5, 0, 2, 1, 0, 0}},
                                   {20710, 1, "", {}},
                                   {10220, 2, "", {0, 1, 1, 0, 0, 1}},
                                   {20711, 1, "", {}},
                                   {10220, 2, "", {0, 1, 1, 0, 0, 2}},
                                   {20712, 1, "", {}},
                                   {10220, 2, "", {0, 1, 1, 0, 0, 3}},
                                   {20713, 1, "", {}}});
  script->Append(TLcfEventScriptLine{});
  for (uint8_t result : {0, 1, 2}) {
    SCOPED_TRACE(int{result});
    w_.system.Scene = 0;
    w_.system.SetVariable(1, 0);
    main_.StartScript(script, 1);
    main_.Update();
    ASSERT_EQ(w_.system.Scene, 2);
    ASSERT_TRUE(field_->Battle.Result);
    // The test plays the part of the battle and hands over its result: 0 victory, 1 escape, 2
    // defeat.
    field_->Battle.Result(result);
    // Scene 0 is restored before the interpreter goes on, as after a return from battle.
    w_.system.Scene = 0;
    main_.Update();
    // Each branch writes its own number, so result 1 must run only the escape branch and leave 2.
    EXPECT_EQ(w_.system.GetVariable(1), result + 1);
  }
}

}  // namespace
}  // namespace velkor
