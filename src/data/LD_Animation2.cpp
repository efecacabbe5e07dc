/*
 * Describes the stored fields of battle pose sets and fills a new set with its standard contents.
 * Clear gives both lists their fixed sizes and names the leading poses.
 */
#include "data/LD_Animation2.h"

namespace velkor {

void TLcfBattleMyCharacterItem::DescribeFields(TCatalogFields& f) {
  f.String(1, "Name", Name, false);
  f.String(2, "FileName", FileName, false);
  f.Int(3, "Row", Row, 0);
  f.Int(4, "Kind", Kind, 0);
  f.Int(5, "BattleAnimation", BattleAnimation, 1);
}

void TLcfCBAWeaponItem::DescribeFields(TCatalogFields& f) {
  f.String(1, "Name", Name, false);
  f.String(2, "FileName", FileName, false);
  f.Int(3, "Row", Row, 0);
}

void TLcfAnimation2Item::DescribeFields(TCatalogFields& f) {
  f.String(1, "Name", Name, false);
  f.Int(2, "Speed", Speed, 20);
  f.List(10, "Poses", Poses);
  f.List(11, "Weapons", Weapons);
}

void TLcfAnimation2Item::Clear() {
  ClearFields();
  static const char* const kPoseNames[12] = {
      "Idle Stance", "Right Hand", "Left Hand",    "Skill",         "Dead",    "Damage",
      "Bad Status",  "Defend",     "Walking Left", "Walking Right", "Victory", "Item"};
  // The list must be sized before ItemAt is used below. Only the first 12 of the 32 poses get a
  // name here, and kPoses may not drop below 12.
  Poses.SetCount(kPoses);
  for (int i = 0; i < 12; ++i)
    Poses.ItemAt(i)->Name = kPoseNames[i];
  Weapons.SetCount(kWeapons);
}

}  // namespace velkor
