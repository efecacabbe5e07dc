// Map events: each with its pages, and each page with its start conditions, graphic, movement,
// move route and script.
#pragma once

#include <memory>
#include <string>

#include "data/Catalog.h"
#include "data/LD_EventScript.h"
#include "data/LD_MoveRoute.h"

namespace velkor {

// Start conditions of a page.
class TLcfEventCondition : public TCatalogBaseItem {
 public:
  enum : uint8_t {
    kSwitchA = 1,
    kSwitchB = 2,
    kVariable = 4,
    kItem = 8,
    kHero = 16,
    kTimer1 = 32,
    kTimer2 = 64,
  };
  TLcfEventCondition() { Clear(); }

  uint8_t Flags;
  int32_t SwitchA, SwitchB, VariableId, VariableValue, ItemId, HeroId;
  int32_t Timer1Seconds, Timer2Seconds, VariableOperator;

  void DescribeFields(TCatalogFields& f) override;
};

class TLcfEventPageItem : public TLcfBaseEventPageItem {
 public:
  explicit TLcfEventPageItem(int32_t id = 0) : TLcfBaseEventPageItem(id) { Clear(); }
  static constexpr const char* kNotFoundText =
      "Event script referenced an event page that does not exist.";

  TLcfEventCondition Condition;
  std::string CharName;
  int32_t CharIndex;
  uint8_t CharDirection;
  int32_t CharPattern;
  uint8_t Transparent;
  uint8_t MoveType;
  int32_t MoveFrequency;
  uint8_t Trigger;
  uint8_t Layer;
  uint8_t OverlapForbidden;
  uint8_t AnimType;
  int32_t MoveSpeed;
  TLcfMoveRoute MoveRoute;

  void DescribeFields(TCatalogFields& f) override;
  void Clear() override;
};

class TLcfEventPage : public TCatalogOf<TLcfEventPageItem> {
 public:
  // Reading decodes a page's script anew, so a page to read starts without the end line a
  // cleared page holds.
  std::unique_ptr<TCatalogItem> NewItemToRead(int32_t id) const override;
};

class TLcfEventItem : public TCatalogItem {
 public:
  explicit TLcfEventItem(int32_t id = 0) : TCatalogItem(id) { Clear(); }
  static constexpr const char* kNotFoundText =
      "Event script referenced an event that does not exist.";

  std::string Name;
  int32_t X, Y;
  TLcfEventPage Pages;

  void DescribeFields(TCatalogFields& f) override;
  void Clear() override;

 protected:
  void PrepareChunk(TCatalogVarData& d, uint64_t length, TCatalogReader& r) override;
  void AfterRead(TCatalogReader& r) override;

 private:
  bool pagesRead_ = false;  // while reading: the pages chunk came
};

// The events of a map (chunk 81 of the map unit).
class TLcfEvent : public TCatalogOf<TLcfEventItem> {
 public:
  // An event to read starts without the first page a cleared event holds: most events bring
  // their pages, and an event without the pages chunk gets its first page after reading.
  std::unique_ptr<TCatalogItem> NewItemToRead(int32_t id) const override;
};

}  // namespace velkor
