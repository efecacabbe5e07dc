// The event interpreters: a call stack of script frames each, the fetch-dispatch step, the
// per-frame run loops with their limits and waits, and their saved records. The main interpreter
// runs started events, a regular one runs a parallel page, the battle one runs battle pages.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/Catalog.h"
#include "data/LD_EventScript.h"
#include "interpreter/ScriptWorld.h"

namespace velkor {

class TLcfgBaseScripter;
class TScriptCommandTable;

// A script error the runtime itself finds (a call stack too deep, a depth no script has); like
// the missing-record errors it ends the game through the application's error handler.
class ELcfgScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One frame of an interpreter's call stack (id = its place in the stack, from 1).
class TLcfgScriptData : public TCatalogItem {
 public:
  // Depths beyond any real script; a deeper line is an error, not gigabytes of branch states.
  static constexpr int kMaxDepth = 9999;

  explicit TLcfgScriptData(int32_t id = 0) : TCatalogItem(id) { Clear(); }

  int32_t LineIndex;  // the next line to run, from 0
  int32_t EventId;    // map event id; minus the id for a common event; 0 for none
  uint8_t StartedByDecision;
  // One byte per depth: 0 the first branch is due, 1..4 a later branch, 255 a branch runs.
  std::vector<uint8_t> BranchStates;
  // Tells this frame from every other one pushed before or after (not saved).
  uint64_t Serial = 0;

  const TLcfEventScriptList& Script() const { return script_ ? *script_ : Empty(); }
  const TScriptPtr& SharedScript() const { return script_; }
  void SetScript(TScriptPtr script) { script_ = std::move(script); }
  // The script for a command that changes its lines: copied first while others share it.
  TLcfEventScriptList& MutableScript();
  int LineCount() const { return script_ ? script_->Count() : 0; }

  // The byte at a depth, grown on demand with zeros. `line` names the line in the error a
  // depth outside 0..kMaxDepth raises.
  uint8_t& BranchState(int depth, int line);

  void DescribeFields(TCatalogFields& f) override;
  void Clear() override;
  void ExtraToJson(nlohmann::ordered_json& object, int codePage) override;
  void ExtraFromJson(const nlohmann::ordered_json& object, int codePage) override;
  std::vector<std::string> ExtraJsonNames() const override { return {"Script"}; }

 protected:
  void AfterRead(TCatalogReader& r) override;
  void BeforeWrite() override;
  void AfterWrite() override;

 private:
  static const TLcfEventScriptList& Empty();
  TScriptPtr script_;
  int32_t scriptSize_ = 0;
  std::vector<uint8_t> scriptBytes_;
  uint64_t scriptOffset_ = 0;
  int32_t branchCount_ = 0;
};

class TLcfgScriptDataList : public TCatalogOf<TLcfgScriptData> {};

// One frame of one interpreter, found again by its serial: null once the frame was popped or
// its interpreter is gone.
class TScriptFrameRef {
 public:
  TScriptFrameRef() = default;
  TLcfgScriptData* Get() const;
  TLcfgBaseScripter* Owner() const;

 private:
  friend class TLcfgBaseScripter;
  std::weak_ptr<TLcfgBaseScripter*> owner_;
  uint64_t serial_ = 0;
};

// Where a scene or window delivers a result (choice, shop, battle, inn): the branch-state byte
// of one frame at one depth. It stays safe after the frame or its interpreter is gone (a
// parallel interpreter is reset when its page changes): the result is then dropped.
class TScriptResultTarget {
 public:
  TScriptResultTarget() = default;
  // False when the frame is gone and nothing was written.
  bool Write(uint8_t value) const;
  bool Live() const;

 private:
  friend class TLcfgBaseScripter;
  TScriptFrameRef frame_;
  int depth_ = 0;
};

// While it lives, interpreter records read on this thread keep what they read only when
// `matches` (the party's stored map edit counter equals the loaded map's); otherwise they
// are reset after reading.
class TScripterReadScope {
 public:
  explicit TScripterReadScope(bool matches);
  ~TScripterReadScope();
  TScripterReadScope(const TScripterReadScope&) = delete;
  TScripterReadScope& operator=(const TScripterReadScope&) = delete;

 private:
  bool previous_;
};

class TLcfgBaseScripter : public TCatalogBaseItem {
 public:
  static constexpr int kPassLimit = 10000;  // commands per interpreter per frame
  static constexpr int kMaxFrames = 1000;   // a call onto more frames than this overflows

