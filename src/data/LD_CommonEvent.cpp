/*
 * Describes a common event's stored fields, leaving the script chunks to DescribeScript, and makes
 * a cleared event one that is only called.
 */
#include "data/LD_CommonEvent.h"

namespace velkor {

void TLcfCommonEventItem::DescribeFields(TCatalogFields& f) {
  f.String(1, "Name", Name, true);
  f.Fixed(11, "Trigger", &Trigger, 1);
  f.Byte(12, "SwitchCondition", SwitchCondition, 0);
  f.Int(13, "SwitchId", SwitchId, 1);
  DescribeScript(f, 21, 22);
}

void TLcfCommonEventItem::Clear() {
  TLcfBaseEventPageItem::Clear();
  // Trigger is described without a default, so it is set here.
  Trigger = kCalled;
}

}  // namespace velkor
