// The wait command: for a duration in tenths of a second, or for a key.
#include <algorithm>

#include "interpreter/LGD_Scripter.h"
#include "interpreter/ScriptCommands.h"

namespace velkor {

void RegisterWaitCommands(TScriptCommandTable& table) {
  table.Register(11410,
                 [](TLcfgBaseScripter& s, TLcfgScriptData&, const TLcfEventScriptLine& line) {
                   if (line.Arg(1) != 0) {
                     s.WaitKey = 1;
                     ScriptWorld->ClearNewPresses();
                     return;
                   }
                   // Tenths of a second at 60 frames a second; counted wide, so no duration
                   // overflows.
                   int64_t frames = std::clamp<int64_t>(int64_t{line.Arg(0)} * 6, 1, INT32_MAX);
                   s.WaitFrames = static_cast<int32_t>(frames);
                 });
}

}  // namespace velkor
