/*
 * Checks battle monsters from set-up through action choice to per-frame drawing. A test fills
 * database records through the fixture's helpers, sets up a group from them, and reads the
 * resulting monsters back. Random numbers come from a ScriptedRandom that lives on the stack, so a
 * test can fix the results of the draws and also check their order and ranges. Monsters keep
 * consulting their record after set-up, which is why many tests edit a record or an action entry
 * between two calls without setting up again.
 */
#include "battle/LGD_Monster.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

#include "data/LD_DataBase.h"
#include "graphics/ImageWriters.h"
#include "graphics/OrvaneBoard.h"
#include "shell/AssetFinder.h"
#include "shell/Settings.h"
#include "support/ImageFixtures.h"
#include "support/ScriptedRandom.h"
#include "support/TestBattlers.h"

namespace velkor::testing {
namespace {

using Draws = std::vector<ScriptedRandom::Draw>;

// A battle fixture with a game folder of its own, for monster pictures.
class MonsterTest : public BattleFixture {
 protected:
  // Asset look-ups depend on process-wide state: GameDir, the runtime package variable and the
  // asset cache. All three are pointed at the scratch folder or emptied here, with an empty "rtp"
  // folder, so a picture is found just when the test has written it.
  MonsterTest() : savedGameDir_(GameDir) {
    GameDir = dir_.Path().string() + "/";
    std::filesystem::create_directories(dir_.Path() / "rtp");
    setenv("VELKOR_RUNTIME_PACKAGE", (dir_.Path() / "rtp").c_str(), 1);
    ClearAssetCache();
    // Both heroes start alive, because a monster that finds no living hero chooses no action.
    hero1.Hp = hero2.Hp = 100;
    party.members = {&hero1, &hero2};
  }
  // The folder, the variable and the cache outlive the fixture, so they are reset here to keep one
  // test's pictures from reaching the next.
  ~MonsterTest() override {
    GameDir = savedGameDir_;
    unsetenv("VELKOR_RUNTIME_PACKAGE");
    ClearAssetCache();
  }
  // The cache is cleared after the write, so that a name looked up earlier is searched for again.
  void Picture(const std::string& name, int width, int height) {
    dir_.Write("Monster/" + name + ".png", WritePng(test::MakePatternBitmap(width, height)));
    ClearAssetCache();
  }
  // One monster with the given action entries (kind, rating), set up alone in slot 1.
  TLcfgMonsterItem& Alone(TLcfMonsterItem& record) {
    // Group 1 is redefined with this single member, and the monster is read back from index 0.
    // Set-up draws random numbers of its own; the local ScriptedRandom takes them, so they do not
    // use up the caller's script.
    Group(1, {record.Id()});
    ScriptedRandom quiet;
    monsters.SetupFromGroup(1, {});
    return *monsters.MonsterAt(0);
  }
  // The entry goes into the database record, not into a monster, so the returned reference can
  // still change what a monster chooses after set-up.
  TLcfMonsterActItem& Entry(TLcfMonsterItem& m, int kind, int rating) {
    TLcfMonsterActItem& e = *m.Actions.AddItem();
    e.Kind = static_cast<uint8_t>(kind);
    e.Rating = rating;
    return e;
  }

