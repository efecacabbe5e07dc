// The key input command: which keys it accepts, the time store, and the waiting and
// non-waiting forms (the interpreter's step finishes a waiting one).
#include "interpreter/LGD_Scripter.h"
#include "interpreter/ScriptCommands.h"

namespace velkor {
namespace {

// Sets the filters from the line. The four single-direction flags come from integers 5..9 of a
// line of exactly ten integers, and from 9..13 of a longer one, whose 5..8 are the digits,
// symbols and time store; a ten-integer line has no time store.
void SetFilters(TLcfgBaseScripter& s, const TLcfEventScriptLine& line) {
  const int count = line.ArgCount();
  auto flag = [&line](int i) -> uint8_t { return line.Arg(i) != 0; };
  s.KeyInputVariable = line.Arg(0);
  s.KeyDirections = flag(2);
  s.KeyDecision = flag(3);
  s.KeyCancel = flag(4);
  s.KeyNumbers = s.KeySymbols = s.KeyShift = 0;
  s.KeyDown = s.KeyLeft = s.KeyRight = s.KeyUp = 0;
  s.TimeVariable = 0;
  s.StoreTime = 0;
  if (count <= 5) return;
  int singles = -1;
  if (count == 10) {
    singles = 5;
  } else {
    s.KeyNumbers = flag(5);
    s.KeySymbols = flag(6);
    s.TimeVariable = line.Arg(7);
    s.StoreTime = flag(8);
    if (count > 10) singles = 9;
  }
  if (singles >= 0) {
    s.KeyShift = flag(singles);
    s.KeyDown = flag(singles + 1);
    s.KeyLeft = flag(singles + 2);
    s.KeyRight = flag(singles + 3);
    s.KeyUp = flag(singles + 4);
    s.KeyDirections = 0;
  }
  // All four single directions read as the combined one.
  if (s.KeyDown && s.KeyLeft && s.KeyRight && s.KeyUp) {
    s.KeyDown = s.KeyLeft = s.KeyRight = s.KeyUp = 0;
    s.KeyDirections = 1;
  }
}

}  // namespace

void RegisterKeyInputCommands(TScriptCommandTable& table) {
  table.Register(
      11610, [](TLcfgBaseScripter& s, TLcfgScriptData&, const TLcfEventScriptLine& line) {
        SetFilters(s, line);
        if (s.StoreTime) s.TimeCounter = 0;
        if (line.Arg(1) != 0) {
          s.KeyInputWaiting = 1;
          ScriptWorld->ClearNewPresses();
          return;
        }
        ScriptWorld->SetVariable(s.KeyInputVariable, s.ReadKey(ScriptWorld->HeldButtons()));
        ScriptWorld->RefreshPages();
      });
}

}  // namespace velkor
