// Terrains (database section 16): step damage, encounters, vehicles, battle backgrounds and
// the automatic battler placement grid.
#pragma once

#include <string>

#include "data/Catalog.h"
#include "data/LD_Sound.h"

namespace velkor {

// One layer of a layered battle background.
struct TLcfGroundLayer {
  std::string Picture;
  uint8_t ScrollH, ScrollV;
  int32_t SpeedH, SpeedV;
  // Five chunks from firstId; layer 1 or 2 names them.
  void Describe(TCatalogFields& f, int firstId, int layer);
};

class TLcfGroundItem : public TCatalogItem {
 public:
  explicit TLcfGroundItem(int32_t id = 0) : TCatalogItem(id) { Clear(); }
  static constexpr const char* kNotFoundText =
      "Event script referenced terrain that does not exist.";

  std::string Name;
  int32_t Damage;         // per step; negative heals
  int32_t EncounterRate;  // percent
  std::string Backdrop;
  uint8_t BoatPass, ShipPass, AirshipPass, AirshipLand;
  uint8_t BushDepth;
  TLcfSound StepSound;
  uint8_t StepSoundOnDamage;
  int32_t BackdropKind;  // 1: the layered background below
  TLcfGroundLayer Layer1;
  uint8_t Layer2Used;
  TLcfGroundLayer Layer2;
  int32_t SpecialFormations;  // bit n-1: formation n allowed
  int32_t FormationChance[4];
  int32_t Chunk45;
  int32_t GridBaseY, GridAngle, GridDepth;

  void DescribeFields(TCatalogFields& f) override;
};

class TLcfGround : public TCatalogOf<TLcfGroundItem> {};

}  // namespace velkor
