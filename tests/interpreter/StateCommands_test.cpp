// Branch conditions, switches, variables and timers run as event lines over the hero world.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "support/ScriptRunner.h"
#include "support/ScriptedRandom.h"

namespace velkor::testing {
namespace {

using Lines = std::vector<TLcfEventScriptLine>;

// The else and end codes are the branch code plus 10000 and 10001. The interpreter pairs the three
// lines by these codes and by their depth.
constexpr int32_t kBranch = 12010, kElse = 22010, kBranchEnd = 22011;
constexpr int32_t kSwitch = 10210, kVariable = 10220, kTimer = 10230, kGold = 10310, kItems = 10320;
// The order is the encoding: each value is written as integer 3 of the variable command, so a name
// put in the middle would shift the later operations. 6 is the first number past the end, and the
// arithmetic test uses it as an unknown operation.
enum { kSet = 0, kAdd, kSub, kMul, kDiv, kMod };

// Integer 0 is the target kind: 0 one variable, 1 the range from integer 1 to integer 2, 2 the
// variable whose number is held in variable integer 1. Integer 2 stays 0 here because a single
// target has no range end. The 0 before the value is the operand kind for a constant.
TLcfEventScriptLine SetVar(int id, int32_t value) {
  return Cmd(kVariable, {0, id, 0, kSet, 0, value});
}
// The operand is a kind followed by up to two integers whose meaning depends on it: a constant for
// kind 0, a variable for 1, a variable holding a variable's number for 2, two bounds for 3. Kinds
// that need one integer leave b at 0.
TLcfEventScriptLine VarOp(int id, int op, int kind, int32_t a, int32_t b = 0) {
  return Cmd(kVariable, {0, id, 0, op, kind, a, b});
}
// The integers are target kind, first id, last id and operation, where operation 0 turns on, 1
// turns off and 2 toggles.
TLcfEventScriptLine SwitchOn(int id) {
  return Cmd(kSwitch, {0, id, 0, 0});
}

// A variable never written and one set to 0 give the same answer here, so a test that must tell
// them apart has to put another value in first.
int32_t Var(const nlohmann::json& dump, int id) {
  // Only variables other than 0 are listed, by id.
  return dump["system"]["variables"]["values"].value(std::to_string(id), 0);
}
// The tests compare this list with whole vectors, so its ascending id order matters as well as its
// contents.
std::vector<int> SwitchesOn(const nlohmann::json& dump) {
  return dump["system"]["switches"]["on"].get<std::vector<int>>();
}

// A branch on `condition` that turns switch 10 on when it holds and switch 11 on in its else.
Lines Branch(const TLcfEventScriptLine& condition) {
  // Only the code of the copy is replaced, so the integers and the text (the hero name to compare)
  // reach the branch. This is why the conditions in the table can be built with code 0. Both
  // switch lines are at depth 1, one deeper than the branch, its else and its end.
  TLcfEventScriptLine branch = condition;
  branch.Code = kBranch;
  return {branch, Cmd(kSwitch, {0, 10, 0, 0}, "", 1), Cmd(kElse, {}),
          Cmd(kSwitch, {0, 11, 0, 0}, "", 1), Cmd(kBranchEnd, {})};
}

// Every case runs a whole branch and looks at both paths, so a condition that is false must also
// lead into the else rather than merely skip the body.
TEST(StateCommands, BranchConditionsTrueAndFalse) {
  struct Case {
    const char* name;
    Lines setup;
    TLcfEventScriptLine condition;
    bool holds;
    // Sets up figure state that the setup lines do not, such as facing or being aboard, before the
    // script runs.
    std::function<void(ScriptRunner&)> prepare = nullptr;
  };
  const TLcfEventScriptLine v5 = SetVar(1, 5);
  // Integer 2 is the seconds and integer 5 picks the timer, 0 for timer 1 and 1 for timer 2. 30 s
  // is stored as 30 × 60 + 59 = 1859 frames, which reads back as 30 whole seconds, so ">= 30"
  // holds and ">= 31" fails.
  const TLcfEventScriptLine timer30 = Cmd(kTimer, {0, 0, 30, 0, 0, 0});
  // Integer 0 of each condition is its kind. The boundary cases come in pairs around one value: a
  // level 1 hero has 100 + 10 = 110 HP, so 110 holds and 111 does not. Unknown kinds, comparisons,
  // heroes and aspects must count as false, not stop the script. Facing 4 is tested against a
  // figure facing 0 to show that the number is not wrapped round.
  const std::vector<Case> cases = {
      {"switch on, expected on", {SwitchOn(3)}, Cmd(0, {0, 3, 0}), true},
      {"switch off, expected on", {}, Cmd(0, {0, 3, 0}), false},
      {"switch off, expected off", {}, Cmd(0, {0, 3, 1}), true},
      {"switch expectation 2", {SwitchOn(3)}, Cmd(0, {0, 3, 2}), false},
      {"5 = 5", {v5}, Cmd(0, {1, 1, 0, 5, 0}), true},
      {"5 >= 5", {v5}, Cmd(0, {1, 1, 0, 5, 1}), true},
      {"5 <= 5", {v5}, Cmd(0, {1, 1, 0, 5, 2}), true},
      {"5 > 5", {v5}, Cmd(0, {1, 1, 0, 5, 3}), false},
      {"5 < 5", {v5}, Cmd(0, {1, 1, 0, 5, 4}), false},
      {"5 != 5", {v5}, Cmd(0, {1, 1, 0, 5, 5}), false},
      {"comparison 6", {v5}, Cmd(0, {1, 1, 0, 5, 6}), false},
      {"5 = variable 2 holding 5", {v5, SetVar(2, 5)}, Cmd(0, {1, 1, 1, 2, 0}), true},
      {"5 > variable 2 holding 4", {v5, SetVar(2, 4)}, Cmd(0, {1, 1, 1, 2, 3}), true},
      {"timer 1 at 30 s >= 30", {timer30}, Cmd(0, {2, 30, 0}), true},
      {"timer 1 at 30 s >= 31", {timer30}, Cmd(0, {2, 31, 0}), false},
      {"timer 1 at 30 s <= 29", {timer30}, Cmd(0, {2, 29, 1}), false},
      {"timer 2 at 30 s <= 30", {Cmd(kTimer, {0, 0, 30, 0, 0, 1})}, Cmd(0, {10, 30, 1}), true},
      {"timer 2 is not timer 1", {timer30}, Cmd(0, {10, 30, 0}), false},
      {"gold 50 >= 50", {Cmd(kGold, {0, 0, 50})}, Cmd(0, {3, 50, 0}), true},
      {"gold 50 <= 49", {Cmd(kGold, {0, 0, 50})}, Cmd(0, {3, 49, 1}), false},
      {"item held", {Cmd(kItems, {0, 0, 8, 0, 1})}, Cmd(0, {4, 8, 0}), true},
      {"item not held", {}, Cmd(0, {4, 8, 0}), false},
      {"item not held, expected none", {}, Cmd(0, {4, 8, 1}), true},
      {"item equipped only",
       {Cmd(kItems, {0, 0, 1, 0, 1}), Cmd(10450, {1, 1, 0, 0, 1})},
       Cmd(0, {4, 1, 0}),
       true},
      {"hero 1 in the party", {}, Cmd(0, {5, 1, 0}), true},
      {"hero 2 in the party", {}, Cmd(0, {5, 2, 0}), false},
      {"hero name", {}, Cmd(0, {5, 1, 1}, "Aren"), true},
      {"hero name differs", {}, Cmd(0, {5, 1, 1}, "Aron"), false},
      {"hero level >= 1", {}, Cmd(0, {5, 1, 2, 1}), true},
      {"hero level >= 2", {}, Cmd(0, {5, 1, 2, 2}), false},
      {"hero HP >= 110", {}, Cmd(0, {5, 1, 3, 110}), true},
      {"hero HP >= 111", {}, Cmd(0, {5, 1, 3, 111}), false},
      {"hero knows skill 1", {}, Cmd(0, {5, 1, 4, 1}), true},
      {"hero knows skill 2", {}, Cmd(0, {5, 1, 4, 2}), false},
      {"hero has the sword on",
       {Cmd(kItems, {0, 0, 1, 0, 1}), Cmd(10450, {1, 1, 0, 0, 1})},
       Cmd(0, {5, 1, 5, 1}),
       true},
      {"hero has no helm on", {}, Cmd(0, {5, 1, 5, 6}), false},
      {"hero has condition 2", {Cmd(10480, {1, 1, 0, 2})}, Cmd(0, {5, 1, 6, 2}), true},
      {"hero lacks condition 2", {}, Cmd(0, {5, 1, 6, 2}), false},
      {"unknown hero", {}, Cmd(0, {5, 9, 0}), false},
      {"hero aspect 7", {}, Cmd(0, {5, 1, 7, 0}), false},
      {"hero facing left",
       {},
       Cmd(0, {6, 10001, 3}),
       true,
       [](ScriptRunner& r) { r.figure.Facing = 3; }},
      {"hero facing up",
       {},
       Cmd(0, {6, 10001, 0}),
       false,
       [](ScriptRunner& r) { r.figure.Facing = 3; }},
      {"facing 4", {}, Cmd(0, {6, 10001, 4}), false, [](ScriptRunner& r) { r.figure.Facing = 0; }},
      {"aboard the ship",
       {},
       Cmd(0, {7, 1}),
       true,
       [](ScriptRunner& r) { r.figure.Aboard = 1, r.figure.VehicleKind = 2; }},
      {"aboard the ship, asked for the boat",
       {},
       Cmd(0, {7, 0}),
       false,
       [](ScriptRunner& r) { r.figure.Aboard = 1, r.figure.VehicleKind = 2; }},
      {"on foot", {}, Cmd(0, {7, 1}), false},
      {"not started by decision", {}, Cmd(0, {8}), false},
      {"kind 11", {}, Cmd(0, {11}), false},
      {"kind -1", {}, Cmd(0, {-1}), false},
  };
  for (const Case& c : cases) {
    // A new runner for each case, since switches 10 and 11 left on by an earlier one would falsify
    // the result.
    ScriptRunner r;
    // Calling an empty std::function throws std::bad_function_call, and most cases leave this one
    // empty.
    if (c.prepare) c.prepare(r);
    Lines lines = c.setup;
    for (const TLcfEventScriptLine& l : Branch(c.condition))
      lines.push_back(l);
    const nlohmann::json dump = r.Run(lines);
    const std::vector<int> on = SwitchesOn(dump);
    const bool then = std::find(on.begin(), on.end(), 10) != on.end();
    const bool otherwise = std::find(on.begin(), on.end(), 11) != on.end();
    // Checking both switches catches a branch that runs both paths or neither, which a single
    // check could miss.
    EXPECT_EQ(then, c.holds) << c.name;
    EXPECT_EQ(otherwise, !c.holds) << c.name;
  }
}

// The inner else has the same code as the outer one and differs only in depth. A search that
// ignored depth would stop at the wrong line, for example on switch 22's else.
TEST(StateCommands, NestedBranchesRunOnlyTheirHoldingPath) {
  ScriptRunner r;
  // switch 1 on: outer holds; variable 1 is 0, so the inner "= 1" fails into its else.
  const nlohmann::json dump =
      r.Run({SwitchOn(1), Cmd(kBranch, {0, 1, 0}), Cmd(kBranch, {1, 1, 0, 1, 0}, "", 1),
             Cmd(kSwitch, {0, 20, 0, 0}, "", 2), Cmd(kElse, {}, "", 1),
             Cmd(kSwitch, {0, 21, 0, 0}, "", 2), Cmd(kBranchEnd, {}, "", 1), Cmd(kElse, {}),
             Cmd(kSwitch, {0, 22, 0, 0}, "", 1), Cmd(kBranchEnd, {})});
  // Switch 1 comes from the setup line and 21 from the inner else. 20 is missing because the inner
  // condition failed, 22 because the outer one held.
  EXPECT_EQ(SwitchesOn(dump), (std::vector<int>{1, 21}));
}

TEST(StateCommands, SwitchOperations) {
  struct Case {
    const char* name;
    Lines lines;
    std::vector<int> on;
  };
  // In the toggle case switches 1, 2, 3 go from on, off, on to off, on, off, leaving only 2. The
  // range from -5 to 2 touches just 1 and 2, since ids below 1 do not exist, and a variable
  // holding 0 names no switch for the same reason. Unknown operations and target kinds change
  // nothing.
  const std::vector<Case> cases = {
      {"toggle 1..3 from on, off, on", {SwitchOn(1), SwitchOn(3), Cmd(kSwitch, {1, 1, 3, 2})}, {2}},
      {"range on", {Cmd(kSwitch, {1, 2, 4, 0})}, {2, 3, 4}},
      {"range off", {Cmd(kSwitch, {1, 1, 4, 0}), Cmd(kSwitch, {1, 2, 3, 1})}, {1, 4}},
      {"reversed range does nothing", {Cmd(kSwitch, {1, 3, 1, 0})}, {}},
      {"id from a variable holding 5", {SetVar(1, 5), Cmd(kSwitch, {2, 1, 0, 0})}, {5}},
      {"id from a variable holding 0", {Cmd(kSwitch, {2, 1, 0, 0})}, {}},
      {"range reaching below 1", {Cmd(kSwitch, {1, -5, 2, 0})}, {1, 2}},
      {"operation 3", {Cmd(kSwitch, {0, 1, 0, 3})}, {}},
      {"target kind 3", {Cmd(kSwitch, {3, 1, 2, 0})}, {}},
  };
  for (const Case& c : cases) {
    ScriptRunner r;
    EXPECT_EQ(SwitchesOn(r.Run(c.lines)), c.on) << c.name;
  }
}

// Both ranges end at INT_MAX, so the end must be cut to kMaxId before any storage grows. The
// variable range starts at 999999 to show that the ids below it keep their 0 while those from
// there on get 7.
TEST(StateCommands, HugeRangesAreClippedToTheKeptIds) {
  ScriptRunner r;
  r.Run({Cmd(kSwitch, {1, 1, INT_MAX, 0}), Cmd(kVariable, {1, 999999, INT_MAX, kSet, 0, 7})});
  EXPECT_EQ(r.system.Switches.Usable(), TLcfgSystem::kMaxId);
  EXPECT_EQ(r.system.GetSwitch(TLcfgSystem::kMaxId), 1);
  EXPECT_EQ(r.system.Variables.Usable(), TLcfgSystem::kMaxId);
  EXPECT_EQ(r.system.GetVariable(999999), 7);
  EXPECT_EQ(r.system.GetVariable(1000000), 7);
  EXPECT_EQ(r.system.GetVariable(999998), 0);
  // One refresh per command, not one per id.
  EXPECT_EQ(r.pageRefreshes, 2);
}

TEST(StateCommands, VariableArithmetic) {
  struct Case {
    const char* name;
    Lines lines;
    std::vector<int32_t> values;  // variables 1, 2, 3
    // This goes in through the system object before the script starts, because a set line would
    // already clip it: the case with -20000000 ends at -9999999.
    int32_t saved1 = 0;           // variable 1 as a save left it
  };
  // Results are clipped to ±9999999 after the operation, so 5000000 × 3 gives 9999999. Dividing by
  // 0 keeps the old value, while the remainder by 0 is 0. Division cuts toward zero and the
  // remainder takes the sign of the dividend: -7 gives -3 and -1. INT_MIN squared is 2^62, which
  // needs 64-bit arithmetic before clipping. In the range case the operand is read again for each
  // target: 1 + 2 = 3, 2 + 2 = 4, then 3 + 4 = 7.
  const std::vector<Case> cases = {
      {"9999999 + 1", {SetVar(1, 9999999), VarOp(1, kAdd, 0, 1)}, {9999999, 0, 0}},
      {"5000000 * 3", {SetVar(1, 5000000), VarOp(1, kMul, 0, 3)}, {9999999, 0, 0}},
      {"-9999999 - 5", {SetVar(1, -9999999), VarOp(1, kSub, 0, 5)}, {-9999999, 0, 0}},
      {"set beyond the limit", {SetVar(1, -20000000)}, {-9999999, 0, 0}},
      {"7 / 0", {SetVar(1, 7), VarOp(1, kDiv, 0, 0)}, {7, 0, 0}},
      {"7 mod 0", {SetVar(1, 7), VarOp(1, kMod, 0, 0)}, {0, 0, 0}},
      {"-7 / 2", {SetVar(1, -7), VarOp(1, kDiv, 0, 2)}, {-3, 0, 0}},
      {"-7 mod 2", {SetVar(1, -7), VarOp(1, kMod, 0, 2)}, {-1, 0, 0}},
      {"7 mod -2", {SetVar(1, 7), VarOp(1, kMod, 0, -2)}, {1, 0, 0}},
      {"saved 2147483647 + 0", {VarOp(1, kAdd, 0, 0)}, {9999999, 0, 0}, INT_MAX},
      {"saved -2147483648 * -2147483648", {VarOp(1, kMul, 1, 1)}, {9999999, 0, 0}, INT_MIN},
      {"1, 2, 3 each plus variable 2",
       {SetVar(1, 1), SetVar(2, 2), SetVar(3, 3), Cmd(kVariable, {1, 1, 3, kAdd, 1, 2})},
       {3, 4, 7}},
      {"the pointer operand", {SetVar(3, 2), SetVar(2, 42), VarOp(1, kSet, 2, 3)}, {42, 42, 2}},
      {"unknown operation", {SetVar(1, 5), VarOp(1, 6, 0, 3)}, {5, 0, 0}},
      {"unknown operand kind sets 0", {SetVar(1, 5), VarOp(1, kSet, 9, 3)}, {0, 0, 0}},
      {"target from a variable", {SetVar(1, 3), Cmd(kVariable, {2, 1, 0, kSet, 0, 8})}, {3, 0, 8}},
  };
  for (const Case& c : cases) {
    ScriptRunner r;
    r.system.SetVariable(1, c.saved1);
    const nlohmann::json dump = r.Run(c.lines);
    EXPECT_EQ((std::vector<int32_t>{Var(dump, 1), Var(dump, 2), Var(dump, 3)}), c.values) << c.name;
  }
}

TEST(StateCommands, VariableOperandKinds) {
  struct Case {
    const char* name;
    Lines setup;
    int kind;
    int32_t a, b;
    int32_t expected;
  };
  // The expected numbers follow from the setup: level 1 + 4 = 5, agility 5 + 1 + 2 = 8 with the
  // sword, and one sword worn out of two obtained. Facing 3 is read as 4, so this operand numbers
  // directions differently from the figure. Unknown aspects and figures give 0.
  const std::vector<Case> cases = {
      {"items owned", {Cmd(kItems, {0, 0, 8, 0, 3})}, 4, 8, 0, 3},
      {"items equipped", {Cmd(kItems, {0, 0, 1, 0, 2}), Cmd(10450, {1, 1, 0, 0, 1})}, 4, 1, 1, 1},
      {"item aspect 2", {Cmd(kItems, {0, 0, 8, 0, 3})}, 4, 8, 2, 0},
      {"hero level", {Cmd(10420, {1, 1, 0, 0, 4, 0})}, 5, 1, 0, 5},
      {"hero max HP (100 + 10 L)", {}, 5, 1, 4, 110},
      {"hero agility (5 + L, sword +2)",
       {Cmd(kItems, {0, 0, 1, 0, 1}), Cmd(10450, {1, 1, 0, 0, 1})},
       5,
       1,
       9,
       8},
      {"hero slot 0 item",
       {Cmd(kItems, {0, 0, 1, 0, 1}), Cmd(10450, {1, 1, 0, 0, 1})},
       5,
       1,
       10,
       1},
      {"hero aspect 15", {}, 5, 1, 15, 0},
      {"unknown hero", {}, 5, 9, 0, 0},
      {"hero facing left", {}, 6, 10001, 3, 4},
      {"hero x", {}, 6, 10001, 1, 6},
      {"character aspect 6", {}, 6, 10001, 6, 0},
      {"gold", {Cmd(kGold, {0, 0, 75})}, 7, 0, 0, 75},
      {"timer 1 seconds", {Cmd(kTimer, {0, 0, 12, 0, 0, 0})}, 7, 1, 0, 12},
      {"party size", {Cmd(10330, {0, 0, 3})}, 7, 2, 0, 2},
      {"timer 2 seconds", {Cmd(kTimer, {0, 0, 4, 0, 0, 1})}, 7, 9, 0, 4},
      {"figure 10", {}, 7, 10, 0, 0},
      {"a monster on the map", {}, 8, 0, 0, 0},
  };
  for (const Case& c : cases) {
    ScriptRunner r;
    r.figure.Facing = 3;
    r.figure.X = 6;
    Lines lines = c.setup;
    // Variable 1 starts at -1 so that an expected 0 proves the command wrote it, rather than
    // leaving the variable untouched.
    lines.push_back(SetVar(1, -1));
    lines.push_back(VarOp(1, kSet, c.kind, c.a, c.b));
    EXPECT_EQ(Var(r.Run(lines), 1), c.expected) << c.name;
  }
}

TEST(StateCommands, RandomOperandDrawsPerVariableInEitherOrder) {
  ScriptRunner r;
  // The runner is not given this object, so it has to exist before Run for its numbers to be
  // drawn.
  ScriptedRandom random({0, 1, 2, 3, 4, 4, 3, 2, 1, 0});
  // The bounds are given as 5 then 1, yet the span is still 5 - 1 + 1 = 5 and each value is 1 plus
  // the draw: 0 gives 1 and 4 gives 5. Ten recorded ranges show one draw for each variable, not
  // one shared by the whole range.
  const nlohmann::json dump = r.Run({Cmd(kVariable, {1, 1, 10, kSet, 3, 5, 1})});
  EXPECT_EQ(random.Ranges(), std::vector<int>(10, 5));
  std::vector<int32_t> values;
  for (int id = 1; id <= 10; ++id)
    values.push_back(Var(dump, id));
  EXPECT_EQ(values, (std::vector<int32_t>{1, 2, 3, 4, 5, 5, 4, 3, 2, 1}));
}

TEST(StateCommands, RandomOperandOverTheWholeIntegerRange) {
  ScriptRunner r;
  // A span of 2^32 comes from two 16-bit draws: high half, then low half.
  ScriptedRandom random({0x8000, 5, 0, 0});
  // The span INT_MAX - INT_MIN + 1 does not fit in 32 bits, so it must be computed wider. The
  // second line swaps the bounds and draws 0 twice, which gives INT_MIN and is then clipped.
  const nlohmann::json dump = r.Run({Cmd(kVariable, {0, 1, 0, kSet, 3, INT_MIN, INT_MAX}),
                                     Cmd(kVariable, {0, 2, 0, kSet, 3, INT_MAX, INT_MIN})});
  EXPECT_EQ(random.Ranges(), (std::vector<int>{65536, 65536, 65536, 65536}));
  EXPECT_EQ(Var(dump, 1), 5);  // -2^31 + 2^31 + 5, within the limit
  EXPECT_EQ(Var(dump, 2), -9999999);
}

TEST(StateCommands, Timers) {
  {
    ScriptRunner r;
    r.Run({Cmd(kTimer, {0, 0, 10, 0, 0, 0}), Cmd(kTimer, {1, 0, 0, 1, 1, 0})});
    // 10 × 60 + 59 = 659: the extra 59 frames keep the full 10 showing for the first 60 ticks,
    // until 599 / 60 gives 9.
    EXPECT_EQ(r.party.Timers[0].Frames, 659);
    for (int tick = 1; tick <= 60; ++tick) {
      EXPECT_EQ(r.party.TimerSeconds(1), 10) << tick;
      r.party.UpdateTimers();
    }
    EXPECT_EQ(r.party.TimerSeconds(1), 9);
    // These 539 updates take 599 down to 60, the last count at which the timer still runs. The
    // next one reaches 59, which reads as 0 seconds, and the timer stops there instead of counting
    // on to 0.
    for (int tick = 61; tick < 600; ++tick)
      r.party.UpdateTimers();
    EXPECT_TRUE(r.party.Timers[0].Running);
    r.party.UpdateTimers();
    EXPECT_EQ(r.party.Timers[0].Frames, 59);
    EXPECT_FALSE(r.party.Timers[0].Running);
  }
  struct Case {
    const char* name;
    Lines lines;
    int timer;
    int32_t frames;
  };
  // 6000 s would be 360059 frames and is cut to 359999, which is 5999 s plus 59 frames. -5 s would
  // be -241 and becomes 0. Timer number 2 names no timer, so timer 1 keeps its 0.
  const std::vector<Case> cases = {
      {"0 s", {Cmd(kTimer, {0, 0, 0, 0, 0, 0})}, 1, 59},
      {"6000 s", {Cmd(kTimer, {0, 0, 6000, 0, 0, 0})}, 1, 359999},
      {"-5 s", {Cmd(kTimer, {0, 0, -5, 0, 0, 0})}, 1, 0},
      {"timer 2", {Cmd(kTimer, {0, 0, 7, 0, 0, 1})}, 2, 479},
      {"seconds from a variable", {SetVar(4, 3), Cmd(kTimer, {0, 1, 4, 0, 0, 0})}, 1, 239},
      {"timer number 2", {Cmd(kTimer, {0, 0, 7, 0, 0, 2})}, 1, 0},
  };
  for (const Case& c : cases) {
    ScriptRunner r;
    const nlohmann::json dump = r.Run(c.lines);
    EXPECT_EQ(dump["party"]["timers"][c.timer - 1]["Frames"], c.frames) << c.name;
  }
  {
    ScriptRunner r;
    // A timer at 0 frames, already under the stopping count of 59, can still be started. The first
    // update then stops it.
    r.Run({Cmd(kTimer, {0, 0, -5, 0, 0, 0}), Cmd(kTimer, {1, 0, 0, 1, 0, 0})});
    EXPECT_TRUE(r.party.Timers[0].Running);
    r.party.UpdateTimers();
    EXPECT_FALSE(r.party.Timers[0].Running);
  }
  {
    ScriptRunner r;
    // Stopping clears the running state and both flags set by the start line, but keeps the
    // remaining count, 9 × 60 + 59 = 599.
    const nlohmann::json dump =
        r.Run({Cmd(kTimer, {0, 0, 9, 0, 0, 1}), Cmd(kTimer, {1, 0, 0, 1, 1, 1}),
               Cmd(kTimer, {2, 0, 0, 0, 0, 1})});
    EXPECT_EQ(dump["party"]["timers"][1]["Running"], false);
    EXPECT_EQ(dump["party"]["timers"][1]["Visible"], false);
    EXPECT_EQ(dump["party"]["timers"][1]["InBattle"], false);
    EXPECT_EQ(dump["party"]["timers"][1]["Frames"], 599);
  }
}

}  // namespace
}  // namespace velkor::testing
