/*
 * Opens the plug-ins the finder accepts and runs their callbacks. Load checks and attaches each
 * library, Add files its callbacks in per-slot lists, and Ask and Tell walk those lists between
 * Enter and Leave, with depth_ counting nested walks. During a walk the hooks' slot mask is zero,
 * and the handles and strings handed out stay good until the outermost Leave, which also does the
 * page refresh and the close request put off until then.
 */
#include "pluginhost/PluginHost.h"

#include <cstdio>
#include <cstring>

#include <nlohmann/json.hpp>

#include "battle/LGD_Unit.h"
#include "platform/SharedLibrary.h"
#include "pluginhost/CommandHook.h"
#include "pluginhost/Hooks.h"
#include "pluginhost/HostTable.h"
#include "world/LGD_Map.h"

namespace velkor {

TPluginHost* PluginHost = nullptr;

// Indexed by slot number, so the order must follow VelkorSlot; Load looks these names up as
// exported symbols. The null stands at the reserved slot 24.
const std::array<const char*, VELKOR_SLOT_COUNT> TPluginHost::kCallbackNames = {
    "onStartup",
    "onInitFinished",
    "onTitleInit",
    "onNewGame",
    "onGameLoaded",
    "onGameSaved",
    "onExit",
    "onFrame",
    "onSetVariable",
    "onGetVariable",
    "onSetSwitch",
    "onGetSwitch",
    "onEventCommand",
    "onComment",
    "onDrawScreen",
    "onDrawPicture",
    "onPictureDrawn",
    "onCheckEventOnScreen",
    "onDrawEvent",
    "onEventDrawn",
    "onDrawBattler",
    "onBattlerDrawn",
    "onDrawBattleActionWindow",
    "onBattleStatusWindowDrawn",
    nullptr,
    "onDoBattlerAction",
    "onBattlerActionDone",
    "onSceneBackgroundDrawn",
};

TPluginHost::TPluginHost() {
  PluginHost = this;
  hooks::WantedSlots = 0;
  GaugeSpeedFactor = 100;
  FillHostTable(table_);
}

TPluginHost::~TPluginHost() {
  hooks::WantedSlots = 0;
  for (auto& slot : slots_)
    slot.clear();
  // Callbacks go before their libraries.
  for (TPluginRecord& record : records_)
    record.callbacks.fill(nullptr);
  records_.clear();
  if (PluginHost == this) PluginHost = nullptr;
}

void TPluginHost::Add(TPluginRecord record) {
  if (record.status != "loaded")
    std::fprintf(stderr, "velkor: plug-in %s (%s): %s%s%s\n", record.request.name.c_str(),
                 record.request.source.c_str(), record.status.c_str(),
                 record.reason.empty() ? "" : ": ", record.reason.c_str());
  records_.push_back(std::move(record));
  const size_t index = records_.size() - 1;
  // The lists hold record indexes rather than addresses, because records_ may move its elements as
  // it grows. Appending keeps load order.
  for (size_t s = 0; s < VELKOR_SLOT_COUNT; ++s)
    if (records_[index].callbacks[s]) slots_[s].emplace_back(records_[index].callbacks[s], index);
  UpdateWanted();
}

void TPluginHost::UpdateWanted() {
  uint32_t wanted = 0;
  for (size_t s = 0; s < VELKOR_SLOT_COUNT; ++s)
    if (!slots_[s].empty()) wanted |= 1u << s;
  // Inside a callback the live mask must stay zero, so the new one goes where Leave will restore
  // it from. Slots 0 and 7 filled give 1 | 128 = 129.
  if (depth_ > 0)
    savedWanted_ = wanted;
  else
    hooks::WantedSlots = wanted;
}

void TPluginHost::Load(const TPluginChoices& choices, const std::string& gameDir) {
  folders_ = TrustedPluginFolders(choices.pluginDirs, gameDir);
  for (const TTrustedFolder& folder : folders_)
    if (!folder.refusal.empty())
      std::fprintf(stderr, "velkor: plug-in folder %s refused: %s\n", folder.path.c_str(),
                   folder.refusal.c_str());
  for (const TPluginRequest& request : GatherPluginRequests(gameDir, choices.always)) {
    TPluginRecord record;
    record.request = request;
    bool never = false;
    for (const std::string& name : choices.never)
      never = never || strcasecmp(name.c_str(), request.name.c_str()) == 0;
    if (never || choices.disabled) {
      // What the user turned off is recorded, not reported: it is no failure.
      record.status = never ? "never" : "disabled";
      records_.push_back(std::move(record));
      continue;
    }
    const TPluginLocation location = LocatePlugin(request.name, folders_);
    record.file = location.path;
    record.stem = location.stem;
    if (!location.refusal.empty()) {
      record.status = location.refusal == "not installed" ? "not installed" : "refused";
      record.reason = location.refusal == "not installed" ? "" : location.refusal;
      Add(std::move(record));
      continue;
    }
    std::string error;
    record.library = platform::SharedLibrary::Open(location.path, error);
    if (!record.library) {
      record.status = "failed";
      record.reason = error;
      Add(std::move(record));
      continue;
    }
    // Each test guards the next: the versions are plain data, read without calling a function of
    // the plug-in, and attach is called only once both match, because the layout of the table it
    // receives goes with the header version.
    const auto* link = static_cast<const int32_t*>(record.library->Symbol("linkVersion"));
    const auto* header = static_cast<const int32_t*>(record.library->Symbol(VELKOR_HEADER_EXPORT));
    auto attach = reinterpret_cast<VelkorAttach>(record.library->Symbol(VELKOR_ATTACH_EXPORT));
    if (!link || *link != VELKOR_PLUGIN_LINK_VERSION)
      record.reason =
          link ? "linkVersion is " + std::to_string(*link) + ", not 2" : "no linkVersion";
    else if (!header || *header != VELKOR_PLUGIN_HEADER_VERSION)
      record.reason = header ? "built for header version " + std::to_string(*header) + ", not " +
                                   std::to_string(VELKOR_PLUGIN_HEADER_VERSION)
                             : "no header version";
    else if (!attach)
      record.reason = "no attach export";
    else if (!attach(&table_, record.stem.c_str()))
      record.reason = "its attach refused the host";
    if (!record.reason.empty()) {
      record.status = "refused";
      record.library.reset();
      Add(std::move(record));
      continue;
    }
    for (size_t s = 0; s < VELKOR_SLOT_COUNT; ++s)
      if (kCallbackNames[s]) record.callbacks[s] = record.library->Symbol(kCallbackNames[s]);
    record.state = reinterpret_cast<VelkorPluginState>(record.library->Symbol(VELKOR_STATE_EXPORT));
    record.status = "loaded";
    Add(std::move(record));
  }
}

void TPluginHost::AddBuiltIn(const std::string& name,
                             const std::array<void*, VELKOR_SLOT_COUNT>& callbacks) {
  TPluginRecord record;
  record.request = {name, "built in"};
  record.stem = name;
  record.status = "loaded";
  record.callbacks = callbacks;
  // Dump asks kCallbackNames for the name of each filled slot, and this one has none.
  record.callbacks[VELKOR_SLOT_RESERVED] = nullptr;
  Add(std::move(record));
}

void TPluginHost::Startup() {
  Tell<VelkorOnStartup>(VELKOR_ON_STARTUP);
}

void TPluginHost::SetMainWindow(bool exists, const std::string& title) {
  mainWindow_ = exists;
  mainWindowTitle_ = title;
}

void TPluginHost::Enter() {
  // Only the outermost call saves the mask; a nested one would save the zero set here and leave
  // the hooks off for good.
  if (depth_++ == 0) {
    savedWanted_ = hooks::WantedSlots;
    hooks::WantedSlots = 0;
  }
}

void TPluginHost::Leave() {
  if (--depth_ > 0) return;
  lent_.clear();
  if (!kept_.empty()) kept_.clear();
  // Makes handles a plug-in kept fail in Resolve, even when a later Lend gives out the same index
  // again.
  ++generation_;
  hooks::WantedSlots = savedWanted_;
  if (refreshPages_) {
    // Reset before the refresh, so that a callback reached from it does not find the request still
    // pending and start another.
    refreshPages_ = false;
    if (GameMap) GameMap->RefreshPages();
  }
  if (closePending_) {
    closePending_ = false;
    RequestClose();
  }
}

VelkorHandle TPluginHost::Lend(const TLent& lent) {
  lent_.push_back(lent);
  // Kind in the top 8 bits, generation in the next 24, then the index counted from 1. The first
  // picture (kind 4) lent in generation 1 is 0x0400000100000001.
  return (static_cast<uint64_t>(lent.kind) << 56) |
         (static_cast<uint64_t>(generation_ & 0xFFFFFFu) << 32) | lent_.size();
}

// Gives null for a handle of another kind, another generation or an index out of range; 0 fails at
// the kind, as kinds start at 1. The pointer is good only until the next Lend, which may move the
// vector's elements.
const TPluginHost::TLent* TPluginHost::Resolve(VelkorHandle handle, int kind) const {
  if (static_cast<int>(handle >> 56) != kind) return nullptr;
  if (((handle >> 32) & 0xFFFFFFu) != (generation_ & 0xFFFFFFu)) return nullptr;
  const uint64_t index = handle & 0xFFFFFFFFu;
  if (index == 0 || index > lent_.size()) return nullptr;
  return &lent_[index - 1];
}

// A deque does not move its strings when one is added at the end, so pointers given out earlier in
// the callback stay good.
const char* TPluginHost::Keep(std::string text) {
  kept_.push_back(std::move(text));
  return kept_.back().c_str();
}

void TPluginHost::RememberCommand(const TCommandRecord& record) {
  lastCommand_ = {true, record.EventId, record.PageId, record.LineIndex, record.NextLine};
}

bool TPluginHost::RequestClose() {
  if (closeRequested_) return false;
  if (depth_ > 0) {
    closePending_ = true;  // told once the plug-in that asked has returned
    return true;
  }
  // Set before the callbacks run, so a plug-in that asks again from onExit gets false instead of a
  // second round.
  closeRequested_ = true;
  Tell<VelkorOnExit>(VELKOR_ON_EXIT);
  return true;
}

void TPluginHost::Dump(nlohmann::json& j) const {
  j["folders"] = nlohmann::json::array();
  for (const TTrustedFolder& f : folders_)
    j["folders"].push_back({{"path", f.path}, {"origin", f.origin}, {"refused", f.refusal}});
  j["plugins"] = nlohmann::json::array();
  for (const TPluginRecord& r : records_) {
    nlohmann::json p = {{"name", r.request.name}, {"source", r.request.source},
                        {"status", r.status},     {"reason", r.reason},
                        {"file", r.file},         {"stem", r.stem}};
    p["callbacks"] = nlohmann::json::array();
    p["calls"] = nlohmann::json::object();
    for (size_t s = 0; s < VELKOR_SLOT_COUNT; ++s) {
      if (!r.callbacks[s]) continue;
      p["callbacks"].push_back(kCallbackNames[s]);
      p["calls"][std::to_string(s)] = r.calls[s];
    }
    if (r.state) {
      const char* state = r.state();
      // The text comes from the plug-in: a null pointer becomes JSON null, and with exceptions off
      // malformed text gives a discarded value instead of throwing.
      p["state"] = nlohmann::json::parse(state ? state : "null", nullptr, false);
    }
    j["plugins"].push_back(std::move(p));
  }
  nlohmann::json hook = nlohmann::json::object();
  // A running command wins, the innermost being last; otherwise the one remembered at its end is
  // shown, and with neither the hook stays an empty object.
  if (!commands_.empty()) {
    const TCommandRecord& r = *commands_.back();
    hook = {{"eventId", r.EventId},
            {"pageId", r.PageId},
            {"lineIndex", r.LineIndex},
            {"nextLine", r.NextLine},
            {"pendingWriteBack", !r.Originals.empty()}};
  } else if (lastCommand_.known) {
    hook = {{"eventId", lastCommand_.eventId},
            {"pageId", lastCommand_.pageId},
            {"lineIndex", lastCommand_.lineIndex},
            {"nextLine", lastCommand_.nextLine},
            {"pendingWriteBack", false}};
  }
  j["hook"] = hook;
  j["speedFactor"] = GaugeSpeedFactor;
  j["closeRequested"] = closeRequested_;
}

}  // namespace velkor
