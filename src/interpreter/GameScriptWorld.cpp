/*
 * Connects the script interpreter to the running game: questions and actions are passed on to the
 * global game objects, and where such an object may be missing the methods mostly answer with
 * false, 0 or nothing done. Scripts are handed out as shared copies, so a frame can go on running
 * after the map it came from is gone. Install makes the object the current ScriptWorld and sets
 * the interpreter's hooks for parallel events. Two of these hooks hold this object's address, so
 * Uninstall has to run before it is destroyed.
 */
#include "interpreter/GameScriptWorld.h"

#include "data/GameData.h"
#include "data/LD_CommonEvent.h"
#include "data/LD_DataBase.h"
#include "data/LD_Event.h"
#include "graphics/MessageWindow.h"
#include "interpreter/LGD_Scripter.h"
#include "platform/Keys.h"
#include "shell/MultiInput.h"
#include "shell/OrvaneDraw.h"
#include "shell/Settings.h"
#include "shell/StringTable.h"
#include "world/LGD_CommonEvent.h"
#include "world/LGD_Event.h"
#include "world/LGD_FieldLinks.h"
#include "world/LGD_Map.h"
#include "world/LGD_Party.h"
#include "world/LGD_PartyInfo.h"
#include "world/LGD_System.h"
#include "world/LS_Field.h"

