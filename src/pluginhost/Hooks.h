// The hook points the runtime calls plug-ins at. Each is an inline test of one bit, so a slot no
// plug-in implements costs the game nothing more; the work is in Hooks.cpp.
#pragma once

#include <cstdint>

#include "graphics/OrvaneTypes.h"

namespace velkor {

class TLcfgCharacter;
class TLcfgPictureItem;
class TLcfgUnitItem;

namespace hooks {

// Bit s: some plug-in implements slot s. Cleared while a plug-in runs, so nothing the host does
// for it calls back into plug-ins.
extern uint32_t WantedSlots;
inline bool Wanted(int slot) {
  return (WantedSlots >> slot) & 1u;
}

// While it lives no hook calls a plug-in: for reading the game's state on the runtime's own
// behalf (the state dump), which no plug-in should see as the game's reads.
class TQuietHooks {
 public:
  TQuietHooks() : saved_(WantedSlots) { WantedSlots = 0; }
  ~TQuietHooks() { WantedSlots = saved_; }
  TQuietHooks(const TQuietHooks&) = delete;
  TQuietHooks& operator=(const TQuietHooks&) = delete;

 private:
  uint32_t saved_;
};

namespace detail {
void Simple(int slot);
void WithNumber(int slot, int32_t value);
bool SetVariable(int32_t id, int32_t value);
bool SetSwitch(int32_t id, bool value);
bool DrawPicture(const TLcfgPictureItem& picture);
void PictureDrawn(const TLcfgPictureItem& picture);
bool CheckOnScreen(const TLcfgCharacter& character);
bool DrawCharacter(const TLcfgCharacter& character, bool hero);
void CharacterDrawn(const TLcfgCharacter& character, bool hero);
bool DrawBattler(const TLcfgUnitItem& battler, bool monster, int index);
void BattlerDrawn(const TLcfgUnitItem& battler, bool monster, int index);
void DoBattlerAction(const TLcfgUnitItem& battler, bool firstCall);
void BattlerActionDone(const TLcfgUnitItem& battler, bool finished);
bool ActionWindow(int slot, intptr_t a, intptr_t b, intptr_t c, intptr_t d, intptr_t e,
                  int32_t call);
void BackgroundDrawn(const TRect& rect);
void CloseRequested();
}  // namespace detail

// Start-up and session.
inline void InitFinished() {
  if (Wanted(1)) detail::Simple(1);
}
inline void TitleInit() {
  if (Wanted(2)) detail::Simple(2);
}
inline void NewGame() {
  if (Wanted(3)) detail::Simple(3);
}
inline void GameLoaded(int slot) {
  if (Wanted(4)) detail::WithNumber(4, slot);
}
inline void GameSaved(int slot) {
  if (Wanted(5)) detail::WithNumber(5, slot);
}
// Every close request comes here; only the first reaches the plug-ins.
inline void CloseRequested() {
  detail::CloseRequested();
}

// Frames.
inline void Frame(int scene) {
  if (Wanted(7)) detail::WithNumber(7, scene);
}
inline void DrawScreen() {
  if (Wanted(14)) detail::Simple(14);
}

// Switches and variables: false keeps the stored value.
inline bool SetVariable(int32_t id, int32_t value) {
  return !Wanted(8) || detail::SetVariable(id, value);
}
inline void GetVariable(int32_t id) {
  if (Wanted(9)) detail::WithNumber(9, id);
}
inline bool SetSwitch(int32_t id, bool value) {
  return !Wanted(10) || detail::SetSwitch(id, value);
}
inline void GetSwitch(int32_t id) {
  if (Wanted(11)) detail::WithNumber(11, id);
}

// Interpreters: whether a command runs through ExecuteHooked.
inline bool CommandHooksOn() {
  return Wanted(12) || Wanted(13);
}

// Drawing: false skips the drawing.
inline bool DrawPicture(const TLcfgPictureItem& picture) {
  return !Wanted(15) || detail::DrawPicture(picture);
}
inline void PictureDrawn(const TLcfgPictureItem& picture) {
  if (Wanted(16)) detail::PictureDrawn(picture);
}
// False: the character counts as on screen without the test.
inline bool CheckOnScreen(const TLcfgCharacter& character) {
  return !Wanted(17) || detail::CheckOnScreen(character);
}
inline bool DrawCharacter(const TLcfgCharacter& character, bool hero) {
  return !Wanted(18) || detail::DrawCharacter(character, hero);
}
inline void CharacterDrawn(const TLcfgCharacter& character, bool hero) {
  if (Wanted(19)) detail::CharacterDrawn(character, hero);
}
inline bool DrawBattler(const TLcfgUnitItem& battler, bool monster, int index) {
  return !Wanted(20) || detail::DrawBattler(battler, monster, index);
}
inline void BattlerDrawn(const TLcfgUnitItem& battler, bool monster, int index) {
  if (Wanted(21)) detail::BattlerDrawn(battler, monster, index);
}
// Slot 22 before the status window (call 0) and the command window (call 1); slot 23 after
// the status window.
inline bool DrawActionWindow(intptr_t a, intptr_t b, intptr_t c, intptr_t d, intptr_t e,
                             int32_t call) {
  return !Wanted(22) || detail::ActionWindow(22, a, b, c, d, e, call);
}
inline void StatusWindowDrawn(intptr_t a, intptr_t b, intptr_t c, intptr_t d, intptr_t e) {
  if (Wanted(23)) detail::ActionWindow(23, a, b, c, d, e, 0);
}
inline void DoBattlerAction(const TLcfgUnitItem& battler, bool firstCall) {
  if (Wanted(25)) detail::DoBattlerAction(battler, firstCall);
}
inline void BattlerActionDone(const TLcfgUnitItem& battler, bool finished) {
  if (Wanted(26)) detail::BattlerActionDone(battler, finished);
}
// After a menu-type scene filled its background: every such scene fills through this.
inline void BackgroundDrawn(const TRect& rect) {
  if (Wanted(27)) detail::BackgroundDrawn(rect);
}

}  // namespace hooks
}  // namespace velkor
