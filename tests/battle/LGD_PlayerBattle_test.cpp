#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "battle/LGD_Monster.h"
#include "battle/LGD_Player.h"
#include "graphics/ImageWriters.h"
#include "graphics/OrvaneBoard.h"
#include "shell/AssetFinder.h"
#include "shell/Settings.h"
#include "support/HeroWorld.h"
#include "support/ImageFixtures.h"

namespace velkor {
namespace {

using testing::HeroWorld;

class PlayerBattleTest : public ::testing::Test {
 protected:
  PlayerBattleTest() : savedRules_(BattleRules), savedMonsters_(GameMonsters) {
    world.system.Scene = 2;
    world.party.AddMember(2);
    GameMonsters = &monsters;
  }
  ~PlayerBattleTest() override {
    GameMonsters = savedMonsters_;
    BattleRules = savedRules_;
  }

  HeroWorld world;
  TLcfgMonster monsters;
  TLcfgPlayerItem& aren = world.Hero(1);
  TLcfgPlayerItem& brin = world.Hero(2);

 private:
  TBattleRules savedRules_;
  TLcfgMonster* savedMonsters_;
};

// The database heroes stand at battle x 220, y 120 (their defaults).
TEST_F(PlayerBattleTest, ManualPlacementByRowAndFormation) {
  struct Case {
    int formation, row;
    int homeX, mirroredSecond;
    int gauge;
  } cases[] = {
      {kFormationNormal, 0, 220 - 24, 0, 150000},  // front row 24 to the left, half a gauge
      {kFormationNormal, 1, 220, 0, 150000},
      {kFormationBackAttack, 0, 320 - 196, 0, 0},  // mirrored across the screen
      {kFormationSurround, 0, 196, 1, 300000},     // every second hero faces the other way
      {kFormationInitiative, 0, 196, 0, 300000},
  };
  for (const Case& c : cases) {
    BattleRules.Formation = c.formation;
    aren.Row = c.row;
    brin.Row = 0;  // someone able stays in the front row
    world.players.PlaceParty({});
    EXPECT_EQ(aren.HomeX, c.homeX) << c.formation << " " << c.row;
    EXPECT_EQ(aren.X, c.homeX);
    EXPECT_EQ(aren.HomeY, 120);
    EXPECT_EQ(aren.Mirrored, 0);
    EXPECT_EQ(brin.Mirrored, c.mirroredSecond) << c.formation;
    EXPECT_EQ(aren.Gauge, c.gauge) << c.formation;
    EXPECT_EQ(aren.GraphicsLoaded, 1);
  }
}

TEST_F(PlayerBattleTest, NobodyAbleInTheFrontRowSendsEveryoneThere) {
  aren.Row = 1;
  brin.Row = 1;
  world.players.PlaceParty({});
  EXPECT_EQ(aren.Row, 0);
  EXPECT_EQ(brin.Row, 0);
  // A dead hero in the front row counts as nobody there.
  world.db.Status.FindItem(1)->RecoveryChance = 0;
  aren.Row = 0;
  aren.AddCondition(1);
  brin.Row = 1;
  world.players.PlaceParty({});
  EXPECT_EQ(brin.Row, 0);
  // An able one keeps the others where they are.
  aren.RemoveCondition(1);
  brin.Row = 1;
  world.players.PlaceParty({});
  EXPECT_EQ(brin.Row, 1);
  EXPECT_EQ(brin.HomeX, 220);
}

TEST_F(PlayerBattleTest, FacingFollowsTheMonsters) {
  world.db.Monster.ItemById(1)->MaxHp = 10;
  TLcfMonGroupItem& group = *world.db.MonGroup.ItemById(1);
  group.Members.Clear();
  group.Members.AddItem()->MonsterId = 1;
  monsters.SetupFromGroup(1, {});
  TLcfgMonsterItem& m = *monsters.MonsterAt(0);
  aren.X = 196;
  struct Case {
    int formation, monsterX, mirrored;
  } cases[] = {
      {kFormationNormal, 60, 0},       // a monster to the left: facing it
      {kFormationNormal, 250, 1},      // only to the right: turned
      {kFormationBackAttack, 250, 1},  // back attack: turned toward one at or right of the hero
      {kFormationBackAttack, 60, 0},  {kFormationPincer, 60, 1},  // position 1: odd
  };
  for (const Case& c : cases) {
    BattleRules.Formation = c.formation;
    m.X = c.monsterX;
    aren.UpdateFacing(1);
    EXPECT_EQ(aren.Mirrored, c.mirrored) << c.formation << " " << c.monsterX;
  }
}

TEST_F(PlayerBattleTest, TheRowChangeMovesTwentyFourPixelsAtOnce) {
  struct Case {
    int formation, mirrored, from, to, shift;
  } cases[] = {
      {kFormationNormal, 0, 0, 1, 24},     {kFormationNormal, 0, 1, 0, -24},
      {kFormationNormal, 1, 0, 1, -24},    {kFormationNormal, 1, 1, 0, 24},
      {kFormationBackAttack, 1, 0, 1, 24}, {kFormationBackAttack, 1, 1, 0, -24},
      {kFormationPincer, 0, 1, 0, -24},
  };
  for (const Case& c : cases) {
    BattleRules.Formation = c.formation;
    aren.Mirrored = c.mirrored;
    aren.Row = c.from;
    aren.RequestedRow = c.to;
    aren.X = aren.HomeX = 100;
    aren.ApplyRowChange(false);
    EXPECT_EQ(aren.X, 100 + c.shift) << c.formation << " " << c.mirrored << " " << c.to;
    EXPECT_EQ(aren.HomeX, aren.X);
    EXPECT_EQ(aren.Row, c.to);
  }
  aren.RequestedRow = 1 - aren.Row;
  aren.ApplyRowChange(true);  // the battle is won: nobody moves
  EXPECT_NE(aren.Row, aren.RequestedRow);
}

TEST_F(PlayerBattleTest, PoseCellsAndTwoTicksAFrame) {
  TLcfAnimation2Item& set = *world.db.Animation2.ItemById(1);
  set.Speed = 0;  // counts as 1
  struct Case {
    int motion, tick, cell;
  } cases[] = {{1, 0, 0},  {1, 1, 1},  {1, 2, 2},  {1, 50, 2},  {8, 0, 0},   {8, 20, 1},
               {8, 40, 2}, {8, 60, 2}, {8, 80, 0}, {10, 20, 1}, {10, 99, 2}, {0, 0, 0},
               {0, 20, 1}, {0, 40, 2}, {0, 60, 1}, {0, 80, 0},  {13, 45, 2}};
  for (const Case& c : cases) {
    aren.Motion = static_cast<uint8_t>(c.motion);
    aren.AnimationTick = c.tick;
    EXPECT_EQ(aren.PoseCell(), c.cell) << c.motion << " " << c.tick;
  }
  set.Speed = 4;
  aren.Motion = 2;
  aren.AnimationTick = 7;
  EXPECT_EQ(aren.PoseCell(), 1);
  aren.AnimationTick = 0;
  aren.Motion = 0;
  aren.UpdateEffects();
  aren.UpdateBattleMotion(false);
  EXPECT_EQ(aren.AnimationTick, 2);
  // Settling: back to the stance, or the condition pose while one is held.
  aren.Motion = 15;
  aren.ActionPending = 2;
  aren.UpdateBattleMotion(false);
  EXPECT_EQ(aren.Motion, 0);
  EXPECT_EQ(aren.ActionPending, 0);
  aren.AddCondition(2);
  aren.Motion = 17;
  aren.UpdateBattleMotion(false);
  EXPECT_EQ(aren.Motion, 9);
}

TEST_F(PlayerBattleTest, AnimationZeroOnTheHeroSideIsTheEnemyAttackSound) {
  world.players.StartHeroAnimation(0, false, TLcfgPlayer::kTargetAll);
  for (int f = 1; f < 20; ++f) {
    world.players.UpdateAll();
    ASSERT_EQ(world.players.AnimationPlaying, 1) << f;
  }
  world.players.UpdateAll();
  EXPECT_EQ(world.players.AnimationPlaying, 0);
  EXPECT_THROW(world.players.StartHeroAnimation(99, false, 0), ELcfNotFound);
}

// A moving attack with after-images leaves the places of the last frames drawn behind it.
TEST_F(PlayerBattleTest, AfterImagesFollowAMovingAttack) {
  aren.PoseSheets.assign(64, TBattlerSheet());
  TBattlerSheet& walk = aren.PoseSheets[8];  // walking left, the pose of motion 12
  walk.SetSize(144, 48);
  walk.FillRect(TRect::Sized(0, 0, 144, 48), 1);
  walk.SetPaletteEntry(1, 255, 255, 255);
  walk.UpdatePalette();
  world.party.GainItem(testing::kSword, 1);
  aren.Equip(0, testing::kSword);
  TLcfCBADataItem& setting = *world.db.Item.FindItem(testing::kSword)->WeaponAnimations.ItemById(1);
  setting.Movement = 1;
  setting.AfterImage = 1;
  aren.Motion = 12;
  aren.ActionStyle = 0;
  aren.Y = 100;
  TOrvaneBoard board;
  board.SetSize(320, 240);
  const auto lit = [&](int x) { return board.ScanLine(100)[x] != 0; };
  for (int x : {100, 130, 160}) {
    board.Clear();
    aren.X = x;
    aren.DrawBattler(board, 0, 0);
  }
  // Drawn at 160 (136..183) with the places 130 and 100 behind it; 40 was never a place.
  EXPECT_TRUE(lit(150));
  EXPECT_TRUE(lit(110));
  EXPECT_TRUE(lit(80));
  EXPECT_FALSE(lit(60));
  setting.AfterImage = 0;
  board.Clear();
  aren.DrawBattler(board, 0, 0);
  EXPECT_TRUE(lit(150));
  EXPECT_FALSE(lit(110));
}

// Pose strips are cut from their picture; what lies outside it stays transparent.
class PoseSheetTest : public PlayerBattleTest {
 protected:
  PoseSheetTest() : savedDir_(GameDir) {
    GameDir = dir_.Path().string() + "/";
    std::filesystem::create_directories(dir_.Path() / "rtp");
    setenv("VELKOR_RUNTIME_PACKAGE", (dir_.Path() / "rtp").c_str(), 1);
    // 144 × 72: pixel (x, y) holds (7x + 13y + 1) mod 256.
    dir_.Write("BattleCharSet/Hero.png", WritePng(test::MakePatternBitmap(144, 72)));
    ClearAssetCache();
  }
  ~PoseSheetTest() override {
    GameDir = savedDir_;
    unsetenv("VELKOR_RUNTIME_PACKAGE");
    ClearAssetCache();
  }
  test::ScratchDir dir_;
  std::string savedDir_;
};

TEST_F(PoseSheetTest, StripsOutsideTheirPictureCopyOnlyWhatLiesInside) {
  TLcfAnimation2Item& set = *world.db.Animation2.ItemById(1);
  set.Poses.Clear();
  TLcfBattleMyCharacterItem& half = *set.Poses.ItemById(1);
  half.FileName = "Hero";
  half.Row = 1;  // rows 48..95 of a 72-row picture
  TLcfBattleMyCharacterItem& beyond = *set.Poses.ItemById(2);
  beyond.FileName = "Hero";
  beyond.Row = 1000000;
  aren.LoadBattleGraphics();
  ASSERT_EQ(aren.PoseSheets.size(), 64u);
  const TOrvaneSheet& sheet = aren.PoseSheets[0];
  ASSERT_EQ(sheet.Width(), 144);
  ASSERT_EQ(sheet.Height(), 48);
  EXPECT_EQ(sheet.Pixel(5, 3), (5 * 7 + 51 * 13 + 1) % 256);
  EXPECT_EQ(sheet.Pixel(5, 23), (5 * 7 + 71 * 13 + 1) % 256);
  EXPECT_EQ(sheet.Pixel(5, 24), 0);
  // The mirror: each 48-pixel cell mirrored in place, the cells in reverse order.
  EXPECT_EQ(aren.PoseSheets[32].Pixel(2 * 48 + 47 - 5, 3), sheet.Pixel(5, 3));
  for (int y = 0; y < 48; y += 7)
    for (int x = 0; x < 144; x += 11)
      EXPECT_EQ(aren.PoseSheets[1].Pixel(x, y), 0);
}

}  // namespace
}  // namespace velkor
