// The message window: typing tick by tick at each speed, the control codes and their
// arguments, placement with faces and avoid-hero, choices, the inn check, number input, and
// what happens in battle.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "graphics/MessageWindow.h"
#include "graphics/OrvaneBoard.h"
#include "shell/Errors.h"
#include "shell/Settings.h"
#include "support/WindowFixture.h"
#include "world/PartyView.h"

namespace velkor {
namespace {

using testing::IndexColor;

struct Drawn {
  int tick, x, y;
  std::string text;
  int color;
  bool operator==(const Drawn&) const = default;
};

[[maybe_unused]] std::ostream& operator<<(std::ostream& o, const Drawn& d) {
  return o << "{tick " << d.tick << " (" << d.x << "," << d.y << ") \"" << d.text << "\" c"
           << d.color << "}";
}

// Logs every typing step with the tick it came in.
class RecordedMessage : public TLcfMessageWindow {
 public:
  void DrawText(int x, int y, std::string_view text, int color, bool immediate) override {
    drawn.push_back({tick, x, y, std::string(text), color});
    TLcfMessageWindow::DrawText(x, y, text, color, immediate);
  }
  std::vector<Drawn> drawn;
  int tick = 0;
};

class TestParty : public TPartyView {
 public:
  std::optional<int> HeroScreenY() const override { return heroY; }
  int32_t Gold() const override { return gold; }
  std::optional<int> heroY;
  int32_t gold = 0;
};

class Message : public testing::WindowFixture {
 protected:
  Message() { SetPartyView(&party); }
  ~Message() override { SetPartyView(nullptr); }

  // A message of these lines begun in the menu scene (placed at the top, not animated).
  void Start(std::initializer_list<std::string> lines, int speed = 1) {
    w.Begin();
    for (const std::string& line : lines)
      w.AddLine(line);
    w.Speed = speed;
  }
  void Tick(std::initializer_list<int> buttons = {}, bool shift = false) {
    Press(buttons, shift);
    ++w.tick;
    w.Update();
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i)
      Tick();
  }
  // The steps typed (tick, x) in order.
  std::vector<std::pair<int, std::string>> Steps() const {
    std::vector<std::pair<int, std::string>> steps;
    for (const Drawn& d : w.drawn)
      steps.emplace_back(d.tick, d.text);
    return steps;
  }
  using Steps_t = std::vector<std::pair<int, std::string>>;

