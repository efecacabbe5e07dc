#include "data/LD_Ground.h"

namespace velkor {

void TLcfGroundItem::DescribeFields(TCatalogFields& f) {
  f.String(1, "Name", Name, false);
  f.Int(2, "Damage", Damage, 0);
  f.Int(3, "EncounterRate", EncounterRate, 100);
  f.String(4, "Backdrop", Backdrop, false);
  f.Byte(5, "BoatPass", BoatPass, 0);
  f.Byte(6, "ShipPass", ShipPass, 0);
  f.Byte(7, "AirshipPass", AirshipPass, 1);
  f.Byte(9, "AirshipLand", AirshipLand, 1);
  f.Fixed(11, "BushDepth", &BushDepth, 1);
  f.Record(15, "StepSound", StepSound);
  f.Byte(16, "StepSoundOnDamage", StepSoundOnDamage, 0);
  f.Int(17, "BackdropKind", BackdropKind, 0);
  f.String(21, "Layer1Picture", Layer1.Picture, false);
  f.Byte(22, "Layer1ScrollH", Layer1.ScrollH, 0);
  f.Byte(23, "Layer1ScrollV", Layer1.ScrollV, 0);
  f.Int(24, "Layer1SpeedH", Layer1.SpeedH, 0);
  f.Int(25, "Layer1SpeedV", Layer1.SpeedV, 0);
  f.Byte(30, "Layer2Used", Layer2Used, 0);
  f.String(31, "Layer2Picture", Layer2.Picture, false);
  f.Byte(32, "Layer2ScrollH", Layer2.ScrollH, 0);
  f.Byte(33, "Layer2ScrollV", Layer2.ScrollV, 0);
  f.Int(34, "Layer2SpeedH", Layer2.SpeedH, 0);
  f.Int(35, "Layer2SpeedV", Layer2.SpeedV, 0);
  f.Int(40, "SpecialFormations", SpecialFormations, 0);
  static const char* const kChance[4] = {"FormationChance1", "FormationChance2", "FormationChance3",
                                         "FormationChance4"};
  static const int32_t kChanceDefaults[4] = {15, 10, 10, 5};
  for (int i = 0; i < 4; ++i)
    f.Int(41 + i, kChance[i], FormationChance[i], kChanceDefaults[i]);
  f.Int(45, "Chunk45", Chunk45, 0);
  f.Int(46, "GridBaseY", GridBaseY, 120);
  f.Int(47, "GridAngle", GridAngle, 392);
  f.Int(48, "GridDepth", GridDepth, 16000);
}

}  // namespace velkor
