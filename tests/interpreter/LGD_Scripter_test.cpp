// The interpreters' run loops, waits, calls, keys, result targets and saved records, on a
// fake world.
#include <gtest/gtest.h>

#include <memory>

#include "graphics/MessageWindow.h"
#include "interpreter/LGD_Scripter.h"
#include "interpreter/ScripterDump.h"
#include "shell/MultiInput.h"
#include "shell/StringTable.h"
#include "support/CatalogPopulate.h"
#include "support/FakeScriptWorld.h"

namespace velkor {
namespace {

using test::FakeEvent;
using test::Lines;

class Scripter : public test::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    main_.SetCommands(&table_);
  }
  FakeEvent& AddEvent(int32_t id, TScriptPtr page1) {
    FakeEvent& e = world_.events.emplace_back();
    e.id = id;
    e.pages[1] = std::move(page1);
    return e;
  }
  TLcfgScripter main_;
};

TEST_F(Scripter, ALoopWithoutAWaitRunsTenThousandCommandsAFrame) {
  main_.StartScript(Lines({{12210, 0, "", {}}, Probe(1, 1), {22210, 0, "", {}}, {}}), 1);
  main_.Update();
  // Passes 1 (loop), then probe and end of loop in turn: the probe runs on the even passes.
  EXPECT_EQ(main_.CommandsLastFrame(), 10000);
  EXPECT_EQ(probes_.size(), 5000u);
  EXPECT_EQ(main_.Running()->LineIndex, 2);  // the end of loop is due
  main_.Update();
  EXPECT_EQ(probes_.size(), 10000u);
  EXPECT_EQ(main_.Running()->LineIndex, 2);
}

TEST_F(Scripter, WaitsResumeTheFramesTheyName) {
  struct Case {
    int tenths;
    int framesLater;
  } cases[] = {{0, 1}, {5, 30}, {-3, 1}};
  for (const Case& c : cases) {
    probes_.clear();
    main_.StartScript(Lines({Probe(1), {11410, 0, "", {c.tenths}}, Probe(2), {}}), 1);
    main_.Update();
    for (int frame = 1; frame < c.framesLater; ++frame) {
      main_.Update();
      ASSERT_EQ(probes_.size(), 1u) << c.tenths << " frame " << frame;
    }
    main_.Update();
    EXPECT_EQ(Marks(), (std::vector<int>{1, 2})) << c.tenths;
  }
}

TEST_F(Scripter, HugeWaitsDoNotOverflow) {
  main_.StartScript(Lines({{11410, 0, "", {2147483647}}, {}}), 1);
  main_.Update();
  EXPECT_EQ(main_.WaitFrames, 2147483647 - 1);
}

TEST_F(Scripter, WaitForAKeyWaitsForTheDecisionKey) {
  world_.pressed = ButtonBit(ibDecision);
  main_.StartScript(Lines({{11410, 0, "", {0, 1}}, Probe(1), {}}), 1);
  main_.Update();
  EXPECT_EQ(world_.pressesCleared, 1);  // the press before the command does not count
  EXPECT_TRUE(main_.WaitKey);
  EXPECT_TRUE(probes_.empty());
  world_.pressed = ButtonBit(ibCancel);  // not accepted without a filter
  main_.Update();
  EXPECT_TRUE(probes_.empty());
  world_.pressed = ButtonBit(ibDecision);
  main_.Update();
  EXPECT_EQ(Marks(), std::vector<int>{1});
}

TEST_F(Scripter, ParallelScriptsRunOnePassAFrame) {
  AddEvent(4, nullptr);
  TLcfgRegularScripter parallel;
  parallel.SetCommands(&table_);
  parallel.StartScript(Lines({Probe(1), Probe(2), {}}), 4);
  parallel.UpdateParallel();
  EXPECT_EQ(Marks(), (std::vector<int>{1, 2}));
  EXPECT_EQ(parallel.Running()->LineIndex, 0);  // restarted, not removed
  parallel.UpdateParallel();
  EXPECT_EQ(Marks(), (std::vector<int>{1, 2, 1, 2}));

  probes_.clear();
  parallel.StartScript(Lines({Probe(1), {12320, 0, "", {}}, Probe(2), {}}), 4);
  parallel.UpdateParallel();
  EXPECT_EQ(Marks(), std::vector<int>{1});  // stops once its event is erased
}

