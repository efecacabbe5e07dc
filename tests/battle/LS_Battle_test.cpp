#include "battle/LS_Battle.h"

#include <gtest/gtest.h>

#include "battle/LGD_Monster.h"
#include "graphics/MessageWindow.h"
#include "interpreter/ScriptWorld.h"
#include "platform/HeadlessPlatform.h"
#include "shell/Errors.h"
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

// --- the battle windows ------------------------------------------------------------------------

TEST(BattleStatusColors, FollowTheShareOfTheMaximumLeft) {
  struct Row {
    int value, max, hp, sp;
  } rows[] = {
      {0, 100, 5, 4},   // nothing left: red HP, SP at a quarter or below
      {25, 100, 4, 4},  // exactly a quarter
      {26, 100, 0, 0},  // above it
      {1, 3, 0, 0},     // a quarter of 3 is 0: 1 is above it
      {0, 0, 5, 0},     // no SP at all is never coloured
  };
  for (const Row& r : rows) {
    EXPECT_EQ(TLcfBattleStatusWindow::HpColor(r.value, r.max), r.hp) << r.value << "/" << r.max;
    EXPECT_EQ(TLcfBattleStatusWindow::SpColor(r.value, r.max), r.sp) << r.value << "/" << r.max;
  }
}

TEST_F(BattleSceneTest, TheStatusWindowSitsWhereTheLayoutPutsIt) {
  struct Row {
    int layout;
    bool small;
    int x, y, width, height, textTop, rowHeight;
  } rows[] = {
      {0, false, 104, 160, 216, 80, 8, 16},
      {0, true, 104, 172, 216, 68, 2, 15},
      {1, false, 76, 160, 244, 80, 8, 16},
      {2, true, 76, 172, 244, 68, 2, 15},
  };
  for (const Row& r : rows) {
    world.db.Battle.Layout = r.layout;
    world.db.Battle.SmallWindows = r.small ? 1 : 0;
    TLcfBattleStatusWindow w;
    w.PlaceStatus();
    EXPECT_EQ((std::array<int, 6>{w.X, w.Y, w.Width, w.Height, w.TextTop, w.TextRowHeight}),
              (std::array<int, 6>{r.x, r.y, r.width, r.height, r.textTop, r.rowHeight}))
        << "layout " << r.layout << (r.small ? " small" : "");
    EXPECT_EQ(w.ItemCount, 2);  // Aren and Brin
    w.PlaceStatus(0);
    EXPECT_EQ(w.X, 0);
  }
}

TEST_F(BattleSceneTest, TheStatusCursorOnlyStopsOnFullGauges) {
  world.party.AddMember(3);
  TLcfBattleStatusWindow w;
  w.OwnInput = true;
  w.PlaceStatus();
  world.Hero(1).Gauge = GaugeMax;
  world.Hero(2).Gauge = GaugeMax - 1;
  world.Hero(3).Gauge = GaugeMax;
  Press({ibDown});
  w.CustomInput();
  EXPECT_EQ(w.Index, 2);  // past Brin, one short of full
  w.CustomInput();
  EXPECT_EQ(w.Index, 0);  // wraps round
  Press({ibUp});
  w.CustomInput();
  EXPECT_EQ(w.Index, 2);
  world.Hero(1).Gauge = world.Hero(3).Gauge = 0;
  w.CustomInput();
  EXPECT_EQ(w.Index, 2);  // nobody ready: the cursor stays
}

TEST_F(BattleSceneTest, TheMonsterListHoldsTheLivingAndNothingAfterTheLastFalls) {
  Monster(1, 30, 6);
  Group(1, {1, 1, 1});
  Start();
  monsters.ItemAt(1)->LoseHp(1000, true);
  TLcfBattleMonsterWindow& w = scene.MonsterWindow;
  w.PlaceMonsters();
  EXPECT_EQ(w.SlotList, (std::vector<int32_t>{0, 2}));
  EXPECT_EQ(w.ItemCount, 2);
  w.Index = 1;
  EXPECT_EQ(w.SelectedSlot(), 2);
  // While the player chooses the list is kept; unfocused it follows the fallen.
  monsters.ItemAt(2)->LoseHp(1000, true);
  w.RefreshList();
  EXPECT_EQ(w.SlotList.size(), 2u);
  w.SetFocused(false);
  monsters.ItemAt(0)->LoseHp(1000, true);
  w.RefreshList();
  EXPECT_TRUE(w.SlotList.empty());
  EXPECT_EQ(w.SelectedSlot(), -1);
  EXPECT_FALSE(w.SelectedHasConditions());
}

