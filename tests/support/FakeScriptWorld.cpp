/*
 * Backs interpreter tests with a world made of plain containers. ScriptTest points the global
 * ScriptWorld at its own fake before a test and puts the former pointer back afterwards. Scripts
 * run against the fixture's command table, where probe commands note which lines ran, and Marks
 * reduces those notes to their numbers. Lookups of scripts for unknown ids throw ELcfNotFound,
 * while the yes-or-no queries answer false.
 */
#include "support/FakeScriptWorld.h"

#include <memory>

#include "data/Catalog.h"
#include "shell/StringTable.h"

namespace velkor::test {

TScriptPtr Lines(std::initializer_list<TLcfEventScriptLine> lines) {
  auto script = std::make_shared<TLcfEventScriptList>();
  for (const TLcfEventScriptLine& line : lines)
    script->Append(line);
  return script;
}

FakeEvent* FakeScriptWorld::Event(int32_t id) {
  for (FakeEvent& e : events)
    if (e.id == id) return &e;
  return nullptr;
}

const FakeEvent* FakeScriptWorld::Event(int32_t id) const {
  for (const FakeEvent& e : events)
    if (e.id == id) return &e;
  return nullptr;
}

void FakeScriptWorld::BeginMessage() {
  lines.clear();
  messageVisible = true;
  closeStep = 0;
}

void FakeScriptWorld::AddMessageLine(const std::string& text) {
  // A fifth line is dropped silently, so the window never holds more than four through this call.
  if (lines.size() < 4) lines.push_back(text);
}

std::string FakeScriptWorld::TakePoolLine() {
  // The pool must not be empty here; PoolCount tells the caller beforehand.
  std::string line = pool.front();
  pool.pop_front();
  return line;
}

bool FakeScriptWorld::EventActive(int32_t id) const {
  const FakeEvent* e = Event(id);
  return e && e->active && !erased.count(id);
}

bool FakeScriptWorld::StartRequested(int32_t id) const {
  const FakeEvent* e = Event(id);
  return e && e->requested;
}

bool FakeScriptWorld::StartedByDecision(int32_t id) const {
  const FakeEvent* e = Event(id);
  return e && e->byDecision;
}

void FakeScriptWorld::ClearStartRequest(int32_t id) {
  if (FakeEvent* e = Event(id)) e->requested = false;
}

void FakeScriptWorld::EraseEvent(int32_t id) {
  // The event stays in the list, so EventExists still finds it while EventActive turns false.
  erased.insert(id);
}

void FakeScriptWorld::EndEventProcessing(int32_t id) {
  if (FakeEvent* e = Event(id)) ++e->processingEnded;
}

TScriptPtr FakeScriptWorld::ActivePageScript(int32_t eventId) {
  FakeEvent* e = Event(eventId);
  return e ? EventPageScript(eventId, e->activePage) : throw ELcfNotFound(strings::kNoEvent);
}

TScriptPtr FakeScriptWorld::EventPageScript(int32_t eventId, int32_t pageId) {
  FakeEvent* e = Event(eventId);
  if (!e) throw ELcfNotFound(strings::kNoEvent);
  auto page = e->pages.find(pageId);
  if (page == e->pages.end()) throw ELcfNotFound(strings::kNoEventPage);
  return page->second;
}

TScriptPtr FakeScriptWorld::CommonEventScript(int32_t id) {
  auto c = commonEvents.find(id);
  if (c == commonEvents.end()) throw ELcfNotFound(strings::kNoCommonEvent);
  return c->second.script;
}

int32_t FakeScriptWorld::CommonEventIdAt(int index) const {
  auto it = commonEvents.begin();
  // The map is ordered by id, so ids 2, 7 and 9 put 7 at index 1. The index must be below
  // CommonEventCount.
  std::advance(it, index);
  return it->first;
}

bool FakeScriptWorld::CommonEventAutostarts(int32_t id) const {
  auto c = commonEvents.find(id);
  return c != commonEvents.end() && c->second.autostarts;
}

TLcfgCharacter* FakeScriptWorld::MapEvent(int32_t id) {
  if (!Event(id)) throw ELcfNotFound(strings::kNoEvent);
  // Any known event yields the same marker, so tests can tell an event from the hero or a vehicle
  // but not one event from another.
  return Sentinel(4);
}

int32_t FakeScriptWorld::Variable(int id) const {
  auto v = variables.find(id);
  // A variable never set reads as 0, and find avoids adding an entry.
  return v == variables.end() ? 0 : v->second;
}

void ScriptTest::SetUp() {
  savedWorld_ = ScriptWorld;
  ScriptWorld = &world_;
  table_ = GameScriptCommands();
  table_.Register(
      kProbe, [this](TLcfgBaseScripter&, TLcfgScriptData& frame, const TLcfEventScriptLine& line) {
        // The frame's index has already moved past the running line, hence the minus one.
        probes_.emplace_back(frame.LineIndex - 1, line.Arg(0));
      });
  table_.Register(kResult,
                  [](TLcfgBaseScripter& s, TLcfgScriptData&, const TLcfEventScriptLine& line) {
                    // The target is looked up at the probe's own depth, and the value is cut to a
                    // byte: 300 would arrive as 44.
                    s.ResultTarget(line.Indent).Write(static_cast<uint8_t>(line.Arg(0)));
                  });
  // A branch holds when its first integer is not 0.
  table_.Condition = [](TLcfgBaseScripter&, const TLcfEventScriptLine& line) {
    return line.Arg(0) != 0;
  };
}

void ScriptTest::TearDown() {
  ScriptWorld = savedWorld_;
}

std::vector<int> ScriptTest::Marks() const {
  std::vector<int> marks;
  for (const auto& p : probes_)
    marks.push_back(p.second);
  return marks;
}

}  // namespace velkor::test
