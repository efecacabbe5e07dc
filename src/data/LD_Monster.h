// Monsters (database section 14) with their action patterns.
#pragma once

#include <string>

#include "data/Catalog.h"
#include "data/LD_IdSet.h"

namespace velkor {

// The number fields have no initialisers and rely on the Clear call in the constructor for their
// first values, so a new field also needs its line in DescribeFields.
class TLcfMonsterActItem : public TCatalogItem {
 public:
  explicit TLcfMonsterActItem(int32_t id = 0) : TCatalogItem(id) { Clear(); }
  static constexpr const char* kNotFoundText =
      "Event script referenced a monster that does not exist.";

  uint8_t Kind;         // 0 basic action, 1 skill, 2 transform
  uint8_t BasicAction;  // 0 attack .. 7 wait
  int32_t Skill;
  int32_t TransformInto;
  uint8_t Condition;  // 0 always .. 7 party exhaustion
  int32_t ParamA, ParamB;
  int32_t ConditionSwitch;
  uint8_t SwitchOnAfter;
  int32_t SwitchOnId;
  uint8_t SwitchOffAfter;
  int32_t SwitchOffId;
  int32_t Rating;

  void DescribeFields(TCatalogFields& f) override;
};
class TLcfMonsterAct : public TCatalogOf<TLcfMonsterActItem> {};

class TLcfMonsterItem : public TCatalogItem {
 public:
  // This rank has two uses that must agree: ConditionRank answers it past the end of the block,
  // and writing trims trailing entries equal to it. The attribute rank below works the same way.
  static constexpr uint8_t kConditionRankBeyond = 1;  // B
  static constexpr uint8_t kAttributeRankBeyond = 2;  // C
  explicit TLcfMonsterItem(int32_t id = 0) : TCatalogItem(id) { Clear(); }
  static constexpr const char* kNotFoundText =
      "Event script referenced a monster that does not exist.";

  std::string Name, Graphic;
  int32_t Hue;
  int32_t MaxHp, MaxSp, Attack, Defense, Spirit, Agility;
  uint8_t Transparent;
  int32_t Exp, Gold, DropItem, DropRate;
  uint8_t CanCritical;
  int32_t CriticalRate;
  uint8_t MissesOften;
  uint8_t Flying;
  TLcfIdSet ConditionRanks, AttributeRanks;
  TLcfMonsterAct Actions;

  int ConditionRank(int conditionId) const {
    return ConditionRanks.At(conditionId, kConditionRankBeyond);
  }
  int AttributeRank(int attributeId) const {
    return AttributeRanks.At(attributeId, kAttributeRankBeyond);
  }

  // Longest rank blocks written (the database's condition and attribute counts while a
  // database is written; unlimited otherwise).
  static thread_local int WriteConditionLimit;
  // BeforeWrite reads both limits when it makes its copies, so they must be set earlier and on the
  // thread that writes.
  static thread_local int WriteAttributeLimit;

  void DescribeFields(TCatalogFields& f) override;

 protected:
  // Works as a pair with AfterWrite: without the second call, DescribeFields would go on using the
  // cut copies instead of the real ranks.
  void BeforeWrite() override;
  void AfterWrite() override;

 private:
  TLcfIdSet writtenConditions_, writtenAttributes_;
  // The initialiser takes effect before the constructor body runs, so the Clear call there already
  // finds the flag down.
  bool writing_ = false;
};

class TLcfMonster : public TCatalogOf<TLcfMonsterItem> {};

}  // namespace velkor