TEST_F(BattleSceneTest, MessageLinesAreZeroToThreeInEveryBuild) {
  TLcfBattleMessageWindow w;
  w.OpenMessage();
  EXPECT_EQ((std::array<int, 4>{w.X, w.Y, w.Width, w.Height}), (std::array<int, 4>{0, 0, 320, 32}));
  w.SetLine(3, "last");
  EXPECT_EQ(w.Lines[3], "last");
  for (int bad : {-1, 4}) {
    try {
      w.SetLine(bad, "x");
      ADD_FAILURE() << bad;
    } catch (const EAssertionFailed& e) {
      EXPECT_NE(std::string(e.what()).find("LS_Battle"), std::string::npos) << e.what();
    }
  }
}

TEST_F(BattleSceneTest, TheCommandListEndsWithTheRowChange) {
  TLcfCommandWindow2 w;
  w.SetupFor(1, 244, 160);  // Aren has commands 1..4
  EXPECT_EQ(w.CommandRows(), 4);
  EXPECT_EQ(w.ItemCount, 5);
  EXPECT_EQ((std::array<int, 4>{w.X, w.Y, w.Width, w.Height}),
            (std::array<int, 4>{244, 160, 76, 80}));
  world.db.Battle.SmallWindows = 1;
  w.SetupFor(1, 0, 80);
  EXPECT_EQ((std::array<int, 4>{w.X, w.Y, w.Width, w.Height}), (std::array<int, 4>{0, 92, 76, 68}));
}

// In layout 1 a ready hero waits at the status cursor until the decision key takes him; a
// cancelled target choice leaves him ready with his commands open.
TEST_F(BattleSceneTest, LayoutOneTakesTheHeroAtTheCursorAndACancelledTargetKeepsHimReady) {
  world.db.Battle.Layout = 1;
  world.db.Battle.Commands.ItemById(1)->Type = 0;  // attack
  Monster(1, 30, 6);
  Group(1, {1});
  Start();
  scene.EnterGaugePhase();
  world.Hero(1).Gauge = GaugeMax;
  Press({});
  scene.Update();  // ready, cursor on Aren, waiting for the key
  EXPECT_EQ(scene.ReadyHeroes[0], 0);
  EXPECT_EQ(scene.State, TLcfBattleScene::kGaugePhase);
  EXPECT_TRUE(scene.StatusWindow.Focused);
  Press({ibDecision});
  scene.Update();
  EXPECT_EQ(scene.State, TLcfBattleScene::kHeroInput);
  EXPECT_TRUE(scene.CommandWindow.Focused);
  EXPECT_EQ(scene.CommandWindow.HeroId, 1);
  // Attack opens the target choice, whose first frame cancels.
  scene.NestedFrame = [this] {
    ++frames;
    Press({ibCancel});
    scene.CommonUpdate();
  };
  Press({ibDecision});
  scene.CommonUpdate();
  EXPECT_FALSE(scene.TargetSelecting);
  EXPECT_EQ(scene.ReadyHeroes[0], 0);
  EXPECT_TRUE(scene.ActionQueue.empty());
  EXPECT_EQ(scene.State, TLcfBattleScene::kHeroInput);
  EXPECT_TRUE(scene.CommandWindow.Focused);
}

TEST_F(BattleSceneTest, ATerrainWithItsOwnBackgroundScrollsItsLayers) {
  Monster(1, 30, 6);
  Group(1, {1});
  TLcfGroundItem& cave = *world.db.Ground.ItemById(5);
  cave.BackdropKind = 1;
  cave.Layer1.ScrollH = 1;
  cave.Layer1.SpeedH = 3;
  cave.Layer2Used = 1;
  cave.Layer2.ScrollV = 1;
  cave.Layer2.SpeedV = -2;
  TLcfGroundItem& plain = *world.db.Ground.ItemById(6);
  plain.BackdropKind = 0;
  struct Row {
    int terrain;
    bool layered, second;
  } rows[] = {{5, true, true}, {6, false, false}, {0, false, false}};
  for (const Row& r : rows) {
    scene.Setup = TBattleSceneSetup{};
    scene.Setup.GroupId = 1;
    scene.Setup.TerrainId = r.terrain;
    scene.StartSequence();
    EXPECT_EQ(scene.Layered, r.layered) << r.terrain;
    EXPECT_EQ(scene.Layer2Shown, r.second) << r.terrain;
  }
  scene.Setup.TerrainId = 5;
  scene.StartSequence();
  const TPanoramaSettings& one = scene.BackdropLayer1.Settings;
  EXPECT_TRUE(one.LoopX && one.AutoX);
  EXPECT_FALSE(one.LoopY || one.AutoY);
  EXPECT_EQ(one.SpeedX, 3);
  const TPanoramaSettings& two = scene.BackdropLayer2.Settings;
  EXPECT_TRUE(two.LoopY && two.AutoY && two.Transparent);
  EXPECT_EQ(two.SpeedY, -2);
  // Unnamed pictures are black panoramas of one cell.
  EXPECT_GT(scene.BackdropLayer1.Sheet().Width(), 0);
}

