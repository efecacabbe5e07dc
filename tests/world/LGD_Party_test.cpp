#include "world/LGD_Party.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "data/GameData.h"
#include "graphics/LGD_Screen.h"
#include "platform/HeadlessPlatform.h"
#include "shell/MultiInput.h"
#include "shell/Settings.h"
#include "support/GameBuilder.h"
#include "world/LGD_Map.h"
#include "world/LGD_System.h"
#include "world/PartyState.h"

namespace velkor {
namespace {

// Lower tiles of the test tileset.
enum : int {
  kGrass = 5000,    // terrain 1, passable
  kWater = 5001,    // blocked
  kBramble = 5002,  // terrain 2: damage 1, its sound only on damaging steps
  kSpring = 5003,   // terrain 3: heals 5
  kOpen = 10000,    // upper: every direction
  kWall = 10002,    // upper: blocked
  kCounter = 10003  // upper: a counter
};

// Map 1 (30 × 15) of grass with the party starting on (13, 7); map 2 (20 × 15) under it in
// the tree. The game is written to a folder so that entering a map reads its file.
class PartyWalk : public ::testing::Test {
 protected:
  PartyWalk()
      : savedDir_(GameDir), savedTree_(MapTree), savedMap_(CurrentMap), savedInput_(GameInput) {
    TLcfDataBase& db = game.DataBase();
    TLcfChipSetItem& tiles = *db.ChipSet.ItemById(1);
    for (int id : {kGrass, kBramble, kSpring})
      tiles.LowerFlags[id - 5000 + 18] = 15;
    tiles.LowerFlags[kWater - 5000 + 18] = 0;
    tiles.Terrain[kGrass - 5000 + 18] = 1;
    tiles.Terrain[kBramble - 5000 + 18] = 2;
    tiles.Terrain[kSpring - 5000 + 18] = 3;
    tiles.UpperFlags[0] = 31;
    tiles.UpperFlags[2] = 0;
    tiles.UpperFlags[3] = 64;
    db.Ground.ItemById(1)->Damage = 0;
    TLcfGroundItem& bramble = *db.Ground.ItemById(2);
    bramble.Damage = 1;
    bramble.StepSound.FileName = "Bramble";
    bramble.StepSoundOnDamage = 1;
    db.Ground.ItemById(3)->Damage = -5;
    TLcfMap& one = game.Map(1);
    one.SetSize(30, 15);
    Fill(one);
    TLcfMap& two = game.Map(2, 20, 15);
    Fill(two);
    game.MapTree().ItemById(1)->SaveMode = kPermissionAllowed;
    TLcfMapTreeItem& second = *game.MapTree().ItemById(2);
    second.ParentId = 1;
    second.MusicMode = 0;  // inherits: map 1 leaves the music alone
    second.TeleportMode = kPermissionForbidden;
    second.BackdropMode = kBackdropNamed;
    second.BackdropName = "Forest";
    game.StartAt(1, 13, 7);
  }
  ~PartyWalk() override {
    GameInput = savedInput_;
    GameScreen = nullptr;
    GameMap = nullptr;
    GameSystem = nullptr;
    DataBase = nullptr;
    CurrentMap = savedMap_;
    MapTree = savedTree_;
    GameDir = savedDir_;
  }

  static void Fill(TLcfMap& map) {
    for (uint16_t& t : map.LowerLayer.Tiles())
      t = kGrass;
    for (uint16_t& t : map.UpperLayer.Tiles())
      t = kOpen;
  }
  void Lower(int x, int y, int tile) {
    game.Map(1).LowerLayer.Tiles()[y * 30 + x] = static_cast<uint16_t>(tile);
  }
  void Upper(int x, int y, int tile) {
    game.Map(1).UpperLayer.Tiles()[y * 30 + x] = static_cast<uint16_t>(tile);
  }

  // Writes the game and starts it: heroes, party and figure new, the party on the start.
  void Start() {
    GameDir = game.Write();
    DataBase = &game.DataBase();
    MapTree = &game.MapTree();
    CurrentMap = &unit;
    GameSystem = &system;
    system.Reset();
    GameMap = &map;
    GameScreen = &screen;
    GameInput = &input;
    map.Hero = GameParty;
    party.Reset();
    hero().MoveToStart();
  }
  TLcfgParty& hero() { return party.Figure; }
  TLcfgPlayerItem& aren() { return *party.Info.Member(0); }

