// Items (database section 13): equipment, medicine, seeds, skill books and switch items.
#pragma once

#include <string>

#include "data/Catalog.h"
#include "data/LD_CBAData.h"
#include "data/LD_IdSet.h"

namespace velkor {

class TLcfItemItem : public TCatalogItem {
 public:
  explicit TLcfItemItem(int32_t id = 0) : TCatalogItem(id) { Clear(); }
  static constexpr const char* kNotFoundText =
      "Event script referenced an item that does not exist.";

  std::string Name, Description;
  uint8_t Type;  // 1 weapon, 2 shield, 3 armour, 4 helmet, 5 accessory, others no equipment
  int32_t Price;
  int32_t Uses;  // 0 unlimited
  int32_t Attack, Defense, Spirit, Agility;
  uint8_t TwoHanded;
  int32_t SpCost, HitRate, CriticalBonus;
  int32_t AnimationId;
  uint8_t WeaponFlags[4];  // chunks 21..24
  uint8_t ArmorFlags[4];   // chunks 25..28
  uint8_t TwoHandedRule;
  uint8_t MedicineScope;  // 0 one hero, 1 the party
  int32_t HpPercent, HpFixed, SpPercent, SpFixed;
  uint8_t FieldOnly, DeadOnly;
  int32_t Seeds[6];  // max HP, max SP, attack, defense, spirit, agility
  uint8_t UseSkillMessage;
  int32_t SkillId;
  int32_t SwitchId;
  uint8_t UsableOnMap, UsableInBattle;
  TLcfIdSet Heroes, Conditions, Attributes;
  int32_t ConditionChance;
  int32_t ForceConditions;
  int32_t Chunk69;
  TLcfCBAData WeaponAnimations;  // per hero id
  uint8_t InvokeSkill;
  TLcfIdSet Classes;
  int32_t RangedHalfTime;
  int32_t RangedSetting;

  void DescribeFields(TCatalogFields& f) override;
  void Clear() override;
};

class TLcfItem : public TCatalogOf<TLcfItemItem> {};

}  // namespace velkor