// --- the rules of a hit ----------------------------------------------------------------------

// Aren (level 1: agility 6, defense 9) attacked by a monster with hit rate 90: a miss chance of
// 10 % with equal agility, 15 % against a target twice as fast, 35 % in the back row.
TEST_F(BattleSceneTest, AMonsterMissesByTheAgilitiesAndTheRow) {
  struct Row {
    int monsterAgility, row, draw;
    bool hits;
  } rows[] = {
      {6, 0, 999, false}, {6, 0, 1000, true},  {3, 0, 1499, false},
      {3, 0, 1500, true}, {6, 1, 3499, false}, {6, 1, 3500, true},
  };
  for (const Row& r : rows) {
    Monster(1, 30, r.monsterAgility);
    Group(1, {1});
    Start();
    TLcfgPlayerItem& aren = world.Hero(1);
    aren.Row = r.row;
    ScriptedRandom random({r.draw, 5000, 0, 0, 9});
    EXPECT_EQ(scene.NormalHit(*monsters.ItemAt(0), aren, false), r.hits)
        << "agility " << r.monsterAgility << " row " << r.row << " draw " << r.draw;
    EXPECT_EQ(random.Log().front(), (ScriptedRandom::Draw{10000, r.draw}));
    aren.Row = 0;
  }
}

TEST_F(BattleSceneTest, AHitOnATargetThatCannotActStillDrawsAndAFlaggedConditionMissesWithout) {
  TLcfStatusItem& sleep = *world.db.Status.ItemById(3);
  sleep.Restriction = 1;
  sleep.Priority = 50;
  TLcfStatusItem& blur = *world.db.Status.ItemById(4);
  blur.Flags[0] = 1;  // always evades
  blur.Priority = 40;
  Monster(1, 30, 6);
  Group(1, {1});
  Start();
  TLcfgPlayerItem& aren = world.Hero(1);
  aren.AddCondition(3);
  {
    ScriptedRandom random({0, 5000, 0, 0, 9});
    EXPECT_TRUE(scene.NormalHit(*monsters.ItemAt(0), aren, false));  // 0 is not below 0
    ASSERT_FALSE(random.Log().empty());
    EXPECT_EQ(random.Log().front(), (ScriptedRandom::Draw{10000, 0}));
  }
  aren.RemoveCondition(3);
  aren.AddCondition(4);
  ScriptedRandom random;
  const int hp = aren.Hp;
  EXPECT_FALSE(scene.NormalHit(*monsters.ItemAt(0), aren, false));
  EXPECT_TRUE(random.Log().empty());
  EXPECT_EQ(aren.Hp, hp);
}

// Attack 84 on Aren raised to level 10 (200 HP, defense 18): 84 div 2 - 18 div 4 = 38; the
// critical rate 30 gives a chance of 3.33 %.
TEST_F(BattleSceneTest, CriticalsTripleAndAChargeDoublesOnce) {
  TLcfMonsterItem& m = Monster(1, 30, 15);
  m.Attack = 84;
  m.CanCritical = 1;
  m.CriticalRate = 30;
  Group(1, {1});
  TLcfgPlayerItem& aren = world.Hero(1);
  aren.RaiseLevel(9, false);
  struct Row {
    bool charged;
    int critical, spread, loss;
  } rows[] = {
      // m = 4d div 10; the spread draw m div 2 keeps d as it is.
      {false, 333, 22, 114},  // critical: 3 × 38
      {false, 334, 7, 38},
      {true, 334, 15, 76},   // charged: 2 × 38
      {true, 333, 22, 114},  // a critical takes the charge without doubling
  };
  for (const Row& r : rows) {
    Start();
    aren.FullRecovery();
    TLcfgMonsterItem& monster = *monsters.ItemAt(0);
    monster.Charged = r.charged ? 1 : 0;
    ScriptedRandom random({9999, r.critical, r.spread, 0, 9});
    EXPECT_TRUE(scene.NormalHit(monster, aren, false));
    EXPECT_EQ(aren.MaxHp() - aren.Hp, r.loss) << r.critical << (r.charged ? " charged" : "");
    EXPECT_EQ(monster.Charged, 0);
  }
}