  test::ScratchDir dir_;
  // Copied in the initialiser list, before the constructor's body overwrites GameDir.
  std::string savedGameDir_;
  TestBattler hero1{true, 1}, hero2{true, 2};
};

// ---- Set-up ----

TEST_F(MonsterTest, SetupFromMonsterLoadsThePictureAndItsMirror) {
  Picture("Slime", 40, 30);
  TLcfMonsterItem& rec = Monster(1, 80);
  rec.Graphic = "Slime";
  rec.MaxSp = 12;
  TLcfgMonsterItem& m = Alone(rec);
  EXPECT_EQ(m.MonsterId, 1);
  EXPECT_EQ(m.Hp, 80);
  EXPECT_EQ(m.Sp, 12);
  ASSERT_EQ(m.Image.Width(), 40);
  ASSERT_EQ(m.MirroredImage.Height(), 30);
  EXPECT_TRUE(m.Image.Transparent);
  // With a width of 40, column 39 of the mirror is column 0 of the original, in the same row.
  EXPECT_EQ(m.MirroredImage.Pixel(39, 5), m.Image.Pixel(0, 5));
  EXPECT_EQ(m.ClassId, 0);
  EXPECT_EQ(m.FlashRed, 100);
  rec.Graphic = "Missing";
  TLcfgMonsterItem& bare = Alone(rec);
  EXPECT_EQ(bare.Image.Width(), 0) << "a missing picture leaves the sheet empty";
  EXPECT_EQ(bare.Hp, 80) << "and the monster takes part";
  // This file exists but is no readable PNG. It has to end like a missing one, with an empty image
  // and no exception.
  dir_.Write("Monster/Broken.png", std::vector<uint8_t>{1, 2, 3});
  ClearAssetCache();
  rec.Graphic = "Broken";
  EXPECT_EQ(Alone(rec).Image.Width(), 0);
  // Unlike a missing picture, a missing monster record is an error.
  EXPECT_THROW(monsters.ItemAt(0)->SetupFromMonster(7), ELcfNotFound);
}

TEST_F(MonsterTest, RandomAppearanceDrawOrder) {
  Monster(1);
  TLcfMonGroupItem& g = Group(1, {1, 1, 1});
  g.RandomAppearance = 1;
  // Phases 5, 6, 7; the second member stays (8 < 9), the third goes (9).
  ScriptedRandom random{5, 6, 8, 7, 9};
  // Each member draws its animation phase from 64 values, and each present member after the first
  // then draws from 15 to decide whether it appears. The first present one skips that second draw,
  // so it is sure to take part.
  monsters.SetupFromGroup(1, {});
  EXPECT_EQ(random.Ranges(), (std::vector<int>{64, 64, 15, 64, 15}));
  EXPECT_EQ(monsters.ItemAt(0)->Present, 1);
  EXPECT_EQ(monsters.ItemAt(1)->Present, 1);
  EXPECT_EQ(monsters.ItemAt(2)->Present, 0);
  EXPECT_EQ(monsters.ItemAt(1)->AnimationTick, 6);
  EXPECT_EQ(monsters.GroupId, 1);
  // A hidden first member: the second is the first present one and draws no Random(15).
  g.Members.ItemAt(0)->Hidden = 1;
  ScriptedRandom again;
  monsters.SetupFromGroup(1, {});
  // Three phase draws, one of them for the hidden member, and a single appearance draw for the
  // third member.
  EXPECT_EQ(again.Ranges(), (std::vector<int>{64, 64, 64, 15}));
}

TEST_F(MonsterTest, FormationFixUps) {
  Monster(1);
  Group(1, {1});
  Group(2, {1, 1});
  ScriptedRandom random;
  // The wanted formation goes in and the one that can really be used comes back. Surrounding needs
  // two heroes, otherwise it becomes initiative; a pincer needs two monsters and automatic
  // placement, otherwise it becomes a back attack.
  TMonsterGroupSetup setup;
  setup.AutoPlacement = true;
  setup.Formation = kFormationSurround;
  setup.PartySize = 1;
  EXPECT_EQ(monsters.SetupFromGroup(2, setup), kFormationInitiative) << "one hero";
  setup.PartySize = 2;
  EXPECT_EQ(monsters.SetupFromGroup(2, setup), kFormationSurround);
  setup.Formation = kFormationPincer;
  EXPECT_EQ(monsters.SetupFromGroup(1, setup), kFormationBackAttack) << "one monster";
  EXPECT_EQ(monsters.SetupFromGroup(2, setup), kFormationPincer);
  setup.AutoPlacement = false;
  EXPECT_EQ(monsters.SetupFromGroup(2, setup), kFormationBackAttack) << "manual placement";
}

TEST_F(MonsterTest, PlacementFacingAndGauges) {
  Picture("Tall", 20, 240);
  Picture("Small", 20, 20);
  Monster(1).Graphic = "Tall";
  Monster(2).Graphic = "Small";
  TLcfMonGroupItem& g = Group(1, {1, 2, 2});
  // Below the lowest allowed place: a 20-pixel picture has to end at row 230, so its centre is
  // held at 230 - 10 = 220.
  g.Members.ItemAt(2)->Y = 300;
  g.Members.ItemAt(1)->Hidden = 1;
  ScriptedRandom random;
  TMonsterGroupSetup setup;
  setup.Formation = kFormationBackAttack;
  monsters.SetupFromGroup(1, setup);
  const TLcfgMonsterItem& tall = *monsters.MonsterAt(0);
  EXPECT_EQ(tall.X, 320 - 60) << "back attack mirrors the member's x";
  // The upper limit would be 230 - 120 = 110, but the centre may not go above half the height,
  // 120, so the two limits conflict here.
  EXPECT_EQ(tall.Y, 120) << "taller than 230: the lower bound wins";
  EXPECT_EQ(monsters.MonsterAt(2)->Y, 220) << "230 - half height";
  EXPECT_EQ(tall.Mirrored, 1);
  // The starting gauge depends on the opening: 300000 in a back attack, 0 when the party strikes
  // first, and 150000 in a normal fight. A hidden monster starts at 0 even in a back attack.
  EXPECT_EQ(tall.Gauge, 300000);
  EXPECT_EQ(monsters.MonsterAt(1)->Gauge, 0) << "hidden";
  setup.Formation = kFormationNormal;
  setup.FirstStrike = true;
  monsters.SetupFromGroup(1, setup);
  EXPECT_EQ(monsters.MonsterAt(0)->Gauge, 0);
  EXPECT_EQ(monsters.MonsterAt(0)->Mirrored, 0);
  setup.FirstStrike = false;
  monsters.SetupFromGroup(1, setup);
  EXPECT_EQ(monsters.MonsterAt(0)->Gauge, 150000);
}

TEST_F(MonsterTest, NineMemberAutomaticGroup) {
  Picture("Small", 20, 20);
  Monster(1).Graphic = "Small";
  TLcfMonGroupItem& g = Group(1, {1, 1, 1, 1, 1, 1, 1, 1, 1});
  // Automatic placement is asked for by the group's record here, while the set-up options keep
  // their defaults.
  g.AutoPlacement = 1;
  ScriptedRandom random;
  monsters.SetupFromGroup(1, {});
  ASSERT_EQ(monsters.Count(), 9);
  // Beyond the placement tables (8 rows) every table entry reads 0: v = (1 - 0) x 16000 / 1000
  // = 16, O 0, so x = 16 + 0 + 10; y = 112 + 0 - 10.
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(monsters.MonsterAt(i)->X, 26) << i;
    EXPECT_EQ(monsters.MonsterAt(i)->Y, 102) << i;
  }
  // An index past either end gives null, so callers can probe without checking Count first.
  EXPECT_EQ(monsters.MonsterAt(9), nullptr);
  EXPECT_EQ(monsters.MonsterAt(-1), nullptr);
}

TEST_F(MonsterTest, TransformKeepsLowerHpAndTakesTheNewSp) {
  Monster(1, 100).MaxSp = 40;
  Monster(2, 50).MaxSp = 20;
  struct Case {
    int hp, sp, hpAfter, spAfter;
  } cases[] = {{80, 5, 50, 20}, {30, 30, 30, 20}};
  // HP becomes the smaller of the current value and the new maximum: 80 drops to 50, while 30
  // stays. SP is replaced by the new maximum whether it was lower (5) or higher (30).
  for (const Case& c : cases) {
    // Set up again for each case, because the previous one left the monster transformed into
    // record 2.
    TLcfgMonsterItem& m = Alone(*db->Monster.FindItem(1));
    m.Hp = c.hp, m.Sp = c.sp;
    m.Transform(2);
    EXPECT_EQ(m.Hp, c.hpAfter);
    EXPECT_EQ(m.Sp, c.spAfter);
    EXPECT_EQ(m.MonsterId, 2);
    EXPECT_DOUBLE_EQ(m.FlashStrength, 31);
    EXPECT_EQ(m.FlashFrames, 20);
  }
}

TEST_F(MonsterTest, OverridesFromTheRecord) {
  TLcfMonsterItem& rec = Monster(1);
  rec.Name = "Bat";
  rec.CanCritical = 1;
  rec.CriticalRate = 0;
  rec.MissesOften = 1;
  rec.AttributeRanks.Set(1, 0);
  // The rank list covers attribute 1 alone. Beyond a list's end the ranks fall back to fixed
  // values, which differ between attributes (2) and conditions (1).
  rec.AttributeRanks.Count = 1;
  TLcfgMonsterItem& m = Alone(rec);
  std::string name;
  m.GetName(name);
  EXPECT_EQ(name, "Bat");
  EXPECT_EQ(m.CriticalChance(), 0) << "rate 0: no criticals, no division";
  // The rate means one in so many, so 4 gives 100 / 4 = 25 percent. It takes effect without a new
  // set-up because the record is read at the time of the call.
  rec.CriticalRate = 4;
  EXPECT_EQ(m.CriticalChance(), 25);
  EXPECT_EQ(m.HitRate(), 70);
  EXPECT_EQ(m.AttributeRank(1), 0);
  EXPECT_EQ(m.AttributeRank(2), 2) << "C beyond the list";
  EXPECT_EQ(m.ConditionRank(1), 1) << "B beyond the list";
  EXPECT_TRUE(m.IsSameSide(m));
  EXPECT_FALSE(m.IsSameSide(hero1));
}

// ---- Action choice ----

TEST_F(MonsterTest, WeightsNormaliseToTheBest) {
  // An entry weighs 10 minus its distance from the best rating, and the draw runs over the sum.
  // With 8 as the best, rating 5 weighs 10 - 3 = 7 and rating 3 weighs 10 - 5 = 5; with the 10 of
  // the best that makes a range of 22.
  TLcfMonsterItem& rec = Monster(1);
  for (int rating : {5, 3, 8})
    Entry(rec, 0, rating).BasicAction = 2;
  rec.Actions.ItemAt(1)->BasicAction = 3;
  TLcfgMonsterItem& m = Alone(rec);
  // Weights 7, 5, 10: 11 falls in 7..11, the second entry.
  ScriptedRandom random{11};
  m.ChooseAction();
  EXPECT_EQ(random.Log(), (Draws{{22, 11}}));
  EXPECT_EQ(m.Action.Kind, TLcfgUnitActItem::kBasic);
  EXPECT_EQ(m.Action.Basic, 3);
  random.Then({6});
  m.ChooseAction();
  EXPECT_EQ(m.Action.Basic, 2) << "6 is the first entry's last value";

  TLcfMonsterItem& two = Monster(2);
  // Ten points below the best leaves a weight of 10 - 10 = 0, so the whole range of 10 belongs to
  // the second entry.
  Entry(two, 0, 1).BasicAction = 3;
  Entry(two, 0, 11).BasicAction = 2;
  TLcfgMonsterItem& m2 = Alone(two);
  ScriptedRandom only{9};
  m2.ChooseAction();
  EXPECT_EQ(only.Log(), (Draws{{10, 9}})) << "rating 1 next to 11 drops";
  EXPECT_EQ(m2.Action.Basic, 2);

  TLcfMonsterItem& huge = Monster(3);
  // The two ratings lie 2^32 - 1 apart, which does not fit in an int. Wrapped to 32 bits, the low
  // entry's weight would come out as 11 instead of dropping to nothing.
  Entry(huge, 0, INT_MAX).BasicAction = 2;
  Entry(huge, 0, INT_MIN).BasicAction = 3;
  TLcfgMonsterItem& m3 = Alone(huge);
  ScriptedRandom big{0};
  m3.ChooseAction();
  EXPECT_EQ(big.Log(), (Draws{{10, 0}}));
}

TEST_F(MonsterTest, EveryConditionKindAtItsBounds) {
  TLcfMonsterItem& rec = Monster(1, 100);
  rec.MaxSp = 50;
  TLcfMonsterActItem& e = Entry(rec, 0, 5);
  e.BasicAction = 2;
  TLcfgMonsterItem& m = Alone(rec);
  // The monster has one entry, so it ends with a basic action exactly when that entry's condition
  // holds. The entry is a defend, which needs no target, so the heroes cannot influence the
  // answer.
  auto holds = [&] {
    ScriptedRandom random;
    m.ChooseAction();
    return m.Action.Kind == TLcfgUnitActItem::kBasic;
  };
  e.Condition = 1, e.ConditionSwitch = 3;
  EXPECT_FALSE(holds());
  system.SetSwitch(3, 1);
  EXPECT_TRUE(holds());
  // ParamA is the interval and ParamB the first turn. Turn 2 is too early and turn 4 falls between
  // two hits.
  e.Condition = 2, e.ParamA = 2, e.ParamB = 3;  // turns 3, 5, 7
  for (int t : {2, 3, 4, 5}) {
    party.turn = t;
    EXPECT_EQ(holds(), t == 3 || t == 5) << "turn " << t;
  }
  // An interval of 0 must be handled apart, since a remainder by zero is undefined.
  e.ParamA = 0, e.ParamB = 4;
  party.turn = 4;
  EXPECT_TRUE(holds());
  party.turn = 8;
  EXPECT_FALSE(holds()) << "interval 0 only on the first turn";
  e.Condition = 3, e.ParamA = 1, e.ParamB = 1;
  EXPECT_TRUE(holds()) << "one monster alive";
  e.ParamA = 2, e.ParamB = 9;
  EXPECT_FALSE(holds());
  // Both bounds are inclusive. The maximum is 100 here, so HP and percentage are the same number.
  e.Condition = 4, e.ParamA = 0, e.ParamB = 50;
  m.Hp = 50;
  EXPECT_TRUE(holds());
  m.Hp = 51;
  EXPECT_FALSE(holds());
  // With a maximum of 50 SP, 10 points are exactly the lower bound of 20 percent.
  e.Condition = 5, e.ParamA = 20, e.ParamB = 100;
  m.Sp = 10;
  EXPECT_TRUE(holds()) << "20%";
  m.Sp = 9;
  EXPECT_FALSE(holds()) << "18%";
  e.Condition = 6, e.ParamA = 5, e.ParamB = 6;
  party.averageLevel = 6;
  EXPECT_TRUE(holds());
  party.averageLevel = 7;
  EXPECT_FALSE(holds());
  e.Condition = 7, e.ParamA = 30, e.ParamB = 40;
  party.fatigue = 30;
  EXPECT_TRUE(holds());
  party.fatigue = 29;
  EXPECT_FALSE(holds());
  e.Condition = 9;
  EXPECT_FALSE(holds()) << "an unknown condition never holds";
  // Without maximum HP or SP the percentage conditions do not hold.
  rec.MaxHp = 0;
  rec.MaxSp = 0;
  // The widest possible range would accept any percentage, so a refusal can come only from the
  // maximum being 0.
  e.Condition = 4, e.ParamA = INT_MIN, e.ParamB = INT_MAX;
  EXPECT_FALSE(holds());
  e.Condition = 5;
  EXPECT_FALSE(holds());
}

TEST_F(MonsterTest, UnusableAndPointlessSkillsWeighZero) {
  TLcfSkillItem& costly = Skill(1);
  costly.SpCost = 99;
  TLcfSkillItem& selfHeal = Skill(2);
  selfHeal.Scope = 2, selfHeal.AffectHp = 1;
  TLcfSkillItem& allyHeal = Skill(3);
  allyHeal.Scope = 4, allyHeal.AffectHp = 1;
  TLcfMonsterItem& rec = Monster(1, 100);
  Entry(rec, 1, 10).Skill = 1;
  Entry(rec, 1, 10).Skill = 2;
  Entry(rec, 1, 10).Skill = 3;
  Entry(rec, 0, 1).BasicAction = 2;
  TLcfgMonsterItem& m = Alone(rec);
  ScriptedRandom random{0};
  m.ChooseAction();
  // The three skills weigh nothing: one costs too much and two would heal a monster at full HP.
  // Their rating of 10 still counts as the best, so the defend entry weighs 10 - 9 = 1 and not 10.
  EXPECT_EQ(random.Log(), (Draws{{1, 0}})) << "only the defend entry, now weighing 1";
  EXPECT_EQ(m.Action.Basic, 2);
  // Once the monster is hurt both heals count, giving weights 0, 10, 10 and 1. The scripted 15
  // falls in 10..19, the heal for all allies.
  m.Hp = 60;
  random.ClearLog();
  random.Then({15});
  m.ChooseAction();
  EXPECT_EQ(random.Ranges(), (std::vector<int>{21}));
  EXPECT_EQ(m.Action.Kind, TLcfgUnitActItem::kSkill);
  EXPECT_EQ(m.Action.SkillId, 3);
  EXPECT_EQ(m.Action.TargetMode, TLcfgUnitActItem::kAllMonsters);
}

TEST_F(MonsterTest, TargetRules) {
  TLcfSkillItem& enemy = Skill(1);
  enemy.Scope = 0;
  TLcfSkillItem& enemies = Skill(2);
  enemies.Scope = 1;
  TLcfSkillItem& self = Skill(3);
  // An attack boost instead of a heal, so the skill is worth using at full HP.
  self.Scope = 2, self.AffectAttack = 1;
  TLcfSkillItem& ally = Skill(4);
  ally.Scope = 3, ally.AffectHp = 1;
  TLcfSkillItem& sw = Skill(5);
  sw.Type = 3, sw.UsableInBattle = 1;
  TLcfMonsterItem& rec = Monster(1, 100);
  TLcfMonsterActItem& e = Entry(rec, 0, 5);
  Group(1, {1, 1, 1});
  {
    ScriptedRandom quiet;
    monsters.SetupFromGroup(1, {});
  }
  // The middle monster acts, so that a skill on itself shows index 1 and cannot be mistaken for
  // the default 0.
  TLcfgMonsterItem& m = *monsters.MonsterAt(1);
  monsters.MonsterAt(2)->Hp = 40;  // the only ally a heal helps
  // The script holds the values the draws return and ranges the limits they must be asked with.
  // The leading 10 is the choice of entry, where a lone entry weighs 10; a following 2 picks among
  // the heroes and a 3 among the monsters.
  struct Case {
    const char* what;
    int kind, basic, skill;
    std::initializer_list<int> script;
    std::vector<int> ranges;
    int mode, index;
  } cases[] = {
      {"attack: dead hero 0 redrawn", 0, 0, 0, {0, 0, 1}, {10, 2, 2}, 1, 1},
      {"double attack", 0, 1, 0, {0, 1}, {10, 2}, 1, 1},
      {"self-destruct", 0, 5, 0, {0}, {10}, 2, 0},
      {"defend", 0, 2, 0, {0}, {10}, 0, 0},
      {"skill on one enemy", 1, 0, 1, {0, 1}, {10, 2}, 1, 1},
      {"skill on all enemies", 1, 0, 2, {0}, {10}, 2, 0},
      {"skill on itself", 1, 0, 3, {0}, {10}, 3, 1},
      {"heal: slots 0 and 1 are full, 2 is hurt", 1, 0, 4, {0, 0, 1, 2}, {10, 3, 3, 3}, 3, 2},
      {"switch skill", 1, 0, 5, {0}, {10}, 0, 0},
  };
  // With hero 0 dead, a target draw of 0 has to be repeated.
  hero1.Hp = 0;
  for (const Case& c : cases) {
    e.Kind = static_cast<uint8_t>(c.kind);
    e.BasicAction = static_cast<uint8_t>(c.basic);
    e.Skill = c.skill;
    ScriptedRandom random(c.script);
    m.ChooseAction();
    EXPECT_EQ(random.Ranges(), c.ranges) << c.what;
    EXPECT_EQ(m.Action.TargetMode, c.mode) << c.what;
    EXPECT_EQ(m.Action.TargetIndex, c.index) << c.what;
  }
  // A heal nobody needs: no ally draw succeeds in 100 tries, the index stays 0.
  monsters.MonsterAt(2)->Hp = 100;
  // Its own wound keeps the heal from weighing zero, so the skill is chosen and the search for a
  // target begins.
  m.Hp = 50;  // the monster itself is hurt but never comes up
  e.Skill = 4;
  // The first 0 picks the entry, and the hundred that follow keep landing on monster 0, which is
  // at full HP. That makes 101 draws; the limit keeps the search from running forever.
  ScriptedRandom misses{0};
  for (int i = 0; i < 100; ++i)
    misses.Then({0});
  monsters.MonsterAt(0)->Hp = 100;
  m.ChooseAction();
  EXPECT_EQ(misses.Log().size(), 101u);
  EXPECT_EQ(m.Action.TargetIndex, 0);
  // Transform and the switches after the action.
  e.Kind = 2;
  // The number is just copied into the action. No monster 7 exists in this test, and the choice
  // does not need one.
  e.TransformInto = 7;
  e.SwitchOnAfter = 1, e.SwitchOnId = 4;
  // The entry names switch 5, but without its flag the action must carry 0 in its place.
  e.SwitchOffAfter = 0, e.SwitchOffId = 5;
  ScriptedRandom one{0};
  m.ChooseAction();
  EXPECT_EQ(m.Action.Kind, TLcfgUnitActItem::kTransform);
  EXPECT_EQ(m.Action.TransformInto, 7);
  EXPECT_EQ(m.Action.SwitchOnId, 4);
  EXPECT_EQ(m.Action.SwitchOffId, 0);
}

TEST_F(MonsterTest, NoLivingHeroMeansNoAction) {
  Condition(1, 50, 2);  // confusion
  TLcfMonsterItem& rec = Monster(1, 100);
  Entry(rec, 0, 5).BasicAction = 0;
  TLcfgMonsterItem& m = Alone(rec);
  hero1.Hp = hero2.Hp = 0;
  ScriptedRandom random{0};
  m.ChooseAction();
  EXPECT_EQ(m.Action.Kind, TLcfgUnitActItem::kNone) << "an attack with nobody to hit";
  m.SetConditionTurns(1, 1);
  m.ChooseAction();
  EXPECT_EQ(m.Action.Kind, TLcfgUnitActItem::kNone) << "confused";
  m.SetConditionTurns(1, 0);
  m.Charged = 1;
  // An empty party leaves no range to draw a target from, so this must be settled before any draw.
  party.members.clear();
  m.ChooseAction();
  EXPECT_EQ(m.Action.Kind, TLcfgUnitActItem::kNone) << "charged, empty party";
  party.members = {&hero1, &hero2};
  hero2.Hp = 10;
  // Hero 0 is dead and hero 1 has 10 HP, so index 1 is the one valid target.
  random.Then({0, 1});
  m.ChooseAction();
  EXPECT_EQ(m.Action.TargetIndex, 1) << "confused or charged: redraws until alive";
}

TEST_F(MonsterTest, OwnSideAtRandomAndCannotAct) {
  // The last argument decides how the condition restricts the monster: 3 turns it against its own
  // side, 1 keeps it from acting at all.
  Condition(1, 50, 3);
  Condition(2, 50, 1);
  TLcfMonsterItem& rec = Monster(1, 100);
  Group(1, {1, 1});
  {
    ScriptedRandom quiet;
    monsters.SetupFromGroup(1, {});
  }
  TLcfgMonsterItem& m = *monsters.MonsterAt(0);
  (void)rec;
  m.SetConditionTurns(1, 1);
  ScriptedRandom random{1};
  m.ChooseAction();
  // The record has no action entries. The condition alone produces the attack, with one draw over
  // the two monsters.
  EXPECT_EQ(random.Log(), (Draws{{2, 1}}));
  EXPECT_EQ(m.Action.TargetMode, TLcfgUnitActItem::kOneMonster);
  EXPECT_EQ(m.Action.TargetIndex, 1);
  // Both conditions are now active, and being unable to act wins.
  m.SetConditionTurns(2, 1);
  m.ChooseAction();
  EXPECT_EQ(m.Action.Kind, TLcfgUnitActItem::kNone);
}

// ---- Per frame ----

TEST_F(MonsterTest, UpdateCountsThePopupOnce) {
  TLcfgMonsterItem& m = Alone(Monster(1));
  m.ShowNumber(3, 0);
  // At 4 a frame the timer goes from 131 to 127 and on down to 3, which is 32 frames within the
  // counted span. Counting it twice a frame would halve that.
  m.PopupTimer = 131;
  m.StartBlink();
  m.StartFade();
  m.StartVanish();
  int tick = m.AnimationTick, shown = 0;
  for (int i = 0; i < 60; ++i) {
    m.UpdateMonster();
    if (m.PopupTimer > 0 && m.PopupTimer < 128) ++shown;
  }
  EXPECT_EQ(shown, 32) << "a monster's popup lasts 32 frames";
  EXPECT_EQ(m.AnimationTick, tick + 60);
  EXPECT_EQ(m.BlinkTimer, 0);
  EXPECT_EQ(m.FadeTimer, 0);
  EXPECT_EQ(m.VanishTimer, 0);
}

TEST_F(MonsterTest, VisibilityAndDrawOrder) {
  Picture("Small", 20, 20);
  Monster(1).Graphic = "Small";
  TLcfgMonsterItem& m = Alone(*db->Monster.FindItem(1));
  m.Y = 100;
  EXPECT_TRUE(m.IsVisible());
  // The key is the picture's lower edge: Y 100 plus half the height of 20. Vanishing adds 1000 to
  // it.
  EXPECT_EQ(m.DrawOrderKey(), 110);
  m.Hp = 0;
  EXPECT_FALSE(m.IsVisible());
  // A dead monster stays visible while its fade runs.
  m.StartFade();
  EXPECT_TRUE(m.IsVisible());
  m.FadeTimer = 0;
  m.StartVanish();
  EXPECT_EQ(m.DrawOrderKey(), 1110);
}

TEST_F(MonsterTest, DrawMonsterBlinksFadesAndBobs) {
  Picture("Small", 20, 20);
  TLcfMonsterItem& rec = Monster(1);
  rec.Graphic = "Small";
  TLcfgMonsterItem& m = Alone(rec);
  m.X = 100, m.Y = 100;
  // A fresh board for each probe keeps earlier drawings from showing through.
  auto drawn = [&](int x, int y) {
    TOrvaneBoard board(320, 240);
    m.DrawMonster(board, 0, 0);
    return board.Pixel(x, y) != 0;
  };
  EXPECT_TRUE(drawn(100, 100));
  EXPECT_FALSE(drawn(100, 111)) << "centred: rows 90..109";
  m.BlinkTimer = 15;
  EXPECT_FALSE(drawn(100, 100)) << "15 mod 10 > 4";
  m.BlinkTimer = 14;
  EXPECT_TRUE(drawn(100, 100));
  m.BlinkTimer = 0;
  // At rest the picture covers columns 90..109, so a pixel at 125 proves the sideways shift.
  m.ShakeX = 30;
  EXPECT_TRUE(drawn(125, 100));
  m.ShakeX = 0;
  rec.Flying = 1;
  m.AnimationTick = 64;  // sine 1: 4 pixels down
  // Shifted by 4, the picture covers rows 94..113; at rest row 112 would be empty.
  EXPECT_TRUE(drawn(100, 112));
  rec.Flying = 0;
  m.Hp = 0;
  EXPECT_FALSE(drawn(100, 100));
  m.StartFade();
  EXPECT_TRUE(drawn(100, 100));
  // Drawing leaves the fade's opacity, 252 at its start, on the monster's own image.
  EXPECT_EQ(m.Image.Opacity, 36 * 7);
}

TEST_F(MonsterTest, GroupQueries) {
  Monster(1).Agility = 10;
  Monster(2).Agility = 21;
  Group(1, {1, 2});
  ScriptedRandom quiet;
  monsters.SetupFromGroup(1, {});
  // (10 + 21) / 2 is 15.5, rounded down.
  EXPECT_EQ(monsters.AverageAgility(), 15);
  EXPECT_EQ(monsters.AliveCount(), 2);
  monsters.MonsterAt(0)->Hp = 0;
  EXPECT_EQ(monsters.AliveCount(), 1);
  monsters.MonsterAt(1)->TurnCount = 5;
  monsters.ResetTurnCounts();
  EXPECT_EQ(monsters.MonsterAt(1)->TurnCount, 0);
  TLcfgMonster empty;
  // Without monsters there is nothing to divide by, so the average is 1.
  EXPECT_EQ(empty.AverageAgility(), 1);
  EXPECT_THROW(monsters.SetupFromGroup(9, {}), ELcfNotFound);
}

TEST_F(MonsterTest, FacingsFollowTheHeroes) {
  Monster(1);
  Group(1, {1, 1});
  ScriptedRandom quiet;
  monsters.SetupFromGroup(1, {});
  monsters.MonsterAt(0)->X = 50;
  monsters.MonsterAt(1)->X = 250;
  hero1.X = 200, hero2.X = 220;
  // An unmirrored monster looks right. Both heroes stand between the two monsters, so the left one
  // stays as it is and the right one is mirrored. A back attack gives the same result, while a
  // pincer reverses both.
  monsters.UpdateFacings(kFormationNormal);
  EXPECT_EQ(monsters.MonsterAt(0)->Mirrored, 0) << "heroes to its right";
  EXPECT_EQ(monsters.MonsterAt(1)->Mirrored, 1);
  monsters.UpdateFacings(kFormationBackAttack);
  EXPECT_EQ(monsters.MonsterAt(0)->Mirrored, 0);
  EXPECT_EQ(monsters.MonsterAt(1)->Mirrored, 1);
  monsters.UpdateFacings(kFormationPincer);
  EXPECT_EQ(monsters.MonsterAt(0)->Mirrored, 1);
  EXPECT_EQ(monsters.MonsterAt(1)->Mirrored, 0);
}

TEST_F(MonsterTest, AnimationTargetsBeyondTheCatalogStartNothing) {
  Monster(1);
  Group(1, {1});
  ScriptedRandom quiet;
  monsters.SetupFromGroup(1, {});
  // The group has one monster, so 1 lies past the end and -3 before the start. Both calls must
  // leave AnimationPlaying untouched.
  EXPECT_FALSE(monsters.StartMonsterAnimation(0, false, 1));
  EXPECT_FALSE(monsters.StartMonsterAnimation(0, false, -3));
  EXPECT_EQ(monsters.AnimationPlaying, 0);
  EXPECT_TRUE(monsters.StartMonsterAnimation(0, false, 0));
  // After 19 updates the animation must still be running, and the twentieth ends it, which pins
  // the length from both sides.
  for (int i = 0; i < 19; ++i)
    monsters.UpdateAll();
  EXPECT_EQ(monsters.AnimationPlaying, 1);
  monsters.UpdateAll();
  EXPECT_EQ(monsters.AnimationPlaying, 0) << "the sound stands for 20 frames";
}

}  // namespace
}  // namespace velkor::testing