TEST_F(Scripter, TheLowestAutostartCommonEventStartsFirst) {
  world_.commonEvents[7] = {Lines({Probe(7), {}}), true};
  world_.commonEvents[2] = {Lines({{11410, 0, "", {1}}, {}}), true};
  world_.commonEvents[1] = {Lines({Probe(1), {}}), false};
  main_.Update();
  ASSERT_TRUE(main_.IsRunning());
  EXPECT_EQ(main_.Running()->EventId, -2);
  EXPECT_EQ(world_.facesCleared, 1);
  EXPECT_TRUE(probes_.empty());
}

TEST_F(Scripter, AStartedEventThatWasErasedIsPassedOver) {
  FakeEvent& erased = AddEvent(1, Lines({Probe(1), {}}));
  erased.requested = true;
  erased.active = false;
  FakeEvent& next = AddEvent(2, Lines({{11410, 0, "", {1}}, {}}));
  next.requested = true;
  next.byDecision = true;
  AddEvent(3, Lines({Probe(3), {}})).requested = true;
  main_.Update();
  ASSERT_TRUE(main_.IsRunning());
  EXPECT_EQ(main_.Running()->EventId, 2);
  EXPECT_TRUE(main_.Running()->StartedByDecision);
  EXPECT_FALSE(world_.events[0].requested);
  EXPECT_FALSE(world_.events[1].requested);
  EXPECT_TRUE(world_.events[2].requested);  // its turn comes after
  EXPECT_TRUE(probes_.empty());
}

TEST_F(Scripter, EndingTheOnlyFrameOfAMapEventTurnsItBackUnlessItHasGone) {
  AddEvent(5, nullptr);
  main_.StartScript(Lines({{}}), 5);
  main_.Update();
  EXPECT_EQ(world_.events[0].processingEnded, 1);
  EXPECT_EQ(world_.facesCleared, 1);
  // After a teleport the event is not on this map any more.
  main_.StartScript(Lines({{}}), 9);
  main_.Update();
  EXPECT_FALSE(main_.IsRunning());
  EXPECT_EQ(world_.facesCleared, 1);
}

TEST_F(Scripter, EndEventKeyEndsTheEventInTestPlay) {
  main_.StartScript(Lines({{11410, 0, "", {0, 1}}, {}}), 1);
  main_.Update();
  ASSERT_TRUE(main_.WaitKey);
  main_.PushFrame(Lines({Probe(1), {}}), -3);
  world_.endEventKey = true;
  main_.Update();
  EXPECT_EQ(main_.Frames.Count(), 1);  // one frame ends each frame the key is held
  EXPECT_FALSE(main_.WaitKey);
  EXPECT_EQ(world_.messagesClosed, 1);
  EXPECT_EQ(world_.heroRoutesEnded, 1);
  EXPECT_TRUE(probes_.empty());
  main_.Update();
  main_.Update();
  EXPECT_FALSE(main_.IsRunning());
  EXPECT_EQ(world_.messagesClosed, 2);
}

