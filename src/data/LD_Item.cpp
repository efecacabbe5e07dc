/*
 * Binds the chunk ids of an item record to its fields and defaults, and gives a cleared item its
 * starting weapon setting. One record describes the fields of weapons, armor, medicine, seeds,
 * skill items and switch items together, whatever Type holds. The ids belong to the stored format,
 * gaps included, so a changed id would no longer match existing data.
 */
#include "data/LD_Item.h"

namespace velkor {

void TLcfItemItem::DescribeFields(TCatalogFields& f) {
  f.String(1, "Name", Name, false);
  f.String(2, "Description", Description, false);
  f.Fixed(3, "Type", &Type, 1);
  f.Int(5, "Price", Price, 0);
  f.Int(6, "Uses", Uses, 1);
  f.Int(11, "Attack", Attack, 0);
  f.Int(12, "Defense", Defense, 0);
  f.Int(13, "Spirit", Spirit, 0);
  f.Int(14, "Agility", Agility, 0);
  f.Fixed(15, "TwoHanded", &TwoHanded, 1);
  f.Int(16, "SpCost", SpCost, 0);
  f.Int(17, "HitRate", HitRate, 90);
  f.Int(18, "CriticalBonus", CriticalBonus, 0);
  f.Int(20, "AnimationId", AnimationId, 1);
  static const char* const kWeapon[4] = {"WeaponFlag1", "WeaponFlag2", "WeaponFlag3",
                                         "WeaponFlag4"};
  static const char* const kArmor[4] = {"ArmorFlag1", "ArmorFlag2", "ArmorFlag3", "ArmorFlag4"};
  // Flags take one chunk each: weapon flags 21 to 24, then armor flags 25 to 28, which leaves 29
  // for the next field.
  for (int i = 0; i < 4; ++i)
    f.Byte(21 + i, kWeapon[i], WeaponFlags[i], 0);
  for (int i = 0; i < 4; ++i)
    f.Byte(25 + i, kArmor[i], ArmorFlags[i], 0);
  f.Byte(29, "TwoHandedRule", TwoHandedRule, 0);
  f.Fixed(31, "MedicineScope", &MedicineScope, 1);
  f.Int(32, "HpPercent", HpPercent, 0);
  f.Int(33, "HpFixed", HpFixed, 0);
  f.Int(34, "SpPercent", SpPercent, 0);
  f.Int(35, "SpFixed", SpFixed, 0);
  f.Byte(37, "FieldOnly", FieldOnly, 0);
  f.Byte(38, "DeadOnly", DeadOnly, 0);
  static const char* const kSeeds[6] = {"SeedMaxHp",   "SeedMaxSp",  "SeedAttack",
                                        "SeedDefense", "SeedSpirit", "SeedAgility"};
  // Chunks 41 to 46 in the order of kSeeds, so Seeds[2] is the attack seed under id 43.
  for (int i = 0; i < 6; ++i)
    f.Int(41 + i, kSeeds[i], Seeds[i], 0);
  f.Fixed(51, "UseSkillMessage", &UseSkillMessage, 1);
  f.Int(53, "SkillId", SkillId, 1);
  f.Int(55, "SwitchId", SwitchId, 1);
  f.Byte(57, "UsableOnMap", UsableOnMap, 1);
  f.Byte(58, "UsableInBattle", UsableInBattle, 0);
  // Each of these sets takes two ids, the count under the one given and the block under the next:
  // 61 and 62 here, then 63 to 66 for the following two.
  Heroes.Describe(f, 61, "HeroCount", "Heroes");
  Conditions.Describe(f, 63, "ConditionCount", "Conditions");
  Attributes.Describe(f, 65, "AttributeCount", "Attributes");
  f.Int(67, "ConditionChance", ConditionChance, 0);
  f.Int(68, "ForceConditions", ForceConditions, 0);
  f.Int(69, "Chunk69", Chunk69, -1);
  f.List(70, "WeaponAnimations", WeaponAnimations);
  f.Byte(71, "InvokeSkill", InvokeSkill, 0);
  Classes.Describe(f, 72, "ClassCount", "Classes");
  f.Int(75, "RangedHalfTime", RangedHalfTime, 0);
  f.Int(76, "RangedSetting", RangedSetting, 0);
}

// The setting is added after ClearFields, since WeaponAnimations is itself a described field and
// clearing it later would lose the entry.
void TLcfItemItem::Clear() {
  ClearFields();
  // A fresh item carries one per-hero weapon setting.
  WeaponAnimations.SetCount(1);
}

}  // namespace velkor
