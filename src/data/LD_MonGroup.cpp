/*
 * Lists the stored fields of monster groups, their members, their battle event pages and the
 * triggers of those pages. The descriptions nest: a group lists its members and pages, and a page
 * holds its trigger as a record beside its script.
 */
#include "data/LD_MonGroup.h"

namespace velkor {

void TLcfMonGroupMonsterItem::DescribeFields(TCatalogFields& f) {
  f.Int(1, "MonsterId", MonsterId, 1);
  f.Int(2, "X", X, 0);
  f.Int(3, "Y", Y, 0);
  f.Byte(4, "Hidden", Hidden, 0);
}

// The older layout has no room for the hero turn bit (0x0100) and the command bit (0x0200), though
// their number fields are described in both layouts. Slot fields such as MonsterSlot and
// TurnMonster default to 0, while the hero fields default to 1.
void TLcfBattleEventTrigger::DescribeFields(TCatalogFields& f) {
  // The older layout has fewer conditions, and their flags fit one byte (the low one).
  f.Fixed(1, "Flags", &Flags, f.Older() ? 1 : 2, TBlockElem::U16);
  f.Int(2, "SwitchA", SwitchA, 1);
  f.Int(3, "SwitchB", SwitchB, 1);
  f.Int(4, "Variable", Variable, 1);
  f.Int(5, "VariableValue", VariableValue, 0);
  f.Int(6, "TurnInterval", TurnInterval, 0);
  f.Int(7, "TurnFirst", TurnFirst, 0);
  f.Int(8, "ExhaustionMin", ExhaustionMin, 0);
  f.Int(9, "ExhaustionMax", ExhaustionMax, 100);
  f.Int(10, "MonsterSlot", MonsterSlot, 0);
  f.Int(11, "MonsterHpMin", MonsterHpMin, 0);
  f.Int(12, "MonsterHpMax", MonsterHpMax, 100);
  f.Int(13, "Hero", Hero, 1);
  f.Int(14, "HeroHpMin", HeroHpMin, 0);
  f.Int(15, "HeroHpMax", HeroHpMax, 100);
  f.Int(16, "TurnMonster", TurnMonster, 0);
  f.Int(17, "MonsterTurnInterval", MonsterTurnInterval, 0);
  f.Int(18, "MonsterTurnFirst", MonsterTurnFirst, 0);
  f.Int(19, "TurnHero", TurnHero, 1);
  f.Int(20, "HeroTurnInterval", HeroTurnInterval, 0);
  f.Int(21, "HeroTurnFirst", HeroTurnFirst, 0);
  f.Int(22, "CommandHero", CommandHero, 1);
  f.Int(23, "Command", Command, 1);
}

void TLcfBattleEventPageItem::DescribeFields(TCatalogFields& f) {
  f.Record(2, "Trigger", Trigger);
  DescribeScript(f, 11, 12);
}

void TLcfMonGroupItem::DescribeFields(TCatalogFields& f) {
  f.String(1, "Name", Name, false);
  f.List(2, "Members", Members);
  f.Int(3, "AutoPlacement", AutoPlacement, 0);
  Terrains.Describe(f, 4, "TerrainCount", "Terrains");
  f.Byte(6, "RandomAppearance", RandomAppearance, 0);
  f.List(11, "Pages", Pages);
}

void TLcfMonGroupItem::Clear() {
  ClearFields();
  // This follows the field reset so that a new or cleared group has one page.
  Pages.SetCount(1);
}

}  // namespace velkor
