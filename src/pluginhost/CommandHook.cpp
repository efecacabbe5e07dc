/*
 * Lets plug-ins observe, edit and redirect a script command while it runs. A TCommandCall keeps
 * its record on the host's command list for its lifetime; EventCommand and Comment hand plug-ins
 * handles made from that record and collect a wanted line in NextLine, which Finish applies. Lines
 * changed through EditableLine are restored when the call ends.
 */
#include "pluginhost/CommandHook.h"

#include <algorithm>

#include "pluginhost/Hooks.h"
#include "pluginhost/PluginHost.h"
#include "world/LGD_Event.h"
#include "world/LGD_Map.h"

namespace velkor {

namespace {

constexpr int32_t kCommentLine = 22410;

VelkorHandle LendLine(const TCommandRecord& command, int32_t index) {
  TPluginHost::TLent lent;
  lent.kind = TPluginHost::kLine;
  lent.command = &command;
  lent.line = index;
  return PluginHost->Lend(lent);
}

VelkorHandle LendFrame(const TCommandRecord& command) {
  TPluginHost::TLent lent;
  lent.kind = TPluginHost::kFrame;
  lent.command = &command;
  return PluginHost->Lend(lent);
}

}  // namespace

int32_t ActivePageId(int32_t eventId) {
  if (eventId <= 0 || !GameMap) return 0;
  // Map events are numbered from 1 without gaps in nearly every map: the list index is the id
  // less one, and only a map with gaps needs the search.
  const TLcfgEvent& events = GameMap->Events;
  const TLcfgEventItem* event = eventId <= events.Count() ? events.ItemAt(eventId - 1) : nullptr;
  if (!event || event->Id() != eventId) event = events.FindItem(eventId);
  return event ? event->ActivePageId() : 0;
}

// Looks the frame up by serial each time instead of keeping a pointer, so a frame that has ended
// gives null. The search starts at the newest frame.
TLcfgScriptData* TCommandRecord::Frame() const {
  if (!Owner) return nullptr;
  const TLcfgScriptDataList& frames = Owner->Frames;
  for (int i = frames.Count() - 1; i >= 0; --i)
    if (frames.ItemAt(i)->Serial == Serial) return frames.ItemAt(i);
  return nullptr;
}

TLcfEventScriptLine* EditableLine(const TCommandRecord& command, int32_t index) {
  TLcfgScriptData* frame = command.Frame();
  if (!frame || !PluginHost || index < 0 || index >= frame->LineCount()) return nullptr;
  std::vector<TCommandRecord*>& commands = PluginHost->Commands();
  // Searched from the newest record, so with nested calls the innermost one on this frame keeps
  // the original.
  auto owner = std::find_if(commands.rbegin(), commands.rend(),
                            [&](const TCommandRecord* r) { return r->Frame() == frame; });
  if (owner == commands.rend()) return nullptr;
  TCommandRecord& record = **owner;
  TLcfEventScriptLine* line = frame->MutableScript().Line(index);
  if (!line) return nullptr;
  bool kept = std::any_of(record.Originals.begin(), record.Originals.end(),
                          [&](const auto& original) { return original.first == index; });
  // Only the first edit saves the line; a later one would store text that was already changed.
  if (!kept) record.Originals.emplace_back(index, *line);
  return line;
}

TCommandCall::TCommandCall(TLcfgBaseScripter& scripter, TLcfgScriptData& frame, int32_t lineIndex) {
  record_.Owner = &scripter;
  record_.Serial = frame.Serial;
  record_.EventId = frame.EventId;
  record_.PageId = ActivePageId(frame.EventId);
  record_.LineIndex = lineIndex;
  // The list holds the record's address, so the call must stay in place until its destructor
  // removes it.
  PluginHost->Commands().push_back(&record_);
}

TCommandCall::~TCommandCall() {
  // A frame that ended during the command has no lines left to restore.
  if (TLcfgScriptData* frame = record_.Frame()) {
    for (auto& [index, original] : record_.Originals)
      if (TLcfEventScriptLine* line = frame->MutableScript().Line(index)) *line = original;
  }
  std::vector<TCommandRecord*>& commands = PluginHost->Commands();
  commands.erase(std::remove(commands.begin(), commands.end(), &record_), commands.end());
  PluginHost->RememberCommand(record_);
}

bool TCommandCall::EventCommand() {
  if (!hooks::Wanted(VELKOR_ON_EVENT_COMMAND)) return true;
  // -1 means that no plug-in asked for another line.
  record_.NextLine = -1;
  return PluginHost->Ask<VelkorOnEventCommand>(
      VELKOR_ON_EVENT_COMMAND, LendLine(record_, record_.LineIndex), LendFrame(record_),
      record_.EventId, record_.PageId, record_.LineIndex, &record_.NextLine);
}

void TCommandCall::Comment(const TLcfEventScriptLine& comment) {
  if (!hooks::Wanted(VELKOR_ON_COMMENT)) return;
  TLcfgScriptData* frame = Frame();
  if (!frame) return;
  std::string text = comment.Text;
  // Scripts carry no terminator: the joining stops at the last line.
  while (const TLcfEventScriptLine* next = frame->Script().Line(frame->LineIndex)) {
    if (next->Code != kCommentLine) break;
    text += '\n';
    text += next->Text;
    // Moves the frame past each joined line, so that it is not run again as a comment of its own.
    // LineIndex must already point behind the first comment line on entry.
    ++frame->LineIndex;
  }
  // A line asked for in EventCommand is set aside and returns if the comment hook asks for none.
  const int32_t asked = record_.NextLine;
  record_.NextLine = -1;
  const VelkorHandle next =
      frame->LineIndex < frame->LineCount() ? LendLine(record_, frame->LineIndex) : 0;
  PluginHost->Tell<VelkorOnComment>(VELKOR_ON_COMMENT, PluginHost->Keep(text), next,
                                    LendFrame(record_), record_.EventId, record_.PageId,
                                    record_.LineIndex, &record_.NextLine);
  if (record_.NextLine == -1) record_.NextLine = asked;
}

void TCommandCall::Finish() {
  TLcfgScriptData* frame = Frame();
  // LineCount itself is allowed and means the end of the script: with 5 lines, 0 to 5 are accepted
  // and 6 is ignored.
  if (frame && record_.NextLine >= 0 && record_.NextLine <= frame->LineCount())
    frame->LineIndex = record_.NextLine;
}

}  // namespace velkor
