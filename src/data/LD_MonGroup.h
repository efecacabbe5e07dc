// Monster groups (database section 15): members, where the group is met, and battle event
// pages with their triggers.
#pragma once

#include <string>

#include "data/Catalog.h"
#include "data/LD_EventScript.h"
#include "data/LD_IdSet.h"

namespace velkor {

class TLcfMonGroupMonsterItem : public TCatalogItem {
 public:
  explicit TLcfMonGroupMonsterItem(int32_t id = 0) : TCatalogItem(id) { Clear(); }
  static constexpr const char* kNotFoundText =
      "Event script referenced a monster that does not exist.";
  int32_t MonsterId;
  int32_t X, Y;  // centre of the picture in screen pixels
  uint8_t Hidden;
  void DescribeFields(TCatalogFields& f) override;
};
class TLcfMonGroupMonster : public TCatalogOf<TLcfMonGroupMonsterItem> {};

// Conditions under which a battle event page runs; all active ones must hold.
class TLcfBattleEventTrigger : public TCatalogBaseItem {
 public:
  enum : uint16_t {
    kSwitchA = 0x0001,
    kSwitchB = 0x0002,
    kVariable = 0x0004,
    kTurn = 0x0008,
    kExhaustion = 0x0010,
    kMonsterHp = 0x0020,
    kHeroHp = 0x0040,
    kMonsterTurn = 0x0080,
    kHeroTurn = 0x0100,
    kCommand = 0x0200,
  };
  TLcfBattleEventTrigger() { Clear(); }

  uint16_t Flags;
  int32_t SwitchA, SwitchB, Variable, VariableValue;
  int32_t TurnInterval, TurnFirst;
  int32_t ExhaustionMin, ExhaustionMax;
  int32_t MonsterSlot, MonsterHpMin, MonsterHpMax;
  int32_t Hero, HeroHpMin, HeroHpMax;
  int32_t TurnMonster, MonsterTurnInterval, MonsterTurnFirst;
  int32_t TurnHero, HeroTurnInterval, HeroTurnFirst;
  int32_t CommandHero, Command;

  // A trigger with no bit set never starts its page.
  bool AnyActive() const { return Flags != 0; }
  void DescribeFields(TCatalogFields& f) override;
};

class TLcfBattleEventPageItem : public TLcfBaseEventPageItem {
 public:
  explicit TLcfBattleEventPageItem(int32_t id = 0) : TLcfBaseEventPageItem(id) { Clear(); }
  static constexpr const char* kNotFoundText =
      "Event script referenced an event page that does not exist.";
  TLcfBattleEventTrigger Trigger;
  void DescribeFields(TCatalogFields& f) override;
};
class TLcfBattleEventPage : public TCatalogOf<TLcfBattleEventPageItem> {};

class TLcfMonGroupItem : public TCatalogItem {
 public:
  explicit TLcfMonGroupItem(int32_t id = 0) : TCatalogItem(id) { Clear(); }
  static constexpr const char* kNotFoundText =
      "Event script referenced a monster group that does not exist.";

  std::string Name;
  TLcfMonGroupMonster Members;
  int32_t AutoPlacement;
  TLcfIdSet Terrains;  // 1: met on that terrain; ids beyond the block read 1
  uint8_t RandomAppearance;
  TLcfBattleEventPage Pages;

  bool MetOnTerrain(int terrainId) const { return Terrains.At(terrainId, 1) != 0; }
  void DescribeFields(TCatalogFields& f) override;
  void Clear() override;
};

class TLcfMonGroup : public TCatalogOf<TLcfMonGroupItem> {};

}  // namespace velkor
