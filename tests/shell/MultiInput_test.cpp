/*
 * Feeds made-up key, mouse, joystick and focus events to the input object and checks the button
 * masks and the direction it derives from them. Events wait in the platform's queue until a frame
 * pumps them and then updates the input, so a test reads the state left by a whole frame. Held is
 * what is down now, Pressed what went down since the last frame, and Repeated what fires again
 * while held. Keys stay down across frames until a release is sent, which is why the loops release
 * what they press.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ShellFixture.h"

namespace velkor {
namespace {

using platform::Event;
using platform::Key;

class Input : public testing::ShellFixture {
 protected:
  void Press(Key key) { PushKey(key, true); }
  void Release(Key key) { PushKey(key, false); }
  // Pumping comes first: an update made before it would not see the events just pushed.
  void Frame() {
    Pump();
    input->UpdateFrame();
  }
};

TEST_F(Input, KeyTableMapsEveryButton) {
  auto bit = [](int b) { return ButtonBit(b); };
  struct Case {
    Key key;
    uint32_t buttons;
  } cases[] = {
      // The keypad's 2, 4, 6, 8 and 0 are both a direction (or cancel) and a digit.
      {Key::Down, bit(ibDown)},
      {Key::Keypad2, bit(ibDown) | bit(ibDigit0 + 2)},
      {Key::J, bit(ibDown)},
      {Key::Left, bit(ibLeft)},
      {Key::H, bit(ibLeft)},
      {Key::Right, bit(ibRight)},
      {Key::L, bit(ibRight)},
      {Key::Up, bit(ibUp)},
      {Key::K, bit(ibUp)},
      {Key::Space, bit(ibDecision)},
      {Key::Return, bit(ibDecision)},
      {Key::KeypadEnter, bit(ibDecision)},
      {Key::Z, bit(ibDecision)},
      {Key::Escape, bit(ibCancel)},
      {Key::Keypad0, bit(ibCancel) | bit(ibDigit0)},
      {Key::Insert, bit(ibCancel)},
      {Key::X, bit(ibCancel)},
      {Key::N, bit(ibCancel)},
      {Key::LeftShift, bit(ibShift)},
      {Key::RightCtrl, bit(ibControl)},
      {Key::Digit7, bit(ibDigit0 + 7)},
      {Key::Keypad3, bit(ibDigit0 + 3)},
      {Key::KeypadPlus, bit(ibPlus)},
      {Key::KeypadPeriod, bit(ibDecimal)},
  };
  for (const Case& c : cases) {
    Press(c.key);
    Frame();
    // Compared as a whole mask, so a stray extra button fails too. Nothing was held the frame
    // before, so Pressed must equal Held.
    EXPECT_EQ(input->Held, c.buttons) << platform::KeyName(c.key);
    EXPECT_EQ(input->Pressed, c.buttons) << platform::KeyName(c.key);
    Release(c.key);
    Frame();
    EXPECT_EQ(input->Held, 0u);
  }
  Press(Key::A);  // not in the table
  Frame();
  EXPECT_EQ(input->Held, 0u);
}

TEST_F(Input, AltSilencesTheKeyboardButShiftAndMouseStillCount) {
  // Alt with either Enter is the display's full-screen key, never a decision.
  for (Key enter : {Key::Return, Key::KeypadEnter}) {
    SCOPED_TRACE(std::string(platform::KeyName(enter)));
    Press(Key::LeftAlt);
    Press(enter);
    Press(Key::LeftShift);
    Event mouse;
    mouse.type = Event::Type::MouseDown;
    mouse.button = 1;
    platform.PushEvent(mouse);
    Frame();
    EXPECT_EQ(input->Held, ButtonBit(ibShift) | ButtonBit(ibMouseLeft));
    // Enter is still down when Alt goes up, and the decision then counts as held without a second
    // press of the key.
    Release(Key::LeftAlt);
    Frame();
    EXPECT_TRUE(input->IsHeld(ibDecision));
    Release(enter);
    Release(Key::LeftShift);
    mouse.type = Event::Type::MouseUp;
    platform.PushEvent(mouse);
    Frame();
    EXPECT_EQ(input->Held, 0u);
  }
}

TEST_F(Input, APressAndReleaseBetweenFramesIsStillANewPress) {
  Frame();
  // Both events arrive in one pump, so the key is already up when the frame is taken. The press
  // shows for that frame only.
  Press(Key::Z);
  Release(Key::Z);
  Frame();
  EXPECT_TRUE(input->IsPressed(ibDecision));
  EXPECT_FALSE(input->IsHeld(ibDecision));
  Frame();
  EXPECT_FALSE(input->IsPressed(ibDecision));
}

TEST_F(Input, FocusLossReleasesEverything) {
  Press(Key::Up);
  Frame();
  ASSERT_TRUE(input->IsHeld(ibUp));
  Event focus;
  focus.type = Event::Type::FocusLost;
  platform.PushEvent(focus);
  // The platform forgets its keys when the focus goes; the key is still down, and it says so
  // again, so only the input's own rule for an inactive window can release it.
  Press(Key::Up);
  Frame();
  ASSERT_TRUE(platform.IsKeyDown(Key::Up));
  EXPECT_EQ(input->Held, 0u);
  EXPECT_EQ(input->Pressed, 0u);
  EXPECT_EQ(input->Repeated, 0u);
  EXPECT_EQ(input->Direction, 0);
  // Back in front, the key that was held all along counts as a new press.
  focus.type = Event::Type::FocusGained;
  platform.PushEvent(focus);
  Frame();
  EXPECT_EQ(input->Held, ButtonBit(ibUp));
  EXPECT_EQ(input->Pressed, ButtonBit(ibUp));
  EXPECT_EQ(input->Direction, 8);
}

// Directions are numbered as on the keypad: 2 down, 4 left, 6 right, 8 up, 0 none. With Down held,
// Right joins and gives 6, and its release falls back to 2. Left gives 4, but Right beside it
// cancels the horizontal axis, so Down returns; with Down gone nothing is left, until Up gives 8.
TEST_F(Input, TheAxisThatJoinedLastWinsSteadily) {
  struct Step {
    std::vector<std::pair<Key, bool>> events;
    int direction;
  } steps[] = {
      {{{Key::Down, true}}, 2},   {{{Key::Right, true}}, 6}, {{}, 6}, {{}, 6},
      {{{Key::Right, false}}, 2}, {{{Key::Left, true}}, 4},  {{}, 4}, {{{Key::Right, true}}, 2},
      {{{Key::Down, false}}, 0},  {{{Key::Up, true}}, 8},
  };
  int n = 0;
  for (const Step& step : steps) {
    for (auto [key, down] : step.events)
      PushKey(key, down);
    Frame();
    EXPECT_EQ(input->Direction, step.direction) << "step " << n;
    ++n;
  }
}

TEST_F(Input, HeldButtonRepeatsOnFrames1And24ThenEvery4) {
  Press(Key::Space);
  std::vector<int> fired;
  // The press lands in frame 1. The next repeat comes 23 frames later, then one every 4.
  for (int frame = 1; frame <= 40; ++frame) {
    Frame();
    if (input->IsRepeated(ibDecision)) fired.push_back(frame);
  }
  EXPECT_EQ(fired, (std::vector<int>{1, 24, 28, 32, 36, 40}));
  Release(Key::Space);
  Frame();
  EXPECT_EQ(input->Repeated, 0u);
}

TEST_F(Input, TwoButtonsPressedTogetherRepeatOnlyTheHigher) {
  Press(Key::Down);
  Press(Key::Z);
  Frame();
  EXPECT_EQ(input->Repeated, ButtonBit(ibDecision));
  EXPECT_EQ(input->RepeatButton, ibDecision);
}

TEST_F(Input, JoystickAxesAndButtons) {
  Event added;
  added.type = Event::Type::JoyAdded;
  platform.PushEvent(added);
  Frame();
  EXPECT_FALSE(input->NoJoystick);
  struct Case {
    int axis, value;
    uint32_t held;
  } cases[] = {
      {0, -8191, 0}, {0, -8192, ButtonBit(ibLeft)}, {0, 8192, ButtonBit(ibRight)},
      {0, 0, 0},     {1, -32768, ButtonBit(ibUp)},  {1, 32767, ButtonBit(ibDown)},
      {1, 8191, 0},
  };
  // An axis counts from 8192 away from the centre, that value included: -8191 gives nothing, -8192
  // gives left. An axis keeps its value until its next event, so the row of zeros centres axis 0
  // before axis 1 is tried.
  for (const Case& c : cases) {
    Event e;
    e.type = Event::Type::JoyAxis;
    e.axis = c.axis;
    e.value = c.value;
    platform.PushEvent(e);
    Frame();
    EXPECT_EQ(input->Held, c.held) << "axis " << c.axis << " at " << c.value;
  }
  struct Button {
    int number;
    int button;
  } buttons[] = {{1, ibDecision}, {3, ibDecision}, {2, ibCancel}, {4, ibShift}, {6, ibShift}};
  for (const Button& b : buttons) {
    Event e;
    e.type = Event::Type::JoyButtonDown;
    e.button = b.number;
    platform.PushEvent(e);
    Frame();
    EXPECT_EQ(input->Held, ButtonBit(b.button)) << "button " << b.number;
    e.type = Event::Type::JoyButtonUp;
    platform.PushEvent(e);
    Frame();
  }
}

TEST_F(Input, RefreshTwiceSwallowsPressesMadeMeanwhile) {
  Press(Key::X);
  Pump();
  // The press has been pumped but no frame has seen it yet. Afterwards it is used up as a press,
  // while the key still counts as held.
  input->RefreshTwice();
  EXPECT_FALSE(input->IsPressed(ibCancel));
  EXPECT_TRUE(input->IsHeld(ibCancel));
}

}  // namespace
}  // namespace velkor
