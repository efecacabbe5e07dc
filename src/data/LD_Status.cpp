/*
 * Describes the condition and attribute records, giving chunk ids, names and defaults for their
 * members. Runs of like members are described in loops, where the array index is added to a first
 * chunk id, so the order of the name and default tables is part of the stored format.
 */
#include "data/LD_Status.h"

namespace velkor {

void TLcfStatusItem::DescribeFields(TCatalogFields& f) {
  static const char* const kRates[5] = {"RateA", "RateB", "RateC", "RateD", "RateE"};
  // Defaults for ranks A to E, used by the loop below: index 3 is chunk 14, "RateD", with 30.
  static const int32_t kRateDefaults[5] = {100, 80, 60, 30, 0};
  f.String(1, "Name", Name, false);
  // Persistence and Restriction are one-byte blocks and are given no default here.
  f.Fixed(2, "Persistence", &Persistence, 1);
  f.Int(3, "Color", Color, 6);
  f.Int(4, "Priority", Priority, 50);
  f.Fixed(5, "Restriction", &Restriction, 1);
  for (int i = 0; i < 5; ++i)
    f.Int(11 + i, kRates[i], Rates[i], kRateDefaults[i]);
  f.Int(21, "MinTurns", MinTurns, 0);
  f.Int(22, "RecoveryChance", RecoveryChance, 0);
  f.Int(23, "HitRemoveChance", HitRemoveChance, 0);
  f.Int(30, "ParamEffect", ParamEffect, 0);
  f.Byte(31, "AffectAttack", AffectAttack, 0);
  f.Byte(32, "AffectDefense", AffectDefense, 0);
  f.Byte(33, "AffectSpirit", AffectSpirit, 0);
  f.Byte(34, "AffectAgility", AffectAgility, 0);
  f.Int(35, "HitRate", HitRate, 100);
  static const char* const kFlags[3] = {"Flag36", "Flag37", "Flag38"};
  for (int i = 0; i < 3; ++i)
    f.Byte(36 + i, kFlags[i], Flags[i], 0);
  // The default pose is 6, not 0, so a pose of 0 is a setting in its own right.
  f.Int(39, "BattlePose", BattlePose, 6);
  f.Byte(41, "AttackLimitOn", AttackLimitOn, 0);
  f.Int(42, "AttackLimit", AttackLimit, 0);
  f.Byte(43, "SpiritLimitOn", SpiritLimitOn, 0);
  f.Int(44, "SpiritLimit", SpiritLimit, 0);
  f.Int(45, "HpDirection", HpDirection, 0);
  f.Int(46, "SpDirection", SpDirection, 0);
  static const char* const kMessages[5] = {"Message1", "Message2", "Message3", "Message4",
                                           "Message5"};
  // Chunks 51 to 55, one message each.
  for (int i = 0; i < 5; ++i)
    f.String(51 + i, kMessages[i], Messages[i], false);
  f.Int(61, "HpPercent", HpPercent, 0);
  f.Int(62, "HpFixed", HpFixed, 0);
  f.Int(63, "Chunk63", Chunk63, 0);
  f.Int(64, "Chunk64", Chunk64, 0);
  f.Int(65, "SpPercent", SpPercent, 0);
  f.Int(66, "SpFixed", SpFixed, 0);
  f.Int(67, "Chunk67", Chunk67, 0);
  f.Int(68, "Chunk68", Chunk68, 0);
}

void TLcfAttribItem::DescribeFields(TCatalogFields& f) {
  static const char* const kRates[5] = {"RateA", "RateB", "RateC", "RateD", "RateE"};
  // The ids and names match those of conditions, but the defaults differ: rank A is 300 here
  // against 100 there, and rank C is 100 against 60.
  static const int32_t kRateDefaults[5] = {300, 200, 100, 50, 0};
  f.String(1, "Name", Name, false);
  f.Fixed(2, "Kind", &Kind, 1);
  for (int i = 0; i < 5; ++i)
    f.Int(11 + i, kRates[i], Rates[i], kRateDefaults[i]);
}

}  // namespace velkor
