// What the map state and its events ask of the party and of the event interpreter. The party
// state and the interpreter fill these in; until they exist the test scene and the tests do.
#pragma once

#include <cstdint>
#include <functional>

namespace velkor {

class TLcfgEventItem;
class TLcfgCommonEventItem;

// The party's answers to page conditions and to the event-save rule.
class TPartyQueries {
 public:
  virtual ~TPartyQueries() = default;
  virtual bool HasItem(int itemId) const = 0;
  virtual bool HasMember(int heroId) const = 0;
  // Remaining whole seconds of timer 1 or 2.
  virtual int TimerSeconds(int timer) const = 0;
  // The edit counter of the map the party was saved on.
  virtual int32_t MapSerial() const = 0;
};

// The interpreter's side: whether the main interpreter runs a script, and the parallel runs.
// An empty slot means no interpreter: the main one is idle and parallel pages do nothing.
struct TInterpreterSlots {
  std::function<bool()> MainRunning;
  // Loads the page's script when the event's own interpreter is empty, then runs it a frame.
  std::function<void(TLcfgEventItem&)> RunParallelEvent;
  // Empties the event's own interpreter (a new page was selected).
  std::function<void(TLcfgEventItem&)> ResetParallelEvent;
  std::function<void(TLcfgCommonEventItem&)> RunParallelCommon;

  bool IsMainRunning() const { return MainRunning && MainRunning(); }
};

extern TPartyQueries* GamePartyQueries;
extern TInterpreterSlots GameInterpreter;

}  // namespace velkor
