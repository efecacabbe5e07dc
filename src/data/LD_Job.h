// Job classes (database section 30): a hero with a class takes these values instead of its own.
#pragma once

#include <string>

#include "data/Catalog.h"
#include "data/LD_IdSet.h"
#include "data/LD_Player.h"

namespace velkor {

class TLcfJobLearningItem : public TLcfLearningItem {
 public:
  using TLcfLearningItem::TLcfLearningItem;
};
class TLcfJobLearning : public TCatalogOf<TLcfJobLearningItem> {};

class TLcfJobItem : public TCatalogItem {
 public:
  explicit TLcfJobItem(int32_t id = 0) : TCatalogItem(id) { Clear(); }
  static constexpr const char* kNotFoundText =
      "Event script referenced a job class that does not exist.";

  std::string Name, Chunk2;
  uint8_t TwoWeapons, LockEquipment, AutoBattle, StrongDefenseFlag;
  TLcfParamCurves Params;
  int32_t ExpBase, ExpExtra, ExpCorrection;
  int32_t BattlePoseSet;
  TLcfJobLearning Skills;
  TLcfIdSet ConditionRanks, AttributeRanks;
  int32_t BattleCommands[7];

  int BattleCommand(int index) const { return index >= 0 && index < 7 ? BattleCommands[index] : 0; }
  void DescribeFields(TCatalogFields& f) override;
};

class TLcfJob : public TCatalogOf<TLcfJobItem> {};

}  // namespace velkor
