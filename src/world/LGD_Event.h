// TLcfgEventItem: the run-time state of one map event (its character, active page and start
// request), and TLcfgEvent, the map state's list of them.
#pragma once

#include <cstdint>

#include "data/Catalog.h"
#include "interpreter/LGD_Scripter.h"
#include "world/LGD_Character.h"

namespace velkor {

// The comparisons of variable conditions: 0 =, 1 >=, 2 <=, 3 >, 4 <, 5 !=; others never hold.
bool CompareValues(int32_t value, int32_t constant, int op);

class TLcfEventItem;
class TLcfEventPageItem;

class TLcfgEventItem : public TLcfgCharacter {
 public:
  static constexpr const char* kNotFoundText =
      "Event script referenced an event that does not exist.";
  // Triggers of a page; kNoTrigger stands for an event without one.
  enum : int {
    kDecision = 0,
    kHeroTouch = 1,
    kEventTouch = 2,
    kAutostart = 3,
    kParallel = 4,
    kNoTrigger = 5
  };

  explicit TLcfgEventItem(int32_t id = 0) : TLcfgCharacter(id) { Clear(); }

  uint8_t StartRequested;
  int32_t PageRouteIndex;
  uint8_t StartedByDecision;
  // Runs the page's script while its trigger is parallel; reset when the page changes.
  TLcfgRegularScripter ParallelScript;

  // The event record of the loaded map with this id, and the page in effect (none: inactive).
  const TLcfEventItem* MapEvent = nullptr;
  const TLcfEventPageItem* ActivePage = nullptr;
  int ListIndex = 0;  // position in the map state's list

  void DescribeFields(TCatalogFields& f) override;
  void Clear() override;

  void SelectPage();
  int ActivePageId() const;
  int Trigger() const;
  int MoveType() const;
  // True when the event was set to start.
  bool Start();
  void CheckTouchHere();
  void CheckBump();

  int EventId() const override { return Id(); }
  void Draw(const TCharacterCanvas& canvas) override;
  void UpdateFacing() override;
  bool StepToward(int direction) override;
  void DecideMovement() override;
  void Update() override;

 protected:
  void Moved(int oldX, int oldY) override;

 private:
  // The wait before the next autonomous move: random movers draw it, routes wait half.
  int DrawWaitLimit(bool forNewPage) const;
};

class TLcfgEvent : public TCatalogOf<TLcfgEventItem> {
 public:
  // By list index or by id; both raise the missing-event error.
  TLcfgEventItem& At(int index) const;
  TLcfgEventItem& Find(int32_t id) const;
  void RefreshPages();
};

}  // namespace velkor
