// Heroes (database section 11) with their skills learned by level. Job classes share the
// parameter curves and learning entries (LD_Job).
#pragma once

#include <string>

#include "data/Catalog.h"
#include "data/LD_IdSet.h"

namespace velkor {

// Six parameter curves (max HP, max SP, attack, defense, spirit, agility) for levels 1..99.
struct TLcfParamCurves {
  // The older layout stores the six curves for levels 1..50 only.
  static constexpr int kOlderLevels = 50;
  using OlderValues = uint16_t[6][kOlderLevels];

  uint16_t Values[6][99];
  // 0 outside parameter 0..5 and level 1..99.
  int At(int param, int level) const {
    if (param < 0 || param > 5 || level < 1 || level > 99) return 0;
    return Values[param][level - 1];
  }
  // From and to the older layout's 50 levels; levels 51..99 read from it are 0.
  void FromOlder(const OlderValues& older);
  void ToOlder(OlderValues& older) const;
};

// What a hero takes from its job class when it has one (the same chunks in both records):
// battle flags, parameter and experience curves, battle pose set, ranks and battle commands.
struct TLcfBattlerTraits {
  uint8_t TwoWeapons, LockEquipment, AutoBattle, StrongDefenseFlag;
  TLcfParamCurves Params;
  int32_t ExpBase, ExpExtra, ExpCorrection;
  int32_t BattlePoseSet;
  TLcfIdSet ConditionRanks;  // 0..4 = A..E per condition id
  TLcfIdSet AttributeRanks;  // 0..4 = A..E per attribute id
  int32_t BattleCommands[7];

  int BattleCommand(int index) const { return index >= 0 && index < 7 ? BattleCommands[index] : 0; }
  // Chunks 21 to 43, and 71 to 80 (the records put their own chunks between them). In the
  // older layout the curves chunk holds `older`, when given.
  void DescribeFlagsAndCurves(TCatalogFields& f, TLcfParamCurves::OlderValues* older = nullptr);
  void DescribeRanksAndCommands(TCatalogFields& f);
};

// A skill learned at a level (heroes and job classes alike).
class TLcfLearningItem : public TCatalogItem {
 public:
  explicit TLcfLearningItem(int32_t id = 0) : TCatalogItem(id) { Clear(); }
  static constexpr const char* kNotFoundText =
      "Event script referenced a skill that does not exist.";
  int32_t Level;
  int32_t SkillId;
  void DescribeFields(TCatalogFields& f) override;
};

class TLcfPlayerLearningItem : public TLcfLearningItem {
 public:
  using TLcfLearningItem::TLcfLearningItem;
};
class TLcfPlayerLearning : public TCatalogOf<TLcfPlayerLearningItem> {};

class TLcfPlayerItem : public TCatalogItem {
 public:
  explicit TLcfPlayerItem(int32_t id = 0) : TCatalogItem(id) { Clear(); }
  static constexpr const char* kNotFoundText =
      "Event script referenced a hero that does not exist.";

  std::string Name, Title, CharName;
  int32_t CharIndex;
  uint8_t Transparent;
  int32_t InitialLevel, FinalLevel;
  uint8_t CanCritical;
  int32_t CriticalRate;
  std::string FaceName;
  int32_t FaceIndex;
  TLcfBattlerTraits Traits;
  uint16_t InitialEquipment[5];  // weapon, shield, armour, helmet, accessory
  int32_t UnarmedAnimation;
  int32_t ClassId;
  int32_t Chunk58;
  int32_t BattleX, BattleY;
  TLcfPlayerLearning Skills;
  int32_t Chunk64;
  uint8_t Chunk66;
  std::string Chunk67;

  int Equipment(int slot) const { return slot >= 0 && slot < 5 ? InitialEquipment[slot] : 0; }

  // Heroes of the older layout reach level 50 at most.
  static constexpr int kOlderMaxLevel = 50;

  void DescribeFields(TCatalogFields& f) override;
  void Clear() override;

 protected:
  void AfterRead(TCatalogReader& r) override;
  void BeforeWrite() override;
  void AfterWrite() override;

 private:
  // The curves chunk of the older layout on its way in or out; zero at rest.
  TLcfParamCurves::OlderValues olderParams_{};
};

class TLcfPlayer : public TCatalogOf<TLcfPlayerItem> {};

}  // namespace velkor