namespace velkor {

namespace {

// Null without a map as well as for an unknown id, so the callers need only one check for both.
TLcfgEventItem* FindEvent(int32_t id) {
  return GameMap ? GameMap->Events.FindItem(id) : nullptr;
}

}  // namespace

bool TGameScriptWorld::MessageVisible() const {
  return GameMessage && GameMessage->IsVisible();
}
int TGameScriptWorld::MessageCloseStep() const {
  return GameMessage ? GameMessage->CloseStep : 0;
}
bool TGameScriptWorld::MessageShown() const {
  return GameMessage && GameMessage->Shown;
}
void TGameScriptWorld::BeginMessage() {
  if (GameMessage) GameMessage->Begin();
}
int TGameScriptWorld::MessageLineCount() const {
  return GameMessage ? GameMessage->LineCount() : 0;
}
void TGameScriptWorld::AddMessageLine(const std::string& text) {
  if (GameMessage) GameMessage->AddLine(text);
}
void TGameScriptWorld::CloseMessage() {
  if (GameMessage) GameMessage->Close();
}
bool TGameScriptWorld::InnPending() const {
  return GameMessage && GameMessage->InnCheck;
}
void TGameScriptWorld::FinishInn(bool stay) {
  // GameMessage is used without a check, so this may be called only after InnPending has returned
  // true.
  const int32_t price = GameMessage->InnPrice;
  // Cleared before the answer is looked at, so that a refusal ends the pending state as well and
  // the question is not handled twice.
  GameMessage->InnCheck = false;
  if (!stay) return;
  if (GamePartyInfo) GamePartyInfo->LoseGold(price);
  if (GameField) GameField->RunInn();
}
// The result tells whether there was a field to make the check, not whether the party is defeated.
bool TGameScriptWorld::CheckPartyDefeated() {
  if (!GameField) return false;
  GameField->CheckPartyDefeated();
  return true;
}
int TGameScriptWorld::PoolCount() const {
  return MessagePool ? MessagePool->Count() : 0;
}
std::string TGameScriptWorld::TakePoolLine() {
  return MessagePool ? MessagePool->TakeFirst() : std::string();
}

int TGameScriptWorld::EventCount() const {
  return GameMap ? GameMap->Events.Count() : 0;
}
// The index must lie below EventCount, which is 0 without a map and so keeps a counting loop from
// getting here.
int32_t TGameScriptWorld::EventIdAt(int index) const {
  return GameMap->Events.ItemAt(index)->Id();
}
bool TGameScriptWorld::EventExists(int32_t id) const {
  return FindEvent(id) != nullptr;
}
bool TGameScriptWorld::EventActive(int32_t id) const {
  const TLcfgEventItem* e = FindEvent(id);
  return e && e->Active && e->ActivePage;
}
bool TGameScriptWorld::StartRequested(int32_t id) const {
  const TLcfgEventItem* e = FindEvent(id);
  return e && e->StartRequested;
}
bool TGameScriptWorld::StartedByDecision(int32_t id) const {
  const TLcfgEventItem* e = FindEvent(id);
  return e && e->StartedByDecision;
}
void TGameScriptWorld::ClearStartRequest(int32_t id) {
  if (TLcfgEventItem* e = FindEvent(id)) e->StartRequested = 0;
}
void TGameScriptWorld::EraseEvent(int32_t id) {
  // The event stays in the map's list, so EventExists still finds it while EventActive turns
  // false. A parallel script of its own is stopped by the hook set in Install.
  if (TLcfgEventItem* e = FindEvent(id)) e->Active = 0;
}
void TGameScriptWorld::EndEventProcessing(int32_t id) {
  TLcfgEventItem* e = FindEvent(id);
  if (!e) return;
  e->UpdateFacing();
  e->Processing = 0;
}

// One copy per source serves all the frames that run it. The clean-up drops only copies whose sole
// owner is this table; those still held by a frame stay, so the table can grow beyond
// kKeptScripts.
TScriptPtr TGameScriptWorld::Shared(const TLcfEventScriptList& source) {
  // Copies no frame runs any more (their map was left) go now and then.
  if (scripts_.size() >= kKeptScripts)
    std::erase_if(scripts_, [](const auto& kept) { return kept.second.use_count() == 1; });
  // The key is the source's address, which another script may occupy after a map change. Comparing
  // the lines detects that and puts a new copy in the entry, while frames on the old copy keep it
  // alive through their own pointers.
  TScriptPtr& kept = scripts_[&source];
  if (!kept || kept->Lines() != source.Lines())
    kept = std::make_shared<TLcfEventScriptList>(source);
  return kept;
}

TScriptPtr TGameScriptWorld::ActivePageScript(int32_t eventId) {
  const TLcfgEventItem* e = FindEvent(eventId);
  if (!e) throw ELcfNotFound(strings::kNoEvent);
  if (!e->ActivePage) throw ELcfNotFound(strings::kNoEventPage);
  return Shared(e->ActivePage->Script);
}

TScriptPtr TGameScriptWorld::EventPageScript(int32_t eventId, int32_t pageId) {
  const TLcfgEventItem* e = FindEvent(eventId);
  if (!e || !e->MapEvent) throw ELcfNotFound(strings::kNoEvent);
  // Looked up by id in the event's map data, so a call can run a page that is not the active one.
  const TLcfEventPageItem* page = e->MapEvent->Pages.FindItem(pageId);
  if (!page) throw ELcfNotFound(strings::kNoEventPage);
  return Shared(page->Script);
}

TScriptPtr TGameScriptWorld::CommonEventScript(int32_t id) {
  const TLcfCommonEventItem* c = DataBase ? DataBase->CommonEvent.FindItem(id) : nullptr;
  if (!c) throw ELcfNotFound(strings::kNoCommonEvent);
  return Shared(c->Script);
}

int TGameScriptWorld::CommonEventCount() const {
  return GameCommonEvents ? GameCommonEvents->Count() : 0;
}
int32_t TGameScriptWorld::CommonEventIdAt(int index) const {
  return GameCommonEvents->ItemAt(index)->Id();
}
bool TGameScriptWorld::CommonEventAutostarts(int32_t id) const {
  const TLcfgCommonEventItem* c = GameCommonEvents ? GameCommonEvents->FindItem(id) : nullptr;
  return c && c->WantsAutostart();
}
void TGameScriptWorld::RefreshPages() {
  if (GameMap) GameMap->RefreshPages();
}

TLcfgCharacter* TGameScriptWorld::Hero() {
  return GameMap ? GameMap->Hero : nullptr;
}
TLcfgCharacter* TGameScriptWorld::Vehicle(int number) {
  // Numbers 1 to 3 map to slots 0 to 2; anything else gives null.
  return GameMap && number >= 1 && number <= 3 ? GameMap->Vehicles[number - 1] : nullptr;
}
// Unlike Hero and Vehicle this does not return null: a missing event raises ELcfNotFound.
TLcfgCharacter* TGameScriptWorld::MapEvent(int32_t id) {
  TLcfgEventItem* e = FindEvent(id);
  if (!e) throw ELcfNotFound(strings::kNoEvent);
  return e;
}
bool TGameScriptWorld::ForcedRoutesRunning() const {
  if (!GameMap) return false;
  for (int i = 0; i < GameMap->CharacterCount(); ++i) {
    const TLcfgCharacter* c = GameMap->CharacterAt(i);
    // One forced route still under way is enough; finished ones do not count even while
    // ForcedActive remains set.
    if (c && c->ForcedActive && !c->ForcedDone) return true;
  }
  return false;
}
void TGameScriptWorld::EndHeroRoute() {
  if (TLcfgCharacter* hero = Hero()) hero->EndMoveRoute();
}

uint32_t TGameScriptWorld::HeldButtons() const {
  return GameInput ? GameInput->Held : 0;
}
uint32_t TGameScriptWorld::PressedButtons() const {
  return GameInput ? GameInput->Pressed : 0;
}
void TGameScriptWorld::ClearNewPresses() {
  // Only new presses are dropped; buttons being held still show in HeldButtons.
  if (GameInput) GameInput->Pressed = 0;
}
bool TGameScriptWorld::EndEventKeyHeld() const {
  return TestPlayMode && GameDraw && GameDraw->Platform().IsKeyDown(platform::Key::F10);
}
bool TGameScriptWorld::VehicleBusy() const {
  return GameParty && GameParty->VehicleBusy();
}
void TGameScriptWorld::ClearFace() {
  if (!GameSystem) return;
  // The name is emptied before the reload, so that the reload finds no face to bring back.
  GameSystem->FaceName.clear();
  GameSystem->ReloadFace();
}
void TGameScriptWorld::DisallowFace() {
  if (GameSystem) GameSystem->FaceAllowed = 0;
}
int TGameScriptWorld::Scene() const {
  if (!GameSystem) return 0;
  // Exchanges 0 and the field's own number, so that the field reads as 0 for scripts. With
  // FieldScene 3, a current scene of 3 gives 0, 0 gives 3, and 5 stays 5.
  return GameSystem->Scene == FieldScene
             ? 0
             : (GameSystem->Scene == 0 ? FieldScene : GameSystem->Scene);
}
int32_t TGameScriptWorld::Variable(int id) const {
  return GameSystem ? GameSystem->GetVariable(id) : 0;
}
void TGameScriptWorld::SetVariable(int id, int32_t value) {
  if (GameSystem) GameSystem->SetVariable(id, value);
}

void TGameScriptWorld::Install() {
  ScriptWorld = this;
  GameInterpreter.MainRunning = [] { return GameScripter && GameScripter->IsRunning(); };
  GameInterpreter.RunParallelEvent = [this](TLcfgEventItem& e) {
    // A script that has come to its end is started afresh on the next pass, from the page active
    // by then; one still running continues where it was.
    if (!e.ParallelScript.IsRunning())
      e.ParallelScript.StartScript(ActivePageScript(e.Id()), e.Id());
    e.ParallelScript.UpdateParallel();
    // An event that erased itself never runs again on this visit: its script stops here, once
    // the pass is over (not inside the erase command, whose frame is still in use).
    if (!e.Active) e.ParallelScript.Reset();
  };
  GameInterpreter.ResetParallelEvent = [](TLcfgEventItem& e) { e.ParallelScript.Reset(); };
  GameInterpreter.RunParallelCommon = [this](TLcfgCommonEventItem& c) {
    // The negated id keeps common events apart from map events: common event 7 runs as -7, which
    // the erase command ignores.
    if (!c.ParallelScript.IsRunning())
      c.ParallelScript.StartScript(CommonEventScript(c.Id()), -c.Id());
    c.ParallelScript.UpdateParallel();
  };
}

uint8_t TGameScriptWorld::FieldSlot() {
  // The cast gives null both when nothing is installed and when the installed world is of another
  // type; either way the slot is 0.
  const auto* world = dynamic_cast<const TGameScriptWorld*>(ScriptWorld);
  return world ? static_cast<uint8_t>(world->FieldScene) : 0;
}

void TGameScriptWorld::Uninstall() {
  ScriptWorld = nullptr;
  // Empties all the hooks at once, including those that captured the object.
  GameInterpreter = {};
}

}  // namespace velkor
