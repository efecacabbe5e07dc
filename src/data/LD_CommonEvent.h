// Common events (database section 25): scripts started by a trigger or called by other scripts.
#pragma once

#include <string>

#include "data/Catalog.h"
#include "data/LD_EventScript.h"

namespace velkor {

class TLcfCommonEventItem : public TLcfBaseEventPageItem {
 public:
  enum : uint8_t { kAutostart = 3, kParallel = 4, kCalled = 5 };
  explicit TLcfCommonEventItem(int32_t id = 0) : TLcfBaseEventPageItem(id) { Clear(); }
  static constexpr const char* kNotFoundText =
      "Event script referenced a common event that does not exist.";

  std::string Name;
  uint8_t Trigger;
  uint8_t SwitchCondition;
  int32_t SwitchId;

  void DescribeFields(TCatalogFields& f) override;
  void Clear() override;
};

class TLcfCommonEvent : public TCatalogOf<TLcfCommonEventItem> {};

}  // namespace velkor