TEST_F(Scripter, ThePoolFillsTheWindowUpToFourLines) {
  world_.pool = {"a", "b", "c", "d", "e"};
  main_.Update();
  EXPECT_EQ(world_.lines, (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(world_.pool.size(), 1u);
  EXPECT_TRUE(main_.WaitMessage);
  EXPECT_EQ(world_.facesDisallowed, 1);
  // The window is open: nothing until it reaches its first closing step.
  main_.Update();
  EXPECT_EQ(world_.pool.size(), 1u);
  world_.closeStep = 1;
  main_.Update();
  EXPECT_EQ(world_.lines, std::vector<std::string>{"e"});

  // An empty text ends the page once a line is shown; before that it is dropped.
  world_.messageVisible = false;
  world_.pool = {"", "x", "", "y"};
  main_.Update();
  EXPECT_EQ(world_.lines, std::vector<std::string>{"x"});
  EXPECT_EQ(world_.pool, (std::deque<std::string>{"y"}));
  // Only empty texts: the window closes again.
  world_.messageVisible = false;
  world_.pool = {""};
  int closed = world_.messagesClosed;
  main_.Update();
  EXPECT_EQ(world_.messagesClosed, closed + 1);
}

TEST_F(Scripter, MessageAndWindowGates) {
  table_.Register(10110, [this](TLcfgBaseScripter&, TLcfgScriptData&, const TLcfEventScriptLine&) {
    probes_.emplace_back(0, 10110);
  });
  table_.Register(11110, [this](TLcfgBaseScripter&, TLcfgScriptData&, const TLcfEventScriptLine&) {
    probes_.emplace_back(0, 11110);
  });
  struct Case {
    int32_t code;
    int closeStep;
    bool shown;
    bool runs;
  } cases[] = {
      {10110, 0, true, false},   // open
      {10110, 3, false, false},  // closing without the continuation mark
      {10110, 3, true, true},    // closing with it: the next message follows at once
      {11110, 3, true, false},   // any open window holds a window command
      {9001, 0, false, true},    // other commands do not wait here
  };
  for (const Case& c : cases) {
    probes_.clear();
    TLcfgRegularScripter s;  // no main-loop window check in between
    s.SetCommands(&table_);
    s.StartScript(Lines({{c.code, 0, "", {}}, {}}), 0);
    world_.messageVisible = true;
    world_.closeStep = c.closeStep;
    world_.shown = c.shown;
    EXPECT_EQ(s.ExecuteCommand(), c.runs) << c.code << " " << c.closeStep;
    EXPECT_EQ(probes_.size(), c.runs ? 1u : 0u) << c.code;
  }
}

TEST_F(Scripter, RouteKeyInputAndTimeWaits) {
  main_.StartScript(Lines({Probe(1), {}}), 0);
  main_.WaitMovement = 1;
  world_.forcedRoutes = true;
  EXPECT_FALSE(main_.ExecuteCommand());
  world_.forcedRoutes = false;
  EXPECT_TRUE(main_.ExecuteCommand());
  EXPECT_FALSE(main_.WaitMovement);

  main_.StartScript(Lines({Probe(1), {}}), 0);
  main_.KeyInputWaiting = 1;
  main_.KeyInputVariable = 300;
  main_.KeyDecision = 1;
  main_.StoreTime = 1;
  main_.TimeVariable = 8;
  main_.TimeCounter = 61;
  EXPECT_FALSE(main_.ExecuteCommand());  // no key yet: 0 is stored, pages refreshed
  EXPECT_EQ(world_.variables.at(300), 0);
  EXPECT_EQ(world_.pageRefreshes, 1);
  world_.pressed = ButtonBit(ibDecision);
  EXPECT_TRUE(main_.ExecuteCommand());
  EXPECT_EQ(world_.variables.at(300), 5);
  EXPECT_EQ(world_.variables.at(8), 10);  // 61 frames are 10 tenths of a second
  EXPECT_FALSE(main_.KeyInputWaiting);
}

TEST_F(Scripter, ReadKeyTakesTheLastAcceptedTest) {
  auto bits = [](std::initializer_list<int> buttons) {
    uint32_t b = 0;
    for (int button : buttons)
      b |= ButtonBit(button);
    return b;
  };
  struct Case {
    const char* filters;  // D directions, E decision, C cancel, N digits, S symbols, H shift,
                          // 1..4 down, left, right, up alone
    uint32_t buttons;
    int code;
  } cases[] = {
      {"D", bits({ibDown, ibLeft}), 2},
      {"D", bits({ibDown, ibUp, ibRight}), 4},  // up has the highest priority
      {"DE", bits({ibUp, ibDecision}), 5},
      {"DEC", bits({ibUp, ibDecision, ibCancel}), 6},
      {"EN", bits({ibDecision, ibDigit0 + 3, ibDigit0 + 7}), 17},
      {"NS", bits({ibDigit0, ibMinus}), 21},
      {"SH", bits({ibDivide, ibShift}), 7},
      {"DH4", bits({ibShift, ibUp}), 4},  // up alone comes after shift
      {"H1", bits({ibShift, ibDown}), 1},
      {"2", bits({ibLeft, ibRight}), 2},
      {"3", bits({ibLeft, ibRight}), 3},
      {"E", bits({ibCancel, ibDown}), 0},
      {"", bits({ibDecision}), 0},
  };
  for (const Case& c : cases) {
    TLcfgScripter s;
    std::string f = c.filters;
    auto has = [&](char k) { return static_cast<uint8_t>(f.find(k) != std::string::npos); };
    s.KeyDirections = has('D');
    s.KeyDecision = has('E');
    s.KeyCancel = has('C');
    s.KeyNumbers = has('N');
    s.KeySymbols = has('S');
    s.KeyShift = has('H');
    s.KeyDown = has('1');
    s.KeyLeft = has('2');
    s.KeyRight = has('3');
    s.KeyUp = has('4');
    EXPECT_EQ(s.ReadKey(c.buttons), c.code) << c.filters;
  }
}

TEST_F(Scripter, CallsPushTheCalledScriptShared) {
  TScriptPtr common = Lines({{11410, 0, "", {1}}, {}});
  world_.commonEvents[3] = {common, false};
  AddEvent(4, Lines({{}})).pages[2] = Lines({{11410, 0, "", {1}}, {}});
  AddEvent(6, Lines({{11410, 0, "", {1}}, {}}));
  world_.variables[1] = 6;
  world_.variables[2] = 1;
  struct Case {
    TLcfEventScriptLine call;
    int32_t eventId;
    const TLcfEventScriptList* script;
  } cases[] = {
      {{12330, 0, "", {0, 3}}, -3, common.get()},
      {{12330, 0, "", {1, 10005, 2}}, 4, world_.events[0].pages[2].get()},
      {{12330, 0, "", {1, 6, 1}}, 6, world_.events[1].pages[1].get()},
      {{12330, 0, "", {2, 1, 2}}, 6, world_.events[1].pages[1].get()},
      {{1005, 0, "", {3}}, -3, common.get()},
  };
  for (const Case& c : cases) {
    main_.StartScript(Lines({c.call, {}}), 4);
    main_.Update();
    ASSERT_EQ(main_.Frames.Count(), 2) << c.call.Code;
    EXPECT_EQ(main_.Running()->EventId, c.eventId) << c.call.Code;
    // The frame runs the event's own script: nothing was copied.
    EXPECT_EQ(&main_.Running()->Script(), c.script) << c.call.Code;
  }
  // A command that changes a line gets a copy of its own.
  main_.Running()->MutableScript().Line(0)->Text = "changed";
  EXPECT_NE(&main_.Running()->Script(), common.get());
  EXPECT_EQ(common->Line(0)->Text, "");
}

TEST_F(Scripter, CallsOfWhatDoesNotExistRaiseTheirErrors) {
  AddEvent(4, Lines({{}}));
  struct Case {
    TLcfEventScriptLine call;
    const char* text;
  } cases[] = {
      {{12330, 0, "", {0, 99}}, strings::kNoCommonEvent},
      {{1005, 0, "", {99}}, strings::kNoCommonEvent},
      {{12330, 0, "", {1, 8, 1}}, strings::kNoEvent},
      {{12330, 0, "", {1, 4, 2}}, strings::kNoEventPage},
      {{12330, 0, "", {2, 1, 2}}, strings::kNoEvent},  // variables 0: event 0
  };
  for (const Case& c : cases) {
    main_.StartScript(Lines({c.call, {}}), 4);
    try {
      main_.Update();
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), c.text);
    }
  }
  // A common event's frame has no event of its own to call.
  main_.StartScript(Lines({{12330, 0, "", {1, 10005, 1}}, {}}), -2);
  EXPECT_THROW(main_.Update(), ELcfNotFound);
}