  // One field frame of the characters with a direction held (0 none, 2, 4, 6, 8) and the
  // buttons newly pressed.
  void Frame(int direction = 0, uint32_t pressed = 0) {
    input.Direction = direction;
    input.Pressed = pressed;
    for (int i = 0; i < map.CharacterCount(); ++i)
      map.CharacterAt(i)->UpdatedThisFrame = 0;
    for (int i = 0; i < map.Events.Count(); ++i)
      map.Events.ItemAt(i)->Update();
    hero().Update();
    screen.Update();
  }

  testing::GameBuilder game;
  platform::HeadlessPlatform platform;
  TMultiInput input{platform};
  TLcfMap unit;
  TLcfgSystem system;
  TLcfgMap map;
  TLcfgScreen screen;
  TLcfgPartyState party;

 private:
  std::string savedDir_;
  TLcfMapTree* savedTree_;
  TLcfMap* savedMap_;
  TMultiInput* savedInput_;
};

TEST_F(PartyWalk, StartsOnTheStartTileWithTheLeadersSprite) {
  Start();
  EXPECT_EQ(hero().MapId, 1);
  EXPECT_EQ(hero().X, 13);
  EXPECT_EQ(hero().Y, 7);
  EXPECT_EQ(hero().MoveSpeed, 4);
  EXPECT_EQ(hero().GraphicName, aren().EffectiveCharSetName());
  // 13 × 256 − 2304 and 7 × 256 − 1792.
  EXPECT_EQ(map.ScrollX, 1024);
  EXPECT_EQ(map.ScrollY, 0);
  game.StartAt(0, 0, 0);
  GameDir = game.Write();
  EXPECT_THROW(
      {
        try {
          hero().MoveToStart();
        } catch (const ELcfNotFound& e) {
          EXPECT_STREQ(e.what(), "You must set a starting party position.");
          throw;
        }
      },
      ELcfNotFound);
}

TEST_F(PartyWalk, AStepAtSpeedFourTakesEightFramesAndTheViewFollows) {
  Start();
  Frame(6);
  EXPECT_EQ(hero().X, 14);
  EXPECT_EQ(hero().RemainingStep, 256 - 32);
  EXPECT_EQ(map.ScrollX, 1024 + 32);
  for (int f = 2; f <= 7; ++f)
    Frame();
  EXPECT_EQ(hero().RemainingStep, 32);
  Frame();
  EXPECT_EQ(hero().RemainingStep, 0);
  EXPECT_EQ(map.ScrollX, 1280);
  EXPECT_EQ(party.Info.StepCount, 1);
  for (int f = 0; f < 8; ++f)
    Frame(6);
  EXPECT_EQ(hero().X, 15);
  EXPECT_EQ(map.ScrollX, 1536);  // two tiles right of 13
  for (int f = 0; f < 8 * 20; ++f)
    Frame(6);
  EXPECT_EQ(hero().X, 29);
  EXPECT_EQ(map.ScrollX, 2560);  // the right edge: 30 × 256 − 20 × 256
}

TEST_F(PartyWalk, ABlockedStepOnlyTurns) {
  Upper(12, 7, kWall);
  Lower(13, 8, kWater);
  Start();
  Frame(4);
  EXPECT_EQ(hero().X, 13);
  EXPECT_EQ(hero().Facing, kDirLeft);
  EXPECT_EQ(hero().RemainingStep, 0);
  Frame(2);
  EXPECT_EQ(hero().Y, 7);
  EXPECT_EQ(hero().Facing, kDirDown);
  EXPECT_EQ(party.Info.StepCount, 0);
}

TEST_F(PartyWalk, HeroTouchAndTheDecisionKeyAcrossACounter) {
  // A hero-touch event in the way to the right; a decision event two tiles up, behind a counter.
  game.AddEvent(1, 14, 7, {{10110, 0, "Door", {}}}, 1).Pages.ItemAt(0)->Layer = 1;
  Upper(13, 6, kCounter);
  game.AddEvent(1, 13, 5, {{10110, 0, "Shop", {}}}, 0).Pages.ItemAt(0)->Layer = 1;
  Start();
  Frame(6);
  EXPECT_EQ(hero().X, 13);
  EXPECT_TRUE(map.Events.Find(1).StartRequested);
  map.Events.Find(1).StartRequested = 0;
  map.Events.Find(1).Processing = 0;
  Frame(8);  // turns up: the counter blocks
  EXPECT_EQ(hero().Y, 7);
  EXPECT_FALSE(map.Events.Find(2).StartRequested);
  Frame(0, 1u << ibDecision);
  EXPECT_TRUE(map.Events.Find(2).StartRequested);
  // A pending start holds the hero.
  Frame(2);
  EXPECT_EQ(hero().Y, 7);
}

TEST_F(PartyWalk, TerrainDamagesWithoutKillingFlashesOnceAndHeals) {
  Lower(14, 7, kBramble);
  Lower(15, 7, kBramble);
  Lower(16, 7, kSpring);
  Start();
  aren().Hp = 1;
  Frame(6);
  EXPECT_EQ(aren().Hp, 1);  // never killed
  // Red flash of strength 20 over 6 frames, one frame of it gone.
  EXPECT_GT(screen.CurrentFlash().Level, 15);
  EXPECT_EQ(screen.CurrentFlash().Red, 31);
  for (int f = 0; f < 7; ++f) {
    Frame();
    EXPECT_LT(screen.CurrentFlash().Level, 17) << "flashed again within the step";
  }
  EXPECT_EQ(screen.CurrentFlash().Level, 0);
  const int max = aren().MaxHp();
  aren().Hp = max - 10;
  Frame(6);
  EXPECT_GT(screen.CurrentFlash().Level, 15);  // the next damaging step flashes again
  for (int f = 0; f < 7; ++f)
    Frame(6);
  EXPECT_EQ(aren().Hp, max - 11);
  for (int f = 0; f < 8; ++f)
    Frame(6);
  EXPECT_EQ(hero().X, 16);
  EXPECT_EQ(aren().Hp, max - 6);
  // The most negative damage heals to the maximum without overflow.
  game.DataBase().Ground.FindItem(3)->Damage = INT_MIN;
  for (int f = 0; f < 8; ++f)
    Frame(4);
  for (int f = 0; f < 8; ++f)
    Frame(6);
  EXPECT_EQ(aren().Hp, aren().MaxHp());
}

TEST_F(PartyWalk, CancelAsksForTheMenuOnlyWhenAllowed) {
  Start();
  system.MenuAllowed = 0;
  Frame(0, 1u << ibCancel);
  EXPECT_FALSE(hero().MenuRequested);
  system.MenuAllowed = 1;
  GameInterpreter.MainRunning = [] { return true; };
  Frame(0, 1u << ibCancel);
  EXPECT_FALSE(hero().MenuRequested);
  GameInterpreter = {};
  Frame(0, 1u << ibCancel);
  EXPECT_TRUE(hero().MenuRequested);
  Frame();
  EXPECT_FALSE(hero().MenuRequested);
  EXPECT_EQ(system.Scene, 1);
}

TEST_F(PartyWalk, AnotherMapTakesTheTreesSettings) {
  Start();
  system.CurrentMusic.FileName = "Village";
  system.TeleportAllowed = 1;
  system.SaveAllowed = 0;
  hero().SetPosition(2, 3, 4);
  EXPECT_EQ(map.Unit->Id(), 2);
  EXPECT_EQ(system.CurrentMusic.FileName, "Village");  // inherited from a map that keeps it
  EXPECT_EQ(system.TeleportAllowed, 0);
  EXPECT_EQ(system.SaveAllowed, 1);  // from the parent
  EXPECT_EQ(system.BattleBackgroundName, "Forest");
}

TEST_F(PartyWalk, TheSameMapOnlyPlacesTheViewAgain) {
  game.AddEvent(1, 3, 3, {{10110, 0, "Hi", {}}});
  Start();
  map.Events.Find(1).X = 4;  // a map load would put it back
  hero().SetPosition(1, 20, 10);
  EXPECT_EQ(map.ScrollX, 2560);  // 20 × 256 − 2304 = 2816, at most 2560
  EXPECT_EQ(map.ScrollY, 0);
  EXPECT_EQ(map.Events.Find(1).X, 4);
}

TEST_F(PartyWalk, PanMovesTheViewOffsetAndComesBack) {
  Start();
  hero().Pan(1, 2, 3);  // right 2 tiles at speed 3: 16 a frame
  EXPECT_EQ(hero().ViewTargetX, 2304 - 512);
  EXPECT_EQ(hero().PanFramesLeft(), 32);
  for (int f = 0; f < 32; ++f)
    Frame();
  EXPECT_EQ(hero().ViewX, 2304 - 512);
  EXPECT_EQ(map.ScrollX, 1024 + 512);
  hero().PanReturn(9);  // beyond 6: the fastest step
  EXPECT_EQ(hero().PanStep, 128);
  EXPECT_EQ(hero().PanFramesLeft(), 4);
  hero().Pan(0, 1, 0);  // below 1: the slowest
  EXPECT_EQ(hero().PanStep, 4);
}

}  // namespace
}  // namespace velkor
