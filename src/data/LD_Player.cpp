/*
 * Describes the hero record and the parts of it shared with job classes, and converts between the
 * two data layouts. In the older layout the curves chunk passes through a 50-level buffer:
 * AfterRead spreads it into the 99-level curves, BeforeWrite fills it from them, and AfterWrite
 * zeroes it again. The description picks the buffer by the field list's layout and the hooks act
 * by the current layout, so the two must agree or the curves would not be carried over.
 */
#include "data/LD_Player.h"

#include <algorithm>
#include <cstring>

namespace velkor {

void TLcfLearningItem::DescribeFields(TCatalogFields& f) {
  f.Int(1, "Level", Level, 1);
  f.Int(2, "SkillId", SkillId, 1);
}

void TLcfParamCurves::FromOlder(const OlderValues& older) {
  // The copies below fill 50 of each curve's 99 entries, so the rest must be zeroed first. They go
  // curve by curve because the rows differ in length, 100 bytes against 198.
  std::memset(Values, 0, sizeof Values);
  for (int p = 0; p < 6; ++p)
    std::memcpy(Values[p], older[p], sizeof older[p]);
}

// Levels 51 to 99 are left out, so they do not survive a round trip through the older layout.
void TLcfParamCurves::ToOlder(OlderValues& older) const {
  for (int p = 0; p < 6; ++p)
    std::memcpy(older[p], Values[p], sizeof older[p]);
}

void TLcfBattlerTraits::DescribeFlagsAndCurves(TCatalogFields& f,
                                               TLcfParamCurves::OlderValues* older) {
  f.Byte(21, "TwoWeapons", TwoWeapons, 0);
  f.Byte(22, "LockEquipment", LockEquipment, 0);
  f.Byte(23, "AutoBattle", AutoBattle, 0);
  f.Byte(24, "StrongDefenseFlag", StrongDefenseFlag, 0);
  // Both branches describe chunk 31, with 600 bytes in the older layout and 1188 otherwise. A
  // caller that passes no buffer gets the full curves in either layout.
  if (older && f.Older())
    f.Fixed(31, "Params", *older, sizeof *older, TBlockElem::U16);
  else
    f.Fixed(31, "Params", Params.Values, sizeof Params.Values, TBlockElem::U16);
  f.Int(41, "ExpBase", ExpBase, 300);
  f.Int(42, "ExpExtra", ExpExtra, 300);
  f.Int(43, "ExpCorrection", ExpCorrection, 0);
}

void TLcfBattlerTraits::DescribeRanksAndCommands(TCatalogFields& f) {
  ConditionRanks.Describe(f, 71, "ConditionRankCount", "ConditionRanks");
  AttributeRanks.Describe(f, 73, "AttributeRankCount", "AttributeRanks");
  f.Fixed(80, "BattleCommands", BattleCommands, sizeof BattleCommands, TBlockElem::I32);
}

void TLcfPlayerItem::DescribeFields(TCatalogFields& f) {
  f.String(1, "Name", Name, false);
  f.String(2, "Title", Title, false);
  f.String(3, "CharName", CharName, false);
  f.Int(4, "CharIndex", CharIndex, 0);
  f.Byte(5, "Transparent", Transparent, 0);
  f.Int(7, "InitialLevel", InitialLevel, 1);
  f.Int(8, "FinalLevel", FinalLevel, f.Older() ? kOlderMaxLevel : 99);
  f.Byte(9, "CanCritical", CanCritical, 1);
  f.Int(10, "CriticalRate", CriticalRate, 30);
  f.String(15, "FaceName", FaceName, false);
  f.Int(16, "FaceIndex", FaceIndex, 0);
  // The shared traits are described in two calls so that the hero's own chunks 51 to 67 fall
  // between them and the ids keep rising.
  Traits.DescribeFlagsAndCurves(f, &olderParams_);
  f.Fixed(51, "InitialEquipment", InitialEquipment, sizeof InitialEquipment, TBlockElem::U16);
  f.Int(56, "UnarmedAnimation", UnarmedAnimation, 1);
  f.Int(57, "ClassId", ClassId, 0);
  f.Int(58, "Chunk58", Chunk58, 0);
  f.Int(59, "BattleX", BattleX, 220);
  f.Int(60, "BattleY", BattleY, 120);
  f.Int(62, "BattlePoseSet", Traits.BattlePoseSet, 1);
  f.List(63, "Skills", Skills);
  f.Int(64, "Chunk64", Chunk64, 0);
  f.Byte(66, "Chunk66", Chunk66, 0);
  f.String(67, "Chunk67", Chunk67, false);
  Traits.DescribeRanksAndCommands(f);
}

void TLcfPlayerItem::Clear() {
  ClearFields();
  // Outside the older layout this buffer is not a described field, so it is cleared separately.
  std::memset(olderParams_, 0, sizeof olderParams_);
}

void TLcfPlayerItem::AfterRead(TCatalogReader&) {
  if (CurrentDataLayout() != TDataLayout::Older) return;
  Traits.Params.FromOlder(olderParams_);
  std::memset(olderParams_, 0, sizeof olderParams_);
  FinalLevel = std::min(FinalLevel, kOlderMaxLevel);
}

void TLcfPlayerItem::BeforeWrite() {
  if (CurrentDataLayout() != TDataLayout::Older) return;
  // The curves in memory keep all their levels, but the cap below changes the hero itself: a
  // FinalLevel of 99 stays at 50 after writing.
  Traits.Params.ToOlder(olderParams_);
  // The older layout holds no level above 50, also for heroes that did not come from its bytes
  // (the new-database hero, JSON): what is written must read back the same.
  FinalLevel = std::min(FinalLevel, kOlderMaxLevel);
}

void TLcfPlayerItem::AfterWrite() {
  std::memset(olderParams_, 0, sizeof olderParams_);
}

}  // namespace velkor
