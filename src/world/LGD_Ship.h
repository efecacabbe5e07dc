// TLcfgShip: one of the three vehicles (boat, ship, airship), a character with its own place on
// the map that the hero can board. Here the saved state, the new-game reset and the graphic.
#pragma once

#include <cstdint>
#include <string>

#include "world/LGD_Character.h"

namespace velkor {

class TLcfgShip : public TLcfgCharacter {
 public:
  enum : int32_t { kBoat = 1, kShip = 2, kAirship = 3 };
  static constexpr int32_t kCounterTop = 256;

  explicit TLcfgShip(int32_t kind = kBoat) : TLcfgCharacter(0), VehicleKind(kind), kind_(kind) {
    Clear();
  }

  // Fixed at creation; written always, since 0 is no vehicle.
  int32_t VehicleKind;
  int32_t Rising, Landing;  // airship counters, 256 down to 0
  std::string GraphicOverride;
  int32_t GraphicIndexOverride;

  void DescribeFields(TCatalogFields& f) override;
  void Clear() override;

  // New game: at the map tree's start position for this vehicle, facing left, its own speed.
  void Reset();
  // The override, or the database's graphic for this kind of vehicle.
  void RefreshGraphic();

 protected:
  void AfterRead(TCatalogReader& r) override;

 private:
  int32_t kind_;
};

// The three vehicles, by kind 1..3; null outside.
extern TLcfgShip* GameShips[4];

}  // namespace velkor
