/*
 * Places, moves and draws a boat, ship or airship as a character that keeps its own map and
 * position. The kind fixed at creation picks the database graphic, the terrain flag tested and the
 * start speed. A graphic override, when it has a name, replaces the database's, and RefreshGraphic
 * hands the result to the base class. While the hero rides, FollowHero copies his step instead of
 * the vehicle moving by itself. Rising and Landing feed the airship's height and shadow in Draw.
 */
#include "world/LGD_Ship.h"

#include <algorithm>

#include "data/GameData.h"
#include "data/LD_ChipSet.h"
#include "data/LD_DataBase.h"
#include "data/LD_Ground.h"
#include "data/LD_MapTree.h"
#include "graphics/GR_System.h"
#include "world/LGD_Map.h"
#include "world/LGD_System.h"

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

// The constructor's body calls this too, when kind_ is already set, so VehicleKind is right from
// the start.
void TLcfgShip::Clear() {
  TLcfgCharacter::Clear();
  VehicleKind = kind_;
  Rising = Landing = 0;
  GraphicOverride.clear();
  GraphicIndexOverride = 0;
}

// Clear has to come first, as it would wipe the place and speed set below. Without a map tree the
// vehicle stays where Clear left it.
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

// Both results are emptied first, so without a database the caller gets no name and index 0
// instead of its old values.
void TLcfgShip::DatabaseGraphic(std::string& name, int32_t& index) const {
  name.clear();
  index = 0;
  if (!DataBase) return;
  const auto& s = DataBase->System;
  switch (VehicleKind) {
    case kBoat:
      name = s.BoatGraphic;
      index = s.BoatIndex;
      break;
    case kShip:
      name = s.ShipGraphic;
      index = s.ShipIndex;
      break;
    default:
      name = s.AirshipGraphic;
      index = s.AirshipIndex;
      break;
  }
}

void TLcfgShip::RefreshGraphic() {
  std::string name;
  int32_t index = 0;
  if (!GraphicOverride.empty()) {
    name = GraphicOverride;
    index = GraphicIndexOverride;
  } else {
    DatabaseGraphic(name, index);
  }
  TLcfgCharacter::SetGraphic(name, index);
}

void TLcfgShip::SetVehicleGraphic(const std::string& name, int index) {
  std::string own;
  int32_t ownIndex = 0;
  DatabaseGraphic(own, ownIndex);
  // The index is compared as given and limited only when stored: 9 does not match a database index
  // of 7, yet is kept as 7.
  if (name == own && index == ownIndex) {
    GraphicOverride.clear();
    GraphicIndexOverride = 0;
  } else {
    GraphicOverride = name;
    GraphicIndexOverride = std::clamp(index, 0, 7);
  }
  RefreshGraphic();
}

bool TLcfgShip::IsNearView() const {
  // A vehicle may stand on another map than the hero, and then its coordinates say nothing about
  // the view.
  if (!GameMap || !GameMap->Hero || GameMap->Hero->MapId != MapId) return false;
  return TLcfgCharacter::IsNearView();
}

bool TLcfgShip::CollidesWith(const TLcfgCharacter& other, bool alsoLayer1) const {
  // The ridden vehicle shares the hero's tile, so he must not block it. CanStep relies on this
  // through CollidesWith.
  if (GameMap && GameMap->Hero == &other) return false;
  return TLcfgCharacter::CollidesWith(other, alsoLayer1);
}

bool TLcfgShip::TerrainAllows(int x, int y) const {
  if (!DataBase || !GameMap) return false;
  const TLcfGroundItem* ground = DataBase->Ground.FindItem(GameMap->TerrainAt(x, y));
  if (!ground) return false;
  switch (VehicleKind) {
    case kBoat:
      return ground->BoatPass != 0;
    case kShip:
      return ground->ShipPass != 0;
    default:
      return ground->AirshipPass != 0;
  }
}

// Only the target tile counts. The map edge is tested before Through, so even a vehicle that
// passes everything stays on the map. An airship ignores other characters but still needs its
// terrain flag.
bool TLcfgShip::CanStep(int fromX, int fromY, int toX, int toY) {
  (void)fromX;
  (void)fromY;
  if (!GameMap || !GameMap->OnMap(toX, toY)) return false;
  if (Through) return true;
  if (VehicleKind != kAirship)
    for (TLcfgCharacter* other : GameMap->CharactersAt(toX, toY))
      if (other != this && CollidesWith(*other, false)) return false;
  if (!TerrainAllows(toX, toY)) return false;
  if (VehicleKind == kAirship) return true;
  // Water a boat or ship sails shows no upper tile of its own: only a star lets it through.
  return (GameMap->UpperFlags(GameMap->EffectiveUpperTileAt(toX, toY)) & kPassStar) != 0;
}

// Boats rock on the water even when they stand; the airship only moves its propeller aloft.
void TLcfgShip::Animate() {
  if (Jumping || (VehicleKind == kAirship && !Flying)) {
    AnimFrame = 1;
    AnimCount = 0;
    return;
  }
  // The count is capped before adding, so a counter already at the largest value cannot overflow.
  AnimCount = std::min(AnimCount, INT32_MAX - 1) + 1;
  // From 0, the frame changes on the 12th call while stepping and on the 16th otherwise, running
  // through frames 0 to 3.
  if (AnimCount > (Stepping() ? 11 : 15)) {
    AnimFrame = (AnimFrame + 1) % 4;
    AnimCount = 0;
  }
}

void TLcfgShip::Draw(const TCharacterCanvas& canvas) {
  if (!Airborne()) {
    TLcfgCharacter::Draw(canvas);
    return;
  }
  // This path bypasses the base class's Draw, so it has to test for itself whether there is
  // anything to draw.
  if (!Active || Hidden || !canvas.Board) return;
  // The shadow stays on the ground while the map shakes under it.
  const int x = ScreenX(), y = ScreenY() - JumpHeight();
  if (GameSystem && GameSystem->Graphic)
    GameSystem->Graphic->DrawVehicleShadow(*canvas.Board, x - 8, y - 16, AirStrength());
  // The raise goes from 0 to 16 pixels. With Rising at 64 the strength is 256 - 64 = 192, so the
  // airship is drawn 12 pixels up; with Landing at 64 it is 4.
  DrawAt(canvas, x, y - AirRaise(), false);
}

void TLcfgShip::FollowHero(const TLcfgCharacter& hero) {
  UpdatedThisFrame = 1;
  MapId = hero.MapId;
  X = hero.X;
  Y = hero.Y;
  MoveDirection = hero.MoveDirection;
  Facing = hero.Facing;
  RemainingStep = hero.RemainingStep;
  Jumping = hero.Jumping;
  JumpFromX = hero.JumpFromX;
  JumpFromY = hero.JumpFromY;
  // Animate tests Jumping, so it must run after the hero's state has been copied.
  Animate();
  EndMoveRoute();
}

void TLcfgShip::ResetDirection() {
  MoveDirection = kDirLeft;
  Facing = kDirLeft;
}

void TLcfgShip::AfterRead(TCatalogReader& r) {
  TLcfgCharacter::AfterRead(r);
  // The kind is the vehicle's own, whatever the file says; the counters run 256 down to 0.
  VehicleKind = kind_;
  // Outside this range AirStrength would leave 0..256: a Rising of 300 would give -44 and draw the
  // airship below its place.
  Rising = std::clamp(Rising, 0, kCounterTop);
  Landing = std::clamp(Landing, 0, kCounterTop);
  GraphicIndexOverride = std::clamp(GraphicIndexOverride, 0, 7);
}

}  // namespace velkor
