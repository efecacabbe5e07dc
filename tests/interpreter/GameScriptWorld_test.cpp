// The game's interpreters on a small map: parallel pages run inside their event's update and
// start over with a new page, a started event is turned back when its script ends, and a choice
// answered after the page changed writes nothing.
#include <gtest/gtest.h>

#include "graphics/MessageWindow.h"
#include "interpreter/GameScriptWorld.h"
#include "interpreter/LGD_Scripter.h"
#include "interpreter/ScriptCommands.h"
#include "support/WorldFixture.h"
#include "world/LGD_Event.h"

namespace velkor {
namespace {

using testing::WorldFixture;

class GameInterpreters : public ::testing::Test {
 protected:
  void SetUp() override {
    table_ = GameScriptCommands();
    table_.Register(9001,
                    [this](TLcfgBaseScripter&, TLcfgScriptData&, const TLcfEventScriptLine& line) {
                      marks_.push_back(line.Arg(0));
                    });
    // Stands for a choice: the window gets the result target, the script waits.
    table_.Register(
        9005, [this](TLcfgBaseScripter& s, TLcfgScriptData&, const TLcfEventScriptLine& line) {
          window_ = TResultTarget([t = s.ResultTarget(line.Indent)](uint8_t v) { t.Write(v); });
          s.WaitFrames = 100;
        });
    main_.SetCommands(&table_);
    GameScripter = &main_;
  }
  void TearDown() override {
    TGameScriptWorld::Uninstall();
    GameScripter = nullptr;
  }
  // Page 2 of event 1: shown while switch 1 is on, a parallel page of its own script.
  static TLcfEventPageItem& SecondPage(WorldFixture& w, std::vector<TLcfEventScriptLine> lines) {
    TLcfEventPageItem& page = *w.unit.Events.ItemAt(0)->Pages.ItemById(2);
    page.Condition.Flags = TLcfEventCondition::kSwitchA;
    page.Condition.SwitchA = 1;
    page.Trigger = TLcfgEventItem::kParallel;
    page.Script.Clear();
    for (TLcfEventScriptLine& line : lines)
      page.Script.Append(std::move(line));
    return page;
  }
  static void SetScript(TLcfEventPageItem& page, std::vector<TLcfEventScriptLine> lines) {
    page.Script.Clear();
    for (TLcfEventScriptLine& line : lines)
      page.Script.Append(std::move(line));
  }

  TScriptCommandTable table_;
  TLcfgScripter main_;
  TGameScriptWorld world_;
  std::vector<int> marks_;
  TResultTarget window_;
};

TEST_F(GameInterpreters, AParallelPageRunsInItsEventsUpdateAndStartsOverWithANewPage) {
  WorldFixture w;
  TLcfEventPageItem& first = w.AddEvent(3, 3, TLcfgEventItem::kParallel);
  SetScript(first, {{9001, 0, "", {1}}, {11410, 0, "", {1}}, {}});
  SecondPage(w, {{9001, 0, "", {2}}, {}});
  w.Enter();
  world_.Install();
  TLcfgEventItem& e = w.Event(1);
  e.ParallelScript.SetCommands(&table_);
  w.Frame();
  EXPECT_EQ(marks_, std::vector<int>{1});
  ASSERT_TRUE(e.ParallelScript.IsRunning());
  EXPECT_EQ(e.ParallelScript.Running()->EventId, 1);
  w.Frame();
  EXPECT_EQ(marks_, std::vector<int>{1});  // six frames of waiting
  // The page changes while the script waits: its interpreter starts again from nothing.
  w.system.SetSwitch(1, 1);
  w.map.RefreshPages();
  EXPECT_FALSE(e.ParallelScript.IsRunning());
  w.Frame();
  w.Frame();
  EXPECT_EQ(marks_, (std::vector<int>{1, 2, 2}));  // one pass a frame
}

TEST_F(GameInterpreters, AParallelPageThatErasesItsEventStopsForGood) {
  WorldFixture w;
  TLcfEventPageItem& page = w.AddEvent(3, 3, TLcfgEventItem::kParallel);
  // A mark, the erase, a mark that must never run, the end line.
  SetScript(page, {{9001, 0, "", {1}}, {12320, 0, "", {}}, {9001, 0, "", {2}}, {}});
  w.Enter();
  world_.Install();
  TLcfgEventItem& e = w.Event(1);
  e.ParallelScript.SetCommands(&table_);
  w.Frame();
  EXPECT_FALSE(e.Active);
  // A parallel script stops with its event; after the pass it holds nothing.
  EXPECT_EQ(marks_, std::vector<int>{1});
  EXPECT_FALSE(e.ParallelScript.IsRunning());
  w.Frame();
  EXPECT_EQ(marks_, std::vector<int>{1});
}

TEST_F(GameInterpreters, AChoiceAnsweredAfterThePageChangedWritesNothing) {
  WorldFixture w;
  TLcfEventPageItem& first = w.AddEvent(3, 3, TLcfgEventItem::kParallel);
  SetScript(first, {{9005, 1, "", {}}, {}});
  SecondPage(w, {{11410, 0, "", {10}}, {}});
  w.Enter();
  world_.Install();
  TLcfgEventItem& e = w.Event(1);
  e.ParallelScript.SetCommands(&table_);
  w.Frame();
  ASSERT_TRUE(window_.IsSet());
  w.system.SetSwitch(1, 1);
  w.map.RefreshPages();
  w.Frame();
  ASSERT_TRUE(e.ParallelScript.IsRunning());
  window_.Store(1);  // the player chooses now
  EXPECT_TRUE(e.ParallelScript.Running()->BranchStates.empty());
}

TEST_F(GameInterpreters, AStartedEventTurnsBackWhenItsScriptEnds) {
  WorldFixture w;
  TLcfEventPageItem& page = w.AddEvent(3, 4, TLcfgEventItem::kDecision);
  page.Layer = 1;
  page.CharDirection = 2;  // facing down, away from the hero above it
  w.hero.SetPosition(1, 3, 3);
  w.hero.MoveDirection = w.hero.Facing = 2;
  w.Enter();
  world_.Install();
  ASSERT_TRUE(w.map.CheckDecision());
  TLcfgEventItem& e = w.Event(1);
  EXPECT_EQ(e.Facing, 0);  // turned toward the hero
  EXPECT_TRUE(e.Processing);
  main_.Update();
  EXPECT_FALSE(main_.IsRunning());
  EXPECT_FALSE(e.StartRequested);
  EXPECT_FALSE(e.Processing);
  EXPECT_EQ(e.Facing, 2);
}

TEST_F(GameInterpreters, EndingAFrameOfAnEventThatHasGoneTouchesNothing) {
  WorldFixture w;
  w.Enter();
  world_.Install();
  main_.StartScript(std::make_shared<TLcfEventScriptList>(), 7);
  main_.Update();
  EXPECT_FALSE(main_.IsRunning());
  main_.StartScript(std::make_shared<TLcfEventScriptList>(), 7);
  main_.Running()->MutableScript().Append({12320, 0, "", {}});  // erase event
  main_.Update();
  EXPECT_FALSE(main_.IsRunning());
}

}  // namespace
}  // namespace velkor
