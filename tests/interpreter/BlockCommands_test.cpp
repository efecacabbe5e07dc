// The block structure as a table of small scripts: a probe records the marks of the lines run.
#include <gtest/gtest.h>

#include "interpreter/LGD_Scripter.h"
#include "support/FakeScriptWorld.h"

namespace velkor {
namespace {

using test::Lines;

// Fixture that runs one script to its end and compares the marks left by its probes. GoogleTest
// builds a fresh fixture per test, not per table row, so a test that loops over cases has to empty
// `probes_` before each run, or the marks of earlier cases would be counted again.
class BlockCommands : public test::ScriptTest {
 protected:
  // Runs the script as map event `eventId` for one frame; the marks its probes recorded.
  std::vector<int> Run(TScriptPtr script, int32_t eventId = 1) {
    // A new interpreter per run, so no frame, wait or branch result carries over from the previous
    // case.
    TLcfgScripter scripter;
    scripter.SetCommands(&table_);
    scripter.StartScript(std::move(script), eventId);
    scripter.Update();
    // One update has to finish the whole script. A script that still waits or loops fails here,
    // even if its marks happen to match.
    EXPECT_FALSE(scripter.IsRunning());
    return Marks();
  }
};

// Codes of the lines that close a block; they do nothing.
constexpr int32_t kBranchEnd = 22011, kChoicesEnd = 20141, kBattleEnd = 20713, kShopEnd = 20722,
                  kInnEnd = 20732;

TEST_F(BlockCommands, ConditionalBranchTakesOneSide) {
  struct Case {
    const char* name;
    bool holds;
    bool withElse;
    // Mark 3 stands after the block, so its presence in each row shows that the script goes on
    // past the block whichever side ran.
    std::vector<int> marks;
  } cases[] = {
      {"true with else", true, true, {1, 3}},  // the else line meets 255 and skips its block
      {"false with else", false, true, {2, 3}},
      {"true without else", true, false, {1, 3}},
      {"false without else", false, false, {3}},
  };
  for (const Case& c : cases) {
    probes_.clear();
    // `c.holds` becomes the condition's argument, 1 or 0. With 0 and an else line, probe 1 is
    // skipped and probe 2 runs, giving 2, 3.
    TScriptPtr script =
        c.withElse
            ? Lines({{12010, 0, "", {c.holds}},
                     Probe(1, 1),
                     {22010, 0, "", {}},
                     Probe(2, 1),
                     {kBranchEnd, 0, "", {}},
                     Probe(3),
                     {}})
            : Lines(
                  {{12010, 0, "", {c.holds}}, Probe(1, 1), {kBranchEnd, 0, "", {}}, Probe(3), {}});
    EXPECT_EQ(Run(script), c.marks) << c.name;
  }
}

TEST_F(BlockCommands, ResultBranchesRunTheOneTheResultNames) {
  // Choice options carry their number; battle, shop and inn branches have a fixed one each.
  struct Case {
    const char* name;
    std::vector<std::pair<int32_t, int>> branches;  // code, option number (choices)
    int32_t end;
  } blocks[] = {
      {"choice", {{20140, 0}, {20140, 1}, {20140, 2}, {20140, 3}, {20140, 4}}, kChoicesEnd},
      {"battle", {{20710, 0}, {20711, 0}, {20712, 0}}, kBattleEnd},
      {"shop", {{20720, 0}, {20721, 0}}, kShopEnd},
      {"inn", {{20730, 0}, {20731, 0}}, kInnEnd},
  };
  for (const Case& b : blocks) {
    for (int result = 0; result < static_cast<int>(b.branches.size()); ++result) {
      probes_.clear();
      auto script = std::make_shared<TLcfEventScriptList>();
      // The result has to be in place before the first branch line, and at depth 0 like the
      // branches that read it.
      script->Append({kResult, 0, "", {result}});
      for (size_t k = 0; k < b.branches.size(); ++k) {
        script->Append({b.branches[k].first, 0, "", {b.branches[k].second}});
        // Each branch body sits one level deeper and leaves its own mark, 10 + k. For battle
        // result 1, only the body under 20711 runs and the marks are 11, 99.
        script->Append(Probe(10 + static_cast<int>(k), 1));
      }
      script->Append({b.end, 0, "", {}});
      script->Append(Probe(99));
      script->Append({});
      // Branch k runs for result k: choice options by their number, the others by their code.
      std::vector<int> expected = {10 + result, 99};
      EXPECT_EQ(Run(script), expected) << b.name << " result " << result;
    }
  }
}

// Breaks and jumps search the lines rather than track open loops. In the second case the break at
// depth 1 lands on the inner loop's end, so mark 1 is passed over, mark 2 runs, and the next break
// leaves the outer loop to mark 3.
TEST_F(BlockCommands, LoopsBreaksAndLabels) {
  struct Case {
    const char* name;
    TScriptPtr script;
    std::vector<int> marks;
  } cases[] = {
      {"break leaves only the inner loop",
       Lines({{12210, 0, "", {}},
              Probe(1, 1),
              {12210, 1, "", {}},
              Probe(2, 2),
              {12220, 2, "", {}},
              {22210, 1, "", {}},
              Probe(3, 1),
              {12220, 1, "", {}},
              {22210, 0, "", {}},
              Probe(4),
              {}}),
       {1, 2, 3, 4}},
      {"break leaves by the first end of loop, at any depth",
       Lines({{12210, 0, "", {}},
              {12220, 1, "", {}},
              {12210, 1, "", {}},
              Probe(1, 2),
              {22210, 1, "", {}},
              Probe(2, 1),
              {12220, 1, "", {}},
              {22210, 0, "", {}},
              Probe(3),
              {}}),
       {2, 3}},
      {"break stops at an end line",
       Lines({{12220, 0, "", {}}, Probe(1), {}, {22210, 0, "", {}}, Probe(2), {}}),
       {}},
      {"break past the last line ends the frame", Lines({{12220, 0, "", {}}, Probe(1)}), {}},
      {"end of loop without its loop goes on",
       Lines({Probe(1), {22210, 0, "", {}}, Probe(2), {}}),
       {1, 2}},
      {"the first of two equal labels",
       Lines({{12120, 0, "", {5}},
              Probe(1),
              {12110, 0, "", {5}},
              Probe(2),
              {12110, 0, "", {5}},
              Probe(3),
              {}}),
       {2, 3}},
      {"a missing label", Lines({{12120, 0, "", {7}}, Probe(1), {}}), {1}},
      {"a skip without its line at that depth ends the frame",
       Lines({{12010, 0, "", {0}}, Probe(1, 1), {}}),
       {}},
  };
  for (const Case& c : cases) {
    probes_.clear();
    EXPECT_EQ(Run(c.script), c.marks) << c.name;
  }
}

TEST_F(BlockCommands, BackwardJumpRepeatsUntilTheScriptStops) {
  // Probe 9003 ends the frame once three marks are in.
  table_.Register(9003, [this](TLcfgBaseScripter& s, TLcfgScriptData&, const TLcfEventScriptLine&) {
    // On the first two passes one and two marks are in, so the jump back to label 1 is taken. On
    // the third the frame ends before the jump, and probe 9 is not reached.
    if (probes_.size() >= 3) s.EndFrame();
  });
  EXPECT_EQ(
      Run(Lines(
          {{12110, 0, "", {1}}, Probe(1), {9003, 0, "", {}}, {12120, 0, "", {1}}, Probe(9), {}})),
      (std::vector<int>{1, 1, 1}));
}

TEST_F(BlockCommands, CommentContinuationLinesAreSkipped) {
  // A probe on the continuation lines shows whether they ran.
  table_.Register(22410, [this](TLcfgBaseScripter&, TLcfgScriptData&, const TLcfEventScriptLine&) {
    // The second value is the mark, so -1 in the result means a 22410 line was executed. Only the
    // one after probe 1 should do so, as it no longer directly follows the comment.
    probes_.emplace_back(0, -1);
  });
  EXPECT_EQ(Run(Lines({{12410, 0, "first", {}},
                       {22410, 0, "second", {}},
                       {22410, 0, "third", {}},
                       Probe(1),
                       {22410, 0, "not a continuation", {}},
                       {}})),
            (std::vector<int>{1, -1}));
}

TEST_F(BlockCommands, EraseEventErasesOnlyAMapEventThatIsThere) {
  world_.events.resize(1);
  world_.events[0].id = 3;
  // Only 3 matches the single event on the map; 0, -2 and 7 have none to erase.
  for (int32_t id : {3, 0, -2, 7}) {
    world_.erased.clear();
    Run(Lines({{12320, 0, "", {}}, {}}), id);
    EXPECT_EQ(world_.erased.count(id), id == 3 ? 1u : 0u) << id;
    // The count alone would miss an erase under another id, so the total is checked too.
    EXPECT_EQ(world_.erased.size(), id == 3 ? 1u : 0u) << id;
  }
}

TEST_F(BlockCommands, EndEventEndsTheFrameAtOnce) {
  // Probe 2 stands at the same depth with no end line before it, so only the command itself can
  // keep it from running.
  EXPECT_EQ(Run(Lines({Probe(1), {12310, 0, "", {}}, Probe(2), {}})), (std::vector<int>{1}));
}

}  // namespace
}  // namespace velkor
