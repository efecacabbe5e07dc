// A small world for interpreter tests: map events with pages, common events, a message window
// and pool, the key state and variables, all plain fields a test sets and reads.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "interpreter/LGD_Scripter.h"
#include "interpreter/ScriptCommands.h"
#include "interpreter/ScriptWorld.h"

namespace velkor::test {

// A script of the given lines (no end line is added).
TScriptPtr Lines(std::initializer_list<TLcfEventScriptLine> lines);

struct FakeEvent {
  int32_t id = 0;
  bool active = true;
  bool requested = false;
  bool byDecision = false;
  int activePage = 1;
  std::map<int32_t, TScriptPtr> pages;
  int processingEnded = 0;
};

struct FakeCommonEvent {
  TScriptPtr script;
  bool autostarts = false;
};

class FakeScriptWorld : public TScriptWorld {
 public:
  bool messageVisible = false;
  int closeStep = 0;
  bool shown = false;
  std::vector<std::string> lines;
  std::deque<std::string> pool;
  int messagesClosed = 0;
  std::vector<FakeEvent> events;
  std::map<int32_t, FakeCommonEvent> commonEvents;
  std::set<int32_t> erased;
  bool forcedRoutes = false;
  int heroRoutesEnded = 0;
  uint32_t held = 0, pressed = 0;
  int pressesCleared = 0;
  bool endEventKey = false;
  int facesCleared = 0;
  int facesDisallowed = 0;
  int scene = 0;
  std::map<int, int32_t> variables;
  int pageRefreshes = 0;
  bool monstersMayAct = true;
  bool troopPresent = true;
  int battleEventsStopped = 0;
  // Sentinels for the characters (never looked into).
  int characters[5] = {};

  FakeEvent* Event(int32_t id);
  const FakeEvent* Event(int32_t id) const;

  bool MessageVisible() const override { return messageVisible; }
  int MessageCloseStep() const override { return closeStep; }
  bool MessageShown() const override { return shown; }
  void BeginMessage() override;
  int MessageLineCount() const override { return static_cast<int>(lines.size()); }
  void AddMessageLine(const std::string& text) override;
  void CloseMessage() override { ++messagesClosed; }
  int PoolCount() const override { return static_cast<int>(pool.size()); }
  std::string TakePoolLine() override;

  int EventCount() const override { return static_cast<int>(events.size()); }
  int32_t EventIdAt(int index) const override { return events[static_cast<size_t>(index)].id; }
  bool EventExists(int32_t id) const override { return Event(id) != nullptr; }
  bool EventActive(int32_t id) const override;
  bool StartRequested(int32_t id) const override;
  bool StartedByDecision(int32_t id) const override;
  void ClearStartRequest(int32_t id) override;
  void EraseEvent(int32_t id) override;
  void EndEventProcessing(int32_t id) override;
  TScriptPtr ActivePageScript(int32_t eventId) override;
  TScriptPtr EventPageScript(int32_t eventId, int32_t pageId) override;
  TScriptPtr CommonEventScript(int32_t id) override;
  int CommonEventCount() const override { return static_cast<int>(commonEvents.size()); }
  int32_t CommonEventIdAt(int index) const override;
  bool CommonEventAutostarts(int32_t id) const override;
  void RefreshPages() override { ++pageRefreshes; }

  TLcfgCharacter* Hero() override { return Sentinel(0); }
  TLcfgCharacter* Vehicle(int number) override { return Sentinel(number); }
  TLcfgCharacter* MapEvent(int32_t id) override;
  bool ForcedRoutesRunning() const override { return forcedRoutes; }
  void EndHeroRoute() override { ++heroRoutesEnded; }

  uint32_t HeldButtons() const override { return held; }
  uint32_t PressedButtons() const override { return pressed; }
  void ClearNewPresses() override {
    pressed = 0;
    ++pressesCleared;
  }
  bool EndEventKeyHeld() const override { return endEventKey; }
  void ClearFace() override { ++facesCleared; }
  void DisallowFace() override { ++facesDisallowed; }
  int Scene() const override { return scene; }
  int32_t Variable(int id) const override;
  void SetVariable(int id, int32_t value) override { variables[id] = value; }
  bool MonstersMayAct() const override { return monstersMayAct; }
  bool TroopPresent() const override { return troopPresent; }
  void StopBattleEvents() override { ++battleEventsStopped; }

  // The sentinel standing for character 0 (hero), 1..3 (vehicles), 4 (any map event).
  TLcfgCharacter* Sentinel(int n) { return reinterpret_cast<TLcfgCharacter*>(&characters[n]); }
};

// Installs a fake world and a command table (the game's commands plus the test's probes) for
// one test, and takes them away afterwards.
class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Probe 9001 records (line index it ran at, its first integer).
  static constexpr int32_t kProbe = 9001;
  // Probe 9002 writes its first integer through the result target at its own depth, as a
  // choice window, a battle, shop or inn would.
  static constexpr int32_t kResult = 9002;
  TLcfEventScriptLine Probe(int mark, int depth = 0) const { return {kProbe, depth, "", {mark}}; }
  std::vector<int> Marks() const;

  FakeScriptWorld world_;
  TScriptCommandTable table_;
  std::vector<std::pair<int, int>> probes_;  // (line index, mark)
  TScriptWorld* savedWorld_ = nullptr;
};

}  // namespace velkor::test