TEST_F(Scripter, AThousandNestedCallsRunAndTheNextOneOverflows) {
  world_.commonEvents[1] = {Lines({{12330, 0, "", {0, 1}}, {}}), false};
  main_.StartScript(Lines({{1005, 0, "", {1}}, {}}), 2);
  for (int call = 1; call <= 1000; ++call)
    ASSERT_TRUE(main_.ExecuteCommand()) << call;
  EXPECT_EQ(main_.Frames.Count(), 1001);
  try {
    main_.ExecuteCommand();
    ADD_FAILURE() << "no overflow";
  } catch (const ELcfgScriptError& e) {
    EXPECT_STREQ(e.what(), "Event call stack overflow.");
  }
}

TEST_F(Scripter, CharacterById) {
  AddEvent(7, Lines({{}}));
  main_.StartScript(Lines({{}}), 7);
  EXPECT_EQ(main_.CharacterById(10001), world_.Sentinel(0));
  EXPECT_EQ(main_.CharacterById(10002), world_.Sentinel(1));
  EXPECT_EQ(main_.CharacterById(10004), world_.Sentinel(3));
  EXPECT_EQ(main_.CharacterById(10005), world_.Sentinel(4));
  EXPECT_EQ(main_.CharacterById(7), world_.Sentinel(4));
  EXPECT_THROW(main_.CharacterById(8), ELcfNotFound);
  main_.StartScript(Lines({{}}), -1);
  EXPECT_THROW(main_.CharacterById(10005), ELcfNotFound);
}

