/*
 * Passes the game's events on to plug-ins once an inline test in the header has found that some
 * plug-in wants the slot. Objects go out as lent handles, so a plug-in holds a number to hand back
 * and not a pointer. Ask calls return the plug-ins' answer, and false changes what the game does
 * next; Tell calls only report. Without a plug-in host each question answers true and each report
 * does nothing, so the game goes on as usual.
 */
#include "pluginhost/Hooks.h"

#include "battle/LGD_Unit.h"
#include "graphics/LGD_Picture.h"
#include "pluginhost/PluginHost.h"
#include "world/LGD_Character.h"

namespace velkor::hooks {

// Starts at 0, so no slot counts as wanted until bits are set here. Slot 12, for example, is the
// bit with value 4096.
uint32_t WantedSlots = 0;

namespace detail {

namespace {

uint8_t Flag(bool value) {
  return value ? 1 : 0;
}

// Uses PluginHost without testing it, so it may run only behind such a test. The callers below
// therefore place it to the right of || or inside an if.
VelkorHandle Lend(int kind, const void* object, int32_t id, bool monster = false) {
  TPluginHost::TLent lent;
  lent.kind = kind;
  lent.object = object;
  lent.id = id;
  lent.monster = monster;
  return PluginHost->Lend(lent);
}

// 10001 is the id under which the host table looks the hero up again; any other id is searched
// among the map's events.
VelkorHandle LendCharacter(const TLcfgCharacter& c, bool hero) {
  return Lend(TPluginHost::kCharacter, &c, hero ? 10001 : c.EventId());
}

// The position, not the battler's own id, is what the host table uses to find it again.
VelkorHandle LendBattler(const TLcfgUnitItem& b, bool monster, int index) {
  return Lend(TPluginHost::kBattler, &b, index, monster);
}

// A hero's party position or a monster's slot, from 0; -1 when the battler is in neither.
int BattlerIndex(const TLcfgUnitItem& b) {
  // Monster ids count from 1 and positions from 0, so id 3 gives position 2.
  if (b.IsMonster()) return b.Id() - 1;
  for (int k = 0; BattleParty && k < BattleParty->MemberCount(); ++k)
    if (BattleParty->MemberAt(k) == &b) return k;
  // The handle is still lent with -1, but the host table's range test finds no battler there, so
  // reading it gives the empty answers.
  return -1;
}

}  // namespace

void Simple(int slot) {
  if (PluginHost) PluginHost->Tell<void (*)()>(slot);
}

void WithNumber(int slot, int32_t value) {
  if (PluginHost) PluginHost->Tell<void (*)(int32_t)>(slot, value);
}

bool SetVariable(int32_t id, int32_t value) {
  return !PluginHost || PluginHost->Ask<VelkorOnSetVariable>(VELKOR_ON_SET_VARIABLE, id, value);
}

bool SetSwitch(int32_t id, bool value) {
  return !PluginHost || PluginHost->Ask<VelkorOnSetSwitch>(VELKOR_ON_SET_SWITCH, id, Flag(value));
}

bool DrawPicture(const TLcfgPictureItem& picture) {
  return !PluginHost ||
         PluginHost->Ask<VelkorOnDrawPicture>(VELKOR_ON_DRAW_PICTURE,
                                              Lend(TPluginHost::kPicture, &picture, picture.Id()));
}

void PictureDrawn(const TLcfgPictureItem& picture) {
  if (PluginHost)
    PluginHost->Tell<VelkorOnPictureDrawn>(VELKOR_ON_PICTURE_DRAWN,
                                           Lend(TPluginHost::kPicture, &picture, picture.Id()));
}

// Lent by its EventId(), as hero is passed as false.
bool CheckOnScreen(const TLcfgCharacter& character) {
  return !PluginHost || PluginHost->Ask<VelkorOnCheckEventOnScreen>(
                            VELKOR_ON_CHECK_EVENT_ON_SCREEN, LendCharacter(character, false));
}

bool DrawCharacter(const TLcfgCharacter& character, bool hero) {
  return !PluginHost || PluginHost->Ask<VelkorOnDrawEvent>(
                            VELKOR_ON_DRAW_EVENT, LendCharacter(character, hero), Flag(hero));
}

void CharacterDrawn(const TLcfgCharacter& character, bool hero) {
  if (PluginHost)
    PluginHost->Tell<VelkorOnEventDrawn>(VELKOR_ON_EVENT_DRAWN, LendCharacter(character, hero),
                                         Flag(hero));
}

bool DrawBattler(const TLcfgUnitItem& battler, bool monster, int index) {
  return !PluginHost || PluginHost->Ask<VelkorOnDrawBattler>(VELKOR_ON_DRAW_BATTLER,
                                                             LendBattler(battler, monster, index),
                                                             Flag(monster), int32_t{index});
}

void BattlerDrawn(const TLcfgUnitItem& battler, bool monster, int index) {
  if (PluginHost)
    PluginHost->Tell<VelkorOnBattlerDrawn>(VELKOR_ON_BATTLER_DRAWN,
                                           LendBattler(battler, monster, index), Flag(monster),
                                           int32_t{index});
}

// The caller gives no position, so it is worked out here for the handle.
void DoBattlerAction(const TLcfgUnitItem& battler, bool firstCall) {
  if (PluginHost)
    PluginHost->Tell<VelkorOnDoBattlerAction>(
        VELKOR_ON_DO_BATTLER_ACTION,
        LendBattler(battler, battler.IsMonster(), BattlerIndex(battler)), Flag(firstCall));
}

void BattlerActionDone(const TLcfgUnitItem& battler, bool finished) {
  if (PluginHost)
    PluginHost->Tell<VelkorOnBattlerActionDone>(
        VELKOR_ON_BATTLER_ACTION_DONE,
        LendBattler(battler, battler.IsMonster(), BattlerIndex(battler)), Flag(finished));
}

// Serves two slots that share one argument list. Only the drawing question can return false; the
// report about the status window returns true, which its caller ignores.
bool ActionWindow(int slot, intptr_t a, intptr_t b, intptr_t c, intptr_t d, intptr_t e,
                  int32_t call) {
  if (!PluginHost) return true;
  if (slot == VELKOR_ON_DRAW_BATTLE_ACTION_WINDOW)
    return PluginHost->Ask<VelkorOnDrawBattleActionWindow>(slot, a, b, c, d, e, call);
  PluginHost->Tell<VelkorOnBattleStatusWindowDrawn>(slot, a, b, c, d, e, call);
  return true;
}

// The rectangle is copied into the lent record, so reading it later does not depend on the
// caller's variable.
void BackgroundDrawn(const TRect& rect) {
  if (!PluginHost) return;
  TPluginHost::TLent lent;
  lent.kind = TPluginHost::kRect;
  lent.rect = rect;
  PluginHost->Tell<VelkorOnSceneBackgroundDrawn>(VELKOR_ON_SCENE_BACKGROUND_DRAWN,
                                                 PluginHost->Lend(lent));
}

// WantedSlots is not tested on this path, so the host hears of a close request even if no plug-in
// has the slot.
void CloseRequested() {
  if (PluginHost) PluginHost->RequestClose();
}

}  // namespace detail

}  // namespace velkor::hooks
