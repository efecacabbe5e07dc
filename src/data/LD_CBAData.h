// Per-hero battle settings that weapons (item chunk 70) and skills (skill chunk 50) carry:
// a list indexed by hero id.
#pragma once

#include "data/Catalog.h"

namespace velkor {

class TLcfCBADataItem : public TCatalogItem {
 public:
  explicit TLcfCBADataItem(int32_t id = 0) : TCatalogItem(id) { Clear(); }
  static constexpr const char* kNotFoundText =
      "Event script referenced a hero that does not exist.";

  int32_t Chunk2;
  int32_t WeaponShowKind;   // 0 weapon animation image, 1 a battle animation
  int32_t WeaponAnimation;  // 0-based index in the hero's battle pose set
  int32_t Movement;         // 0 stay, 1 step, 2 jump, 3 run to the target
  int32_t AfterImage;
  int32_t Hits;
  uint8_t Ranged;
  int32_t ProjectileAnimation;
  int32_t ProjectileSpeed;  // 0, 1, 2: 40, 80, 120 ticks
  int32_t BattleAnimation;
  int32_t Pose;

  void DescribeFields(TCatalogFields& f) override;
};

class TLcfCBAData : public TCatalogOf<TLcfCBADataItem> {};

}  // namespace velkor