TEST_F(Scripter, AResultForAFrameThatIsGoneIsDropped) {
  TScriptResultTarget target;
  table_.Register(
      9005, [&target](TLcfgBaseScripter& s, TLcfgScriptData&, const TLcfEventScriptLine& line) {
        target = s.ResultTarget(line.Indent);
        s.WaitFrames = 100;  // stands for the open choice
      });
  auto parallel = std::make_unique<TLcfgRegularScripter>();
  parallel->SetCommands(&table_);
  parallel->StartScript(Lines({{9005, 2, "", {}}, {}}), 3);
  parallel->UpdateParallel();
  ASSERT_TRUE(target.Live());
  EXPECT_EQ(parallel->Running()->BranchStates, (std::vector<uint8_t>{0, 0, 0}));
  EXPECT_TRUE(target.Write(1));
  EXPECT_EQ(parallel->Running()->BranchStates[2], 1);

  // The page changes while the choice is open: the interpreter is reset and runs anew.
  parallel->StartScript(Lines({{11410, 0, "", {1}}, {}}), 3);
  EXPECT_FALSE(target.Write(2));
  EXPECT_TRUE(parallel->Running()->BranchStates.empty());
  // The interpreter itself is freed (its map was left).
  parallel.reset();
  EXPECT_FALSE(target.Live());
  EXPECT_FALSE(target.Write(3));
}

TEST_F(Scripter, TheMessageWindowDeliversThroughTheCheckedTarget) {
  TResultTarget window;
  table_.Register(9005, [&window](TLcfgBaseScripter& s, TLcfgScriptData&,
                                  const TLcfEventScriptLine& line) {
    window = TResultTarget([target = s.ResultTarget(line.Indent)](uint8_t v) { target.Write(v); });
    s.WaitFrames = 100;  // stands for the open choice
  });
  TLcfgRegularScripter parallel;
  parallel.SetCommands(&table_);
  parallel.StartScript(Lines({{9005, 1, "", {}}, {}}), 3);
  parallel.UpdateParallel();
  window.Store(3);
  EXPECT_EQ(parallel.Running()->BranchStates, (std::vector<uint8_t>{0, 3}));
  // The page changes while the choice is open; the player chooses afterwards.
  parallel.Reset();
  parallel.StartScript(Lines({{11410, 0, "", {1}}, {}}), 3);
  window.Store(2);
  EXPECT_TRUE(parallel.Running()->BranchStates.empty());
}

TEST_F(Scripter, BattleInterpreterFlagsFollowTheGroupsPagesAndEndingClearsPresses) {
  TLcfgBattleScripter battle;
  battle.SetCommands(&table_);
  battle.SetPageCount(130);
  battle.PageFlags[129] = 1;
  battle.Reset();
  EXPECT_EQ(battle.PageFlags, std::vector<uint8_t>(130, 0));
  world_.pressed = ButtonBit(ibDecision);
  battle.StartScript(Lines({Probe(1), {}}), 0);
  world_.troopPresent = false;
  battle.UpdateBattle();
  EXPECT_TRUE(probes_.empty());  // no monster left: no command
  world_.troopPresent = true;
  battle.UpdateBattle();
  EXPECT_EQ(Marks(), std::vector<int>{1});
  EXPECT_FALSE(battle.IsRunning());
  EXPECT_EQ(world_.pressed, 0u);
  battle.StartScript(Lines({{11410, 0, "", {0, 1}}, {}}), 0);
  battle.UpdateBattle();
  EXPECT_EQ(world_.battleEventsStopped, 1);  // waiting stops the battle's event step
}

