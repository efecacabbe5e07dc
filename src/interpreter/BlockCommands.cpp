// The block structure of scripts (branches, choices, result branches, loops, labels, comments),
// calls of other events, and ending and erasing an event.
#include <algorithm>

#include "interpreter/LGD_Scripter.h"
#include "interpreter/ScriptCommands.h"

namespace velkor {

namespace {

constexpr int32_t kBranch = 12010, kBattleBranch = 13310, kElse = 22010, kBattleElse = 23310;
constexpr int32_t kChoiceOption = 20140;
constexpr int32_t kLabel = 12110, kJump = 12120, kLoop = 12210, kBreak = 12220;
constexpr int32_t kLoopEnd = 22210, kEndEvent = 12310, kEraseEvent = 12320, kCall = 12330;
constexpr int32_t kCallCommon = 1005, kComment = 12410, kCommentLine = 22410;
// The state of a block whose branch has been taken. It differs from the numbers 0 to 2 that the
// else and result branches wait for, so those that follow are skipped.
constexpr uint8_t kBranchRuns = 255;

// On to the next line at the depth (it runs next). Without one the frame goes past its last
// line, which ends it as its end line would.
void SkipToSameDepth(TLcfgScriptData& frame, int depth) {
  const TLcfEventScriptList& script = frame.Script();
  int i = std::max(frame.LineIndex, 0);
  while (i < script.Count() && script.Line(i)->Indent != depth)
    ++i;
  frame.LineIndex = i;
}

// The pending outcome is kept per depth, which lets nested blocks have their own. LineIndex has
// already moved on, hence the - 1 for the line now running.
uint8_t& StateOf(TLcfgScriptData& frame, const TLcfEventScriptLine& line) {
  return frame.BranchState(line.Indent, frame.LineIndex - 1);
}

// A branch of a block that runs when the block's pending outcome is `number`.
void RunBranchWhen(TLcfgScriptData& frame, const TLcfEventScriptLine& line, int number) {
  // A reference into the frame, so the mark set below is what the block's next branch line reads.
  // After outcome 1, code 20711 matches and leaves 255; 20712 then compares 255 with 2 and skips
  // its body.
  uint8_t& state = StateOf(frame, line);
  if (state == number) {
    state = kBranchRuns;
    return;
  }
  SkipToSameDepth(frame, line.Indent);
}

void ConditionalBranch(TLcfgScriptData& frame, const TLcfEventScriptLine& line, bool holds) {
  uint8_t& state = StateOf(frame, line);
  // The 1 left by a failed condition is what the else line waits for. When the condition holds,
  // the state ends as kBranchRuns and the else body is passed over.
  state = holds ? 0 : 1;
  if (state != 0) {
    SkipToSameDepth(frame, line.Indent);
    return;
  }
  state = kBranchRuns;
}

void LoopEnd(TLcfgScriptData& frame, const TLcfEventScriptLine& line) {
  const TLcfEventScriptList& script = frame.Script();
  // Without its loop line the end of loop does nothing.
  for (int i = frame.LineIndex - 2; i >= 0; --i) {
    const TLcfEventScriptLine* l = script.Line(i);
    if (l && l->Code == kLoop && l->Indent == line.Indent) {
      frame.LineIndex = i + 1;
      return;
    }
  }
}

// Goes behind the first end of loop further down; depth plays no part in the search. If there is
// none, the script's end line runs next, or the frame is left past its last line.
void BreakLoop(TLcfgScriptData& frame) {
  const TLcfEventScriptList& script = frame.Script();
  int i = std::max(frame.LineIndex, 0);
  for (; i < script.Count(); ++i) {
    const TLcfEventScriptLine* l = script.Line(i);
    if (l->Code == kLoopEnd) {
      frame.LineIndex = i + 1;
      return;
    }
    if (l->Code <= 0) break;  // the end line runs next
  }
  frame.LineIndex = i;
}

// The search starts at the top of the script, so a jump can go backwards, and of two labels with
// the same number the first wins. Without a match LineIndex is untouched and the script simply
// goes on.
void JumpToLabel(TLcfgScriptData& frame, const TLcfEventScriptLine& line) {
  const TLcfEventScriptList& script = frame.Script();
  for (int i = 0; i < script.Count(); ++i) {
    const TLcfEventScriptLine* l = script.Line(i);
    if (l->Code == kLabel && l->Arg(0) == line.Arg(0)) {
      frame.LineIndex = i + 1;
      return;
    }
  }
}

// Passes over the continuation lines in the same step as their comment. Line giving null ends the
// loop at the end of the script.
void SkipCommentLines(TLcfgScriptData& frame) {
  const TLcfEventScriptList& script = frame.Script();
  while (const TLcfEventScriptLine* l = script.Line(frame.LineIndex)) {
    if (l->Code != kCommentLine) break;
    ++frame.LineIndex;
  }
}

void Call(TLcfgBaseScripter& s, TLcfgScriptData& frame, const TLcfEventScriptLine& line) {
  switch (line.Arg(0)) {
    case 0:
      s.CallCommonEvent(line.Arg(1));
      break;
    case 1: {
      // 10005 means the event this frame belongs to; the result also becomes the new frame's event
      // id.
      int32_t event = line.Arg(1) == 10005 ? frame.EventId : line.Arg(1);
      // The script is fetched before the frame is pushed, so when TGameScriptWorld throws for a
      // missing event or page, no frame is added.
      s.PushFrame(ScriptWorld->EventPageScript(event, line.Arg(2)), event);
      break;
    }
    case 2: {
      int32_t event = ScriptWorld->Variable(line.Arg(1));
      s.PushFrame(ScriptWorld->EventPageScript(event, ScriptWorld->Variable(line.Arg(2))), event);
      break;
    }
    default:
      break;
  }
}

}  // namespace

void RegisterBlockCommands(TScriptCommandTable& table) {
  auto end = [](TLcfgBaseScripter& s, TLcfgScriptData&, const TLcfEventScriptLine&) {
    s.EndFrame();
  };
  table.Register(0, end);
  table.Register(kEndEvent, end);
  table.Register(kEraseEvent,
                 [](TLcfgBaseScripter&, TLcfgScriptData& frame, const TLcfEventScriptLine&) {
                   // Common events run in parallel carry a negative id, so erasing from one of
                   // them does nothing.
                   if (frame.EventId > 0 && ScriptWorld->EventExists(frame.EventId))
                     ScriptWorld->EraseEvent(frame.EventId);
                 });
  table.Register(kBranch,
                 [](TLcfgBaseScripter& s, TLcfgScriptData& frame, const TLcfEventScriptLine& line) {
                   // Read when the line runs, not at registration, so it may be set later. An
                   // unset condition counts as false and leads to the else branch.
                   const TScriptCondition& condition = s.Commands().Condition;
                   ConditionalBranch(frame, line, condition && condition(s, line));
                 });
  table.Register(kBattleBranch,
                 [](TLcfgBaseScripter& s, TLcfgScriptData& frame, const TLcfEventScriptLine& line) {
                   const TScriptCondition& condition = s.Commands().BattleCondition;
                   ConditionalBranch(frame, line, condition && condition(s, line));
                 });
  auto otherwise = [](TLcfgBaseScripter&, TLcfgScriptData& frame, const TLcfEventScriptLine& line) {
    RunBranchWhen(frame, line, 1);
  };
  table.Register(kElse, otherwise);
  table.Register(kBattleElse, otherwise);
  table.Register(kChoiceOption,
                 [](TLcfgBaseScripter&, TLcfgScriptData& frame, const TLcfEventScriptLine& line) {
                   RunBranchWhen(frame, line, line.Arg(0));
                 });
  // Battle (victory, escape, defeat), shop (traded, nothing) and inn (stay, decline) results.
  const std::pair<int32_t, int> results[] = {{20710, 0}, {20711, 1}, {20712, 2}, {20720, 0},
                                             {20721, 1}, {20730, 0}, {20731, 1}};
  for (const auto& [code, branch] : results) {
    // The handler keeps its own copy, since it runs long after this loop and its table are gone.
    int number = branch;
    table.Register(
        code, [number](TLcfgBaseScripter&, TLcfgScriptData& frame,
                       const TLcfEventScriptLine& line) { RunBranchWhen(frame, line, number); });
  }
  table.Register(kLoopEnd, [](TLcfgBaseScripter&, TLcfgScriptData& frame,
                              const TLcfEventScriptLine& line) { LoopEnd(frame, line); });
  table.Register(kBreak, [](TLcfgBaseScripter&, TLcfgScriptData& frame,
                            const TLcfEventScriptLine&) { BreakLoop(frame); });
  table.Register(kJump, [](TLcfgBaseScripter&, TLcfgScriptData& frame,
                           const TLcfEventScriptLine& line) { JumpToLabel(frame, line); });
  table.Register(kComment, [](TLcfgBaseScripter&, TLcfgScriptData& frame,
                              const TLcfEventScriptLine&) { SkipCommentLines(frame); });
  table.Register(kCall, Call);
  table.Register(kCallCommon,
                 [](TLcfgBaseScripter& s, TLcfgScriptData&, const TLcfEventScriptLine& line) {
                   s.CallCommonEvent(line.Arg(0));
                 });
}

}  // namespace velkor
