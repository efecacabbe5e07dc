/*
 * Keeps a catalog of destinations keyed by map id and carries the party to one of them. Id 0 is
 * the escape destination: Reset and AfterLoad look it up so that it gets made, and adding or
 * removing a target ignores ids below 1 so that it stays out of reach. TeleportTo takes a filled
 * item and moves the party at once, without going through the field scene's pending transfer.
 */
#include "world/LGD_Teleport.h"

#include "data/GameData.h"
#include "data/LD_MapTree.h"
#include "world/LGD_Character.h"
#include "world/LGD_Map.h"
#include "world/LGD_Party.h"
#include "world/LGD_System.h"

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
  // ItemById makes a missing item, so adding the same map twice overwrites its target instead of
  // listing it twice.
  Fill(*ItemById(map), map, x, y, setsSwitch, switchId);
}

void TLcfgTeleport::RemoveTarget(int map) {
  if (map <= 0) return;
  for (auto it = items_.begin(); it != items_.end(); ++it)
    if ((*it)->Id() == map) {
      // The erase invalidates the iterator, so the loop must end here.
      items_.erase(it);
      return;
    }
}

void TLcfgTeleport::SetEscapeTarget(int map, int x, int y, bool setsSwitch, int switchId) {
  Fill(EscapeTarget(), map, x, y, setsSwitch, switchId);
}

void TLcfgTeleport::TeleportTo(const TLcfgTeleportItem& item) {
  if (!GameParty) return;
  GameParty->LeaveVehicleNow();
  int map = item.TargetMap;
  // An area is a rectangle of its parent: the coordinates are the parent map's.
  if (MapTree)
    if (const TLcfMapTreeItem* entry = MapTree->FindItem(map); entry && entry->IsArea())
      map = entry->ParentId;
  GameParty->SetPosition(map, item.TargetX, item.TargetY);
  GameParty->MoveDirection = kDirDown;
  GameParty->Facing = kDirDown;
  // The switch changes before RefreshPages runs, so the refresh already sees its new value.
  if (item.SetsSwitch && GameSystem) GameSystem->SetSwitch(item.SwitchId, 1);
  if (GameMap) GameMap->RefreshPages();
}

}  // namespace velkor
