/*
 * Binds a job class's fields to chunk ids, leaving the shared battler fields to its traits object.
 */
#include "data/LD_Job.h"

namespace velkor {

void TLcfJobItem::DescribeFields(TCatalogFields& f) {
  f.String(1, "Name", Name, false);
  f.String(2, "Chunk2", Chunk2, false);
  Traits.DescribeFlagsAndCurves(f);
  f.Int(62, "BattlePoseSet", Traits.BattlePoseSet, 1);
  f.List(63, "Skills", Skills);
  Traits.DescribeRanksAndCommands(f);
}

}  // namespace velkor
