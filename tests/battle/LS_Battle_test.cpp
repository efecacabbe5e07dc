#include "battle/LS_Battle.h"

#include <gtest/gtest.h>

#include "battle/LGD_Monster.h"
#include "platform/HeadlessPlatform.h"
#include "shell/MultiInput.h"
#include "support/HeroWorld.h"
#include "support/ScriptedRandom.h"
#include "support/WindowFixture.h"

namespace velkor::testing {
namespace {

// Aren and Brin (level 1: 110 HP, attack 11, agility 6) against a group of monsters on the
// hero world's database; nested frames only run the shared update and are counted.
class BattleSceneTest : public ::testing::Test {
 protected:
  BattleSceneTest() : savedMonsters_(GameMonsters), savedInput_(GameInput) {
    GameMonsters = &monsters;
    GameInput = &input;
    // The battle's windows draw with a system graphic of their own.
    world.system.Graphic = std::make_unique<TLcfSystemGraphic>();
    CraftSystemSheet(world.system.Graphic->SystemSheet);
    world.system.Graphic->GlyphSource = &FakeGlyphs::Mask;
    world.db.Vocabulary.Text(2) = "First strike!";
    world.db.Vocabulary.Text(4) = "No way out!";
    world.db.Vocabulary.Text(38) = " appeared!";
    world.party.AddMember(1);
    world.party.AddMember(2);
    scene.NestedFrame = [this] {
      ++frames;
      scene.CommonUpdate();
    };
    world.system.Scene = 2;
  }
  ~BattleSceneTest() override {
    GameMonsters = savedMonsters_;
    GameInput = savedInput_;
  }

  // The keys of the next frame: pressed and repeated at once, as a first press is.
  void Press(std::initializer_list<int> buttons) {
    uint32_t bits = 0;
    for (int b : buttons)
      bits |= ButtonBit(b);
    input.Pressed = input.Repeated = input.Held = bits;
  }

  TLcfMonsterItem& Monster(int id, int hp, int agility) {
    TLcfMonsterItem& m = *world.db.Monster.ItemById(id);
    m.Name = "Slime";
    m.MaxHp = hp;
    m.Attack = 10;
    m.Defense = 5;
    m.Agility = agility;
    return m;
  }
  void Group(int id, std::initializer_list<int> ids) {
    TLcfMonGroupItem& g = *world.db.MonGroup.ItemById(id);
    g.Members.Clear();
    int i = 0;
    for (int m : ids) {
      TLcfMonGroupMonsterItem& member = *g.Members.AddItem();
      member.MonsterId = m;
      member.X = 60 + 80 * i++;
      member.Y = 120;
    }
  }
  // Starts group 1 and returns the result the battle ends with (-1 while it goes on).
  void Start(int formation = 0, bool firstStrike = false) {
    scene.Setup = TBattleSceneSetup{};
    scene.Setup.GroupId = 1;
    scene.Setup.Formation = formation;
    scene.Setup.PartyFirstStrike = firstStrike;
    scene.Setup.ResultTarget = TResultTarget([this](uint8_t r) { result = r; });
    scene.StartSequence();
  }
  // Runs whole scene updates until the battle ends or the cap is reached.
  int RunUntilEnd(int cap) {
    for (int n = 0; n < cap && scene.ResultState != 3; ++n)
      scene.Update();
    return result;
  }

  HeroWorld world;
  platform::HeadlessPlatform platform;
  TMultiInput input{platform};
  TLcfgMonster monsters;
  TLcfBattleScene scene;
  int frames = 0;
  int result = -1;

