// TPluginHost: the plug-ins of one run. Finds and checks them, opens them, fills the slot table
// from their callbacks, calls every plug-in that implements a slot in load order, lends game
// objects to them as checked handles and writes the `plugins` section of the state dump.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "graphics/OrvaneTypes.h"
#include "interpreter/LGD_Scripter.h"
#include "platform/SharedLibrary.h"
#include "pluginhost/PluginFinder.h"
#include "plugins/support/VelkorPlugin.h"

namespace velkor {

// One plug-in asked for, loaded or not.
struct TPluginRecord {
  TPluginRequest request;
  std::string status;  // "loaded", "refused", "not installed", "failed", "never", "disabled"
  std::string reason;
  std::string file;
  std::string stem;  // the name it was given: its file stem as installed
  std::array<void*, VELKOR_SLOT_COUNT> callbacks{};
  std::array<uint64_t, VELKOR_SLOT_COUNT> calls{};
  VelkorPluginState state = nullptr;
  std::unique_ptr<platform::SharedLibrary> library;
};

class TCommandRecord;

class TPluginHost {
 public:
  // The names of the callbacks by slot (slot 24 has none).
  static const std::array<const char*, VELKOR_SLOT_COUNT> kCallbackNames;

  // Becomes the run's host; the gauge speed factor starts at 100.
  TPluginHost();
  // Closes every plug-in; the hooks are off again.
  ~TPluginHost();
  TPluginHost(const TPluginHost&) = delete;
  TPluginHost& operator=(const TPluginHost&) = delete;

  // Finds, checks and opens the plug-ins the game and the user ask for; each failure is one line
  // on standard error and a record in the dump, and the game goes on without that plug-in.
  void Load(const TPluginChoices& choices, const std::string& gameDir);
  // A plug-in given as callbacks of this program (tests and fuzzing); loaded as a file's would.
  void AddBuiltIn(const std::string& name, const std::array<void*, VELKOR_SLOT_COUNT>& callbacks);
  // Slot 0 for every plug-in: before any game object exists.
  void Startup();
  // The main window is there (from the form's show handler to its close).
  void SetMainWindow(bool exists, const std::string& title);

  const std::vector<TPluginRecord>& Records() const { return records_; }
  const std::vector<TTrustedFolder>& Folders() const { return folders_; }
  const VelkorHost& Table() const { return table_; }
  void Dump(nlohmann::json& j) const;

  // Calls the slot's callbacks in load order with the arguments; the answer is false when any
  // said false. Plug-ins run with the hooks off.
  template <class Fn, class... Args>
  bool Ask(int slot, Args... args) {
    bool answer = true;
    TCallScope scope(*this);
    for (const auto& [fn, index] : slots_[static_cast<size_t>(slot)]) {
      ++records_[index].calls[static_cast<size_t>(slot)];
      if (!reinterpret_cast<Fn>(fn)(args...)) answer = false;
    }
    return answer;
  }
  template <class Fn, class... Args>
  void Tell(int slot, Args... args) {
    TCallScope scope(*this);
    for (const auto& [fn, index] : slots_[static_cast<size_t>(slot)]) {
      ++records_[index].calls[static_cast<size_t>(slot)];
      reinterpret_cast<Fn>(fn)(args...);
    }
  }

  // --- lending objects: a handle is good until the outermost callback returns ---------------
  enum TLentKind : int { kLine = 1, kFrame, kCharacter, kPicture, kBattler, kRect };
  // What a handle stands for. Objects are found again from their frame, id or slot at each
  // use and compared with the one lent, so a handle never leads to freed memory.
  struct TLent {
    int kind = 0;
    const TCommandRecord* command = nullptr;  // lines and frames: of a running command
    int32_t line = 0;
    const void* object = nullptr;
    int32_t id = 0;  // a character's or picture's id, a battler's slot
    bool monster = false;
    TRect rect;
  };
  VelkorHandle Lend(const TLent& lent);
  const TLent* Resolve(VelkorHandle handle, int kind) const;
  // A string that lives until the outermost callback returns.
  const char* Keep(std::string text);

  // The command records of the running commands, innermost last.
  std::vector<TCommandRecord*>& Commands() { return commands_; }
  // The hook state of the last command that ended, for the dump.
  struct TLastCommand {
    bool known = false;
    int32_t eventId = 0, pageId = 0, lineIndex = 0, nextLine = -1;
  };
  void RememberCommand(const TCommandRecord& record);

  bool CloseRequested() const { return closeRequested_; }
  // The first close request calls slot 6; true when this was the first.
  bool RequestClose();
  bool MainWindow() const { return mainWindow_; }
  const std::string& MainWindowTitle() const { return mainWindowTitle_; }
  // A plug-in wrote a switch or a variable: the map's pages are checked once it returns.
  void AskPageRefresh() { refreshPages_ = true; }

 private:
  // Plug-ins run inside: the hooks are off, and on the way out of the outermost call the lent
  // handles and strings are dropped.
  struct TCallScope {
    explicit TCallScope(TPluginHost& host) : host_(host) { host_.Enter(); }
    ~TCallScope() { host_.Leave(); }
    TPluginHost& host_;
  };
  void Add(TPluginRecord record);
  void Enter();
  void Leave();
  void UpdateWanted();

  std::vector<TPluginRecord> records_;
  std::vector<TTrustedFolder> folders_;
  std::array<std::vector<std::pair<void*, size_t>>, VELKOR_SLOT_COUNT> slots_;
  VelkorHost table_{};
  int depth_ = 0;
  uint32_t savedWanted_ = 0;
  uint32_t generation_ = 1;
  std::vector<TLent> lent_;
  std::deque<std::string> kept_;
  std::vector<TCommandRecord*> commands_;
  TLastCommand lastCommand_;
  bool closeRequested_ = false;
  bool mainWindow_ = false;
  bool refreshPages_ = false;
  bool closePending_ = false;
  std::string mainWindowTitle_;
};

// The run's host, or null outside a run.
extern TPluginHost* PluginHost;

}  // namespace velkor
