/*
 * Ties the chunk numbers of a hero's weapon or skill settings to fields and defaults. The numbers
 * belong to the stored format, so a field can be renamed but not renumbered.
 */
#include "data/LD_CBAData.h"

namespace velkor {

void TLcfCBADataItem::DescribeFields(TCatalogFields& f) {
  f.Int(2, "Chunk2", Chunk2, 0);
  f.Int(3, "WeaponShowKind", WeaponShowKind, 0);
  f.Int(4, "WeaponAnimation", WeaponAnimation, 0);
  f.Int(5, "Movement", Movement, 0);
  f.Int(6, "AfterImage", AfterImage, 0);
  f.Int(7, "Hits", Hits, 0);
  f.Byte(8, "Ranged", Ranged, 0);
  f.Int(9, "ProjectileAnimation", ProjectileAnimation, 0);
  f.Int(12, "ProjectileSpeed", ProjectileSpeed, 0);
  f.Int(13, "BattleAnimation", BattleAnimation, 1);
  f.Int(14, "Pose", Pose, 3);
}

}  // namespace velkor