 private:
  TLcfgMonster* savedMonsters_;
  TMultiInput* savedInput_;
};

TEST(BattleEscapeChance, ComesFromTheAverageAgilities) {
  struct Row {
    int monsters, party, chance;
  } rows[] = {
      {10, 10, 50},  // equal: 150 - 100
      {5, 10, 100},  // the party twice as fast: 150 - 50
      {20, 10, 0},   // half as fast: 150 - 200, clamped
      {5, 8, 88},    // 62.5 rounds to the even 62
      {7, 8, 62},    // 87.5 rounds to the even 88
      {0, 0, 50},    // averages of 0 count as 1
  };
  for (const Row& r : rows)
    EXPECT_EQ(TLcfBattleScene::ComputeEscapeChance(r.monsters, r.party), r.chance)
        << r.monsters << " / " << r.party;
}

TEST_F(BattleSceneTest, TheStartLinesAndTheirWaitsFollowTheFormation) {
  Monster(1, 30, 6);
  Group(1, {1});
  struct Row {
    int formation;
    bool firstStrike;
    int frames;  // 80 for the appearing line, 70 for the first-strike line or its silent wait
    bool strikeAfter;
  } rows[] =
      {
          {0, false, 80, false}, {0, true, 150, true},   {1, false, 150, false},
          {2, true, 150, false}, {3, false, 150, false}, {4, true, 150, false},
          {9, true, 150, true},  // outside 0..4 the formation is normal
      };
  for (const Row& r : rows) {
    frames = 0;
    Start(r.formation, r.firstStrike);
    EXPECT_EQ(frames, r.frames) << r.formation;
    EXPECT_EQ(scene.Setup.PartyFirstStrike, r.strikeAfter) << r.formation;
    EXPECT_EQ(scene.State, TLcfBattleScene::kPartyCommand);
    // Equal agility on both sides.
    EXPECT_EQ(scene.EscapeChance, 50);
  }
}

TEST_F(BattleSceneTest, TheMessageCheckIsAlwaysOn) {
  Monster(1, 30, 6);
  Group(1, {1});
  world.db.Vocabulary.Text(38).clear();
  Start();
  EXPECT_EQ(frames, 0);  // no appearing line, no wait
}

TEST_F(BattleSceneTest, EscapeFailuresRaiseTheChanceByTen) {
  Monster(1, 30, 6);
  Group(1, {1});
  Start();
  ScriptedRandom random({50, 60, 69});
  EXPECT_FALSE(scene.TryEscape());  // 50 is not below 50
  EXPECT_EQ(scene.EscapeChance, 60);
  EXPECT_FALSE(scene.TryEscape());
  EXPECT_EQ(scene.EscapeChance, 70);
  EXPECT_TRUE(scene.TryEscape());
  EXPECT_EQ(scene.State, TLcfBattleScene::kEscaping);
}

TEST_F(BattleSceneTest, AConfirmedHeroIsNeverQueuedTwice) {
  Monster(1, 30, 6);
  Group(1, {1});
  Start();
  scene.ReadyHeroes[0] = 0;
  TLcfgPlayerItem& aren = world.Hero(1);
  aren.Action.Kind = TLcfgUnitActItem::kBasic;
  aren.Action.Basic = TLcfgUnitActItem::kAttack;
  aren.Action.TargetMode = TLcfgUnitActItem::kOneMonster;
  scene.ConfirmHeroAction(0);
  EXPECT_EQ(scene.ActionQueue.size(), 1u);
  EXPECT_EQ(aren.ActionPending, 1);
  EXPECT_EQ(scene.ReadyHeroes[0], -1);
  // The entry waits (its action turned invalid) and the hero confirms anew.
  aren.ActionPending = 0;
  scene.ReadyHeroes[0] = 0;
  scene.ConfirmHeroAction(0);
  EXPECT_EQ(scene.ActionQueue.size(), 1u);
  EXPECT_EQ(world.party.BattleTurn, 2);
  EXPECT_EQ(aren.TurnCount, 2);
}

TEST_F(BattleSceneTest, RewardsNeverTakeAndTheirSumsAreClamped) {
  TLcfMonsterItem& a = Monster(1, 30, 6);
  a.Exp = 2000000000;
  a.Gold = -50;
  a.DropItem = kPotion;
  a.DropRate = 20;
  TLcfMonsterItem& b = Monster(2, 30, 6);
  b.Exp = 2000000000;
  b.Gold = 26;
  b.DropItem = kPotion;
  b.DropRate = 0;
  Group(1, {1, 2, 2});
  Start();
  // Drops: 20 >= 20 drops, then the rate-0 monsters: 0 >= 0 drops, 0 >= 1 does not.
  ScriptedRandom random({20, 0, 1});
  const TLcfBattleScene::TRewards r = TLcfBattleScene::CollectRewards();
  EXPECT_EQ(r.exp, 2147483647);
  EXPECT_EQ(r.gold, 52);
  EXPECT_EQ(r.drops, (std::vector<int32_t>{kPotion, kPotion}));
  ScriptedRandom again({21, 1, 1});
  EXPECT_TRUE(TLcfBattleScene::CollectRewards().drops.empty());
}

TEST_F(BattleSceneTest, AnEmptyPartyEndsAsAnEscape) {
  Monster(1, 30, 6);
  Group(1, {1});
  Start();
  world.party.RemoveMember(1);
  world.party.RemoveMember(2);
  EXPECT_THROW(scene.CheckBattleOver(), ELcfBattleEnd);
  EXPECT_EQ(result, kBattleEscaped);
  EXPECT_EQ(scene.LastResult, kBattleEscaped);
  EXPECT_EQ(world.system.Scene, 0);
}

TEST_F(BattleSceneTest, TheLastHeroAndTheLastMonsterFallingTogetherLoseTheBattle) {
  Monster(1, 30, 6);
  Group(1, {1});
  Start();
  world.Hero(1).LoseHp(100000, true);
  world.Hero(2).LoseHp(100000, true);
  monsters.ItemAt(0)->LoseHp(100000, true);
  scene.CheckBattleOver();
  EXPECT_TRUE(scene.DefeatPending);
  EXPECT_FALSE(scene.VictoryPending);
  EXPECT_EQ(scene.EndCountdown, 60);
}

TEST_F(BattleSceneTest, AnEncounterLostWithoutDefeatBranchEndsTheGame) {
  Monster(1, 30, 6);
  Group(1, {1});
  Start();
  EXPECT_THROW(scene.FinishBattle(kBattleLost), ELcfBattleEnd);
  EXPECT_EQ(world.system.Scene, 7);
  EXPECT_EQ(result, kBattleLost);
}

// The party fights a weak monster with the auto command: a scripted battle must end by itself
// in a victory, with the reward given once.
TEST_F(BattleSceneTest, AnAutoBattleIsWonAndRewarded) {
  TLcfMonsterItem& m = Monster(1, 12, 6);
  m.Exp = 7;
  m.Gold = 16;
  Group(1, {1});
  world.party.Gold = 0;
  Start();
  world.Hero(1).AutoBattleNow = world.Hero(2).AutoBattleNow = 1;
  scene.EnterGaugePhase();
  EXPECT_EQ(RunUntilEnd(20000), kBattleWon);
  EXPECT_EQ(world.party.Gold, 16);
  EXPECT_EQ(world.Hero(1).Exp, 7);
  EXPECT_EQ(world.system.Scene, 0);
  EXPECT_EQ(scene.BattleCount, 1);
}

// Asleep on both sides: only the idle condition tick lets the sleep wear off.
TEST_F(BattleSceneTest, AWholeFieldUnableToActStillMovesOn) {
  TLcfStatusItem& sleep = *world.db.Status.ItemById(3);
  sleep.Name = "Sleep";
  sleep.Restriction = 1;
  sleep.MinTurns = 2;  // then worn off at the next tick
  sleep.RecoveryChance = 100;
  sleep.Priority = 50;
  TLcfMonsterItem& m = Monster(1, 12, 6);
  m.Exp = 1;
  Group(1, {1});
  Start();
  world.Hero(1).AutoBattleNow = world.Hero(2).AutoBattleNow = 1;
  world.Hero(1).AddCondition(3);
  world.Hero(2).AddCondition(3);
  monsters.ItemAt(0)->AddCondition(3);
  monsters.ItemAt(0)->Gauge = 0;  // no turn of its own to run the condition tick
  scene.EnterGaugePhase();
  EXPECT_EQ(RunUntilEnd(20000), kBattleWon);
}

}  // namespace
}  // namespace velkor::testing
