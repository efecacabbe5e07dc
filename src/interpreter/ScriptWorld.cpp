/*
 * Backs the empty world's look-ups: with no events or common events to return, asking for a script
 * or a map event throws ELcfNotFound instead of returning null.
 */
#include "interpreter/ScriptWorld.h"

#include "data/Catalog.h"
#include "shell/StringTable.h"

namespace velkor {

TScriptPtr TEmptyScriptWorld::ActivePageScript(int32_t) {
  throw ELcfNotFound(strings::kNoEvent);
}

TScriptPtr TEmptyScriptWorld::EventPageScript(int32_t, int32_t) {
  throw ELcfNotFound(strings::kNoEvent);
}

TScriptPtr TEmptyScriptWorld::CommonEventScript(int32_t) {
  throw ELcfNotFound(strings::kNoCommonEvent);
}

TLcfgCharacter* TEmptyScriptWorld::MapEvent(int32_t) {
  throw ELcfNotFound(strings::kNoEvent);
}

}  // namespace velkor
