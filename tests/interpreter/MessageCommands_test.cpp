// The commands that talk to the player, run by the interpreter into a real message window: the
// merge of a following choice or number input, choices and their cancel branch, number input,
// faces and options with absurd arguments, and the inn's offer.
#include <gtest/gtest.h>

#include "graphics/MessageWindow.h"
#include "interpreter/LGD_Scripter.h"
#include "interpreter/ScriptCommands.h"
#include "support/FakeScriptWorld.h"
#include "support/WindowFixture.h"
#include "world/LGD_PartyInfo.h"

namespace velkor {
namespace {

using Line = TLcfEventScriptLine;

// The fake world, with the real window's state as its message window.
class WindowWorld : public test::FakeScriptWorld {
 public:
  bool MessageVisible() const override { return GameMessage->IsVisible(); }
  int MessageCloseStep() const override { return GameMessage->CloseStep; }
  bool MessageShown() const override { return GameMessage->Shown; }
};

class MessageCommands : public testing::WindowFixture {
 protected:
  MessageCommands() {
    GameMessage = &window;
    ScriptWorld = &world;
    GamePartyInfo = &partyInfo;
    partyInfo.Reset();
    table = GameScriptCommands();
    table.Register(9001, [this](TLcfgBaseScripter&, TLcfgScriptData&, const Line& line) {
      marks.push_back(line.Arg(0));
    });
    main.SetCommands(&table);
  }
  ~MessageCommands() override {
    GameMessage = nullptr;
    ScriptWorld = nullptr;
    GamePartyInfo = nullptr;
  }
  static std::vector<Line> Message(int lines) {
    std::vector<Line> out{{10110, 0, "line 1", {}}};
    for (int i = 2; i <= lines; ++i)
      out.push_back({20110, 0, "line " + std::to_string(i), {}});
    return out;
  }
  static std::vector<Line> Choice(int options, int cancel) {
    std::vector<Line> out{{10140, 0, "", {cancel}}};
    for (int i = 0; i < options; ++i)
      out.push_back({20140, 0, "option " + std::to_string(i), {i}});
    if (cancel == 5) out.push_back({20140, 0, "", {4}});
    out.push_back({20141, 0, "", {}});
    return out;
  }
  int RunLines(const std::vector<Line>& lines) {
    auto script = std::make_shared<TLcfEventScriptList>();
    for (const Line& l : lines)
      script->Append(Line(l));
    script->Append(Line{});
    main.StartScript(script, 0);
    main.Update();
    return main.Running() ? main.Running()->LineIndex : -1;
  }

