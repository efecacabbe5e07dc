/*
 * Binds the chunk ids of a terrain record to its fields and their defaults. The two background
 * layers share one routine that takes a first id and a layer number, so layer 1 fills chunks 21 to
 * 25 and layer 2 fills 31 to 35.
 */
#include "data/LD_Ground.h"

namespace velkor {

void TLcfGroundLayer::Describe(TCatalogFields& f, int firstId, int layer) {
  static const char* const kNames[2][5] = {
      {"Layer1Picture", "Layer1ScrollH", "Layer1ScrollV", "Layer1SpeedH", "Layer1SpeedV"},
      {"Layer2Picture", "Layer2ScrollH", "Layer2ScrollV", "Layer2SpeedH", "Layer2SpeedV"}};
  // The layer must be 1 or 2, as it indexes the name table unchecked.
  const char* const* n = kNames[layer - 1];
  f.String(firstId, n[0], Picture, false);
  f.Byte(firstId + 1, n[1], ScrollH, 0);
  f.Byte(firstId + 2, n[2], ScrollV, 0);
  f.Int(firstId + 3, n[3], SpeedH, 0);
  f.Int(firstId + 4, n[4], SpeedV, 0);
}

void TLcfGroundItem::DescribeFields(TCatalogFields& f) {
  f.String(1, "Name", Name, false);
  f.Int(2, "Damage", Damage, 0);
  f.Int(3, "EncounterRate", EncounterRate, 100);
  f.String(4, "Backdrop", Backdrop, false);
  f.Byte(5, "BoatPass", BoatPass, 0);
  f.Byte(6, "ShipPass", ShipPass, 0);
  // Airships may pass and land by default, while boats and ships may not pass.
  f.Byte(7, "AirshipPass", AirshipPass, 1);
  f.Byte(9, "AirshipLand", AirshipLand, 1);
  f.Fixed(11, "BushDepth", &BushDepth, 1);
  f.Record(15, "StepSound", StepSound);
  f.Byte(16, "StepSoundOnDamage", StepSoundOnDamage, 0);
  f.Int(17, "BackdropKind", BackdropKind, 0);
  Layer1.Describe(f, 21, 1);
  f.Byte(30, "Layer2Used", Layer2Used, 0);
  Layer2.Describe(f, 31, 2);
  f.Int(40, "SpecialFormations", SpecialFormations, 0);
  static const char* const kChance[4] = {"FormationChance1", "FormationChance2", "FormationChance3",
                                         "FormationChance4"};
  static const int32_t kChanceDefaults[4] = {15, 10, 10, 5};
  // Chunks 41 to 44: formation 1 defaults to 15 under id 41, formation 4 to 5 under id 44.
  for (int i = 0; i < 4; ++i)
    f.Int(41 + i, kChance[i], FormationChance[i], kChanceDefaults[i]);
  f.Int(45, "Chunk45", Chunk45, 0);
  f.Int(46, "GridBaseY", GridBaseY, 120);
  f.Int(47, "GridAngle", GridAngle, 392);
  f.Int(48, "GridDepth", GridDepth, 16000);
}

}  // namespace velkor
