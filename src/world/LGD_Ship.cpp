#include "world/LGD_Ship.h"

#include <algorithm>

#include "data/GameData.h"
#include "data/LD_DataBase.h"
#include "data/LD_MapTree.h"

namespace velkor {

TLcfgShip* GameShips[4] = {nullptr, nullptr, nullptr, nullptr};

void TLcfgShip::DescribeFields(TCatalogFields& f) {
  TLcfgCharacter::DescribeFields(f);
  // The kind's reset is the kind itself, never 0, so it is always written.
  f.Int(101, "VehicleKind", VehicleKind, 0, kind_);
  f.Int(106, "Rising", Rising, 0);
  f.Int(107, "Landing", Landing, 0);
  f.String(111, "GraphicOverride", GraphicOverride, true);
  f.Int(112, "GraphicIndexOverride", GraphicIndexOverride, 0);
}

void TLcfgShip::Clear() {
  TLcfgCharacter::Clear();
  VehicleKind = kind_;
  Rising = Landing = 0;
  GraphicOverride.clear();
  GraphicIndexOverride = 0;
}

void TLcfgShip::Reset() {
  Clear();
  if (MapTree) {
    const TLcfMapStartPosition& start = MapTree->StartPosition;
    MapId = start.MapId(VehicleKind);
    X = start.X(VehicleKind);
    Y = start.Y(VehicleKind);
  }
  MoveSpeed = VehicleKind == kAirship ? 5 : 4;
  MoveDirection = kDirLeft;
  Facing = kDirLeft;
  RefreshGraphic();
}

void TLcfgShip::RefreshGraphic() {
  if (!GraphicOverride.empty()) {
    GraphicName = GraphicOverride;
    GraphicIndex = GraphicIndexOverride;
    return;
  }
  if (!DataBase) return;
  const auto& s = DataBase->System;
  switch (VehicleKind) {
    case kBoat:
      GraphicName = s.BoatGraphic;
      GraphicIndex = s.BoatIndex;
      break;
    case kShip:
      GraphicName = s.ShipGraphic;
      GraphicIndex = s.ShipIndex;
      break;
    default:
      GraphicName = s.AirshipGraphic;
      GraphicIndex = s.AirshipIndex;
      break;
  }
}

void TLcfgShip::AfterRead(TCatalogReader& r) {
  TLcfgCharacter::AfterRead(r);
  // The kind is the vehicle's own, whatever the file says; the counters run 256 down to 0.
  VehicleKind = kind_;
  Rising = std::clamp(Rising, 0, kCounterTop);
  Landing = std::clamp(Landing, 0, kCounterTop);
  GraphicIndexOverride = std::clamp(GraphicIndexOverride, 0, 7);
}

}  // namespace velkor
