/*
 * Puts a real party figure in place of the world's own hero and registers three ships with both
 * the map and the globals. The world must outlive this object, because the destructor hands the
 * map back to its hero.
 */
#include "support/VehicleWorld.h"

namespace velkor::testing {

VehicleWorld::VehicleWorld(WorldFixture& world, int x, int y) : world_(world) {
  for (int k = 1; k <= 3; ++k) {
    // GameShips is indexed by kind, from 1, while the map's array and ships start at 0.
    GameShips[k] = &ships[k - 1];
    world.map.Vehicles[static_cast<size_t>(k - 1)] = &ships[k - 1];
  }
  world.map.Hero = &party;
  GameParty = &party;
  GameTeleport = &teleport;
  // Already on map 1, so placing the party does not load it from a file.
  party.MapId = 1;
  party.SetPosition(1, x, y);
}

VehicleWorld::~VehicleWorld() {
  for (TLcfgShip*& ship : GameShips)
    ship = nullptr;
  // Cleared only if it still points here, so a pointer set by someone else in the meantime
  // survives.
  if (GameParty == &party) GameParty = nullptr;
  if (GameTeleport == &teleport) GameTeleport = nullptr;
  world_.map.Hero = &world_.hero;
  world_.map.Vehicles = {};
}

void VehicleWorld::Put(int kind, int map, int x, int y) {
  TLcfgShip& ship = Ship(kind);
  ship.MapId = map;
  ship.X = x;
  ship.Y = y;
}

}  // namespace velkor::testing
