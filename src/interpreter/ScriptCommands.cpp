/*
 * Maps command codes to handlers through two arrays: slots_, indexed by code, holds a handler's
 * place in commands_ plus one, with 0 for none. GameScriptCommands fills one shared table on its
 * first call and returns it from then on.
 */
#include "interpreter/ScriptCommands.h"

#include "interpreter/PartyCommands.h"
#include "interpreter/StateCommands.h"

namespace velkor {

void TScriptCommandTable::Register(int32_t code, TScriptCommand command) {
  if (code < 0 || code > kMaxCode) return;
  size_t at = static_cast<size_t>(code);
  if (at >= slots_.size()) slots_.resize(at + 1, 0);
  // Registering a code again replaces its handler in place.
  if (slots_[at]) {
    commands_[slots_[at] - 1] = std::move(command);
    return;
  }
  commands_.push_back(std::move(command));
  // The size after the push is the place plus one.
  slots_[at] = static_cast<uint32_t>(commands_.size());
}

void TScriptCommandTable::Unregister(int32_t code) {
  if (code < 0 || static_cast<size_t>(code) >= slots_.size()) return;
  size_t at = static_cast<size_t>(code);
  // The handler's place stays (empty), so no other slot moves.
  if (slots_[at]) commands_[slots_[at] - 1] = nullptr;
  slots_[at] = 0;
}

TScriptCommandTable& GameScriptCommands() {
  static TScriptCommandTable table = [] {
    TScriptCommandTable t;
    RegisterBlockCommands(t);
    RegisterWaitCommands(t);
    RegisterStateCommands(t);
    RegisterPartyCommands(t);
    return t;
  }();
  return table;
}

}  // namespace velkor
