#include "world/LGD_Teleport.h"

namespace velkor {

TLcfgTeleport* GameTeleport = nullptr;

void TLcfgTeleportItem::DescribeFields(TCatalogFields& f) {
  f.Int(1, "TargetMap", TargetMap, 0);
  f.Int(2, "TargetX", TargetX, 0);
  f.Int(3, "TargetY", TargetY, 0);
  f.Byte(4, "SetsSwitch", SetsSwitch, 0);
  f.Int(5, "SwitchId", SwitchId, 0);
}

void TLcfgTeleport::Reset() {
  Clear();
  ItemById(0);
}

void TLcfgTeleport::AfterLoad() {
  ItemById(0);
}

namespace {

void Fill(TLcfgTeleportItem& item, int map, int x, int y, bool setsSwitch, int switchId) {
  item.TargetMap = map;
  item.TargetX = x;
  item.TargetY = y;
  item.SetsSwitch = setsSwitch ? 1 : 0;
  item.SwitchId = switchId;
}

}  // namespace

void TLcfgTeleport::AddTarget(int map, int x, int y, bool setsSwitch, int switchId) {
  // Id 0 is the escape item; a map id is never 0.
  if (map <= 0) return;
  Fill(*ItemById(map), map, x, y, setsSwitch, switchId);
}

void TLcfgTeleport::RemoveTarget(int map) {
  if (map <= 0) return;
  for (auto it = items_.begin(); it != items_.end(); ++it)
    if ((*it)->Id() == map) {
      items_.erase(it);
      return;
    }
}

void TLcfgTeleport::SetEscapeTarget(int map, int x, int y, bool setsSwitch, int switchId) {
  Fill(EscapeTarget(), map, x, y, setsSwitch, switchId);
}

}  // namespace velkor
