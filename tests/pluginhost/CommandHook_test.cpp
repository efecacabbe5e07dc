// The event-command and comment hooks around the game's own commands: skipping, changes that
// last one run, next-line, comment joining and the ids the plug-ins are told.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "data/Catalog.h"
#include "data/LD_Event.h"
#include "interpreter/LGD_Scripter.h"
#include "interpreter/ScriptCommands.h"
#include "pluginhost/PluginHost.h"
#include "support/ScriptRunner.h"
#include "world/LGD_Map.h"

namespace velkor {
namespace {

using testing::Cmd;

constexpr int32_t kVariable = 10220, kSwitch = 10210, kComment = 12410, kCommentLine = 22410;
constexpr int32_t kCallCommon = 1005;

// What the probe plug-in does and saw.
struct Probe {
  std::vector<std::string> seen;  // per command: "code a0 v1" (variable 1 as the command starts)
  std::vector<std::string> comments;
  std::vector<std::string> ids;  // "event page line" per command
  // No command has code -1 (0 is the end line).
  int32_t skipCode = -1;
  int32_t editCode = -1, editArg = 0, editValue = 0;
  std::string editText;
  int32_t nextCode = -1, nextValue = -1;
  bool once = false;  // the edit and the next-line only the first time
  int32_t commentNext = -1;
  int switchCalls = 0;
  int32_t keepSwitch = 0;
};
Probe gProbe;
const VelkorHost* gHost = nullptr;

uint8_t OnEventCommand(VelkorHandle line, VelkorHandle, int32_t eventId, int32_t pageId,
                       int32_t lineIndex, int32_t* nextLine) {
  const VelkorHost& h = *gHost;
  const int32_t code = h.lineCode(line);
  gProbe.seen.push_back(std::to_string(code) + " " + std::to_string(h.lineArg(line, 5)) + " " +
                        std::to_string(h.getVariable(1)));
  gProbe.ids.push_back(std::to_string(eventId) + " " + std::to_string(pageId) + " " +
                       std::to_string(lineIndex));
  if (code == gProbe.editCode) {
    h.setLineArg(line, gProbe.editArg, gProbe.editValue);
    if (!gProbe.editText.empty()) h.setLineText(line, gProbe.editText.c_str());
    if (gProbe.once) gProbe.editCode = -1;
  }
  if (code == gProbe.nextCode) {
    *nextLine = gProbe.nextValue;
    if (gProbe.once) gProbe.nextCode = -1;
  }
  return code != gProbe.skipCode;
}

void OnComment(const char* text, VelkorHandle next, VelkorHandle frame, int32_t, int32_t,
               int32_t lineIndex, int32_t* nextLine) {
  const VelkorHost& h = *gHost;
  gProbe.comments.push_back(std::string(text) + "|" + std::to_string(h.lineCode(next)) + "|" +
                            std::to_string(lineIndex) + "|" +
                            std::to_string(h.frameLineIndex(frame)));
  if (gProbe.commentNext != -1) *nextLine = gProbe.commentNext;
}

uint8_t OnSetSwitch(int32_t id, uint8_t) {
  ++gProbe.switchCalls;
  return id != gProbe.keepSwitch;
}

class CommandHook : public ::testing::Test, public testing::ScriptRunner {
 protected:
  CommandHook() {
    gProbe = Probe();
    std::array<void*, VELKOR_SLOT_COUNT> callbacks{};
    callbacks[VELKOR_ON_EVENT_COMMAND] = reinterpret_cast<void*>(&OnEventCommand);
    callbacks[VELKOR_ON_COMMENT] = reinterpret_cast<void*>(&OnComment);
    callbacks[VELKOR_ON_SET_SWITCH] = reinterpret_cast<void*>(&OnSetSwitch);
    host.AddBuiltIn("Probe", callbacks);
    gHost = &host.Table();
    scripter.SetCommands(&GameScriptCommands());
  }
  ~CommandHook() override { gHost = nullptr; }