  TLcfMessageWindow window;
  WindowWorld world;
  TLcfgPartyInfo partyInfo;
  TLcfgScripter main;
  TScriptCommandTable table;
  std::vector<int> marks;
};

TEST_F(MessageCommands, AFollowingChoiceOrNumberInputSharesTheWindowOnlyWhenItFits) {
  struct Case {
    int messageLines;
    std::vector<Line> next;
    bool merges;
    const char* what;
  };
  const Case cases[] = {
      // The window holds four lines: the count of options plus the message's lines decides.
      {3, Choice(1, 0), true, "three lines and one option"},
      {3, Choice(2, 0), false, "three lines and two options"},
      {3, Choice(3, 0), false, "three lines and three options"},
      {2, Choice(2, 1), true, "two lines and two options"},
      // 1 line + 4 options = 5 although the cancel branch is one more line in the script.
      {1, Choice(4, 5), false, "one line, four options and a cancel branch"},
      // The cancel branch does not count: 1 + 3 options.
      {1, Choice(3, 5), true, "one line, three options and a cancel branch"},
      {3, {{10150, 0, "", {3, 7}}}, true, "three lines then a number input"},
      {4, {{10150, 0, "", {3, 7}}}, false, "four lines then a number input"},
  };
  for (const Case& c : cases) {
    std::vector<Line> lines = Message(c.messageLines);
    lines.insert(lines.end(), c.next.begin(), c.next.end());
    const int due = RunLines(lines);
    // Merged, the choice or number line was taken with the message; otherwise it is due next.
    EXPECT_EQ(due, c.messageLines + (c.merges ? 1 : 0)) << c.what;
    const bool asks = window.ItemCount > 0 || window.NumberDigits > 0;
    EXPECT_EQ(asks, c.merges) << c.what;
    EXPECT_EQ(main.WaitMessage, 1) << c.what;
    window.Hide();
  }
}

TEST_F(MessageCommands, ChoicesTakeTheirOptionsAndTheirCancelBehaviour) {
  struct Case {
    int cancel;
    int options;
    int expectedCancelChoice;  // 1-based choice taken on cancel, 0 none
  };
  // Behaviour 1..4 is option 0..3, 5 the cancel branch (the fifth answer); out of range: none.
  const Case cases[] = {{0, 2, 0}, {1, 2, 1}, {4, 4, 4}, {5, 3, 5}, {6, 2, 0}, {-1, 2, 0}};
  for (const Case& c : cases) {
    RunLines(Choice(c.options, c.cancel));
    EXPECT_EQ(window.ItemCount, c.options) << c.cancel;
    EXPECT_EQ(window.CancelChoice, c.expectedCancelChoice) << c.cancel;
    EXPECT_TRUE(window.ResultTarget.IsSet());
    window.Hide();
  }
}

TEST_F(MessageCommands, TheChosenOptionLandsInTheBranchStateAndNotInAFrameThatIsGone) {
  RunLines(Choice(2, 0));
  TLcfgScriptData* frame = main.Running();
  ASSERT_NE(frame, nullptr);
  window.ResultTarget.Store(1);
  EXPECT_EQ(frame->BranchState(0, frame->LineIndex - 1), 1);
  // The script ends while the choice is open (its event's page changed): nothing is written.
  TResultTarget stale = window.ResultTarget;
  main.Reset();
  stale.Store(0);
  EXPECT_FALSE(main.IsRunning());
}

TEST_F(MessageCommands, NumberInputDigitsAndVariableAreKeptWithinTheirRanges) {
  struct Case {
    int digits, variable;
    int expectedDigits, expectedVariable;
  };
  const Case cases[] = {
      {3, 7, 3, 7}, {0, 7, 1, 7},  {12, 7, TLcfMessageWindow::kMaxDigits, 7},
      {4, 0, 4, 0}, {4, -3, 4, 0}, {4, TLcfgSystem::kMaxId + 1, 4, 0},
  };
  for (const Case& c : cases) {
    RunLines({{10150, 0, "", {c.digits, c.variable}}});
    EXPECT_EQ(window.NumberDigits, c.expectedDigits) << c.digits << " " << c.variable;
    EXPECT_EQ(window.NumberVariable, c.expectedVariable) << c.digits << " " << c.variable;
    window.Hide();
  }
}

TEST_F(MessageCommands, FaceAndOptionsClampWhatTheyCannotShow) {
  RunLines({{10130, 0, "Heroes", {22, 1, 1}}, {10120, 0, "", {1, 7, 1, 0}}});
  EXPECT_EQ(system.FaceName, "Heroes");
  EXPECT_EQ(system.FaceIndex, 15);
  EXPECT_EQ(system.FaceRight, 1);
  EXPECT_EQ(system.FaceFlipped, 1);
  EXPECT_EQ(system.MessageTransparent, 1);
  EXPECT_EQ(system.MessagePosition, 2);
  EXPECT_EQ(system.MessageAvoidHero, 1);
  RunLines({{10130, 0, "Heroes", {-4, 0, 0}}, {10120, 0, "", {0, 0, 0, 1}}});
  EXPECT_EQ(system.FaceIndex, 0);
  EXPECT_EQ(system.MessagePosition, 0);
  EXPECT_EQ(system.MessageEventsMove, 1);
}

TEST_F(MessageCommands, TheInnOffersItsPriceAndAFreeInnTakesTheStayAtOnce) {
  db->Vocabulary.Inns[0].Words[TLcfVocabularyInn::GreetingA] = "A night costs ";
  db->Vocabulary.Inns[0].Words[TLcfVocabularyInn::GreetingB] = ".";
  db->Vocabulary.Inns[0].Words[TLcfVocabularyInn::Stay] = "Stay";
  db->Vocabulary.Inns[0].Words[TLcfVocabularyInn::Decline] = "Leave";
  db->Vocabulary.Text(95) = "G";
  partyInfo.Gold = 10;
  RunLines({{10730, 0, "", {0, 30}}, {20730, 0, "", {}}, {20731, 0, "", {}}, {20732, 0, "", {}}});
  ASSERT_EQ(window.LineCount(), 3);  // the greeting and two choices (no third greeting)
  EXPECT_EQ(window.ItemCount, 2);
  EXPECT_TRUE(window.InnCheck);
  EXPECT_EQ(window.InnPrice, 30);
  EXPECT_EQ(window.CancelChoice, 2);
  EXPECT_EQ(main.WaitMessage, 1);
  window.Hide();

  // Price 0: no window, the stay branch taken at once; a negative price is a free stay too.
  for (int price : {0, -50}) {
    window.InnCheck = false;
    marks.clear();
    RunLines({{10730, 0, "", {0, price}},
              {20730, 0, "", {}},
              {9001, 1, "", {1}},
              {20731, 0, "", {}},
              {9001, 1, "", {2}},
              {20732, 0, "", {}}});
    EXPECT_FALSE(window.IsVisible()) << price;
    EXPECT_EQ(window.InnPrice, 0) << price;
    EXPECT_EQ(marks, std::vector<int>{1}) << price;
  }
}

TEST_F(MessageCommands, AnInnOfAParallelScriptWaitsForAnOpenMessage) {
  RunLines({{10110, 0, "Welcome.", {}}, {}});
  ASSERT_TRUE(window.IsVisible());
  TLcfgRegularScripter parallel;
  parallel.StartScript(test::Lines({{10730, 0, "", {0, 30}}, {20730, 0, "", {}}, {}}), 0);
  parallel.UpdateParallel();
  // Still due: the offer does not overwrite the message that is open.
  EXPECT_EQ(parallel.Running()->LineIndex, 0);
  EXPECT_FALSE(window.InnCheck);
  EXPECT_EQ(window.LineCount(), 1);
}

}  // namespace
}  // namespace velkor