  TestParty party;
  RecordedMessage w;
};

TEST_F(Message, TypingStepsAndWaitsPerSpeed) {
  struct Case {
    const char* name;
    int codePage;
    std::string line;
    int speed;
    int ticks;
    Steps_t steps;
  } cases[] = {
      // Speed 1: two single-byte characters a tick.
      {"ab at 1", 1252, "ab", 1, 3, {{1, "ab"}}},
      // Speed 2: one character, then (1 × 2) div 2 = 1 tick of waiting.
      {"ab at 2", 1252, "ab", 2, 4, {{1, "a"}, {3, "b"}}},
      // Speed 20: (1 × 20) div 2 = 10 ticks after a single-byte character.
      {"ab at 20", 1252, "ab", 20, 13, {{1, "a"}, {12, "b"}}},
      // A double-byte character is one step, (2 × 20) div 2 = 20 ticks.
      {"kana at 20", 932, "\x82\xA0\x82\xA2", 20, 23, {{1, "\x82\xA0"}, {22, "\x82\xA2"}}},
      // Trail bytes 0xE0 and 0xE2 are in the lead range: still one character each.
      {"mo ya at 20", 932, "\x82\xE0\x82\xE2", 20, 23, {{1, "\x82\xE0"}, {22, "\x82\xE2"}}},
      {"chinese at 2", 936, "\xC4\xE3\xBA\xC3", 2, 5, {{1, "\xC4\xE3"}, {4, "\xBA\xC3"}}},
      // At speed 1 a double-byte character is not paired with the next one.
      {"kana at 1", 932, "\x82\xA0\x82\xA2", 1, 3, {{1, "\x82\xA0"}, {2, "\x82\xA2"}}},
      // "$A" is one step; the character before a "$" goes alone.
      {"extended glyph", 1252, "a$Ab", 1, 4, {{1, "a"}, {2, "$A"}, {3, "b"}}},
      {"dollar pair", 1252, "$$b", 1, 3, {{1, "$$"}, {2, "b"}}},
      // "\\": the second backslash typed on its own.
      {"backslash", 1252, "\\\\b", 1, 3, {{1, "\\"}, {2, "b"}}},
      {"backslash at the end", 1252, "a\\", 1, 3, {{1, "a"}, {2, "\\"}}},
      {"unknown code", 1252, "\\Qa", 1, 3, {{2, "a"}}},
  };
  for (const Case& c : cases) {
    GameCodePage = c.codePage;
    w.drawn.clear();
    w.tick = 0;
    Start({c.line}, c.speed);
    Ticks(c.ticks);
    EXPECT_EQ(Steps(), c.steps) << c.name;
    EXPECT_FALSE(w.Typing()) << c.name;
  }
}

TEST_F(Message, PenAdvancesSixPerByteLessThreeForAHalfSpaceAndSixForADollarPair) {
  Start({"a\\_b$$c$Ad"}, 2);
  // a (6), the half space (3), b (6), "$$" (6), c (6), "$A" (12): the x of each step is the
  // pen before it, plus 8.
  Ticks(40);
  std::vector<int> xs;
  for (const Drawn& d : w.drawn)
    xs.push_back(d.x);
  EXPECT_EQ(xs, (std::vector<int>{8, 14, 17, 23, 29, 35, 47}));
  EXPECT_EQ(w.drawn[2].text, "b");  // x 17: pen 15 after "a\_b"'s first two
}

TEST_F(Message, ColourAndSpeedCodesClampOrIgnoreTheirArguments) {
  struct Case {
    std::string line;
    int color, speed;
  } cases[] = {
      {"\\C[3]\\C[25]a", 3, 1},  // 25 is no colour: unchanged
      {"\\c[19]a", 19, 1},       // letters in either case
      {"\\C[-1]a", 0, 1},        //
      {"\\S[0]a", 0, 1},         // speed at least 1
      {"\\Sa", 0, 1},            // no argument: -1, so 1
      {"\\S[99]a", 0, 20},       // at most 20
      {"\\S[7x]a", 0, 7},        // the longest prefix that is a number
      {"\\S[99999999999]a", 0, 20},
  };
  for (const Case& c : cases) {
    w.drawn.clear();
    Start({c.line});
    Tick();
    ASSERT_FALSE(w.drawn.empty()) << c.line;
    EXPECT_EQ(w.drawn[0].text, "a") << c.line;
    EXPECT_EQ(w.drawn[0].color, c.color) << c.line;
    EXPECT_EQ(w.Speed, c.speed) << c.line;
  }
}

TEST_F(Message, ArgumentsReadTheLongestNumberThatFitsThirtyTwoBits) {
  struct Case {
    std::string text;
    int32_t value;
    size_t end;
  } cases[] = {
      {"[5]", 5, 3},
      {"[-45]x", -45, 5},
      {"[12a]", 12, 5},
      {"[a1]", -1, 4},
      {"[]", -1, 2},
      {"[2147483647]", 2147483647, 12},
      {"[2147483648]", 214748364, 12},
      {"[-2147483648]", -2147483647 - 1, 13},
      {"[99999999999999999999]", 999999999, 22},
      {"[17", 17, 3},  // to the end of the line
      {"5]", -1, 0},   // no "[": nothing consumed
      {"", -1, 0},
  };
  for (const Case& c : cases) {
    size_t pos = 0;
    std::vector<char> bytes(c.text.begin(), c.text.end());
    EXPECT_EQ(ReadCodeArgument(std::string_view(bytes.data(), bytes.size()), pos), c.value)
        << c.text;
    EXPECT_EQ(pos, c.end) << c.text;
  }
}

TEST_F(Message, VariablesAndNamesAreExpandedWhenTheLineIsAdded) {
  system.SetVariable(5, -45);
  Start({"x\\V[5]y", "\\v[0]\\V[99999999999]", "\\N[1] \\\\N[1] \\\\V[5]", "a\\_b"});
  EXPECT_EQ(w.Lines[0], "x-45y");
  EXPECT_EQ(w.Lines[1], "00");
  EXPECT_EQ(w.Lines[2], "Aren \\\\N[1] \\\\V[5]");
  EXPECT_EQ(w.Lines[3],
            "a\x01"
            "b");
  EXPECT_EQ(system.Variables.Count, 5);  // reading grows nothing
  w.AddLine("fifth");
  EXPECT_EQ(w.LineCount(), 4);
  w.Begin();
  try {
    w.AddLine("\\N[99]");
    ADD_FAILURE() << "no error for a missing hero";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Event script referenced a hero that does not exist.");
  }
  // A name is not read as codes: the hero's name "\V[5]" stays as it is.
  db->Player.Get(1).Name = "\\V[5]";
  w.Begin();
  w.AddLine("\\N[1]");
  EXPECT_EQ(w.Lines[0], "\\V[5]");
  // In 932 a trail byte 0x5C is no backslash.
  GameCodePage = 932;
  w.Begin();
  w.AddLine(
      "\x83\x5C"
      "V[5]");
  EXPECT_EQ(w.Lines[0],
            "\x83\x5C"
            "V[5]");
}

TEST_F(Message, PausesWaitTheirTicksExceptWhileInstant) {
  Start({"a\\.b"});
  Ticks(20);
  // a at 1, the pause at 2 (15 ticks: 3..17), b at 18.
  EXPECT_EQ(Steps(), (Steps_t{{1, "a"}, {18, "b"}}));
  w.drawn.clear();
  w.tick = 0;
  Start({"a\\|b"});
  Ticks(70);
  EXPECT_EQ(Steps(), (Steps_t{{1, "a"}, {63, "b"}}));

  // Test play with Shift: the whole message in one tick, pauses ignored.
  TestPlayMode = true;
  w.drawn.clear();
  w.tick = 0;
  Start({"a\\.b\\|c", "de"});
  Tick({}, true);
  EXPECT_FALSE(w.Typing());
  EXPECT_EQ(w.drawn.size(), 4u);  // "a", "b", "c", "de"
  TestPlayMode = false;

  // \> types on at once until \<; the next line starts at the normal pace again.
  w.drawn.clear();
  w.tick = 0;
  Start({"\\>ab\\.cd\\<ef", "\\>g", "hi"});
  Ticks(3);
  EXPECT_EQ(Steps(), (Steps_t{{1, "ab"}, {1, "cd"}, {2, "ef"}, {3, "g"}, {3, "hi"}}));
}

TEST_F(Message, KeyWaitStopsTypingUntilAKeyAndThePromptShows) {
  Start({"a\\!b"});
  Ticks(10);
  EXPECT_EQ(Steps(), (Steps_t{{1, "a"}}));
  EXPECT_TRUE(w.WaitForKey);
  w.TickCount = 0;
  board.Clear();
  w.Draw(board);
  EXPECT_EQ(board.Pixel(152, 72), IndexColor(106));  // the press-a-key arrow
  Tick({ibDecision});
  Tick();
  EXPECT_EQ(Steps(), (Steps_t{{1, "a"}, {11, "b"}}));  // typed on in the key's tick
}

TEST_F(Message, AMessageEndingInTheCloseCodeClosesByItselfWithoutTheArrow) {
  Start({"a\\^"});
  Ticks(3);
  EXPECT_FALSE(w.Typing());
  w.TickCount = 0;
  board.Clear();
  w.Draw(board);
  EXPECT_NE(board.Pixel(152, 72), IndexColor(106));
  Ticks(10);
  EXPECT_FALSE(w.IsVisible());

  // Without it the window waits, with the arrow, for a key.
  Start({"a"});
  Ticks(5);
  w.TickCount = 0;
  board.Clear();
  w.Draw(board);
  EXPECT_EQ(board.Pixel(152, 72), IndexColor(106));
  EXPECT_TRUE(w.IsVisible());
  Tick({ibCancel});
  Ticks(7);
  EXPECT_FALSE(w.IsVisible());
}

TEST_F(Message, GoldCodeOpensTheGoldWindowOnlyOnTheMap) {
  Start({"\\$a"});
  Ticks(3);
  EXPECT_FALSE(w.GoldWindow.IsVisible());
  system.Scene = 0;
  system.MessagePosition = 0;
  w.Shown = true;  // no opening animation
  Start({"a\\$b"});
  Ticks(3);
  EXPECT_TRUE(w.GoldWindow.IsVisible());
  EXPECT_EQ(w.GoldWindow.X, 232);
  EXPECT_EQ(w.GoldWindow.Y, 208);  // the message at the top: the gold at the bottom
  // As the first line's start it opens at once.
  w.Hide();
  system.MessagePosition = 2;
  Start({"\\$"});
  EXPECT_TRUE(w.GoldWindow.IsVisible());
  EXPECT_EQ(w.GoldWindow.Y, 0);
}

TEST_F(Message, AvoidHeroMovesTheWindowAwayFromTheHero) {
  system.Scene = 0;
  system.MessageAvoidHero = 1;
  struct Case {
    int position;
    std::optional<int> heroY;
    int expected;
  } cases[] =
      {
          {1, 100, 2},          {1, 130, 0}, {0, 100, 2},          {0, 130, 0},
          {2, 160, 0},          {2, 130, 2}, {2, std::nullopt, 2}, {1, std::nullopt, 1},
          {7, std::nullopt, 2},  // a position past bottom is bottom
          {-3, 130, 2},
      };
  for (const Case& c : cases) {
    system.MessagePosition = c.position;
    party.heroY = c.heroY;
    w.Begin();
    EXPECT_EQ(w.Position, c.expected) << c.position << " " << c.heroY.value_or(-1);
    EXPECT_EQ(w.Y, 80 * c.expected);
  }
  system.MessageAvoidHero = 0;
  system.MessagePosition = 1;
  party.heroY = 100;
  w.Begin();
  EXPECT_EQ(w.Position, 1);
}

TEST_F(Message, InBattleTheWindowIsOpaqueAtTheTopAndAClosesHidesAtOnce) {
  system.Scene = 2;
  system.MessagePosition = 2;
  system.MessageTransparent = 1;
  Start({"a"});
  EXPECT_EQ(w.Y, 0);
  EXPECT_FALSE(w.NoBackLayer);
  EXPECT_EQ(w.OpenStep, 8);
  Ticks(2);
  Tick({ibDecision});
  EXPECT_FALSE(w.IsVisible());

  w.BeginBattleLine();
  EXPECT_EQ(w.Height, 32);
  EXPECT_EQ(w.Speed, 0);
  w.AddLine("abcdef");
  w.drawn.clear();
  w.tick = 0;
  Ticks(3);  // one step a tick, two characters a step, no waits
  EXPECT_EQ(Steps(), (Steps_t{{1, "ab"}, {2, "cd"}, {3, "ef"}}));
}

TEST_F(Message, TransparentMessagesOnTheMapShowOnlyTheirText) {
  system.Scene = 0;
  system.MessageTransparent = 1;
  w.Shown = true;
  Start({"a"});
  EXPECT_TRUE(w.NoBackLayer);
  EXPECT_TRUE(w.BaseSheet.RectIsClear(w.BaseSheet.BoundsRect()));
}

class MessageFace : public Message {
 protected:
  void ShowFace(bool right) {
    system.FaceName = "Faces";
    system.FaceAllowed = 1;
    system.FaceRight = right;
    system.FaceSheet.SetSize(48, 48);
    system.FaceSheet.FillRect(system.FaceSheet.BoundsRect(), 77);
    system.FaceSheet.Palette = Graphic().SystemSheet.Palette;
    system.FaceSheet.UpdatePalette();
    system.FaceSheet.Transparent = true;
  }
  int LastX() const { return w.drawn.back().x; }
};

TEST_F(MessageFace, TextStartsBesideTheFaceAndStopsAtItsLimit) {
  const std::string long_line(60, 'a');
  struct Case {
    bool face, right;
    int firstX, lastPen;  // the first step's x and the pen of the last step drawn
  } cases[] = {
      {true, false, 80, 216},  // drawn while the pen is below 227: 0, 12, …, 216
      {true, true, 8, 216},    //
      {false, false, 8, 288},  // below 299
  };
  for (const Case& c : cases) {
    if (c.face)
      ShowFace(c.right);
    else
      system.FaceName.clear();
    w.drawn.clear();
    Start({long_line});
    Ticks(40);
    EXPECT_EQ(w.drawn.front().x, c.firstX);
    EXPECT_EQ(LastX() - c.firstX, c.lastPen);
  }
}

TEST_F(MessageFace, FaceIsDrawnLeftOrRightOfTheOpenWindow) {
  for (bool right : {false, true}) {
    ShowFace(right);
    Start({"a"});
    board.Clear();
    w.Draw(board);
    const int x = right ? 256 : 16;
    EXPECT_EQ(board.Pixel(x, 16), IndexColor(77)) << right;
    EXPECT_EQ(board.Pixel(x + 47, 63), IndexColor(77)) << right;
    EXPECT_NE(board.Pixel(right ? 16 : 256, 16), IndexColor(77)) << right;
  }
  // Not before the event command allows it.
  system.FaceAllowed = 0;
  Start({"a"});
  board.Clear();
  w.Draw(board);
  EXPECT_NE(board.Pixel(256, 16), IndexColor(77));
}

TEST_F(MessageFace, ChoicesTakeTheirMarginAndCursorFromTheFace) {
  struct Case {
    bool face, right;
    int margin, cursor;
  } cases[] = {{true, false, 86, 220}, {true, true, 14, 220}, {false, false, 14, 292}};
  for (const Case& c : cases) {
    if (c.face)
      ShowFace(c.right);
    else
      system.FaceName.clear();
    Start({"Which?"});
    w.AddChoice("Yes");
    w.AddChoice("No");
    EXPECT_EQ(w.TopMargin, 24);
    Ticks(8);
    EXPECT_TRUE(w.Focused);
    EXPECT_EQ(w.LeftMargin, c.margin);
    EXPECT_EQ(w.CursorWidth, c.cursor);
  }
}

class MessageChoice : public Message {
 protected:
  void Ask(int cancel) {
    Start({"Which?"});
    w.AddChoice("One");
    w.AddChoice("Two");
    w.AddChoice("Three");
    w.CancelChoice = cancel;
    w.ResultTarget = TResultTarget(result);
    Ticks(20);
    ASSERT_TRUE(w.Focused);
  }
  uint8_t result = 99;
};

TEST_F(MessageChoice, DecisionStoresTheIndexAndCancelItsBranch) {
  Ask(0);
  Tick({ibDown});
  Tick({ibDecision});
  EXPECT_EQ(result, 1);
  EXPECT_EQ(w.CloseStep, 1);

  result = 99;
  Ask(0);
  Tick({ibCancel});  // cancel 0: nothing
  EXPECT_EQ(result, 99);
  EXPECT_TRUE(w.IsReady());

  Ask(3);
  Tick({ibCancel});
  EXPECT_EQ(result, 2);  // choice 3, index 2
  EXPECT_EQ(w.CloseStep, 1);
}

TEST_F(MessageChoice, AnUnsetTargetIsAnAssertionFailure) {
  Ask(0);
  w.ResultTarget = TResultTarget();
  EXPECT_THROW(Tick({ibDecision}), EAssertionFailed);
}

TEST_F(MessageChoice, TheInnRefusesTheFirstChoiceWhenGoldIsShort) {
  Ask(0);
  w.InnCheck = true;
  w.InnPrice = 10;
  party.gold = 9;
  Tick({ibDecision});
  EXPECT_EQ(result, 99);
  EXPECT_TRUE(w.IsReady());
  Tick({ibDown});
  Tick({ibDecision});
  EXPECT_EQ(result, 1);  // the second choice costs nothing
  result = 99;
  Ask(0);
  w.InnCheck = true;
  w.InnPrice = 10;
  party.gold = 10;
  Tick({ibDecision});
  EXPECT_EQ(result, 0);
}

TEST_F(Message, NumberInputTurnsTheDigitUnderTheCursor) {
  struct Case {
    std::vector<int> keys;
    int32_t value;
  } cases[] = {
      {{ibUp}, 100},    // 000 → 100
      {{ibDown}, 900},  // 000 → 900
      {{ibRight, ibUp, ibUp, ibRight, ibDown}, 29},
      {{ibLeft, ibUp}, 100},  // left of the first digit stays on it
  };
  for (const Case& c : cases) {
    Start({"How many?"});
    w.NumberDigits = 3;
    w.NumberVariable = 4;
    Ticks(10);
    ASSERT_TRUE(w.Focused);
    EXPECT_EQ(w.ColumnCount, 3);
    EXPECT_EQ(w.LeftMargin, 20);
    for (int key : c.keys)
      Tick({key});
    EXPECT_EQ(w.NumberValue, c.value);
    board.Clear();
    w.Draw(board);
    Tick({ibDecision});
    EXPECT_EQ(system.GetVariable(4), c.value);
    EXPECT_EQ(w.CloseStep, 1);
  }
  // More than nine digits are nine.
  Start({"?"});
  w.NumberDigits = 12;
  Ticks(3);
  EXPECT_EQ(w.NumberDigits, 9);
  for (int i = 0; i < 9; ++i) {
    Tick({ibDown});
    Tick({ibRight});
  }
  EXPECT_EQ(w.NumberValue, 999999999);
}

TEST(MessagePool, LinesComeOutFirstInFirstOut) {
  TLcfMessagePool pool;
  EXPECT_EQ(pool.TakeFirst(), "");
  pool.Add("one");
  pool.Add("two");
  EXPECT_EQ(pool.Count(), 2);
  EXPECT_EQ(pool.TakeFirst(), "one");
  EXPECT_EQ(pool.TakeFirst(), "two");
  pool.Add("three");
  pool.Clear();
  EXPECT_EQ(pool.Count(), 0);
}

}  // namespace
}  // namespace velkor