  // The lines with the end line added, shared as a page's script is.
  static TScriptPtr Script(std::vector<TLcfEventScriptLine> lines) {
    auto script = std::make_shared<TLcfEventScriptList>();
    for (TLcfEventScriptLine& line : lines)
      script->Append(std::move(line));
    script->Append(Cmd(0, {}));
    return script;
  }
  // Runs the script from its start as event `eventId` to its end.
  void RunOnce(const TScriptPtr& script, int32_t eventId = 1) {
    scripter.StartScript(script, eventId);
    for (int step = 0; scripter.IsRunning() && step < 1000; ++step)
      scripter.ExecuteCommand();
    ASSERT_FALSE(scripter.IsRunning());
  }
  static TLcfEventScriptLine SetVar(int id, int32_t value) {
    return Cmd(kVariable, {0, id, 0, 0, 0, value});
  }

  TPluginHost host;
  TLcfgScripter scripter;
};

TEST_F(CommandHook, ASkippedCommandLeavesTheVariableWhileTheNextCommandRuns) {
  gProbe.skipCode = kVariable;
  RunOnce(Script({SetVar(1, 5), Cmd(kSwitch, {0, 1, 0, 0})}));
  // The switch command saw variable 1 still at 0.
  ASSERT_EQ(gProbe.seen.size(), 3u);
  EXPECT_EQ(gProbe.seen[1], "10210 0 0");
  EXPECT_EQ(system.GetVariable(1), 0);
  EXPECT_EQ(system.GetSwitch(1), 1);
}

TEST_F(CommandHook, AnArgumentChangeLastsOneRun) {
  gProbe.editCode = kVariable;
  gProbe.editArg = 5;
  gProbe.editValue = 42;
  gProbe.editText = "changed";
  gProbe.once = true;
  // The switch command sends the frame back to line 0 once: the same line runs twice in one
  // frame.
  gProbe.nextCode = kSwitch;
  gProbe.nextValue = 0;
  const TScriptPtr script = Script({SetVar(1, 5), Cmd(kSwitch, {0, 1, 0, 0})});
  RunOnce(script);
  // The second run of line 0 saw its stored argument, with variable 1 at the changed value.
  ASSERT_EQ(gProbe.seen.size(), 5u);
  EXPECT_EQ(gProbe.seen[2], "10220 5 42");
  EXPECT_EQ(system.GetVariable(1), 5);
  // The page's own script never changed.
  EXPECT_EQ(script->Line(0)->Arg(5), 5);
  EXPECT_EQ(script->Line(0)->Text, "");
}

TEST_F(CommandHook, AChangeIsWrittenBackWhenTheCommandIsSkippedOrLeftByAnException) {
  gProbe.editCode = kVariable;
  gProbe.editArg = 5;
  gProbe.editValue = 42;
  gProbe.skipCode = kVariable;
  // A script of its own frame only: the frame stays while the test looks at its lines.
  scripter.StartScript(Script({SetVar(1, 5), Cmd(kSwitch, {0, 1, 0, 0})}), 1);
  scripter.ExecuteCommand();
  const TLcfgScriptData* frame = scripter.Running();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->Script().Line(0)->Arg(5), 5);
  EXPECT_EQ(system.GetVariable(1), 0);

