// The dispatch table of the interpreters: command number to handler. The command families fill
// it; a number without a handler does nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "data/LD_EventScript.h"

namespace velkor {

class TLcfgBaseScripter;
class TLcfgScriptData;

// Runs one line of the running frame; the frame's LineIndex already points past it, so a
// handler that jumps sets the index of the next line itself.
using TScriptCommand =
    std::function<void(TLcfgBaseScripter&, TLcfgScriptData&, const TLcfEventScriptLine&)>;
// Decides a conditional branch line.
using TScriptCondition = std::function<bool(TLcfgBaseScripter&, const TLcfEventScriptLine&)>;

class TScriptCommandTable {
 public:
  // Codes outside 0..kMaxCode have no handler.
  static constexpr int32_t kMaxCode = 65535;

  void Register(int32_t code, TScriptCommand command);
  void Unregister(int32_t code);
  const TScriptCommand* Find(int32_t code) const {
    if (code < 0 || static_cast<size_t>(code) >= slots_.size()) return nullptr;
    uint32_t slot = slots_[static_cast<size_t>(code)];
    return slot ? &commands_[slot - 1] : nullptr;
  }

  // The conditional branch (12010) and its battle form (13310) ask these; unset reads false.
  TScriptCondition Condition;
  TScriptCondition BattleCondition;

 private:
  std::vector<uint32_t> slots_;  // by code: 1 + index into commands_, 0 for none
  std::vector<TScriptCommand> commands_;
};

// The table the game's interpreters use, with every command family registered.
TScriptCommandTable& GameScriptCommands();

// The block structure, calls, comments, ending and erasing.
void RegisterBlockCommands(TScriptCommandTable& table);
// The wait command (11410).
void RegisterWaitCommands(TScriptCommandTable& table);
// Show, move and erase picture (11110, 11120, 11130).
void RegisterPictureCommands(TScriptCommandTable& table);
// The system's settings and access flags, the map's settings, music and sound, the game flow.
void RegisterSystemCommands(TScriptCommandTable& table);
// Erase, show, tint, flash, shake, weather and the battle animation on the map.
void RegisterScreenCommands(TScriptCommandTable& table);
// The hero's place, events placed and swapped, terrain and event ids, visibility, flashes and
// the move routes' wait and end.
void RegisterCharacterCommands(TScriptCommandTable& table);
// Key input (11610).
void RegisterKeyInputCommands(TScriptCommandTable& table);

// Tenths of a second as frames at 60 a second, counted wide and kept in 0..2^31-1.
int ScriptFrames(int64_t tenths);

// What the shop command hands to the shop scene.
struct TShopOffer {
  int32_t Kind = 0;
  int32_t Style = 0;
  std::vector<int32_t> Items;
  // 0 when something was bought or sold, 1 otherwise; dropped when the script is gone.
  std::function<void(uint8_t)> Result;
};

// Where the shop and name-entry commands hand over; the game fills these with its scenes.
struct TSceneHandOver {
  std::function<void(TShopOffer)> Shop;
  std::function<void(int32_t heroId, int32_t letters, bool showName)> NameEntry;
};
extern TSceneHandOver GameHandOver;

// Messages, message options, face, choices, number input, shop, inn and name entry.
void RegisterMessageCommands(TScriptCommandTable& table);
// The options of the choice at choiceIndex that the window shows (its cancel branch left out).
int ShownChoiceCount(const TLcfEventScriptList& script, int choiceIndex);

}  // namespace velkor