TEST_F(Scripter, AHeldBackBattleStopsTheMainInterpreter) {
  world_.monstersMayAct = false;
  main_.StartScript(Lines({Probe(1), {}}), 0);
  main_.Update();
  EXPECT_TRUE(probes_.empty());
}

TEST_F(Scripter, AnEscapeEndsTheEventWhenTheBattleCommandSaidSo) {
  for (int result : {0, 1, 2}) {
    probes_.clear();
    // The result probe stands for the battle command, which writes the result at its depth.
    main_.StartScript(Lines({{kResult, 1, "", {result}}, Probe(1), {}}), 0);
    ASSERT_TRUE(main_.ExecuteCommand());
    main_.EscapeEndsEvent = 1;
    main_.Update();
    EXPECT_EQ(probes_.size(), result == 1 ? 0u : 1u) << result;
    EXPECT_FALSE(main_.EscapeEndsEvent);
    EXPECT_FALSE(main_.IsRunning());
  }
}

// --- saved records ----------------------------------------------------------------------------

TLcfgScripter ThreeFrames() {
  TLcfgScripter s;
  s.PushFrame(Lines({{10110, 0, "Hi", {}}, {12010, 1, "", {1, 2}}, {}}), 4, true);
  s.Running()->LineIndex = 2;
  s.Running()->BranchStates = {255, 1};
  s.PushFrame(Lines({{1005, 0, "", {-5}}, {}}), -3);
  s.Running()->BranchStates = {0, 0, 3};
  s.PushFrame(Lines({{}}), -1);
  s.WaitMessage = 1;
  s.WaitFrames = 17;
  s.KeyInputWaiting = 1;
  s.KeyInputVariable = 300;
  s.KeyDirections = s.KeyShift = s.KeyUp = 1;
  s.TimeVariable = 9;
  s.StoreTime = 1;
  return s;
}

TEST_F(Scripter, SavedStateReadsBackToTheSameBytesAndDump) {
  TLcfgScripter s = ThreeFrames();
  std::vector<uint8_t> bytes = s.SaveToBytes();
  TLcfgScripter back;
  back.LoadFromBytes(bytes);
  EXPECT_EQ(back.SaveToBytes(), bytes);
  EXPECT_EQ(back.KeyInputVariable, 300);
  nlohmann::json a, b;
  DumpScripter(s, a);
  DumpScripter(back, b);
  EXPECT_EQ(a, b);
  EXPECT_EQ(b["frames"][0]["codeDue"], 0);
  EXPECT_EQ(b["frames"][0]["BranchStates"], nlohmann::json::array({255, 1}));
  EXPECT_EQ(b["frames"][1]["EventId"], -3);

  // Chunk 22 still holds the low byte: 300 = 256 + 44.
  auto chunks = test::RecordChunks(bytes);
  bool found = false;
  for (const auto& [id, payload] : chunks)
    if (id == 22) {
      found = true;
      EXPECT_EQ(payload, std::vector<uint8_t>{44});
    }
  EXPECT_TRUE(found);
  // A reader that knows only chunk 22 gets the low byte: drop our own chunk.
  TLcfgScripter small = ThreeFrames();
  small.KeyInputVariable = 200;
  TLcfgScripter smallBack;
  smallBack.LoadFromBytes(small.SaveToBytes());
  EXPECT_EQ(smallBack.KeyInputVariable, 200);
}

TEST_F(Scripter, AnotherEditCounterLeavesTheInterpreterReset) {
  std::vector<uint8_t> bytes = ThreeFrames().SaveToBytes();
  TLcfgScripter back;
  {
    TScripterReadScope edited(false);
    back.LoadFromBytes(bytes);
  }
  EXPECT_FALSE(back.IsRunning());
  EXPECT_EQ(back.KeyInputVariable, 0);
  EXPECT_EQ(back.SaveToBytes(), TLcfgScripter().SaveToBytes());
}

