/*
 * Pins down the arithmetic and state changes of a battler with exact expected values: parameters,
 * attribute rates, damage, skill use, HP and SP, conditions, the turn gauge and the drawn effects.
 * Tests put records into the database through helpers such as Condition, Attribute and Skill, set
 * fields on a TestBattler, and then call the rule under test. Scene, BattleRules and
 * GaugeSpeedFactor live outside the battler and steer its results, so they must be set before the
 * call they are meant to affect. Where chance is involved, ScriptedRandom supplies the draws and
 * logs them, which makes the number and range of draws part of the tested behaviour.
 */
#include "battle/LGD_Unit.h"

#include <gtest/gtest.h>

#include <climits>

#include "graphics/OrvaneBoard.h"
#include "support/ScriptedRandom.h"
#include "support/TestBattlers.h"

namespace velkor::testing {
namespace {

class UnitTest : public BattleFixture {
 protected:
  // HP must be above 0 for most rules to apply: at 0 the battler counts as dead, gains no HP and
  // is not affected by an attack skill.
  UnitTest() { unit.Hp = 100; }
  TestBattler unit;
};

// ---- Parameters ----

TEST_F(UnitTest, EffectiveParametersApplyHalvingAndDoublingConditions) {
  // ParamEffect 0 halves and 1 doubles; the Affect flags choose which parameters a condition
  // touches.
  TLcfStatusItem& halveAttack = Condition(1);
  halveAttack.AffectAttack = 1, halveAttack.ParamEffect = 0;
  TLcfStatusItem& doubleAttack = Condition(2);
  doubleAttack.AffectAttack = 1, doubleAttack.ParamEffect = 1;
  doubleAttack.AffectSpirit = 1;
  TLcfStatusItem& halveSpirit = Condition(5);
  halveSpirit.AffectSpirit = 1, halveSpirit.ParamEffect = 0;
  // The order of steps matters. Base plus bonus is first limited to 1..9999 and only then halved
  // or doubled: 9000 + 2000 becomes 9999 and halves to 4999, where halving first would give 5500.
  // Doubling is not limited again, so 9999 gives 19998, while 1 halved would be 0 and is lifted
  // back to 1.
  struct Case {
    const char* what;
    int base, bonus;
    std::vector<int> held;
    int expected;
  } cases[] = {
      {"1 halved stays 1", 1, 0, {1}, 1},
      {"9999 doubled is not clamped", 9999, 0, {2}, 19998},
      {"9000 + 2000 clamps at 9999", 9000, 2000, {}, 9999},
      {"9999 halved", 9000, 2000, {1}, 4999},
      {"halving and doubling cancel", 300, 0, {1, 2}, 300},
      {"base and bonus below 1 give 1", 5, -20, {}, 1},
  };
  for (const Case& c : cases) {
    // A fresh battler for each case keeps conditions and bonuses from leaking into the next one.
    TestBattler b;
    b.attack = c.base;
    b.AttackBonus = c.bonus;
    for (int id : c.held)
      b.SetConditionTurns(id, 1);
    EXPECT_EQ(b.EffectiveAttack(), c.expected) << c.what;
  }
  // Spirit reads only the lowest-numbered affecting condition: 2 doubles, 5 would halve.
  TestBattler b;
  b.spirit = 30;
  b.SetConditionTurns(2, 1);
  b.SetConditionTurns(5, 1);
  EXPECT_EQ(b.EffectiveSpirit(), 60);
  // Zero turns means the condition is no longer held, so condition 5 becomes the lowest affecting
  // one and 30 halves to 15. Attack differs: there both kinds count together and cancel.
  b.SetConditionTurns(2, 0);
  EXPECT_EQ(b.EffectiveSpirit(), 15);
}

TEST_F(UnitTest, ChangeBonusStaysBetweenMinusHalfAndTheBase) {
  // The return value is the change that really took place. With base 5 the bonus may run from -2
  // (half, rounded towards zero) to 5, so +10 yields 5.
  unit.attack = 5;
  EXPECT_EQ(unit.ChangeBonus(2, 10), 5);
  EXPECT_EQ(unit.AttackBonus, 5);
  unit.AttackBonus = 0;
  EXPECT_EQ(unit.ChangeBonus(2, -10), -2);
  EXPECT_EQ(unit.AttackBonus, -2);
  // The bonus already sits at its lower bound of -2, so nothing changes. Adding INT_MIN to -2
  // would overflow 32 bits, so the sum has to be formed wider or limited beforehand.
  EXPECT_EQ(unit.ChangeBonus(2, INT_MIN), 0);
  // 7 names no parameter; the call changes nothing and reports 0.
  EXPECT_EQ(unit.ChangeBonus(7, 10), 0);
  // A negative base crosses the bounds (upper -4, lower 2): the lower one wins.
  unit.agility = -4;
  EXPECT_EQ(unit.ChangeBonus(5, 100), 2);
}

// ---- Attributes ----

TEST_F(UnitTest, AttributeShiftsMoveOneRankAndStayWithinOne) {
  Attribute(1, 0, {300, 200, 100, 50, 0});
  Attribute(2, 0, {300, 200, 100, 50, 0});
  // Pairs of attribute id and rank, where rank 0 is A and indexes the first of the five rates.
  // Weakening moves towards A, the highest rate here, so an attribute already at A has nowhere to
  // go.
  unit.attributeRanks = {{1, 0}, {2, 2}};
  EXPECT_FALSE(unit.WeakenAttribute(1)) << "rank A cannot weaken";
  EXPECT_TRUE(unit.WeakenAttribute(2));
  EXPECT_FALSE(unit.WeakenAttribute(2)) << "a second weaken on C fails";
  EXPECT_EQ(unit.EffectiveAttributeRank(2), 1);
  // The first call only takes back the weakening (rank 1 to 2) and the second reaches rank 3. The
  // third fails although rank 4 exists, because the shift is limited to one step from the
  // battler's own rank.
  EXPECT_TRUE(unit.StrengthenAttribute(2));
  EXPECT_TRUE(unit.StrengthenAttribute(2));
  EXPECT_FALSE(unit.StrengthenAttribute(2));
  EXPECT_EQ(unit.EffectiveAttributeRank(2), 3);
  EXPECT_FALSE(unit.WeakenAttribute(3)) << "no such attribute";
  // The shift table is as long as the database's attribute list; the refused call for attribute 3
  // has not extended it.
  EXPECT_EQ(unit.AttributeShifts.Count, 2);
}

TEST_F(UnitTest, AttributeFactorTakesTheLargestRateOfEachKind) {
  // The same rate in all five ranks makes the result independent of the target's rank.
  Attribute(1, 0, {200, 200, 200, 200, 200});  // physical 200
  Attribute(2, 1, {50, 50, 50, 50, 50});       // magical 50
  Attribute(3, 0, {150, 150, 150, 150, 150});  // physical 150
  Attribute(4, 0, {300, 300, 300, 300, 300});  // physical 300
  Attribute(5, 0, {-100, -100, -100, -100, -100});
  TestBattler target;
  // Within a kind only the largest rate counts (150 and 300 give 300), and the two kinds multiply:
  // 200% of 50% leaves 100. A negative physical rate is not combined that way: -100 with magical
  // 50 gives -100 instead of the product -50. Fractions are cut, so 7 at 150% is 10.
  struct Case {
    const char* what;
    int v;
    std::vector<int> attributes;
    int expected;
  } cases[] = {
      {"none", 100, {}, 100},
      {"physical 200", 100, {1}, 200},
      {"physical 200 and magical 50", 100, {1, 2}, 100},
      {"physical 150 and 300", 100, {3, 4}, 300},
      {"physical -100 and magical 50", 100, {5, 2}, -100},
      {"v 7 at 150", 7, {3}, 10},
      {"unknown attribute", 100, {9}, 100},
  };
  for (const Case& c : cases)
    EXPECT_EQ(unit.ApplyAttributeFactor(c.v, c.attributes, target), c.expected) << c.what;
  target.attributeRanks = {{1, 7}};
  EXPECT_EQ(unit.ApplyAttributeFactor(100, {1}, target), 0) << "rank byte 7 has rate 0";
  // Three factors of INT_MAX multiply to about 10^28, beyond even 64 bits, so widening once is not
  // enough and the result must be limited along the way.
  Attribute(6, 0, {INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX});
  Attribute(7, 1, {INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX});
  EXPECT_EQ(unit.ApplyAttributeFactor(INT_MAX, {6, 7}, target), INT_MAX) << "saturates";
}

// ---- Damage formulas ----

TEST_F(UnitTest, NormalAttackDamageWithRowsAndFormations) {
  TestBattler hero(true), foe(false);
  hero.attack = foe.attack = 100;
  hero.defense = foe.defense = 40;
  EXPECT_EQ(foe.NormalAttackDamage(foe), 40) << "50 - 10";
  // Without a row factor the damage is 100 / 2 - 40 / 4 = 40. A favoured attacker deals 125% of
  // it, 50, and a guarded target takes 75%, 30. Formation 2 swaps the meaning of the rows, 3
  // grants both effects whatever the row, and 4 grants neither.
  struct Case {
    const char* what;
    int formation, attackerRow, targetRow;
    bool heroAttacks;
    int expected;
  } cases[] = {
      {"front-row hero attacker", 0, 0, 0, true, 50},
      {"back-row hero attacker", 0, 1, 0, true, 40},
      {"back-row hero target", 0, 0, 1, false, 30},
      {"front-row hero target", 0, 0, 0, false, 40},
      {"back attack: back row strikes harder", 2, 1, 0, true, 50},
      {"back attack: front row target guarded", 2, 0, 0, false, 30},
      {"surround: hero attacker always", 3, 1, 0, true, 50},
      {"surround: hero target always", 3, 0, 0, false, 30},
      {"pincer: no row factor", 4, 0, 1, false, 40},
  };
  for (const Case& c : cases) {
    BattleRules.Formation = c.formation;
    // Only the hero's row is varied, on whichever side of the attack the hero stands.
    if (c.heroAttacks) {
      hero.Row = c.attackerRow;
      EXPECT_EQ(hero.NormalAttackDamage(foe), c.expected) << c.what;
    } else {
      hero.Row = c.targetRow;
      EXPECT_EQ(foe.NormalAttackDamage(hero), c.expected) << c.what;
    }
  }
  // BattleRules outlives the loop, so the pincer formation of the last case has to be taken back
  // before the next check.
  BattleRules.Formation = 0;
  foe.attack = 10;
  hero.defense = 100;
  // 10 / 2 - 100 / 4 is -20, and damage stops at 0 instead of healing the target.
  EXPECT_EQ(foe.NormalAttackDamage(hero), 0);
}

TEST_F(UnitTest, SkillEffectWithInfluencesDefenseAndVariance) {
  TLcfSkillItem& s = Skill(1);
  // Attack adds 50 * 10 / 20 = 25 and spirit 30 * 3 / 40 = 2, each cut to a whole number. Against
  // an enemy the target takes off 20 * 10 / 40 = 5 for defense and 20 * 3 / 80 = 0 for spirit.
  s.Power = 10, s.AttackInfluence = 10, s.SpiritInfluence = 3, s.Variance = 0;
  s.Scope = 2;
  unit.attack = 50, unit.spirit = 30;
  TestBattler target;
  target.defense = 20, target.spirit = 20;
  ScriptedRandom random;
  EXPECT_EQ(unit.SkillEffect(s, target), 37) << "10 + 25 + 2, no defense for an ally skill";
  s.Scope = 0;
  EXPECT_EQ(unit.SkillEffect(s, target), 32) << "37 - (5 + 0)";
  s.IgnoreDefense = 1;
  EXPECT_EQ(unit.SkillEffect(s, target), 37);
  s.IgnoreDefense = 0;
  EXPECT_TRUE(random.Log().empty()) << "variance 0 draws nothing";
  s.Variance = 4;  // h = 32 * 4 / 10 = 12: 32 + Random(13) - 6
  random.Then({0, 12});
  EXPECT_EQ(unit.SkillEffect(s, target), 26);
  EXPECT_EQ(unit.SkillEffect(s, target), 38);
  // Each log entry is the range asked for and the value returned. Range 13 covers 0 to 12, which
  // makes the spread symmetric: 26 to 38 around 32.
  EXPECT_EQ(random.Log(), (std::vector<ScriptedRandom::Draw>{{13, 0}, {13, 12}}));
  random.ClearLog();
  s.Power = -100;
  EXPECT_EQ(unit.SkillEffect(s, target), 0);
  EXPECT_TRUE(random.Log().empty()) << "v <= 0 draws nothing";
  // Extreme data must neither wrap to a negative effect nor hand Random a range beyond int: adding
  // 1 to an unlimited variance span would overflow.
  s.Power = INT_MAX, s.AttackInfluence = INT_MAX, s.Variance = INT_MAX;
  random.Then({0});
  int huge = unit.SkillEffect(s, target);
  EXPECT_GT(huge, 0);
  ASSERT_EQ(random.Log().size(), 1u);
  EXPECT_EQ(random.Log()[0].n, INT_MAX) << "the variance range fits Random";
}

// ---- Skill use ----

TEST_F(UnitTest, SkillCostsAndSealing) {
  // This reference is written to again after Skill(2) has been created, so adding a record must
  // not move the existing ones.
  TLcfSkillItem& fixed = Skill(1);
  fixed.SpCost = 5, fixed.Type = 0;
  TLcfSkillItem& percent = Skill(2);
  percent.SpPercent = 1, percent.SpCostPercent = 15, percent.Type = 0;
  // The percentage is taken from the maximum, 15 * 30 / 100 = 4. Taken from the current 2 SP it
  // would cost 0, and the refusals below would not hold.
  unit.maxSp = 30;
  unit.Sp = 2;
  EXPECT_FALSE(unit.CanUseSkill(1)) << "costs 5";
  unit.halfSpCost = true;
  unit.Sp = 3;
  EXPECT_TRUE(unit.CanUseSkill(1)) << "half of 5 rounds up to 3";
  unit.Sp = 2;
  EXPECT_FALSE(unit.CanUseSkill(1));
  EXPECT_TRUE(unit.CanUseSkill(2)) << "15% of 30 is 4, halved 2";
  unit.halfSpCost = false;
  EXPECT_FALSE(unit.CanUseSkill(2));
  unit.Sp = 4;
  EXPECT_TRUE(unit.CanUseSkill(2));
  EXPECT_FALSE(unit.CanUseSkill(0));
  EXPECT_FALSE(unit.CanUseSkill(99)) << "no such skill";

  TLcfStatusItem& seal = Condition(1);
  seal.AttackLimitOn = 1, seal.AttackLimit = 5;
  // Plenty of SP, so a refusal from here on can only come from the seal. It blocks skills whose
  // influence reaches the limit, 5 included, and lets 4 through.
  unit.Sp = 30;
  unit.SetConditionTurns(1, 1);
  fixed.AttackInfluence = 5;
  EXPECT_FALSE(unit.CanUseSkill(1)) << "limit 5 refuses influence 5";
  fixed.AttackInfluence = 4;
  EXPECT_TRUE(unit.CanUseSkill(1));
}

TEST_F(UnitTest, SkillRulesBySceneAndWeaponAttributes) {
  Attribute(1, 0, {100, 100, 100, 100, 100});
  TLcfSkillItem& teleport = Skill(1);
  teleport.Type = 1;
  TLcfSkillItem& heal = Skill(2);
  heal.Type = 0, heal.Scope = 3, heal.AffectHp = 1;
  TLcfSkillItem& blade = Skill(3);
  blade.Type = 0, blade.Scope = 0;
  // Attribute 1 is physical (kind 0), which ties the skill to a weapon carrying it when a hero
  // uses it in battle.
  blade.Attributes.Set(1, 1);
  blade.Attributes.Count = 1;
  TLcfSkillItem& sw = Skill(4);
  sw.Type = 3, sw.UsableOnField = 0, sw.UsableInBattle = 1;
  unit.Sp = 50;

  SetScene(1);
  // This state passes, and the following checks then break one condition at a time. Flight is
  // taken back before the count drops to 1, so each refusal has a single cause.
  system.TeleportAllowed = 1;
  party.teleports = 2;
  EXPECT_TRUE(unit.CanUseSkill(1));
  party.flying = true;
  EXPECT_FALSE(unit.CanUseSkill(1)) << "not while flying";
  party.flying = false;
  party.teleports = 1;
  EXPECT_FALSE(unit.CanUseSkill(1));
  EXPECT_TRUE(unit.CanUseSkill(2)) << "an HP skill on an ally";
  EXPECT_FALSE(unit.CanUseSkill(4)) << "not usable on the field";

  SetScene(2);
  EXPECT_FALSE(unit.CanUseSkill(1)) << "teleport is no battle skill";
  EXPECT_TRUE(unit.CanUseSkill(4));
  EXPECT_FALSE(unit.CanUseSkill(3)) << "a hero without a blade weapon";
  unit.weaponAttributes = {1};
  EXPECT_TRUE(unit.CanUseSkill(3));
  blade.AttributeRule = 1;
  // With the weapon attribute gone again, only AttributeRule can make the skill usable.
  unit.weaponAttributes.clear();
  EXPECT_TRUE(unit.CanUseSkill(3)) << "chunk 45 lifts the weapon rule";

  SetScene(0);
  EXPECT_FALSE(unit.CanUseSkill(2)) << "the field uses no skills";
}

TEST_F(UnitTest, SkillAffectsWhatTheSkillWouldChange) {
  Condition(1);
  Condition(2);
  TLcfSkillItem& raise = Skill(1);
  raise.Type = 0, raise.Scope = 3;
  // Condition 1 is death. A skill for allies that treats it is the one that still affects a
  // battler at 0 HP; the cure for condition 2 does not.
  raise.Conditions.Set(1, 1);
  raise.Conditions.Count = 1;
  TLcfSkillItem& cure = Skill(2);
  cure.Type = 0, cure.Scope = 2;
  cure.Conditions.Set(2, 1);
  cure.Conditions.Count = 2;
  TLcfSkillItem& attack = Skill(3);
  attack.Type = 0, attack.Scope = 0;
  unit.Hp = 0;
  EXPECT_TRUE(unit.SkillAffects(raise)) << "revives the dead";
  EXPECT_FALSE(unit.SkillAffects(cure));
  EXPECT_FALSE(unit.SkillAffects(attack));
  unit.Hp = 10;
  EXPECT_TRUE(unit.SkillAffects(attack));
  EXPECT_FALSE(unit.SkillAffects(cure)) << "condition 2 not held";
  unit.SetConditionTurns(2, 1);
  EXPECT_TRUE(unit.SkillAffects(cure));
  cure.AffectHp = 1;
  // With the condition gone, the missing HP (10 of 100) is all that the skill could still change.
  unit.SetConditionTurns(2, 0);
  EXPECT_TRUE(unit.SkillAffects(cure));
}

// ---- HP and SP ----

TEST_F(UnitTest, HpOperationsWithTheirPopups) {
  Condition(1, 100);  // death
  // The result is the HP really moved, not the amount asked for. A timer of 131 waits one update
  // before the number shows, 127 shows it at once, as for losses cut short at 0 or 1, and 0 means
  // no popup.
  struct Case {
    const char* what;
    int hp;
    int op;  // 0 gain, 1 lose may kill, 2 lose not killing, 3 non-fatal
    int amount;
    int result, hpAfter, timer;
    bool dead;
  } cases[] = {
      {"50 + 30", 50, 0, 30, 30, 80, 131, false},
      {"90 + 30 stops at 100", 90, 0, 30, 10, 100, 131, false},
      {"the dead gain nothing", 0, 0, 30, 0, 0, 0, true},
      {"20 - 30 may kill", 20, 1, 30, 20, 0, 127, true},
      {"20 - 30 does not kill", 20, 2, 30, 19, 1, 127, false},
      {"50 - 30", 50, 1, 30, 30, 20, 131, false},
      {"non-fatal stops at 1", 20, 3, 30, 19, 1, 127, false},
      {"negative gain", 50, 0, -30, 0, 50, 0, false},
      {"negative loss does not heal", 50, 1, -30, 0, 50, 0, false},
      {"negative non-fatal loss", 50, 3, -30, 0, 50, 0, false},
  };
  for (const Case& c : cases) {
    TestBattler b;
    b.Hp = c.hp;
    int r = c.op == 0   ? b.GainHp(c.amount)
            : c.op == 3 ? b.LoseHpNonFatal(c.amount)
                        : b.LoseHp(c.amount, c.op == 1);
    EXPECT_EQ(r, c.result) << c.what;
    EXPECT_EQ(b.Hp, c.hpAfter) << c.what;
    EXPECT_EQ(b.PopupTimer, c.timer) << c.what;
    // A killing loss must also set the death condition, not just bring HP to 0.
    if (c.op == 1 && c.dead) {
      EXPECT_TRUE(b.HasCondition(1)) << c.what;
    }
  }
  TestBattler b;
  b.Hp = 20;
  b.LoseHpForEvent(30, false);
  EXPECT_EQ(b.Hp, 1);
  EXPECT_EQ(b.PopupTimer, 127);
  // The number in a popup can only be checked as pixels, so a battler told to show 19 serves as
  // the reference. It proves that the popup shows the 19 HP lost and not the 30 requested.
  TestBattler shown;  // the number 19, to compare popups
  shown.ShowNumber(19, 0);
  shown.RenderPopup();
  b.RenderPopup();
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 64; ++x)
      ASSERT_EQ(b.PopupSheet.Pixel(x, y), shown.PopupSheet.Pixel(x, y)) << "shows 19";
  TestBattler still;
  still.Hp = 1;
  still.LoseHpForEvent(30, false);
  EXPECT_EQ(still.PopupTimer, 0) << "no popup when HP did not fall";
  b.Hp = 0;
  b.SetConditionTurns(1, 1);
  b.RemoveCondition(1);
  EXPECT_EQ(b.Hp, 1) << "removing death lifts HP to 1";
}

TEST_F(UnitTest, SpStaysWithinZeroAndMaximum) {
  unit.maxSp = 50;
  unit.Sp = 40;
  EXPECT_EQ(unit.GainSp(30), 10);
  EXPECT_EQ(unit.LoseSp(80), 50);
  EXPECT_EQ(unit.Sp, 0);
  EXPECT_EQ(unit.GainSp(-5), 0);
  // Subtracting -5 plainly would raise SP to 5; negative amounts are ignored in both directions.
  EXPECT_EQ(unit.LoseSp(-5), 0);
  EXPECT_EQ(unit.Sp, 0);
}

// ---- Conditions ----

TEST_F(UnitTest, ConditionTableGrowsToTheDatabaseCount) {
  Condition(3);
  EXPECT_EQ(unit.Conditions.Count, 0);
  unit.AddCondition(2);
  // The table takes the full length of the database at once, 3 and not 2, although only condition
  // 2 was added.
  EXPECT_EQ(unit.Conditions.Count, 3);
  EXPECT_TRUE(unit.HasCondition(2));
  unit.AddCondition(4);
  unit.AddCondition(0);
  unit.AddCondition(-1);
  EXPECT_EQ(unit.Conditions.Count, 3) << "ids outside 1..3 are ignored";
  unit.SetConditionTurns(3, 100000);
  EXPECT_EQ(unit.ConditionTurns(3), 32767);
  unit.Clear();
  EXPECT_EQ(unit.Conditions.Count, 0);
  unit.SetConditionTurns(1, 5);
  EXPECT_EQ(unit.ConditionTurns(1), 5) << "grows again after Clear";
}

TEST_F(UnitTest, PriorityTenBelowTheTopIsRemoved) {
  // A condition 10 or more below the highest held priority is dropped, whichever of the two came
  // first. 15 against 20 is a gap of 5, so both stay.
  Condition(1, 20);
  Condition(2, 10);
  Condition(3, 15);
  unit.AddCondition(1);
  unit.AddCondition(2);
  EXPECT_TRUE(unit.HasCondition(1));
  EXPECT_FALSE(unit.HasCondition(2)) << "10 onto 20 is removed at once";
  TestBattler b;
  b.Hp = 10;
  b.AddCondition(2);
  b.AddCondition(1);
  EXPECT_FALSE(b.HasCondition(2)) << "20 onto 10 removes the old";
  EXPECT_TRUE(b.HasCondition(1));
  b.AddCondition(3);
  EXPECT_TRUE(b.HasCondition(1));
  EXPECT_TRUE(b.HasCondition(3)) << "15 and 20 coexist";
  EXPECT_EQ(b.TopCondition(), 1);
}

TEST_F(UnitTest, AddConditionInBattleSideRules) {
  // The arguments are id, priority and restriction. Restriction 1 forbids acting, and only
  // together with a recovery chance of 0 does it count as incapacitated, which is why sleep at 20
  // does not.
  Condition(1, 100, 1).RecoveryChance = 0;  // death: cannot act
  Condition(2, 50, 2);                      // confusion
  Condition(3, 50, 1).RecoveryChance = 20;  // sleep
  TLcfSkillItem& s = Skill(1);
  s.SpCost = 10;
  TestBattler foe(false);
  foe.Hp = 50;
  foe.Charged = 1;
  foe.AddCondition(2);
  EXPECT_EQ(foe.chooseCalls, 1) << "a confused monster chooses again";
  EXPECT_EQ(foe.Charged, 0);
  EXPECT_EQ(foe.Motion, 9);
  // A queued skill costing 10 SP with 0 SP left, on a battler about to fall asleep: the action
  // must come out cleared. The bonus and gauge are set to nonzero values so that death resetting
  // them can be seen further down.
  foe.Action.Kind = TLcfgUnitActItem::kSkill;
  foe.Action.SkillId = 1;
  foe.Sp = 0;
  foe.AttackBonus = 3;
  foe.Gauge = 1000;
  foe.AddCondition(3);
  EXPECT_EQ(foe.Action.Kind, TLcfgUnitActItem::kNone);
  EXPECT_FALSE(foe.Incapacitated()) << "sleep has a recovery chance";
  // Removing the random-attack condition ends the action chosen under it.
  foe.Action.Kind = TLcfgUnitActItem::kBasic;
  foe.RemoveCondition(2);
  EXPECT_EQ(foe.Action.Kind, TLcfgUnitActItem::kNone);
  foe.AddCondition(1);
  EXPECT_EQ(foe.Hp, 0);
  EXPECT_EQ(foe.Motion, 7);
  EXPECT_EQ(foe.AttackBonus, 0);
  EXPECT_EQ(foe.Gauge, 0);
  EXPECT_TRUE(foe.Incapacitated());
  EXPECT_FALSE(foe.HasCondition(3)) << "death's priority 100 removes sleep's 50";
  // Outside battle none of this happens.
  SetScene(0);
  TestBattler calm(false);
  calm.Hp = 10;
  calm.AddCondition(2);
  EXPECT_EQ(calm.chooseCalls, 0);
  EXPECT_EQ(calm.Motion, 0);
}

TEST_F(UnitTest, ConditionTickRecoversAndDamages) {
  // A tick tries recovery only when the turn counter is past MinTurns, then cures if a draw from
  // 0..99 is below the chance. Adding sets the counter to 1, so the first tick merely counts up to
  // 2.
  TLcfStatusItem& sleep = Condition(1);
  sleep.MinTurns = 1, sleep.RecoveryChance = 40;
  TLcfStatusItem& poison = Condition(2);
  poison.HpPercent = 5, poison.HpDirection = 0;
  ScriptedRandom random;
  unit.AddCondition(1);
  unit.TickConditions();
  EXPECT_TRUE(random.Log().empty()) << "counter 1 is not past minimum 1";
  EXPECT_EQ(unit.ConditionTurns(1), 2);
  random.Then({40, 39});
  unit.TickConditions();
  EXPECT_TRUE(unit.HasCondition(1)) << "40 keeps";
  unit.TickConditions();
  EXPECT_FALSE(unit.HasCondition(1)) << "39 cures";
  EXPECT_EQ(random.Log(), (std::vector<ScriptedRandom::Draw>{{100, 40}, {100, 39}}));

  unit.AddCondition(2);
  unit.Hp = 100;
  unit.TickConditions();
  EXPECT_EQ(unit.Hp, 95) << "5% of 100";
  // The 5% refers to maximum HP: 5 points against the 3 left, stopped at 1. Taken from current HP
  // it would round to 0 and leave 3.
  unit.Hp = 3;
  unit.TickConditions();
  EXPECT_EQ(unit.Hp, 1) << "never below 1";
  poison.HpFixed = INT_MIN;  // a negative amount does not heal
  unit.TickConditions();
  EXPECT_EQ(unit.Hp, 1);
}

TEST_F(UnitTest, ShownAndTopConditionsAndHitRate) {
  for (int id = 1; id <= 7; ++id)
    Condition(id, id == 4 ? 90 : 40).HitRate = 100 - id;
  // Setting turns directly skips the priority rule of AddCondition; added normally, the conditions
  // of priority 40 could not stay beside the 90.
  for (int id = 1; id <= 7; ++id)
    unit.SetConditionTurns(id, 1);
  unit.BuildShownConditions();
  EXPECT_EQ(unit.ShownConditions, (std::array<int32_t, 5>{4, 7, 6, 5, 3}))
      << "priority first, then higher id";
  EXPECT_EQ(unit.TopCondition(), 4);
  // The lowest rate among all held conditions counts, 93 from condition 7, not the 96 of the top
  // condition 4.
  EXPECT_EQ(unit.ConditionHitRate(), 93);
  TestBattler none;
  EXPECT_EQ(none.ConditionHitRate(), 100);
  EXPECT_EQ(none.TopCondition(), 0);
}

TEST_F(UnitTest, EndBattleAndFullRecovery) {
  Condition(1, 50).Persistence = 0;
  Condition(2, 50).Persistence = 1;
  Condition(3, 50).Persistence = 1;
  // Condition 3 is set up like condition 2 except for this chance, and that alone makes it end
  // with the battle despite Persistence 1.
  db->Status.FindItem(3)->RecoveryChance = 10;
  Attribute(1, 0, {});
  unit.SetConditionTurns(1, 1);
  unit.SetConditionTurns(2, 1);
  unit.SetConditionTurns(3, 1);
  unit.WeakenAttribute(1);
  unit.Charged = 1;
  unit.ActionPending = 1;
  unit.DefenseBonus = 4;
  unit.EndBattle();
  EXPECT_FALSE(unit.HasCondition(1));
  EXPECT_TRUE(unit.HasCondition(2));
  EXPECT_FALSE(unit.HasCondition(3));
  EXPECT_EQ(unit.AttributeShift(1), 0);
  EXPECT_EQ(unit.Charged, 0);
  EXPECT_EQ(unit.ActionPending, 0);
  EXPECT_EQ(unit.DefenseBonus, 0);
  unit.Hp = 3;
  unit.Sp = 1;
  unit.FullRecovery();
  EXPECT_FALSE(unit.HasCondition(2));
  EXPECT_EQ(unit.Hp, 100);
  EXPECT_EQ(unit.Sp, 50);
}

TEST_F(UnitTest, TurnConditionMet) {
  // The condition holds on the first turn and every interval after it, never before; interval 0
  // means that turn only. With first at INT_MIN the distance from turn 0 is 2147483648, one more
  // than an int holds, so it needs wider arithmetic.
  struct Case {
    int interval, first;
    std::vector<int> trueTurns;
  } cases[] = {{2, 3, {3, 5, 7}}, {0, 3, {3}}, {-1, INT_MIN, {0, 1, 2, 3, 4, 5, 6, 7}}};
  for (const Case& c : cases)
    for (int t = 0; t <= 7; ++t) {
      unit.TurnCount = t;
      bool expected = std::find(c.trueTurns.begin(), c.trueTurns.end(), t) != c.trueTurns.end();
      EXPECT_EQ(unit.TurnConditionMet(c.interval, c.first), expected)
          << c.interval << ", " << c.first << " on " << t;
    }
  unit.TurnCount = INT_MIN;
  EXPECT_TRUE(unit.TurnConditionMet(-1, INT_MIN)) << "INT_MIN mod -1 does not trap";
}

// ---- Gauge ----

TEST_F(UnitTest, GaugeIncrementAndSpeedFactor) {
  unit.agility = 49;
  EXPECT_EQ(unit.GaugeIncrement(200), 750) << "300000 div (20000 div 50)";
  int frames = 1;
  unit.Gauge = 0;
  // Counting starts at 1 for the call in the loop condition, and AdvanceGauge reports true only
  // once the maximum is passed. The cap of 1000 ends the loop if the gauge stops filling.
  while (!unit.AdvanceGauge(200) && frames < 1000)
    ++frames;
  EXPECT_EQ(frames, 401) << "750 x 400 is exactly the maximum, not past it";
  EXPECT_EQ(unit.Gauge, GaugeMax) << "a hero's gauge stops at the maximum";
  // The factor is a percentage applied last: 750 * 1 / 100 is 7. Large factors are limited to the
  // int range in both directions.
  GaugeSpeedFactor = 1;
  EXPECT_EQ(unit.GaugeIncrement(200), 7);
  GaugeSpeedFactor = 0;
  EXPECT_EQ(unit.GaugeIncrement(200), 0);
  GaugeSpeedFactor = INT_MAX;
  EXPECT_EQ(unit.GaugeIncrement(200), INT_MAX);
  GaugeSpeedFactor = INT_MIN;
  EXPECT_EQ(unit.GaugeIncrement(200), INT_MIN) << "a negative factor drains, within 32 bits";
  GaugeSpeedFactor = 100;
  unit.agility = 1;
  // 799300 div 2 is 399650, more than 300000, so the division yields 0. Lifting it to 1 keeps a
  // very slow battler from never getting a turn.
  EXPECT_EQ(unit.GaugeIncrement(7993), 1) << "0 before the factor becomes 1";

  TestBattler foe(false);
  foe.Gauge = INT_MAX - 5;
  GaugeSpeedFactor = INT_MAX;
  foe.AdvanceGauge(200);
  EXPECT_EQ(foe.Gauge, INT_MAX) << "a monster's gauge saturates";
  unit.Gauge = GaugeMax - 1;
  unit.AdvanceGauge(200);
  EXPECT_EQ(unit.Gauge, GaugeMax) << "a hero's stops at the maximum";
}

TEST_F(UnitTest, StartGaugeByFormation) {
  Condition(1, 50, 1);  // cannot act, no recovery: incapacitated
  // A normal battle starts both sides at half of 300000. Formations 1 and 3 fill the heroes'
  // gauges and 2 and 4 the monsters', with the other side at 0; a first strike turns the normal
  // case into the heroes' favour.
  struct Case {
    int formation;
    bool firstStrike;
    int hero, monster;
  } cases[] = {
      {0, false, 150000, 150000}, {0, true, 300000, 0},  {1, false, 300000, 0},
      {2, false, 0, 300000},      {3, false, 300000, 0}, {4, false, 0, 300000},
      {1, true, 300000, 0},
  };
  for (const Case& c : cases) {
    TestBattler hero(true), monster(false);
    hero.SetStartGauge(c.formation, c.firstStrike);
    monster.SetStartGauge(c.formation, c.firstStrike);
    EXPECT_EQ(hero.Gauge, c.hero) << c.formation << " " << c.firstStrike;
    EXPECT_EQ(monster.Gauge, c.monster) << c.formation << " " << c.firstStrike;
  }
  TestBattler quick(true);
  quick.firstStrike = true;
  quick.SetStartGauge(0, false);
  EXPECT_EQ(quick.Gauge, 300000) << "the hero's own first strike";
  TestBattler asleep(true);
  asleep.Gauge = 1234;
  asleep.SetConditionTurns(1, 1);
  asleep.SetStartGauge(1, false);
  EXPECT_EQ(asleep.Gauge, 1234) << "an incapacitated hero keeps its gauge";
  TestBattler hidden(false);
  // Formation 2 would give a monster that is present the full 300000.
  hidden.Present = 0;
  hidden.SetStartGauge(2, false);
  EXPECT_EQ(hidden.Gauge, 0);
}

// ---- Effects ----

TEST_F(UnitTest, FlashFadesLinearly) {
  unit.StartFlash(31, 31, 31, 31, 20);
  unit.UpdateEffects();
  EXPECT_DOUBLE_EQ(unit.FlashStrength, 31 - 31.0 / 20);  // 29.45
  for (int i = 1; i < 20; ++i)
    unit.UpdateEffects();
  // Near zero this comparison tolerates practically no rounding error, so the last update must
  // land on 0 instead of leaving a remainder from twenty subtractions of 1.55.
  EXPECT_DOUBLE_EQ(unit.FlashStrength, 0);
  unit.StartFlash(31, 0, 0, 31, -5);
  unit.UpdateEffects();
  EXPECT_DOUBLE_EQ(unit.FlashStrength, 0) << "negative frames end the flash";
}

TEST_F(UnitTest, ShakeStartsTowardTheSineTarget) {
  // Frame 30: sine(30 * 6 * 4 mod 256 = 208) * 7 = -6.47 -> -6; step 3 limits it to -4.
  unit.StartShake(3, 4, 30);
  unit.UpdateEffects();
  EXPECT_EQ(unit.ShakeX, -4);
  EXPECT_EQ(unit.ShakeFrames, 29);
  for (int i = 0; i < 29; ++i)
    unit.UpdateEffects();
  // The frame counter has reached 0 by now; this further update must leave the battler back in its
  // place.
  unit.UpdateEffects();
  EXPECT_EQ(unit.ShakeX, 0);
  unit.StartShake(INT_MAX, INT_MAX, 3);
  unit.UpdateEffects();  // no overflow under the sanitizer
}

TEST_F(UnitTest, PopupWaitsThenShowsThirtyTwoFrames) {
  // The timer falls by 4 per update and the number is visible from 127 down to 3, which is 32
  // frames. 131 needs one update to get there and 223 needs 24, since 223 - 96 = 127.
  struct Case {
    int timer, wait;
  } cases[] = {{131, 1}, {223, 24}};
  for (const Case& c : cases) {
    TestBattler b;
    b.ShowNumber(5, 0);
    b.PopupTimer = c.timer;
    int waited = 0, shown = 0;
    // Set during a frame's update, drawn at the end of it, counted down by the next updates.
    for (int frame = 0; frame < 100; ++frame) {
      bool visible = b.PopupTimer > 0 && b.PopupTimer < 128;
      if (visible) ++shown;
      if (!visible && shown == 0) ++waited;
      b.UpdateEffects();
    }
    EXPECT_EQ(waited, c.wait) << c.timer;
    EXPECT_EQ(shown, 32) << c.timer;
  }
  TestBattler hero(true);
  hero.PopupTimer = 131;
  BattleRules.EventRunning = true;
  hero.UpdateEffects();
  EXPECT_EQ(hero.PopupTimer, 131) << "a battle event holds a hero's popup";
  TestBattler foe(false);
  foe.PopupTimer = 131;
  // The event is still running here: it holds the popups of heroes only, so the monster's timer
  // goes on to 127.
  foe.UpdateEffects();
  EXPECT_EQ(foe.PopupTimer, 127);
}

TEST_F(UnitTest, DrawPopupRisesOverTheBattler) {
  unit.X = 100, unit.Y = 100;
  unit.ShowNumber(8, 0);
  TOrvaneBoard board(320, 240);
  unit.PopupTimer = 131;
  unit.DrawPopup(board, 0, 0);
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x)
      ASSERT_EQ(board.Pixel(x, y), 0) << "still waiting";
  unit.PopupTimer = 64;  // sine(64) = 1: 8 pixels up
  unit.DrawPopup(board, 0, 0);
  bool ink = false;
  // The sheet's top edge lies at 100 - 8 = 92, so the row just above it, 91, must stay empty.
  for (int y = 92; y < 92 + 16; ++y)
    for (int x = 82; x < 82 + 48; ++x)
      ink = ink || board.Pixel(x, y) != 0;
  EXPECT_TRUE(ink);
  for (int x = 0; x < 320; ++x)
    EXPECT_EQ(board.Pixel(x, 91), 0) << "nothing above the sheet";
}

}  // namespace
}  // namespace velkor::testing