TEST(BattleDamageSpread, StaysWithinTwoFifthsOfTheDamage) {
  struct Row {
    int damage, draw, result;
  } rows[] = {{9, 0, 8}, {9, 3, 11}, {1, 0, 1}, {1, 1, 2}, {0, 0, 0}};
  for (const Row& r : rows) {
    ScriptedRandom random({r.draw});
    EXPECT_EQ(TLcfBattleScene::Vary(r.damage), r.result) << r.damage << " " << r.draw;
    if (r.damage > 0) {
      EXPECT_EQ(random.Ranges().front(), r.damage == 9 ? 4 : 2);
    }
  }
}

TEST_F(BattleSceneTest, DefendingHalvesOrQuartersAndNothingPassesTheCap) {
  Monster(1, 30000, 6);
  Group(1, {1});
  Start();
  TLcfgMonsterItem& monster = *monsters.ItemAt(0);
  TLcfgPlayerItem& aren = world.Hero(1);  // 110 HP
  aren.StrongDefenseFlag = 1;
  struct Row {
    bool hero, defend;
    int damage, loss;
  } rows[] = {
      {false, true, 9999, 4999},
      {false, false, 20000, 9999},
      {true, true, 400, 100},  // a strong defence keeps a quarter
      {true, false, 100, 100},
  };
  for (const Row& r : rows) {
    TLcfgUnitItem& target = r.hero ? static_cast<TLcfgUnitItem&>(aren) : monster;
    target.Hp = target.MaxHp();
    target.Action.Kind = TLcfgUnitActItem::kBasic;
    target.Action.Basic = r.defend ? TLcfgUnitActItem::kDefend : TLcfgUnitActItem::kAttack;
    ScriptedRandom random({0, 9});
    EXPECT_TRUE(scene.DealDamage(target, r.damage, 128, 10, 100));
    EXPECT_EQ(target.MaxHp() - target.Hp, r.loss) << r.damage;
  }
}

TEST_F(BattleSceneTest, StrikesAreAtLeastOneWhateverTheData) {
  TLcfItemItem& sword = *world.db.Item.FindItem(kSword);
  TLcfCBADataItem& setting = *sword.WeaponAnimations.ItemById(1);
  TLcfBattleCMDItem& combo = *world.db.Battle.Commands.ItemById(1);
  combo.Type = 0;
  TLcfgPlayerItem& aren = world.Hero(1);
  aren.Equip(0, kSword);
  aren.CurrentHand = 0;
  struct Row {
    int hits, comboCount;
    bool comboUsed, twice;
    int strikes;
  } rows[] = {
      {1, 0, false, false, 2}, {1, 0, false, true, 4}, {-1, 0, false, false, 1},
      {1, 3, true, false, 6},  {0, 0, true, false, 1},  // a combo of 0 strikes once
  };
  for (const Row& r : rows) {
    setting.Hits = r.hits;
    sword.WeaponFlags[1] = r.twice ? 1 : 0;
    aren.ComboCommand = 1;
    aren.ComboCount = r.comboCount;
    aren.LastCommand = r.comboUsed ? 1 : 2;
    EXPECT_EQ(TLcfBattleScene::StrikeTotal(aren), r.strikes) << r.hits << " " << r.comboCount;
  }
}

TEST_F(BattleSceneTest, ACureIsDrawnBeforeTheConditionIsLookedAt) {
  Monster(1, 30, 6);
  Group(1, {1});
  Start();
  ScriptedRandom random({10});
  EXPECT_FALSE(scene.CureCondition(world.Hero(1), 3, 50));  // not held, yet drawn
  EXPECT_EQ(random.Ranges(), (std::vector<int>{100}));
}

