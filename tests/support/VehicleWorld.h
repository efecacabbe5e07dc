// The party's figure, the three vehicles and the teleport list on a map world, installed as
// the game's globals (and as the map's hero and vehicles) until destroyed: for the vehicle and
// travel tests.
#pragma once

#include "support/WorldFixture.h"
#include "world/LGD_Party.h"
#include "world/LGD_Ship.h"
#include "world/LGD_Teleport.h"

namespace velkor::testing {

class VehicleWorld {
 public:
  // The party at (x, y) of map 1, facing down; every vehicle on map 0 until placed.
  VehicleWorld(WorldFixture& world, int x, int y);
  ~VehicleWorld();
  VehicleWorld(const VehicleWorld&) = delete;
  VehicleWorld& operator=(const VehicleWorld&) = delete;

  // Vehicle kind 1..3 onto a place.
  void Put(int kind, int map, int x, int y);
  TLcfgShip& Ship(int kind) { return ships[kind - 1]; }
  // Field frames of the characters until the predicate holds, at most `limit`; answers them.
  template <typename F>
  int FramesUntil(F done, int limit = 200) {
    int frames = 0;
    while (!done() && frames < limit) {
      world_.Frame();
      ++frames;
    }
    return frames;
  }

  TLcfgShip ships[3] = {TLcfgShip(TLcfgShip::kBoat), TLcfgShip(TLcfgShip::kShip),
                        TLcfgShip(TLcfgShip::kAirship)};
  TLcfgParty party;
  TLcfgTeleport teleport;

 private:
  WorldFixture& world_;
};

}  // namespace velkor::testing
