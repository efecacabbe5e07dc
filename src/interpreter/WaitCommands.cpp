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
                   s.WaitFrames = std::max(ScriptFrames(line.Arg(0)), 1);
                 });
}

}  // namespace velkor
