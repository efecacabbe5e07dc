// The commands that test and change the game-wide state: the conditional branch's condition,
// switches, variables with their arithmetic and operands, and the two timers.
#pragma once

#include <cstdint>
#include <functional>

#include "data/LD_EventScript.h"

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
void ForEachStateId(int32_t kind, int32_t first, int32_t last,
                    const std::function<void(int)>& each);

// The condition of a conditional branch line; unknown kinds are false.
bool StateCondition(TLcfgBaseScripter& scripter, const TLcfEventScriptLine& line);

// 10210, 10220 and 10230, and the branch condition.
void RegisterStateCommands(TScriptCommandTable& table);

}  // namespace velkor
