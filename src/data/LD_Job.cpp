#include "data/LD_Job.h"

namespace velkor {

void TLcfJobItem::DescribeFields(TCatalogFields& f) {
  f.String(1, "Name", Name, false);
  f.String(2, "Chunk2", Chunk2, false);
  f.Byte(21, "TwoWeapons", TwoWeapons, 0);
  f.Byte(22, "LockEquipment", LockEquipment, 0);
  f.Byte(23, "AutoBattle", AutoBattle, 0);
  f.Byte(24, "StrongDefenseFlag", StrongDefenseFlag, 0);
  f.Fixed(31, "Params", Params.Values, sizeof Params.Values, TBlockElem::U16);
  f.Int(41, "ExpBase", ExpBase, 300);
  f.Int(42, "ExpExtra", ExpExtra, 300);
  f.Int(43, "ExpCorrection", ExpCorrection, 0);
  f.Int(62, "BattlePoseSet", BattlePoseSet, 1);
  f.List(63, "Skills", Skills);
  ConditionRanks.Describe(f, 71, "ConditionRankCount", "ConditionRanks");
  AttributeRanks.Describe(f, 73, "AttributeRankCount", "AttributeRanks");
  f.Fixed(80, "BattleCommands", BattleCommands, sizeof BattleCommands, TBlockElem::I32);
}

}  // namespace velkor