// A frame record with the given chunks, inside an interpreter record.
std::vector<uint8_t> SavedInterpreter(const std::vector<uint8_t>& frameChunks) {
  using test::Ber;
  using test::Cat;
  std::vector<uint8_t> frame = Cat({Ber(1), frameChunks, Ber(0)});  // item id 1, chunks, end
  std::vector<uint8_t> list = Cat({Ber(1), frame});                 // one item
  return Cat({Ber(1), Ber(list.size()), list, Ber(0)});
}

std::vector<uint8_t> Chunk(int id, const std::vector<uint8_t>& payload) {
  return test::Cat({test::Ber(static_cast<uint64_t>(id)), test::Ber(payload.size()), payload});
}

TEST_F(Scripter, HostileSavedStatesEndTheFrameOrGiveAClearError) {
  TLcfEventScriptList one;
  one.Append(Probe(1));
  std::vector<uint8_t> script = one.Encode();  // no end line
  auto scriptChunks = test::Cat({Chunk(1, test::Ber(script.size())), Chunk(2, script)});
  // LineIndex -1 and 10^9: the frame ends as at its end line.
  for (uint64_t index : {uint64_t{0xFFFFFFFF}, uint64_t{1000000000}}) {
    TLcfgScripter s;
    s.SetCommands(&table_);
    s.LoadFromBytes(SavedInterpreter(test::Cat({scriptChunks, Chunk(11, test::Ber(index))})));
    ASSERT_TRUE(s.IsRunning());
    s.Update();
    EXPECT_FALSE(s.IsRunning()) << index;
    EXPECT_TRUE(probes_.empty());
  }
  // A branch count above its bytes takes the bytes.
  {
    TLcfgScripter s;
    s.LoadFromBytes(SavedInterpreter(
        test::Cat({scriptChunks, Chunk(21, test::Ber(2000000000)), Chunk(22, {7, 8})})));
    EXPECT_EQ(s.Running()->BranchStates, (std::vector<uint8_t>{7, 8}));
  }
  // A script size above its bytes: only the bytes there are.
  {
    TLcfgScripter s;
    s.SetCommands(&table_);
    s.LoadFromBytes(
        SavedInterpreter(test::Cat({Chunk(1, test::Ber(0x7FFFFFFF)), Chunk(2, script)})));
    EXPECT_EQ(s.Running()->LineCount(), 1);
    s.Update();
    EXPECT_EQ(Marks(), std::vector<int>{1});
    EXPECT_FALSE(s.IsRunning());
  }
  // A line nested 2^31 - 1 deep: a clear error naming the event and the line.
  {
    TLcfEventScriptList deep;
    deep.Append({12010, 2147483647, "", {1}});
    deep.Append({});
    std::vector<uint8_t> bytes = deep.Encode();
    TLcfgScripter s;
    s.SetCommands(&table_);
    s.LoadFromBytes(SavedInterpreter(
        test::Cat({Chunk(1, test::Ber(bytes.size())), Chunk(2, bytes), Chunk(12, test::Ber(6))})));
    try {
      s.Update();
      ADD_FAILURE() << "no error";
    } catch (const ELcfgScriptError& e) {
      EXPECT_STREQ(e.what(),
                   "Event script line 0 of event 6 has depth 2147483647; depths run from 0 to "
                   "9999.");
    }
  }
}

// A saved frame's next line outside its script: read as standing at the script's end.
TEST(ScriptDataRead, ALineIndexPastTheScriptIsItsEnd) {
  struct Case {
    int32_t saved;
    int32_t read;
  } cases[] = {{1000, 3}, {2, 2}, {-5, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    TLcfgScriptData frame;
    frame.SetScript(Lines({{10110, 0, "One.", {}}, {10110, 0, "Two.", {}}, {0, 0, "", {}}}));
    ASSERT_EQ(frame.LineCount(), 3);
    frame.LineIndex = c.saved;
    TLcfgScriptData read;
    read.LoadFromBytes(frame.SaveToBytes());
    EXPECT_EQ(read.LineIndex, c.read);
  }
}

}  // namespace
}  // namespace velkor
