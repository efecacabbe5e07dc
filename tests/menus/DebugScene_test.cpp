// The debug scene driven with scripted keys: paging over switches and variables, flipping,
// the value editor, resets and where leaving goes.
#include <gtest/gtest.h>

#include <climits>

#include "data/LD_DataBase.h"
#include "menus/SceneDump.h"
#include "support/SceneDriver.h"

namespace velkor::testing {
namespace {

// Appended rather than added to a literal, which the optimiser wrongly warns overlaps.
std::string Named(char prefix, int id) {
  std::string name(1, prefix);
  name += std::to_string(id);
  return name;
}

class DebugScene : public SceneDriver {
 protected:
  DebugScene() {
    DebugMemory = TDebugMemory{};
    for (int id = 1; id <= 250; ++id)
      runner.db.Switch.ItemById(id)->Name = Named('s', id);
    for (int id = 1; id <= 30; ++id)
      runner.db.Variable.ItemById(id)->Name = Named('v', id);
    runner.system.Reset();
    runner.system.Scene = 0;
  }
  ~DebugScene() override { DebugMemory = TDebugMemory{}; }

  void Open(uint8_t from = 0) {
    debug.Open(from);
    Frame();
  }
  // From the groups into the list and onto row `row`, then the decision key.
  void ChooseRow(int row) {
    Frame({ibDecision});
    debug.ListWindow.SetIndex(row);
    Frame({ibDecision});
  }
};

TEST_F(DebugScene, PagesWrapBetweenSwitchesAndVariables) {
  Open();
  EXPECT_EQ(TLcfDebugLeftWindow::Label(0, 0),
            "S\x01[\x01"
            "0001-0010\x01]");
  EXPECT_EQ(TLcfDebugRightWindow::Entry(0), "0001:s1");
  debug.GroupWindow.SetIndex(4);
  Frame();
  EXPECT_EQ(DebugMemory.SwitchGroup, 4);
  struct Step {
    int key;
    int mode, group;
  } steps[] = {
      {ibRight, 0, 14},  // ids 141..150 on page 2
      {ibRight, 0, 24},  // page 3: 241..250
      {ibRight, 1, 4},   // past the last switch page: variables, first page, same row
      {ibLeft, 0, 24},   // back before the first variable page: the last switch page
      {ibLeft, 0, 14},  {ibLeft, 0, 4},
      {ibLeft, 1, 4},  // before the first switch page: the last (only) variable page
  };
  for (const Step& s : steps) {
    Frame({s.key});
    EXPECT_EQ(DebugMemory.DebugMode, s.mode);
    EXPECT_EQ(DebugCurrentGroup(), s.group);
  }
  // Rows past the last switch list nothing.
  DebugMemory.DebugMode = 0;
  DebugMemory.SwitchGroup = 25;
  EXPECT_EQ(TLcfDebugRightWindow::Entry(0), "");
  DebugMemory.SwitchGroup = 24;
  EXPECT_EQ(TLcfDebugRightWindow::Entry(9), "0250:s250");
  EXPECT_EQ(TLcfDebugLeftWindow::Label(0, 240),
            "S\x01[\x01"
            "0241-0250\x01]");
}

TEST_F(DebugScene, SwitchesFlipAndShowTheirMark) {
  Open();
  EXPECT_EQ(TLcfDebugRightWindow::Mark(2), "[\x01OFF\x01]");
  ChooseRow(2);
  EXPECT_EQ(runner.system.GetSwitch(3), 1);
  EXPECT_EQ(TLcfDebugRightWindow::Mark(2), "[ ON ]");
  Frame({ibCancel});
  Frame({ibCancel});
  EXPECT_EQ(Scene(), 0);
  EXPECT_EQ(runner.pageRefreshes, 1);
  // Slots 1 decision (into the list, the flip), 2 cancel (out of the list, out of the scene).
  nlohmann::json j;
  DumpDebugScene(debug, j);
  EXPECT_EQ(j["sounds"], nlohmann::json({1, 1, 2, 2}));
  // The list cursor, mode and group are where they were.
  Open();
  EXPECT_EQ(debug.ListWindow.Index, 2);
  EXPECT_EQ(debug.GroupWindow.Index, 0);
}

TEST_F(DebugScene, TheValueEditor) {
  struct Case {
    const char* name;
    int32_t saved;
    int column;
    std::vector<int> keys;
    const char* text;  // after the keys
    int32_t stored;    // after the decision
  } cases[] = {
      {"42 shown, up", 42, 7, {ibUp}, "+0000043", 43},
      {"digits wrap without carry", 40, 7, {ibDown, ibDown}, "+0000048", 48},
      {"the sign column negates", 40, 0, {ibUp}, "-0000040", -40},
      {"a tens digit", 5, 6, {ibDown}, "+0000095", 95},
      {"the largest saved value is clamped", INT_MAX, 7, {}, "+9999999", 9999999},
      {"the smallest too", INT_MIN, 7, {}, "-9999999", -9999999},
  };
  DebugMemory.DebugMode = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    runner.system.SetVariable(1, c.saved);
    Open();
    ChooseRow(0);
    ASSERT_TRUE(debug.ValueWindow.IsVisible());
    EXPECT_EQ(debug.ValueWindow.Index, 7);
    debug.ValueWindow.SetIndex(c.column);
    for (int key : c.keys)
      Frame({key});
    EXPECT_EQ(debug.ValueWindow.Text(), c.text);
    EXPECT_EQ(runner.system.GetVariable(1), c.saved);
    Frame({ibDecision});
    EXPECT_FALSE(debug.ValueWindow.IsVisible());
    EXPECT_EQ(runner.system.GetVariable(1), c.stored);
    Frame({ibCancel});
    Frame({ibCancel});
    ASSERT_EQ(Scene(), 0);
  }
  // Cancel keeps the variable.
  runner.system.SetVariable(1, 42);
  Open();
  ChooseRow(0);
  Frame({ibUp});
  Frame({ibCancel});
  EXPECT_FALSE(debug.ValueWindow.IsVisible());
  EXPECT_EQ(runner.system.GetVariable(1), 42);
}

TEST_F(DebugScene, AResetClosesTheEditorAndKeepsThePlace) {
  DebugMemory.DebugMode = 1;
  Open();
  debug.GroupWindow.SetIndex(2);
  Frame();
  ChooseRow(3);
  ASSERT_TRUE(debug.ValueWindow.IsVisible());
  // What F12 does: every scene reset; later F9 opens the scene again.
  debug.Reset();
  runner.system.Scene = 0;
  Open();
  EXPECT_FALSE(debug.ValueWindow.IsVisible());
  EXPECT_TRUE(debug.GroupWindow.Focused);
  EXPECT_EQ(DebugMemory.DebugMode, 1);
  EXPECT_EQ(DebugMemory.VariableGroup, 2);
  EXPECT_EQ(debug.GroupWindow.Index, 2);
}

TEST_F(DebugScene, LeavingReturnsToTheOpener) {
  for (uint8_t from : {uint8_t{2}, uint8_t{0}}) {
    SCOPED_TRACE(from);
    Open(from);
    input->Pressed = ButtonBit(ibCancel);
    debug.Update();
    input->Pressed = 0;
    EXPECT_EQ(Scene(), from);
  }
}

}  // namespace
}  // namespace velkor::testing
