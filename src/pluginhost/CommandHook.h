// The event-command and comment hooks around one command: what the plug-ins are told, the lines
// they changed for this one run, and the next-line they may ask for.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data/LD_EventScript.h"
#include "interpreter/LGD_Scripter.h"

namespace velkor {

// One command's hook state. Kept on a stack while the command runs, so a command that runs
// other commands keeps its own write-back.
class TCommandRecord {
 public:
  // The frame, while it exists. The interpreter runs the command, so it outlives the record;
  // the frame is found again by its serial (a command may end it).
  TLcfgScriptData* Frame() const;
  TLcfgBaseScripter* Owner = nullptr;
  uint64_t Serial = 0;
  int32_t EventId = 0;
  int32_t PageId = 0;
  int32_t LineIndex = 0;
  int32_t NextLine = -1;
  // The lines as they were before a plug-in's first change, by index; written back after the
  // command in every case while the frame exists.
  std::vector<std::pair<int32_t, TLcfEventScriptLine>> Originals;
};

// The page in effect of a map event, 0 for none or for other scripts.
int32_t ActivePageId(int32_t eventId);

// A plug-in's change of a lent line: the frame's script is unshared first (so the change never
// reaches the database's page or another frame) and the line's first state is kept for the
// write-back. Null when the line is not one of a running command's frame.
TLcfEventScriptLine* EditableLine(const TCommandRecord& command, int32_t index);

// Around one command: created before its hook, destroyed after it ran or was left by an
// exception.
class TCommandCall {
 public:
  TCommandCall(TLcfgBaseScripter& scripter, TLcfgScriptData& frame, int32_t lineIndex);
  ~TCommandCall();
  TCommandCall(const TCommandCall&) = delete;
  TCommandCall& operator=(const TCommandCall&) = delete;

  // Slot 12; false skips the command.
  bool EventCommand();
  // Slot 13 for a comment: its continuation lines joined to it, the frame moved past them.
  void Comment(const TLcfEventScriptLine& comment);
  // After the command ran: a next-line from 0 to the frame's line count moves the frame there.
  void Finish();
  // The frame, while it exists.
  TLcfgScriptData* Frame() const { return record_.Frame(); }

 private:
  TCommandRecord record_;
};

}  // namespace velkor