  TLcfgBaseScripter();
  TLcfgBaseScripter(const TLcfgBaseScripter& o);
  TLcfgBaseScripter& operator=(const TLcfgBaseScripter& o);
  ~TLcfgBaseScripter() override;

  TLcfgScriptDataList Frames;  // the last frame is the running one
  uint8_t WaitMessage;
  uint8_t EscapeEndsEvent;
  uint8_t WaitMovement;
  uint8_t KeyInputWaiting;
  int32_t KeyInputVariable;
  uint8_t KeyDirections, KeyDecision, KeyCancel, KeyNumbers, KeySymbols, KeyShift;
  uint8_t KeyDown, KeyLeft, KeyRight, KeyUp;
  int32_t WaitFrames;
  int32_t TimeVariable;
  uint8_t StoreTime;
  uint8_t WaitKey;
  int32_t TimeCounter = 0;  // frames counted while StoreTime is set (not saved)

  void DescribeFields(TCatalogFields& f) override;
  void Clear() override;

  // Empties the frames and clears every field.
  virtual void Reset() { Clear(); }
  virtual void EndFrame();

  bool IsRunning() const { return Frames.Count() > 0; }
  bool IsWaiting() const { return WaitFrames > 0; }
  TLcfgScriptData* Running() const {
    return Frames.Count() ? Frames.ItemAt(Frames.Count() - 1) : nullptr;
  }
  // Reset, then one frame running the script for the event.
  void StartScript(TScriptPtr script, int32_t eventId);
  // A new frame on top; more than kMaxFrames already raise "Event call stack overflow.".
  TLcfgScriptData& PushFrame(TScriptPtr script, int32_t eventId, bool startedByDecision = false);
  void CallCommonEvent(int32_t id);

  // 10001 the hero, 10002..10004 the vehicles, 10005 the running frame's event, else a map
  // event; a missing one raises the event error.
  TLcfgCharacter* CharacterById(int32_t id) const;
  // The key code of the buttons that the key filters accept; 0 for none.
  int ReadKey(uint32_t buttons) const;

  // At most one command; false when the interpreter must wait.
  bool ExecuteCommand();

  // The result target for the running frame's branch state at a depth.
  TScriptResultTarget ResultTarget(int depth);
  // A reference to one of this interpreter's frames that notices when the frame goes.
  TScriptFrameRef FrameRef(const TLcfgScriptData& frame) const;
  // Commands dispatched by the last run of a per-frame loop.
  int CommandsLastFrame() const { return commandsLastFrame_; }

  // The dispatch table (the game's unless a test gives another).
  void SetCommands(const TScriptCommandTable* table) { commands_ = table; }
  const TScriptCommandTable& Commands() const;

 protected:
  void AfterRead(TCatalogReader& r) override;
  void BeforeWrite() override;
  // Clears the waits that end with a frame.
  void ClearWaits();
  // The queued system messages into the window; `linesPerWindow` 4 on the map, 1 in battle.
  // True when the pass must stop.
  bool ShowPoolMessages(int linesPerWindow);
  int commandsLastFrame_ = 0;

 private:
  bool ReadyForNextCommand();
  // The command at the line with the plug-ins' command and comment hooks around it.
  bool ExecuteHooked(TLcfgScriptData& frame, const TLcfEventScriptLine& line);
  void Dispatch(TLcfgScriptData& frame, const TLcfEventScriptLine& line);
  uint8_t keyVariableByte_ = 0;
  int32_t keyVariableWide_ = 0;
  uint64_t nextSerial_ = 1;
  const TScriptCommandTable* commands_ = nullptr;
  // Shared with result targets, which hold it weakly.
  std::shared_ptr<TLcfgBaseScripter*> self_;
};

// The main interpreter: started map events, autostart common events and everything they call.
class TLcfgScripter : public TLcfgBaseScripter {
 public:
  void Update();
};

// The interpreter of a parallel map-event or common-event page: its script starts over at its
// end line.
class TLcfgRegularScripter : public TLcfgBaseScripter {
 public:
  void UpdateParallel();
  void EndFrame() override;
};

// The interpreter of battle event pages, with one flag per page of the monster group.
class TLcfgBattleScripter : public TLcfgBaseScripter {
 public:
  std::vector<uint8_t> PageFlags;
  // Sizes the flags to the monster group's pages (cleared).
  void SetPageCount(int pages);
  void Reset() override;
  void EndFrame() override;
  void UpdateBattle();
};

extern TLcfgScripter* GameScripter;

}  // namespace velkor
