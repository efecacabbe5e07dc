// TLcfgTeleport: the places teleport skills offer, keyed by map id, and the escape target that
// escape skills use (the item with id 0, which always exists).
#pragma once

#include <cstdint>

#include "data/Catalog.h"

namespace velkor {

class TLcfgTeleportItem : public TCatalogItem {
 public:
  static constexpr const char* kNotFoundText = "There is no such teleport target.";
  explicit TLcfgTeleportItem(int32_t id = 0) : TCatalogItem(id) { Clear(); }

  int32_t TargetMap;  // in the escape item 0 means no escape target
  int32_t TargetX, TargetY;
  uint8_t SetsSwitch;  // arriving turns SwitchId on
  int32_t SwitchId;

  void DescribeFields(TCatalogFields& f) override;
};

class TLcfgTeleport : public TCatalogOf<TLcfgTeleportItem> {
 public:
  TLcfgTeleport() { Reset(); }

  // Only the empty escape item.
  void Reset();
  // A save may lack the escape item: it is made again.
  void AfterLoad();
  void AddTarget(int map, int x, int y, bool setsSwitch, int switchId);
  void RemoveTarget(int map);
  TLcfgTeleportItem& EscapeTarget() { return *ItemById(0); }
  void SetEscapeTarget(int map, int x, int y, bool setsSwitch, int switchId);
  // The teleport and escape skills: off any vehicle, onto the target (an area's parent map),
  // facing down, the switch turned on, pages refreshed.
  static void TeleportTo(const TLcfgTeleportItem& item);
};

extern TLcfgTeleport* GameTeleport;

}  // namespace velkor