  // A call of a common event the game lacks raises the missing-record error.
  gProbe = Probe();
  gProbe.editCode = kCallCommon;
  gProbe.editArg = 0;
  gProbe.editValue = 99;
  scripter.StartScript(Script({Cmd(kCallCommon, {7})}), 1);
  EXPECT_THROW(scripter.ExecuteCommand(), ELcfNotFound);
  ASSERT_NE(scripter.Running(), nullptr);
  EXPECT_EQ(scripter.Running()->Script().Line(0)->Arg(0), 7);
  EXPECT_TRUE(host.Commands().empty());
}

TEST_F(CommandHook, NextLineMovesTheFrameOnlyWithinItsLines) {
  struct Case {
    int32_t value;
    int32_t lineAfter;  // the frame's line index after the first command
  } cases[] = {{0, 0}, {5, 5}, {-5, 1}, {1000000000, 1}, {3, 3}, {6, 1}};
  for (const Case& c : cases) {
    gProbe = Probe();
    gProbe.nextCode = kVariable;
    gProbe.nextValue = c.value;
    // Four lines and the end line: line count 5.
    scripter.StartScript(
        Script({SetVar(1, 5), SetVar(2, 1), SetVar(3, 1), Cmd(kSwitch, {0, 1, 0, 0})}), 1);
    ASSERT_EQ(scripter.Running()->LineCount(), 5);
    scripter.ExecuteCommand();
    ASSERT_NE(scripter.Running(), nullptr) << c.value;
    EXPECT_EQ(scripter.Running()->LineIndex, c.lineAfter) << c.value;
    EXPECT_EQ(system.GetVariable(1), 5) << c.value;  // the command ran first
  }
}

TEST_F(CommandHook, ACommentAndItsContinuationsMakeOneCall) {
  RunOnce(Script({Cmd(kComment, {}, "first"), Cmd(kCommentLine, {}, "second"),
                  Cmd(kCommentLine, {}, "third"), SetVar(1, 3)}));
  // Joined by line feeds; the next line is the variable command; the interpreter resumes there.
  EXPECT_EQ(gProbe.comments, (std::vector<std::string>{"first\nsecond\nthird|10220|0|3"}));
  ASSERT_EQ(gProbe.seen.size(), 3u);  // comment, variable, end: the continuations never ran
  EXPECT_EQ(gProbe.seen[1], "10220 3 0");
  EXPECT_EQ(system.GetVariable(1), 3);
}

TEST_F(CommandHook, ACommentAsTheLastLineStopsThere) {
  // No end line: scripts carry no terminator.
  auto script = std::make_shared<TLcfEventScriptList>();
  script->Append(Cmd(kComment, {}, "only"));
  script->Append(Cmd(kCommentLine, {}, "tail"));
  RunOnce(script);
  EXPECT_EQ(gProbe.comments, (std::vector<std::string>{"only\ntail|0|0|2"}));
}

TEST_F(CommandHook, CommentNextLineMovesTheFrame) {
  gProbe.commentNext = 3;
  RunOnce(Script({Cmd(kComment, {}, "go"), SetVar(1, 1), SetVar(2, 2), SetVar(3, 3)}));
  EXPECT_EQ(system.GetVariable(1), 0);
  EXPECT_EQ(system.GetVariable(2), 0);
  EXPECT_EQ(system.GetVariable(3), 3);
}

TEST_F(CommandHook, EventAndPageIdsFollowTheFramesEvent) {
  TLcfgMap map;
  TLcfEventPageItem page2(2);
  map.Events.ItemById(5)->ActivePage = &page2;
  TLcfgMap* saved = GameMap;
  GameMap = &map;
  RunOnce(Script({SetVar(1, 1)}), 5);
  RunOnce(Script({SetVar(1, 1)}), -3);
  RunOnce(Script({SetVar(1, 1)}), 0);
  RunOnce(Script({SetVar(1, 1)}), 6);  // no such event
  GameMap = saved;
  EXPECT_EQ(gProbe.ids, (std::vector<std::string>{"5 2 0", "5 2 1", "-3 0 0", "-3 0 1", "0 0 0",
                                                  "0 0 1", "6 0 0", "6 0 1"}));
}

TEST_F(CommandHook, AKeptSwitchStaysWhileTheEventGoesOnAndARangeAsksForEachId) {
  gProbe.keepSwitch = 5;
  RunOnce(Script({Cmd(kSwitch, {0, 5, 0, 0}), SetVar(1, 9)}));
  EXPECT_EQ(system.GetSwitch(5), 0);
  EXPECT_EQ(system.GetVariable(1), 9);
  gProbe.switchCalls = 0;
  gProbe.keepSwitch = 0;
  RunOnce(Script({Cmd(kSwitch, {1, 11, 20, 0})}));
  EXPECT_EQ(gProbe.switchCalls, 10);
  EXPECT_EQ(system.GetSwitch(20), 1);
}

}  // namespace
}  // namespace velkor
