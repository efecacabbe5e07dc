/*
 * Lists the stored fields of monsters and their actions, and shortens the two rank blocks for
 * writing. BeforeWrite makes cut copies and raises a flag, DescribeFields then hands out those
 * copies in place of the real blocks, and AfterWrite lowers the flag and empties them. The
 * monster's own ranks are not changed by this.
 */
#include "data/LD_Monster.h"

#include <algorithm>
#include <climits>

namespace velkor {

// INT_MAX means no cut by length. Each thread has its own pair of limits, so setting them for one
// write leaves writes on other threads alone.
thread_local int TLcfMonsterItem::WriteConditionLimit = INT_MAX;
thread_local int TLcfMonsterItem::WriteAttributeLimit = INT_MAX;

void TLcfMonsterActItem::DescribeFields(TCatalogFields& f) {
  f.Byte(1, "Kind", Kind, 0);
  f.Byte(2, "BasicAction", BasicAction, 0);
  f.Int(3, "Skill", Skill, 1);
  f.Int(4, "TransformInto", TransformInto, 1);
  f.Byte(5, "Condition", Condition, 0);
  f.Int(6, "ParamA", ParamA, 0);
  f.Int(7, "ParamB", ParamB, 0);
  f.Int(8, "ConditionSwitch", ConditionSwitch, 1);
  f.Byte(9, "SwitchOnAfter", SwitchOnAfter, 0);
  f.Int(10, "SwitchOnId", SwitchOnId, 1);
  f.Byte(11, "SwitchOffAfter", SwitchOffAfter, 0);
  f.Int(12, "SwitchOffId", SwitchOffId, 1);
  f.Int(13, "Rating", Rating, 50);
}

void TLcfMonsterItem::DescribeFields(TCatalogFields& f) {
  f.String(1, "Name", Name, false);
  f.String(2, "Graphic", Graphic, false);
  f.Int(3, "Hue", Hue, 0);
  f.Int(4, "MaxHp", MaxHp, 10);
  f.Int(5, "MaxSp", MaxSp, 10);
  f.Int(6, "Attack", Attack, 10);
  f.Int(7, "Defense", Defense, 10);
  f.Int(8, "Spirit", Spirit, 10);
  f.Int(9, "Agility", Agility, 10);
  f.Byte(10, "Transparent", Transparent, 0);
  f.Int(11, "Exp", Exp, 0);
  f.Int(12, "Gold", Gold, 0);
  f.Int(13, "DropItem", DropItem, 0);
  f.Int(14, "DropRate", DropRate, 100);
  f.Byte(21, "CanCritical", CanCritical, 0);
  f.Int(22, "CriticalRate", CriticalRate, 30);
  f.Byte(26, "MissesOften", MissesOften, 0);
  f.Byte(28, "Flying", Flying, 0);
  // While a write is under way, the blocks written are the cut copies BeforeWrite made.
  TLcfIdSet& conditions = writing_ ? writtenConditions_ : ConditionRanks;
  TLcfIdSet& attributes = writing_ ? writtenAttributes_ : AttributeRanks;
  conditions.Describe(f, 31, "ConditionRankCount", "ConditionRanks");
  attributes.Describe(f, 33, "AttributeRankCount", "AttributeRanks");
  f.List(42, "Actions", Actions);
}

// The block up to its last entry that differs from the rank used beyond it, and no longer
// than the number of conditions or attributes.
static TLcfIdSet CutRanks(const TLcfIdSet& set, uint8_t beyond, int limit) {
  TLcfIdSet out;
  int n = std::min(set.Usable(), limit);
  // Dropped trailing entries lose nothing, as reading past the end gives the same rank. With
  // beyond 1, the ranks 1, 3, 1, 2, 1, 1 and limit 6 keep four entries; limit 3 keeps only 1, 3,
  // and there the 2 is lost. A block of nothing but the beyond rank becomes empty.
  while (n > 0 && set.Data[static_cast<size_t>(n - 1)] == beyond)
    --n;
  out.Count = n;
  out.Data.assign(set.Data.begin(), set.Data.begin() + n);
  return out;
}

void TLcfMonsterItem::BeforeWrite() {
  writtenConditions_ = CutRanks(ConditionRanks, kConditionRankBeyond, WriteConditionLimit);
  writtenAttributes_ = CutRanks(AttributeRanks, kAttributeRankBeyond, WriteAttributeLimit);
  // Raised once both copies are ready, since from here on DescribeFields uses them.
  writing_ = true;
}

void TLcfMonsterItem::AfterWrite() {
  writing_ = false;
  writtenConditions_.Clear();
  writtenAttributes_.Clear();
}

}  // namespace velkor
