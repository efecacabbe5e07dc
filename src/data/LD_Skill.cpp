/*
 * Describes the skill record as a table that ties a chunk id to a name, a member and, for plain
 * numbers, a default value. The ids and defaults belong to the stored format, so changing one
 * changes how existing data is understood.
 */
#include "data/LD_Skill.h"

namespace velkor {

void TLcfSkillItem::DescribeFields(TCatalogFields& f) {
  f.String(1, "Name", Name, false);
  f.String(2, "Description", Description, false);
  f.String(3, "UsingMessage1", UsingMessage1, false);
  f.String(4, "UsingMessage2", UsingMessage2, false);
  f.Int(7, "Evasion", Evasion, 0);
  // Type, like Scope below, is a one-byte block and is given no default, unlike the Byte fields.
  f.Fixed(8, "Type", &Type, 1);
  f.Int(9, "SpPercent", SpPercent, 0);
  f.Int(10, "SpCostPercent", SpCostPercent, 0);
  f.Int(11, "SpCost", SpCost, 0);
  f.Fixed(12, "Scope", &Scope, 1);
  f.Int(13, "SwitchId", SwitchId, 1);
  f.Int(14, "AnimationId", AnimationId, 1);
  f.Record(16, "Sound", Sound);
  f.Byte(18, "UsableOnField", UsableOnField, 1);
  f.Byte(19, "UsableInBattle", UsableInBattle, 0);
  f.Int(20, "ReverseConditions", ReverseConditions, 0);
  f.Int(21, "AttackInfluence", AttackInfluence, 0);
  f.Int(22, "SpiritInfluence", SpiritInfluence, 3);
  f.Int(23, "Variance", Variance, 4);
  f.Int(24, "Power", Power, 0);
  f.Int(25, "SuccessRate", SuccessRate, 100);
  f.Byte(31, "AffectHp", AffectHp, 0);
  f.Byte(32, "AffectSp", AffectSp, 0);
  f.Byte(33, "AffectAttack", AffectAttack, 0);
  f.Byte(34, "AffectDefense", AffectDefense, 0);
  f.Byte(35, "AffectSpirit", AffectSpirit, 0);
  f.Byte(36, "AffectAgility", AffectAgility, 0);
  f.Byte(37, "Absorb", Absorb, 0);
  f.Byte(38, "IgnoreDefense", IgnoreDefense, 0);
  f.Byte(39, "Chunk39", Chunk39, 0);
  // A set is described under two names, its count and its contents, and the next id used after 41
  // is 43.
  Conditions.Describe(f, 41, "ConditionCount", "Conditions");
  Attributes.Describe(f, 43, "AttributeCount", "Attributes");
  f.Byte(45, "AttributeRule", AttributeRule, 0);
  // The default here is -1, so 0 is a value distinct from it.
  f.Int(49, "Chunk49", Chunk49, -1);
  f.List(50, "BattlePoses", BattlePoses);
}

}  // namespace velkor
