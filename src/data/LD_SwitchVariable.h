// The names of the game's switches and variables (database sections 23 and 24); the lists'
// sizes are how many of each the game defines.
#pragma once

#include <string>

#include "data/Catalog.h"

namespace velkor {

class TLcfSwitchItem : public TCatalogItem {
 public:
  explicit TLcfSwitchItem(int32_t id = 0) : TCatalogItem(id) { Clear(); }
  static constexpr const char* kNotFoundText =
      "Event script referenced a switch that does not exist.";
  std::string Name;
  void DescribeFields(TCatalogFields& f) override { f.String(1, "Name", Name, true); }
};

class TLcfVariableItem : public TCatalogItem {
 public:
  explicit TLcfVariableItem(int32_t id = 0) : TCatalogItem(id) { Clear(); }
  static constexpr const char* kNotFoundText =
      "Event script referenced a variable that does not exist.";
  std::string Name;
  void DescribeFields(TCatalogFields& f) override { f.String(1, "Name", Name, true); }
};

class TLcfSwitch : public TCatalogOf<TLcfSwitchItem> {};
class TLcfVariable : public TCatalogOf<TLcfVariableItem> {};

}  // namespace velkor
