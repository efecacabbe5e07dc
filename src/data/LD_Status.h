// Conditions (database section 18) and attributes (section 17).
#pragma once

#include <string>

#include "data/Catalog.h"

namespace velkor {

// One condition's settings. The numbers have no initialisers and rely on the Clear call in the
// constructor for their first values.
class TLcfStatusItem : public TCatalogItem {
 public:
  explicit TLcfStatusItem(int32_t id = 0) : TCatalogItem(id) { Clear(); }
  static constexpr const char* kNotFoundText =
      "Event script referenced a condition that does not exist.";

  std::string Name;
  uint8_t Persistence;  // 0 battle only, 1 lasts after battle
  int32_t Color, Priority;
  uint8_t Restriction;
  // Index 0 is rank A and index 4 is rank E, the same numbering the heroes' ConditionRanks use, so
  // rank 2 (C) belongs to Rates[2], 60 by default.
  int32_t Rates[5];  // infliction rate for ranks A..E
  int32_t MinTurns, RecoveryChance, HitRemoveChance;
  int32_t ParamEffect;  // 0 halves, 1 doubles
  uint8_t AffectAttack, AffectDefense, AffectSpirit, AffectAgility;
  int32_t HitRate;
  uint8_t Flags[3];  // chunks 36..38
  int32_t BattlePose;
  uint8_t AttackLimitOn;
  int32_t AttackLimit;
  uint8_t SpiritLimitOn;
  int32_t SpiritLimit;
  int32_t HpDirection, SpDirection;  // 0 loss, 1 gain
  std::string Messages[5];           // chunks 51..55
  int32_t HpPercent, HpFixed, Chunk63, Chunk64, SpPercent, SpFixed, Chunk67, Chunk68;

  void DescribeFields(TCatalogFields& f) override;
};

class TLcfStatus : public TCatalogOf<TLcfStatusItem> {};

// One attribute's settings, set up through Clear in the same way as a condition.
class TLcfAttribItem : public TCatalogItem {
 public:
  explicit TLcfAttribItem(int32_t id = 0) : TCatalogItem(id) { Clear(); }
  static constexpr const char* kNotFoundText =
      "Event script referenced an attribute that does not exist.";

  std::string Name;
  uint8_t Kind;      // 0 physical, 1 magical
  // Indexed like the condition rates, with defaults from 300 for A down to 0 for E.
  int32_t Rates[5];  // ranks A..E

  void DescribeFields(TCatalogFields& f) override;
};

class TLcfAttrib : public TCatalogOf<TLcfAttribItem> {};

}  // namespace velkor
