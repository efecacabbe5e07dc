#include "battle/LGD_Player.h"

#include <gtest/gtest.h>

#include <climits>

#include "battle/LGD_Monster.h"
#include "shell/Errors.h"
#include "support/HeroWorld.h"
#include "support/ScriptedRandom.h"

namespace velkor {
namespace {

using testing::HeroWorld;
namespace hw = testing;

class PlayerTest : public ::testing::Test {
 protected:
  HeroWorld world;
  TLcfgPlayerItem& aren = world.Hero(1);
  TLcfgPlayerItem& brin = world.Hero(2);
};

// Curve 300/300/0: level L needs (L − 1) × 300 + 300 × (L − 1) × L / 2.
TEST_F(PlayerTest, ExperienceCurveByHand) {
  struct Case {
    int64_t level;
    int32_t exp;
  } cases[] = {{1, 0},
               {0, 0},
               {-5, 0},
               {2, 600},
               {3, 1500},
               {10, 16200},
               {99, 1484700},
               // 2^31 − 1: far past the limit, answered without walking the levels.
               {INT_MAX, 10000000}};
  for (const Case& c : cases)
    EXPECT_EQ(aren.ExpForLevel(c.level), c.exp) << c.level;
  // Base 0, extra 2497: 2497 × 88 × 89 / 2 = 9 778 252; at 90, 2497 × 4005 passes 9 999 999.
  EXPECT_EQ(brin.ExpForLevel(89), 9778252);
  EXPECT_EQ(brin.ExpForLevel(90), 10000000);
  EXPECT_EQ(brin.MaxReachableLevel(), 89);
  EXPECT_EQ(aren.MaxReachableLevel(), 99);
  // A falling sum: at level 51, v_1 = 50 × 210 000 − 100 000 = 10 400 000 passes the limit
  // although v_50 is far below 0.
  TLcfBattlerTraits& cora = world.db.Player.FindItem(3)->Traits;
  cora.ExpBase = 210000;
  cora.ExpExtra = -100000;
  EXPECT_EQ(world.Hero(3).ExpForLevel(51), 10000000);
  // At level 2 the only sum is 210 000 − 100 000.
  EXPECT_EQ(world.Hero(3).ExpForLevel(2), 110000);
}

TEST_F(PlayerTest, FinalAndInitialLevelsAreReadIntoTheirRange) {
  world.db.Player.FindItem(1)->FinalLevel = INT_MAX;
  world.db.Player.FindItem(2)->FinalLevel = -3;
  world.db.Player.FindItem(3)->InitialLevel = 500;
  world.db.Player.FindItem(4)->InitialLevel = -2;
  world.ResetGame();
  EXPECT_EQ(aren.MaxReachableLevel(), 99);
  EXPECT_EQ(brin.MaxReachableLevel(), 1);
  EXPECT_EQ(world.Hero(3).Level, 99);
  EXPECT_EQ(world.Hero(3).Exp, 1484700);
  EXPECT_EQ(world.Hero(4).Level, 1);
}

TEST_F(PlayerTest, GainExpRaisesLevelsLearnsAndSays) {
  EXPECT_EQ(aren.Skills, std::vector<int>({1}));
  aren.GainExp(1500, true);
  EXPECT_EQ(aren.Level, 3);
  EXPECT_EQ(aren.Exp, 1500);
  EXPECT_EQ(aren.Skills, std::vector<int>({1, 2, 3}));
  // Name, two spaces, level word, narrow space, level, narrow space, level-up word; each
  // learned skill; an empty line ending the page.
  EXPECT_EQ(world.lines, std::vector<std::string>({"Aren  Lv\x01"
                                                   "3\x01 up!",
                                                   "Fire learned!", "Ice learned!", ""}));
  world.lines.clear();
  aren.GainExp(10, true);  // no new level: nothing said
  EXPECT_TRUE(world.lines.empty());
  aren.GainExp(INT_MAX, false);
  EXPECT_EQ(aren.Exp, 9999999);
  EXPECT_EQ(aren.Level, 99);
  EXPECT_TRUE(world.lines.empty());
}

TEST_F(PlayerTest, LosingExperienceAndLevels) {
  aren.GainExp(1500, false);
  aren.LoseExp(1);
  EXPECT_EQ(aren.Exp, 1499);
  EXPECT_EQ(aren.Level, 2);
  EXPECT_EQ(aren.Skills, std::vector<int>({1, 2, 3}));  // skills are not forgotten

  world.ResetGame();
  aren.RaiseLevel(1, false);
  EXPECT_EQ(aren.Exp, 600);
  EXPECT_EQ(aren.Level, 2);

  world.ResetGame();
  aren.GainExp(1700, false);
  aren.LowerLevel(1);
  EXPECT_EQ(aren.Exp, 600);
  EXPECT_EQ(aren.Level, 2);
}

TEST_F(PlayerTest, NegativeAmountsChangeNothing) {
  aren.GainExp(1700, false);
  aren.GainExp(-1000, false);
  aren.LoseExp(-1000);
  aren.RaiseLevel(-1, false);
  aren.LowerLevel(-1);
  EXPECT_EQ(aren.Exp, 1700);
  EXPECT_EQ(aren.Level, 3);
  aren.GainExp(INT_MAX, false);
  aren.RaiseLevel(INT_MAX, false);  // at 99 there is no level to raise to
  EXPECT_EQ(aren.Exp, 9999999);
  aren.LowerLevel(INT64_MAX);
  EXPECT_EQ(aren.Level, 1);
  EXPECT_EQ(aren.Exp, 0);
}

TEST_F(PlayerTest, HpAboveALoweredMaximumComesDown) {
  aren.GainExp(1500, false);  // level 3: max HP 130
  aren.Hp = 130;
  aren.Sp = 26;
  aren.LowerLevel(2);  // level 1: 110 / 22
  EXPECT_EQ(aren.Hp, 110);
  EXPECT_EQ(aren.Sp, 22);
  aren.ChangeParameter(0, -50);
  EXPECT_EQ(aren.MaxHp(), 60);
  EXPECT_EQ(aren.Hp, 60);
  // Modifier plus delta in 64 bits, then the modifier's limits.
  aren.ChangeParameter(0, INT64_MAX);
  EXPECT_EQ(aren.MaxHpMod, 9999);
  EXPECT_EQ(aren.MaxHp(), 9999);
  aren.ChangeParameter(2, INT64_MIN);
  EXPECT_EQ(aren.AttackMod, -999);
  EXPECT_EQ(aren.BaseAttack(), 1);
}

// Level 1: attack curve 11, defense 9, spirit 7, agility 6.
TEST_F(PlayerTest, ParametersAddCurveModifierAndFiveSlots) {
  aren.Equip(0, 0);
  world.party.GainItem(hw::kSword, 1);
  world.party.GainItem(hw::kShield, 1);
  world.party.GainItem(hw::kMail, 1);
  world.party.GainItem(hw::kHelm, 1);
  aren.Equip(0, hw::kSword);
  aren.Equip(1, hw::kShield);
  aren.Equip(2, hw::kMail);
  aren.Equip(3, hw::kHelm);
  aren.AttackMod = 4;
  EXPECT_EQ(aren.BaseAttack(), 11 + 4 + 10);
  EXPECT_EQ(aren.BaseDefense(), 9 + 5 + 7);
  EXPECT_EQ(aren.BaseSpirit(), 7 + 3);
  EXPECT_EQ(aren.BaseAgility(), 6 + 2 + 1);
  EXPECT_EQ(aren.MaxHp(), 110);
  EXPECT_EQ(aren.MaxSp(), 22);
  EXPECT_EQ(world.party.HeldCount(hw::kSword), 0);
  EXPECT_EQ(aren.HitRate(), 80);
  EXPECT_DOUBLE_EQ(aren.CriticalChance(), 100.0 / 30 + 5);  // the database's rate 30
  // Per hand: the second hand holds a shield, so the first hand's sword counts either way;
  // with two swords only the hand now attacking adds its weapon.
  EXPECT_EQ(aren.HandAttack(), 11 + 4 + 10);
  aren.TwoWeapons = 1;
  world.party.GainItem(hw::kRod, 1);
  aren.Equip(1, hw::kRod);
  EXPECT_EQ(aren.Equipment[1], hw::kRod);
  aren.CurrentHand = 0;
  EXPECT_EQ(aren.HandAttack(), 11 + 4 + 10);
  EXPECT_EQ(aren.HandAgility(), 6 + 2);
  aren.CurrentHand = 1;
  EXPECT_EQ(aren.HandAttack(), 11 + 4 + 4);
  EXPECT_EQ(aren.HandAgility(), 6);
  EXPECT_EQ(aren.BaseAttack(), 11 + 4 + 10 + 4);
  // Clamps: HP 1..9999, SP 0..999, the others 1..999.
  aren.MaxSpMod = -500;
  aren.DefenseMod = 5000;
  EXPECT_EQ(aren.MaxSp(), 0);
  EXPECT_EQ(aren.BaseDefense(), 999);
}

TEST_F(PlayerTest, ClassMinusOneMeansTheInitialClass) {
  world.db.Player.FindItem(1)->ClassId = 1;
  world.ResetGame();
  EXPECT_EQ(aren.ClassId, -1);
  EXPECT_EQ(aren.EffectiveClassId(), 1);
  EXPECT_EQ(aren.MaxHp(), 220);  // the class curve 200 + 20 L
  EXPECT_EQ(aren.ExpForLevel(2), 200);
  // The initial class's flags are not copied by the reset (the hero's are), but its ranks
  // and curves are read through the class in effect.
  world.db.Job.FindItem(1)->Traits.ConditionRanks.Set(2, 0, 4);
  EXPECT_EQ(aren.ConditionRank(2), 0);
  EXPECT_EQ(aren.ConditionRank(1), 4);
  EXPECT_EQ(aren.ConditionRank(3), 2);  // beyond the class's ranks: C
}

TEST_F(PlayerTest, TwoHandedWeaponsAndTheOtherHand) {
  world.party.GainItem(hw::kShield, 1);
  world.party.GainItem(hw::kGreatAxe, 1);
  aren.Equip(1, hw::kShield);
  aren.Equip(0, hw::kGreatAxe);
  EXPECT_EQ(aren.Equipment[0], hw::kGreatAxe);
  EXPECT_EQ(aren.Equipment[1], 0);
  EXPECT_EQ(world.party.HeldCount(hw::kShield), 1);  // back in the stock
  EXPECT_EQ(world.party.HeldCount(hw::kGreatAxe), 0);

  // A two-handed weapon with the keeping rule refuses any item in the other hand.
  world.ResetGame();
  world.party.GainItem(hw::kBolt, 1);
  world.party.GainItem(hw::kShield, 1);
  aren.Equip(0, hw::kBolt);
  aren.Equip(1, hw::kShield);
  EXPECT_EQ(aren.Equipment[1], 0);
  EXPECT_EQ(world.party.HeldCount(hw::kShield), 1);

  // Slot 1 takes a weapon only with two weapons.
  world.ResetGame();
  EXPECT_FALSE(aren.CanEquip(1, hw::kSword));
  aren.TwoWeapons = 1;
  EXPECT_TRUE(aren.CanEquip(1, hw::kSword));
  EXPECT_FALSE(aren.CanEquip(1, hw::kMail));
  EXPECT_FALSE(aren.CanEquip(2, -3));
  EXPECT_FALSE(aren.CanEquip(2, hw::kItemCount + 1));
  EXPECT_TRUE(aren.CanEquip(4, 0));
  EXPECT_THROW(aren.CanEquip(5, 0), EAssertionFailed);
  EXPECT_THROW(aren.SetEquipmentRaw(-1, 0), EAssertionFailed);
  // Raw setting moves no items but keeps the two-handed rule.
  aren.SetEquipmentRaw(1, hw::kShield);
  aren.SetEquipmentRaw(0, hw::kGreatAxe);
  EXPECT_EQ(aren.Equipment[1], 0);
  EXPECT_EQ(world.party.HeldCount(hw::kShield), 0);
}

TEST_F(PlayerTest, HeroSetReadsDifferForUseAndParty) {
  // The rod's hero set has count 3: hero 4 lies beyond it.
  TLcfgPlayerItem& dax = world.Hero(4);
  world.party.AddMember(4);
  world.system.Scene = 1;
  TLcfItemItem& rod = *world.db.Item.FindItem(hw::kRod);
  rod.Type = 9;  // a skill item casting the healing skill, so the party test looks at members
  rod.SkillId = 1;
  world.party.GainItem(hw::kRod, 1);
  EXPECT_FALSE(dax.CanUseItem(hw::kRod));
  EXPECT_TRUE(world.party.ItemUsableNow(hw::kRod));
  world.party.RemoveMember(1);  // Aren was allowed anyway; Dax alone is allowed beyond the set
  EXPECT_TRUE(world.party.ItemUsableNow(hw::kRod));
  rod.Type = 1;
  EXPECT_FALSE(dax.CanEquip(0, hw::kRod));
  EXPECT_TRUE(aren.CanEquip(0, hw::kRod));
}

TEST_F(PlayerTest, ForcedConditionsFollowTheWornItem) {
  world.party.GainItem(hw::kCursedRing, 1);
  aren.Equip(4, hw::kCursedRing);
  EXPECT_TRUE(aren.HasCondition(2));
  aren.RemoveCondition(2);
  EXPECT_TRUE(aren.HasCondition(2));  // the ring keeps it
  aren.Unequip(4);
  EXPECT_FALSE(aren.HasCondition(2));
  EXPECT_EQ(world.party.HeldCount(hw::kCursedRing), 1);
  // Worn from the start.
  world.db.Player.FindItem(1)->InitialEquipment[4] = hw::kCursedRing;
  world.ResetGame();
  EXPECT_EQ(aren.Equipment[4], hw::kCursedRing);
  EXPECT_TRUE(aren.HasCondition(2));
}

TEST_F(PlayerTest, InitialEquipmentWithATwoHandedWeaponDropsTheSecondHand) {
  uint16_t* initial = world.db.Player.FindItem(1)->InitialEquipment;
  initial[0] = hw::kGreatAxe;
  initial[1] = hw::kShield;
  initial[2] = hw::kHelm;  // a helmet does not fit the armour slot
  initial[3] = hw::kHelm;
  world.ResetGame();
  EXPECT_EQ(aren.Equipment[0], hw::kGreatAxe);
  EXPECT_EQ(aren.Equipment[1], 0);
  EXPECT_EQ(aren.Equipment[2], 0);
  EXPECT_EQ(aren.Equipment[3], hw::kHelm);
  EXPECT_TRUE(world.party.Stock().empty());  // initial equipment comes from nowhere
}

TEST_F(PlayerTest, UnknownEquippedIdsCountAsEmpty) {
  aren.SetEquipmentRaw(0, 500);
  aren.SetEquipmentRaw(2, 600);
  EXPECT_EQ(aren.EquippedItem(0), nullptr);
  EXPECT_EQ(aren.BaseAttack(), 11);
  EXPECT_EQ(aren.HitRate(), 90);
  EXPECT_FALSE(aren.FirstStrike());
  EXPECT_EQ(aren.AttributeRank(1), 2);
  EXPECT_EQ(world.party.EquippedCount(500), 1);
}

TEST_F(PlayerTest, EquippableCountsTheEmptyChoiceFirst) {
  for (int id : {hw::kSword, hw::kShield, hw::kGreatAxe, hw::kMail, hw::kRod})
    world.party.GainItem(id, 2);
  // Slot 0: sword, great axe, rod.
  EXPECT_EQ(aren.CountEquippable(0), 4);
  EXPECT_EQ(aren.EquippableAt(0, 0), hw::kSword);
  EXPECT_EQ(aren.EquippableAt(0, 2), hw::kRod);
  EXPECT_EQ(aren.EquippableAt(0, 3), 0);
  EXPECT_EQ(aren.EquippableAt(0, -1), 0);
  EXPECT_EQ(aren.CountEquippable(1), 2);  // the shield
  aren.TwoWeapons = 1;
  EXPECT_EQ(aren.CountEquippable(1), 5);           // the shield and the three weapons
  EXPECT_EQ(world.Hero(4).CountEquippable(0), 3);  // not the rod
}

TEST_F(PlayerTest, BattleItemsMergeEquippedInvokingItems) {
  world.party.GainItem(hw::kCharm, 99);
  world.party.GainItem(hw::kPotion, 5);
  aren.SetEquipmentRaw(4, hw::kCharm);
  aren.SetEquipmentRaw(2, hw::kMail);  // does not invoke a skill
  aren.BuildBattleItems();
  ASSERT_EQ(aren.BattleItems.size(), 2u);
  EXPECT_EQ(aren.BattleItems[0].Id, hw::kPotion);
  EXPECT_EQ(aren.BattleItems[0].Count, 5);
  EXPECT_EQ(aren.BattleItems[1].Id, hw::kCharm);
  EXPECT_EQ(aren.BattleItems[1].Count, 99);  // 99 held + 1 worn, capped
  world.party.LoseItem(hw::kCharm, 99);
  aren.BuildBattleItems();
  ASSERT_EQ(aren.BattleItems.size(), 2u);
  EXPECT_EQ(aren.BattleItems[1].Count, 1);
}

TEST_F(PlayerTest, SkillsStaySortedAndKnown) {
  for (int id : {3, 1, 2, 3, 0, -4, 5, 70000})
    aren.LearnSkill(id);
  EXPECT_EQ(aren.Skills, std::vector<int>({1, 2, 3}));
  aren.ForgetSkill(2);
  aren.ForgetSkill(9);
  EXPECT_EQ(aren.Skills, std::vector<int>({1, 3}));
  EXPECT_TRUE(aren.KnowsSkill(3));
  EXPECT_FALSE(aren.KnowsSkill(2));
}

TEST_F(PlayerTest, ChangeClassToTheSameClassGoesToLevelOneAndBack) {
  world.party.GainItem(hw::kSword, 1);
  aren.Equip(0, hw::kSword);
  aren.GainExp(1700, false);
  aren.ChangeClass(0, false, false, 3, 1);
  EXPECT_EQ(aren.Level, 3);
  EXPECT_EQ(aren.Exp, 1500);  // back at the level's own experience
  EXPECT_EQ(aren.Equipment[0], hw::kSword);
  EXPECT_EQ(aren.Skills, std::vector<int>({1, 2, 3}));
  EXPECT_EQ(aren.CustomCommands, 1);
  EXPECT_EQ(aren.BattleCommandAt(3), 4);
}

TEST_F(PlayerTest, ChangeClassToAnotherClassUnequipsAndForgets) {
  world.party.GainItem(hw::kSword, 1);
  aren.Equip(0, hw::kSword);
  aren.GainExp(1500, false);  // level 3, skills 1, 2, 3
  aren.Hp = 5;
  world.lines.clear();
  // Knight: curve 100/100/0 (level 3 at 2 × 100 + 100 × 3 = 500), learns 4 at 1, 3 at 5.
  aren.ChangeClass(1, false, true, 3, 1);
  EXPECT_EQ(aren.EffectiveClassId(), 1);
  EXPECT_EQ(aren.Level, 3);
  EXPECT_EQ(aren.Exp, 500);
  EXPECT_EQ(aren.Equipment[0], 0);
  EXPECT_EQ(world.party.HeldCount(hw::kSword), 1);
  EXPECT_EQ(aren.Skills, std::vector<int>({4}));
  EXPECT_EQ(aren.TwoWeapons, 1);
  EXPECT_EQ(aren.BattlerAnimation, 2);
  EXPECT_EQ(aren.BattleCommandAt(1), 2);
  EXPECT_EQ(aren.BattleCommandAt(2), 0);
  EXPECT_EQ(aren.Hp, 5);
  EXPECT_EQ(aren.MaxHpMod, 0);
  EXPECT_EQ(world.lines, std::vector<std::string>({"Aren  Lv\x01"
                                                   "3\x01 up!",
                                                   "Guard learned!", ""}));
}

TEST_F(PlayerTest, ChangeClassSkillModes) {
  aren.GainExp(1500, false);  // skills 1, 2, 3
  struct Case {
    int mode;
    std::vector<int> skills;
  } cases[] = {{0, {1, 2, 3}}, {1, {4}}, {2, {1, 2, 3, 4}}};
  for (const Case& c : cases) {
    world.ResetGame();
    aren.GainExp(1500, false);
    aren.ChangeClass(1, false, false, 3, c.mode);
    EXPECT_EQ(aren.Skills, c.skills) << c.mode;
  }
  // Keeping level 1: only the class's level-1 skills.
  world.ResetGame();
  aren.GainExp(1500, false);
  aren.ChangeClass(1, true, false, 3, 1);
  EXPECT_EQ(aren.Level, 1);
  EXPECT_EQ(aren.Skills, std::vector<int>({4}));
}

// Aren at level 3 before: max HP 130, max SP 26 + 7, attack 13, defense 11, spirit 9, agility 8.
// As a knight at level 3 the curve gives max HP 260, the rest as before.
TEST_F(PlayerTest, ChangeClassParameterModes) {
  struct Case {
    int mode;
    int mods[6];
  } cases[] = {
      // Keep the old values: 130 − 260; max SP 33 with its modifier 7 stays.
      {0, {-130, 7, 0, 0, 0, 0}},
      // Half the old values: 65 − 260, 16 − 26, 6 − 13, 5 − 11, 4 − 9, 4 − 8.
      {1, {-195, -10, -7, -6, -5, -4}},
      // The class's level-1 values: 220 − 260, 22 − 26, 11 − 13, 9 − 11, 7 − 9, 6 − 8.
      {2, {-40, -4, -2, -2, -2, -2}},
      {3, {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    world.ResetGame();
    aren.GainExp(1500, false);
    aren.MaxSpMod = 7;
    aren.Hp = 130;
    aren.Sp = 0;
    aren.ChangeClass(1, false, false, c.mode, 1);
    const int mods[6] = {aren.MaxHpMod,   aren.MaxSpMod,  aren.AttackMod,
                         aren.DefenseMod, aren.SpiritMod, aren.AgilityMod};
    for (int k = 0; k < 6; ++k)
      EXPECT_EQ(mods[k], c.mods[k]) << "mode " << c.mode << " parameter " << k;
    EXPECT_GE(aren.Hp, 1);
    EXPECT_LE(aren.Hp, aren.MaxHp());
    EXPECT_EQ(aren.Sp, 0);
  }
  EXPECT_THROW(aren.ChangeClass(7, false, false, 0, 0), ELcfNotFound);
}

TEST_F(PlayerTest, BattleCommandRows) {
  // Database rows 1, 2, 3, 4, then 0.
  EXPECT_EQ(aren.BattleCommandAt(0), 1);
  EXPECT_EQ(aren.BattleCommandAt(-1), -1);
  EXPECT_EQ(aren.BattleCommandAt(6), -1);
  world.db.Battle.Commands.SetCount(7);
  const auto rows = [&] { return std::vector<int>(aren.BattleCommands, aren.BattleCommands + 7); };
  aren.ChangeBattleCommand(2, false);
  EXPECT_EQ(aren.CustomCommands, 1);
  // Rows 5 and 6 of the database are 0; the last row has no next one and becomes -1.
  EXPECT_EQ(rows(), std::vector<int>({1, 3, 4, 0, 0, 0, -1}));
  aren.ChangeBattleCommand(3, true);  // present: nothing
  aren.ChangeBattleCommand(8, true);  // beyond the database's seven commands
  EXPECT_EQ(rows(), std::vector<int>({1, 3, 4, 0, 0, 0, -1}));
  aren.ChangeBattleCommand(6, true);
  EXPECT_EQ(rows(), std::vector<int>({1, 3, 4, 6, 0, 0, -1}));
  aren.ChangeBattleCommand(2, true);
  aren.ChangeBattleCommand(5, true);
  EXPECT_EQ(rows(), std::vector<int>({1, 3, 4, 6, 2, 5, 0}));
  aren.ChangeBattleCommand(7, true);  // six commands: full
  EXPECT_EQ(rows(), std::vector<int>({1, 3, 4, 6, 2, 5, 0}));
  aren.ChangeBattleCommand(0, false);
  EXPECT_EQ(rows(), std::vector<int>({0, -1, -1, -1, -1, -1, -1}));
  EXPECT_EQ(aren.BattleCommandAt(0), 0);
}

TEST_F(PlayerTest, NameTitleSpriteAndFaceOverrides) {
  std::string name;
  aren.SetName("Hero");
  aren.GetName(name);
  EXPECT_EQ(name, "Hero");
  aren.SetName("Aren");
  EXPECT_EQ(aren.NameOverride, "\x01");
  aren.SetTitle("Knight");
  EXPECT_EQ(aren.Title(), "Knight");
  aren.SetCharSet("Other", 2, true);
  EXPECT_EQ(aren.EffectiveCharSetName(), "Other");
  EXPECT_EQ(aren.EffectiveCharSetFlags(), 3);
  aren.SetCharSet("Hero", 0, false);
  EXPECT_TRUE(aren.CharSetName.empty());
  EXPECT_EQ(aren.EffectiveCharSetIndex(), 0);
  aren.SetFace("Faces", 5);
  EXPECT_EQ(aren.EffectiveFaceIndex(), 5);
  aren.SetFace("Faces", 0);
  EXPECT_TRUE(aren.FaceName.empty());
}

TEST_F(PlayerTest, CriticalRateOfZeroAddsNoChance) {
  world.db.Player.FindItem(1)->CriticalRate = 0;
  world.party.GainItem(hw::kSword, 1);
  aren.Equip(0, hw::kSword);
  EXPECT_DOUBLE_EQ(aren.CriticalChance(), 5.0);
  world.db.Player.FindItem(1)->CriticalRate = -4;
  EXPECT_DOUBLE_EQ(aren.CriticalChance(), 5.0);
}

TEST_F(PlayerTest, SaveRecordRoundTripsAndAbsentChunksReadAsDefaults) {
  world.db.Player.FindItem(1)->InitialLevel = 5;
  world.ResetGame();
  aren.LearnSkill(4);
  aren.SetName("Zed");
  aren.ClassId = 1;
  aren.Row = 1;
  aren.AddCondition(2);
  TLcfgPlayerItem back(1);
  back.LoadFromBytes(aren.SaveToBytes());
  EXPECT_EQ(back.Skills, aren.Skills);
  EXPECT_EQ(back.Level, 5);
  EXPECT_EQ(back.NameOverride, "Zed");
  EXPECT_EQ(back.ClassId, 1);
  EXPECT_EQ(back.Row, 1);
  EXPECT_TRUE(back.HasCondition(2));
  // Level 1 is not written: it must read back as 1, not as the database's initial level.
  aren.LowerLevel(10);
  back.LoadFromBytes(aren.SaveToBytes());
  EXPECT_EQ(back.Level, 1);
}

// Two monsters of 100 HP against Aren (attack 11 at level 1) in a running battle; skills
// without variance, so the scripted draws are only the ratings' random parts.
class AutoBattleTest : public PlayerTest {
 protected:
  AutoBattleTest() : saved_(GameMonsters) {
    for (int id = 1; id <= 4; ++id)
      world.db.Skill.FindItem(id)->Variance = 0;
    TLcfMonsterItem& slime = *world.db.Monster.ItemById(1);
    slime.MaxHp = 100;
    slime.Defense = 4;
    TLcfMonGroupItem& group = *world.db.MonGroup.ItemById(1);
    group.Members.Clear();
    for (int i = 0; i < 2; ++i)
      group.Members.AddItem()->MonsterId = 1;
    {
      hw::ScriptedRandom quiet;
      monsters.SetupFromGroup(1, {});
    }
    GameMonsters = &monsters;
    world.system.Scene = 2;
  }
  ~AutoBattleTest() override { GameMonsters = saved_; }
  TLcfgMonsterItem& Slot(int i) { return *monsters.MonsterAt(i); }

  TLcfgMonster monsters;
  TLcfgMonster* saved_;
};

TEST_F(AutoBattleTest, AttacksTheBestRatedMonsterWithoutAUsableSkill) {
  // Damage (11 div 2 − 4 div 4) × 125 / 100 = 5. Slot 0 (64 HP, first alive):
  // (5/64 × 1.5 + 0.5) × 1.5 = 0.93 + draw; slot 1 (4 HP): 1 → 1.5, × 1.5 = 2.25 + draw.
  Slot(0).Hp = 64;
  Slot(1).Hp = 4;
  hw::ScriptedRandom draws({99, 0});
  aren.ChooseAction();
  EXPECT_EQ(aren.Action.Kind, TLcfgUnitActItem::kBasic);
  EXPECT_EQ(aren.Action.Basic, TLcfgUnitActItem::kAttack);
  EXPECT_EQ(aren.Action.TargetMode, TLcfgUnitActItem::kOneMonster);
  EXPECT_EQ(aren.Action.TargetIndex, 1);
  // Healing at full HP rates 0 and draws nothing: one draw per monster.
  EXPECT_EQ(draws.Ranges(), std::vector<int>({100, 100}));
}

TEST_F(AutoBattleTest, ATieGoesToTheAttack) {
  // Fire of power 0 rates 0 on each monster, the first alive one 0 × 1.5 + 0.5, plus 0.25.
  // An attack of damage 0 (defense 40) rates (0 × 1.5 + 0.5) × 1.5 = 0.75 on slot 0.
  TLcfSkillItem& fire = *world.db.Skill.FindItem(2);
  fire.Power = 0;
  fire.SpCost = 0;
  aren.LearnSkill(2);
  world.db.Monster.FindItem(1)->Defense = 40;
  {
    hw::ScriptedRandom draws({25, 0});
    aren.ChooseAction();
    EXPECT_EQ(aren.Action.Kind, TLcfgUnitActItem::kBasic);
    EXPECT_EQ(draws.Ranges(), std::vector<int>({100, 100}));
  }
  {
    hw::ScriptedRandom draws({26, 0});  // the skill now rates higher
    aren.ChooseAction();
    EXPECT_EQ(aren.Action.Kind, TLcfgUnitActItem::kSkill);
    EXPECT_EQ(aren.Action.SkillId, 2);
    EXPECT_EQ(aren.Action.TargetMode, TLcfgUnitActItem::kOneMonster);
    EXPECT_EQ(aren.Action.TargetIndex, 0);
  }
}

TEST_F(AutoBattleTest, NoMonsterOrNoActingMeansNoAction) {
  monsters.Clear();
  hw::ScriptedRandom draws;
  aren.ChooseAction();
  EXPECT_EQ(aren.Action.Kind, TLcfgUnitActItem::kNone);
  // Attacking the other side at random with nobody there.
  TLcfStatusItem& confusion = *world.db.Status.ItemById(3);
  confusion.Restriction = 2;
  confusion.Persistence = 1;
  aren.AddCondition(3);
  aren.ChooseAction();
  EXPECT_EQ(aren.Action.Kind, TLcfgUnitActItem::kNone);
  EXPECT_TRUE(draws.Ranges().empty());
  aren.AddCondition(1);
  aren.ChooseAction();
  EXPECT_EQ(aren.Action.Kind, TLcfgUnitActItem::kNone);
}

}  // namespace
}  // namespace velkor
