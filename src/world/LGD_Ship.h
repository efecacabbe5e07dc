// TLcfgShip: one of the three vehicles (boat, ship, airship), a character with its own place on
// the map that the hero can board: its saved state, graphic, passability, animation and the
// airborne airship's drawing with its shadow.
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
  // The vehicle-graphic command: the database's own graphic clears the override.
  void SetVehicleGraphic(const std::string& name, int index);

  bool IsNearView() const override;
  bool CollidesWith(const TLcfgCharacter& other, bool alsoLayer1) const override;
  bool CanStep(int fromX, int fromY, int toX, int toY) override;
  void Animate() override;
  void Draw(const TCharacterCanvas& canvas) override;

  // While ridden: takes the hero's place, direction and step for this frame.
  void FollowHero(const TLcfgCharacter& hero);
  void ResetDirection();
  // The airship is in the air (also while it rises or lands).
  bool Airborne() const { return VehicleKind == kAirship && Flying; }
  // The shadow's strength and how far the airship is drawn above its place.
  int AirStrength() const { return Landing == 0 ? kCounterTop - Rising : Landing; }
  int AirRaise() const { return AirStrength() / 16; }
  // The terrain flag this kind of vehicle needs to move onto a tile.
  bool TerrainAllows(int x, int y) const;

 protected:
  void AfterRead(TCatalogReader& r) override;

 private:
  // The database's graphic for this kind.
  void DatabaseGraphic(std::string& name, int32_t& index) const;
  int32_t kind_;
};

// The three vehicles, by kind 1..3; null outside.
extern TLcfgShip* GameShips[4];

}  // namespace velkor
