// The world of the game's interpreters: the message window and pool, the map state's events,
// the database's common events with their states, the input and the system state. Installing
// it also fills the map's interpreter slots, so event states run their parallel pages.
#pragma once

#include <cstdint>
#include <map>

#include "interpreter/ScriptWorld.h"

namespace velkor {

class TGameScriptWorld : public TEmptyScriptWorld {
 public:
  bool MessageVisible() const override;
  int MessageCloseStep() const override;
  bool MessageShown() const override;
  void BeginMessage() override;
  int MessageLineCount() const override;
  void AddMessageLine(const std::string& text) override;
  void CloseMessage() override;
  int PoolCount() const override;
  std::string TakePoolLine() override;
  bool InnPending() const override;
  void FinishInn(bool stay) override;
  bool CheckPartyDefeated() override;

  int EventCount() const override;
  int32_t EventIdAt(int index) const override;
  bool EventExists(int32_t id) const override;
  bool EventActive(int32_t id) const override;
  bool StartRequested(int32_t id) const override;
  bool StartedByDecision(int32_t id) const override;
  void ClearStartRequest(int32_t id) override;
  void EraseEvent(int32_t id) override;
  void EndEventProcessing(int32_t id) override;
  TScriptPtr ActivePageScript(int32_t eventId) override;
  TScriptPtr EventPageScript(int32_t eventId, int32_t pageId) override;
  TScriptPtr CommonEventScript(int32_t id) override;
  int CommonEventCount() const override;
  int32_t CommonEventIdAt(int index) const override;
  bool CommonEventAutostarts(int32_t id) const override;
  void RefreshPages() override;

  TLcfgCharacter* Hero() override;
  TLcfgCharacter* Vehicle(int number) override;
  TLcfgCharacter* MapEvent(int32_t id) override;
  bool ForcedRoutesRunning() const override;
  void EndHeroRoute() override;

  uint32_t HeldButtons() const override;
  uint32_t PressedButtons() const override;
  void ClearNewPresses() override;
  bool EndEventKeyHeld() const override;
  bool VehicleBusy() const override;
  void ClearFace() override;
  void DisallowFace() override;
  int Scene() const override;
  int32_t Variable(int id) const override;
  void SetVariable(int id, int32_t value) override;

  // The scene slot the field plays in; the interpreters see it as the map (0). A test scene
  // that stands in for the field plays in another slot.
  int FieldScene = 0;
  // The field's slot of the installed world (0 without one): where scenes opened from the map
  // hand the game back.
  static uint8_t FieldSlot();

  // This world for every interpreter, and the map's slots filled with the interpreters.
  void Install();
  static void Uninstall();

 private:
  // The frames' shared copy of a page's or common event's script: made on its first run and
  // kept while the source reads the same (a reloaded map gives new pages).
  TScriptPtr Shared(const TLcfEventScriptList& source);
  static constexpr size_t kKeptScripts = 512;
  std::map<const TLcfEventScriptList*, TScriptPtr> scripts_;
};

}  // namespace velkor
