// TLcfgCommonEventItem: the run-time state of one database common event (its parallel
// interpreter), and TLcfgCommonEvent, one such state per common event with the autostart test
// and the parallel update.
#pragma once

#include "data/Catalog.h"

namespace velkor {

class TLcfCommonEventItem;

class TLcfgCommonEventItem : public TCatalogItem {
 public:
  static constexpr const char* kNotFoundText =
      "Event script referenced a common event that does not exist.";
  explicit TLcfgCommonEventItem(int32_t id = 0) : TCatalogItem(id) { Clear(); }

  // The interpreter state (chunk 1) arrives with the interpreter; until then it is kept as read.
  void DescribeFields(TCatalogFields&) override {}

  // The database's common event of this id; null when the database has none.
  const TLcfCommonEventItem* Record() const;
  // The switch condition, when the common event has one, is on.
  bool SwitchHolds() const;
  // Trigger 3, its switch on and a script longer than its end line.
  bool WantsAutostart() const;
  // Trigger 4 with its switch on: runs through the interpreter's slot for this frame.
  void UpdateParallel();
};

class TLcfgCommonEvent : public TCatalogOf<TLcfgCommonEventItem> {
 public:
  // A fresh state for every database common event, none other.
  void Rebuild();
  // After reading a save: states for common events the save lacks.
  void AddMissing();
  // Parallel common events in id order.
  void UpdateParallel();
};

}  // namespace velkor
