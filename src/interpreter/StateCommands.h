// The commands that test and change the game-wide state: the conditional branch's condition,
// switches, variables with their arithmetic and operands, and the two timers.
#pragma once

#include <algorithm>
#include <cstdint>

#include "data/LD_EventScript.h"
#include "world/LGD_System.h"

namespace velkor {

class TLcfgBaseScripter;
class TScriptCommandTable;

// Results of the variable command stay within these.
constexpr int32_t kVariableMin = -9999999, kVariableMax = 9999999;

// The value a constant-or-variable operand pair names: kind 0 the value itself, 1 the variable
// with that id; any other kind reads 0.
int32_t ReadOperand(int32_t kind, int32_t value);

// A uniform value between two bounds in either order; any span of 32-bit bounds is drawn.
int32_t RandomBetween(int32_t a, int32_t b);

// Calls `each` for the switch or variable ids a target (kind 0 one id, 1 an inclusive range,
// 2 the id held in a variable) names, in ascending order, clipped to the ids the system state
// keeps. A reversed range and an unknown kind name nothing.
template <class Each>
void ForEachStateId(int32_t kind, int32_t first, int32_t last, Each each) {
  if (!GameSystem) return;
  int64_t from = 0, to = -1;
  switch (kind) {
    case 0:
      from = to = first;
      break;
    case 1:
      from = first, to = last;
      break;
    case 2:
      from = to = GameSystem->GetVariable(first);
      break;
    default:
      return;
  }
  // Ids past the kept ones are ignored on write anyway; clipping first keeps a range such as
  // 1..2^31-1 from looping two billion times.
  from = std::max<int64_t>(from, 1);
  to = std::min<int64_t>(to, TLcfgSystem::kMaxId);
  for (int64_t id = from; id <= to; ++id)
    each(static_cast<int>(id));
}

// The condition of a conditional branch line; unknown kinds are false.
bool StateCondition(TLcfgBaseScripter& scripter, const TLcfEventScriptLine& line);

// 10210, 10220 and 10230, and the branch condition.
void RegisterStateCommands(TScriptCommandTable& table);

}  // namespace velkor
