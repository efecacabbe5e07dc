// What the event interpreters ask of the game around them: the message window and its pool, map
// events and common events, characters by id, the key state, the scene and the variables. The
// game gives one implementation over its state objects; tests give small fakes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "data/LD_EventScript.h"

namespace velkor {

class TLcfgCharacter;

// A script as frames hold it: shared by every frame that runs it, copied only when a command
// changes one of its lines.
using TScriptPtr = std::shared_ptr<TLcfEventScriptList>;

class TScriptWorld {
 public:
  virtual ~TScriptWorld() = default;

  // The message window: open (visible), its closing step (0 idle, 1..8 closing) and its
  // continuation mark (a following message opens without the animation).
  virtual bool MessageVisible() const = 0;
  virtual int MessageCloseStep() const = 0;
  virtual bool MessageShown() const = 0;
  virtual void BeginMessage() = 0;
  virtual int MessageLineCount() const = 0;
  virtual void AddMessageLine(const std::string& text) = 0;
  virtual void CloseMessage() = 0;
  // The queue of system messages (level-up and skill notices) waiting for the window.
  virtual int PoolCount() const = 0;
  virtual std::string TakePoolLine() = 0;
  // The inn offer waiting for its answer (the window's inn mark); finishing it takes the price
  // and runs the stay when the answer was stay.
  virtual bool InnPending() const { return false; }
  virtual void FinishInn(bool /*stay*/) {}
  // The wipe-out check after a command changed hit points or conditions, where the game's field
  // does it (an open message closes first); false leaves it to the commands.
  virtual bool CheckPartyDefeated() { return false; }

  // Map events in list order. An event that is not active has been erased (or has no page).
  virtual int EventCount() const = 0;
  virtual int32_t EventIdAt(int index) const = 0;
  virtual bool EventExists(int32_t id) const = 0;
  virtual bool EventActive(int32_t id) const = 0;
  virtual bool StartRequested(int32_t id) const = 0;
  virtual bool StartedByDecision(int32_t id) const = 0;
  virtual void ClearStartRequest(int32_t id) = 0;
  virtual void EraseEvent(int32_t id) = 0;
  // The end of the event's run: its facing again from its move direction, processing cleared.
  virtual void EndEventProcessing(int32_t id) = 0;
  // Scripts; a missing event, page or common event raises its error.
  virtual TScriptPtr ActivePageScript(int32_t eventId) = 0;
  virtual TScriptPtr EventPageScript(int32_t eventId, int32_t pageId) = 0;
  virtual TScriptPtr CommonEventScript(int32_t id) = 0;
  // Common events in id order, and whether one's autostart test holds now.
  virtual int CommonEventCount() const = 0;
  virtual int32_t CommonEventIdAt(int index) const = 0;
  virtual bool CommonEventAutostarts(int32_t id) const = 0;
  virtual void RefreshPages() = 0;

  // Characters: the hero, vehicle 1..3, a map event (a missing one raises the event error).
  virtual TLcfgCharacter* Hero() = 0;
  virtual TLcfgCharacter* Vehicle(int number) = 0;
  virtual TLcfgCharacter* MapEvent(int32_t id) = 0;
  // Some character on the map has a forced route that has not completed.
  virtual bool ForcedRoutesRunning() const = 0;
  virtual void EndHeroRoute() = 0;
  // The hero boards or leaves a vehicle, or the airship rises or lands.
  virtual bool VehicleBusy() const { return false; }

  // Input: buttons held, newly pressed this frame (bits of the logical buttons).
  virtual uint32_t HeldButtons() const = 0;
  virtual uint32_t PressedButtons() const = 0;
  virtual void ClearNewPresses() = 0;
  // Test play with the end-event key (F10) held.
  virtual bool EndEventKeyHeld() const = 0;

  // The message face: cleared (no name, reloaded), and face display disallowed.
  virtual void ClearFace() = 0;
  virtual void DisallowFace() = 0;

  virtual int Scene() const = 0;
  virtual int32_t Variable(int id) const = 0;
  virtual void SetVariable(int id, int32_t value) = 0;

  // The battle: monsters may act (cleared by the party's forced flight), a monster of the troop
  // is still present, and the battle scene's event continuation is stopped.
  virtual bool MonstersMayAct() const { return true; }
  virtual bool TroopPresent() const { return true; }
  virtual void StopBattleEvents() {}
};

// A world with nothing in it: no window, no events, no common events, no keys. Look-ups of
// anything raise their errors. Tools and stand-alone runs start from it.
class TEmptyScriptWorld : public TScriptWorld {
 public:
  bool MessageVisible() const override { return false; }
  int MessageCloseStep() const override { return 0; }
  bool MessageShown() const override { return false; }
  void BeginMessage() override {}
  int MessageLineCount() const override { return 0; }
  void AddMessageLine(const std::string&) override {}
  void CloseMessage() override {}
  int PoolCount() const override { return 0; }
  std::string TakePoolLine() override { return std::string(); }
  int EventCount() const override { return 0; }
  int32_t EventIdAt(int) const override { return 0; }
  bool EventExists(int32_t) const override { return false; }
  bool EventActive(int32_t) const override { return false; }
  bool StartRequested(int32_t) const override { return false; }
  bool StartedByDecision(int32_t) const override { return false; }
  void ClearStartRequest(int32_t) override {}
  void EraseEvent(int32_t) override {}
  void EndEventProcessing(int32_t) override {}
  TScriptPtr ActivePageScript(int32_t eventId) override;
  TScriptPtr EventPageScript(int32_t eventId, int32_t pageId) override;
  TScriptPtr CommonEventScript(int32_t id) override;
  int CommonEventCount() const override { return 0; }
  int32_t CommonEventIdAt(int) const override { return 0; }
  bool CommonEventAutostarts(int32_t) const override { return false; }
  void RefreshPages() override {}
  TLcfgCharacter* Hero() override { return nullptr; }
  TLcfgCharacter* Vehicle(int) override { return nullptr; }
  TLcfgCharacter* MapEvent(int32_t id) override;
  bool ForcedRoutesRunning() const override { return false; }
  void EndHeroRoute() override {}
  uint32_t HeldButtons() const override { return 0; }
  uint32_t PressedButtons() const override { return 0; }
  void ClearNewPresses() override {}
  bool EndEventKeyHeld() const override { return false; }
  void ClearFace() override {}
  void DisallowFace() override {}
  int Scene() const override { return 0; }
  int32_t Variable(int) const override { return 0; }
  void SetVariable(int, int32_t) override {}
};

// The world every interpreter asks; set by the game (or a test) before any script runs.
extern TScriptWorld* ScriptWorld;

}  // namespace velkor