// An event takes Brin out of the party mid-battle: what named Cora's position follows her,
// what named Brin's is dropped, and nobody's gauge moves.
TEST_F(BattleSceneTest, PartyPositionsFollowTheirHeroesWhenAMemberLeaves) {
  world.party.AddMember(3);
  Monster(1, 30, 6);
  Group(1, {1});
  Start();  // at the party command, where gauges stand still
  world.Hero(2).Gauge = world.Hero(3).Gauge = GaugeMax;
  world.Hero(1).Gauge = 1234;
  scene.ReadyHeroes = {1, 2, -1, -1, -1};
  scene.CurrentHeroIndex = 2;
  scene.StatusWindow.Index = 2;
  TLcfgMonsterItem& monster = *monsters.ItemAt(0);
  monster.Action.TargetMode = TLcfgUnitActItem::kOneHero;
  monster.Action.TargetIndex = 2;
  world.party.RemoveMember(2);
  scene.CommonUpdate();
  EXPECT_EQ(scene.ReadyHeroes, (std::array<int32_t, 5>{1, -1, -1, -1, -1}));
  EXPECT_EQ(scene.CurrentHeroIndex, 1);
  EXPECT_EQ(scene.StatusWindow.Index, 1);
  EXPECT_EQ(monster.Action.TargetIndex, 1);
  EXPECT_EQ(scene.StatusWindow.ItemCount, 2);
  EXPECT_EQ(world.Hero(1).Gauge, 1234);
  EXPECT_EQ(world.Hero(3).Gauge, GaugeMax);
  world.party.RemoveMember(3);
  scene.CommonUpdate();
  EXPECT_EQ(scene.ReadyHeroes[0], -1);
  EXPECT_EQ(scene.CurrentHeroIndex, -1);
  // The queued target left: the attack falls on the first living hero.
  EXPECT_TRUE(scene.ResolveTarget(monster));
  EXPECT_EQ(monster.Action.TargetIndex, 0);
}

// Two Slimes (5 experience, 8 gold) and a Golem (40, 60) that drops a potion at rate 20.
TEST_F(BattleSceneTest, VictoryQueuesItsLinesByteForByte) {
  world.db.Vocabulary.Text(5) = "Victory!";
  world.db.Vocabulary.Text(7) = " experience gained.";
  world.db.Vocabulary.Text(8) = "Found";
  world.db.Vocabulary.Text(9) = "!";
  world.db.Vocabulary.Text(95) = "G";
  world.db.Vocabulary.Text(10) = " was found.";
  TLcfMonsterItem& slime = Monster(1, 30, 6);
  slime.Exp = 5;
  slime.Gold = 8;
  TLcfMonsterItem& golem = Monster(2, 30, 6);
  golem.Name = "Golem";
  golem.Exp = 40;
  golem.Gold = 60;
  golem.DropItem = kPotion;
  golem.DropRate = 20;
  Group(1, {1, 1, 2});
  world.party.Gold = 0;
  TLcfMessagePool pool;
  TLcfMessagePool* savedPool = MessagePool;
  MessagePool = &pool;
  Start();
  ScriptedRandom random({20});  // 20 >= 20: the potion drops
  EXPECT_THROW(scene.Victory(), ELcfBattleEnd);
  MessagePool = savedPool;
  ASSERT_GE(pool.Count(), 4);
  EXPECT_EQ(pool.TakeFirst(), "Victory!\\|");
  EXPECT_EQ(pool.TakeFirst(), std::string("50\x01 experience gained.\\."));
  EXPECT_EQ(pool.TakeFirst(), std::string("Found\x01") + "76G!\\.");
  EXPECT_EQ(pool.TakeFirst(), world.db.Item.FindItem(kPotion)->Name + " was found.\\.");
  EXPECT_EQ(world.party.Gold, 76);
  EXPECT_EQ(world.party.HeldCount(kPotion), 1);
  EXPECT_EQ(result, kBattleWon);
}

TEST_F(BattleSceneTest, HeroFlashesAndPopupsFadeEveryBattleFrame) {
  Monster(1, 30, 6);
  Group(1, {1});
  Start();
  TLcfgPlayerItem& aren = world.Hero(1);
  aren.StartFlash(31, 31, 31, 24, 16);
  aren.PopupTimer = 128;
  for (int n = 0; n < 15; ++n)
    scene.CommonUpdate();
  EXPECT_GT(aren.FlashStrength, 0);
  EXPECT_EQ(aren.PopupTimer, 128 - 15 * 4);
  scene.CommonUpdate();
  EXPECT_EQ(aren.FlashStrength, 0);  // gone after its 16 frames
}

