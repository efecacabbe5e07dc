// Skills (database section 12).
#pragma once

#include <string>

#include "data/Catalog.h"
#include "data/LD_CBAData.h"
#include "data/LD_IdSet.h"
#include "data/LD_Sound.h"

namespace velkor {

// One skill's settings. The numbers have no initialisers, so their starting values depend on the
// Clear call in the constructor; a member added here also needs its line in DescribeFields.
class TLcfSkillItem : public TCatalogItem {
 public:
  explicit TLcfSkillItem(int32_t id = 0) : TCatalogItem(id) { Clear(); }
  static constexpr const char* kNotFoundText =
      "Event script referenced a skill that does not exist.";

  std::string Name, Description, UsingMessage1, UsingMessage2;
  int32_t Evasion;
  uint8_t Type;  // 1 teleport, 3 switch, others effect skills
  int32_t SpPercent, SpCostPercent, SpCost;
  uint8_t Scope;  // 0/1 other side, 2 self, 3 one ally, 4 all allies
  int32_t SwitchId;
  int32_t AnimationId;
  TLcfSound Sound;
  uint8_t UsableOnField, UsableInBattle;
  int32_t ReverseConditions;
  // Unless stored otherwise these are 0, 3, 4, 0 and 100, in the order declared.
  int32_t AttackInfluence, SpiritInfluence, Variance, Power, SuccessRate;
  uint8_t AffectHp, AffectSp, AffectAttack, AffectDefense, AffectSpirit, AffectAgility;
  uint8_t Absorb, IgnoreDefense, Chunk39;
  TLcfIdSet Conditions, Attributes;
  uint8_t AttributeRule;
  int32_t Chunk49;
  TLcfCBAData BattlePoses;  // per hero id

  void DescribeFields(TCatalogFields& f) override;
};

// The skill list, kept as a type of its own with nothing added to the general catalog.
class TLcfSkill : public TCatalogOf<TLcfSkillItem> {};

}  // namespace velkor