// Without automatic placement a surround attack is fought as an initiative and a pincer attack
// as a back attack, and the rules then follow the formation fought.
TEST_F(BattleSceneTest, FormationsThatCannotBePlacedFallBack) {
  world.db.Battle.Placement = 0;
  Monster(1, 30, 6);
  Group(1, {1, 1});
  Start(3);
  EXPECT_EQ(scene.Setup.Formation, 1);
  Start(4);
  EXPECT_EQ(scene.Setup.Formation, 2);
  EXPECT_TRUE(scene.EscapeCommandAllowed());  // a pincer attack would forbid it
}

// --- battle event pages ------------------------------------------------------------------------

// Probe pages: each start pushes a page that waits some frames and then ends.
class BattleEventTest : public BattleSceneTest {
 protected:
  BattleEventTest() : savedWorld_(ScriptWorld) {
    ScriptWorld = &scriptWorld;
    Monster(1, 30, 6);
    Group(1, {1});
  }
  ~BattleEventTest() override { ScriptWorld = savedWorld_; }

  // Pages that wait the given frames, started in turn; a hang ends at the frame cap.
  void Pages(std::vector<int> waits) {
    scene.StartNextPage = [this, waits](int, int mode, TLcfgUnitItem*) {
      modes.push_back(mode);
      if (started >= waits.size()) return false;
      scene.Events.PushFrame(std::make_shared<TLcfEventScriptList>(), 0);
      scene.Events.WaitFrames = waits[started++];
      return true;
    };
    scene.NestedFrame = [this] {
      if (++frames > 1000) throw std::runtime_error("the battle hangs");
      scene.CommonUpdate();
    };
  }

  TEmptyScriptWorld scriptWorld;
  size_t started = 0;
  std::vector<int> modes;

 private:
  TScriptWorld* savedWorld_;
};

TEST_F(BattleEventTest, APageWaitingThreeFramesRunsToItsEnd) {
  Start();
  Pages({3});
  frames = 0;
  modes.clear();
  scene.RunBattleEvents(nullptr, 1);
  // Three frames of waiting, the fourth runs the page off its end; then no page starts.
  EXPECT_EQ(frames, 4);
  EXPECT_EQ(modes, (std::vector<int>{1, 1}));
  EXPECT_FALSE(scene.PageRunning());
  EXPECT_FALSE(scene.RunEvents);
}

TEST_F(BattleEventTest, TwoPagesStartInOneCall) {
  Start();
  Pages({2, 5});
  frames = 0;
  modes.clear();
  scene.RunBattleEvents(nullptr, 3);
  EXPECT_EQ(frames, 3 + 6);
  EXPECT_EQ(modes, (std::vector<int>{3, 3, 3}));
  EXPECT_EQ(started, 2u);
}

TEST_F(BattleEventTest, ThePartyCommandStartsItsPagesAndAWaitingPageNeverFreezesTheBattle) {
  Pages({30});
  Start();  // the party command opens with mode 3
  EXPECT_EQ(modes.front(), 3);
  EXPECT_EQ(started, 1u);
  EXPECT_FALSE(scene.PageRunning());
  // A page that is still waiting when a frame ends keeps the events running.
  scene.StartNextPage = nullptr;
  scene.Events.PushFrame(std::make_shared<TLcfEventScriptList>(), 0);
  scene.Events.WaitFrames = 2;
  scene.RunEvents = true;
  scene.CommonUpdate();
  EXPECT_TRUE(scene.RunEvents);
  scene.CommonUpdate();
  EXPECT_TRUE(scene.RunEvents);
  scene.CommonUpdate();
  EXPECT_FALSE(scene.PageRunning());
  EXPECT_FALSE(scene.RunEvents);
}

TEST_F(BattleEventTest, CountedTurnsLetPagesStartAgain) {
  Start();
  scene.Events.SetPageCount(3);
  scene.Events.PageFlags = {1, 0, 1};
  scene.GiveMonsterTurn(0);
  EXPECT_EQ(scene.Events.PageFlags, (std::vector<uint8_t>{0, 0, 0}));
  scene.Events.PageFlags = {0, 1, 0};
  scene.ReadyHeroes[0] = 0;
  world.Hero(1).Action.Kind = TLcfgUnitActItem::kBasic;
  world.Hero(1).Action.Basic = TLcfgUnitActItem::kDefend;
  scene.ConfirmHeroAction(0);
  EXPECT_EQ(scene.Events.PageFlags, (std::vector<uint8_t>{0, 0, 0}));
}

}  // namespace
}  // namespace velkor::testing
