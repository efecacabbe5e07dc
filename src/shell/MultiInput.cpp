/*
 * Gathers keys, mouse buttons and joystick into one bit set and turns it into per-frame input.
 * HandleEvent samples the devices after each event and collects new presses; UpdateFrame then
 * moves them into the snapshot and works out auto-repeat and direction. Both sides share Current
 * and NewPresses, so a press waits there until the next snapshot takes it. Losing the focus clears
 * everything.
 */
#include "shell/MultiInput.h"

namespace velkor {

TMultiInput* GameInput = nullptr;

using platform::Event;
using platform::JoystickState;
using platform::Key;

// One key may serve two buttons: Keypad0 is both cancel and digit 0, Keypad2 both down and digit
// 2. The digit loop needs the key codes of each digit row to be consecutive.
const std::array<std::array<Key, 8>, ibCount>& TMultiInput::KeyTable() {
  using K = Key;
  static const std::array<std::array<Key, 8>, ibCount> table = [] {
    std::array<std::array<Key, 8>, ibCount> t{};
    t[ibDown] = {K::Down, K::Keypad2, K::J};
    t[ibLeft] = {K::Left, K::Keypad4, K::H};
    t[ibRight] = {K::Right, K::Keypad6, K::L};
    t[ibUp] = {K::Up, K::Keypad8, K::K};
    t[ibDecision] = {K::Space, K::Return, K::KeypadEnter, K::Z};
    t[ibCancel] = {K::Escape, K::Keypad0, K::Insert, K::X, K::C, K::V, K::B, K::N};
    for (int d = 0; d < 10; ++d) {
      t[ibDigit0 + d] = {static_cast<Key>(static_cast<int>(K::Keypad0) + d),
                         static_cast<Key>(static_cast<int>(K::Digit0) + d)};
    }
    t[ibPlus] = {K::KeypadPlus};
    t[ibMinus] = {K::KeypadMinus};
    t[ibMultiply] = {K::KeypadMultiply};
    t[ibDivide] = {K::KeypadDivide};
    t[ibDecimal] = {K::KeypadPeriod};
    return t;
  }();
  return table;
}

TMultiInput::TMultiInput(platform::Platform& platform) : platform_(platform) {
  // Dead zone of a quarter of each half-range around the centre.
  int centre = (JoystickState::kMax + JoystickState::kMin) / 2;
  // A range of -1000 to 1000 would give limits of -250 and 250; only positions beyond them count
  // as a direction.
  int dead = ((JoystickState::kMax - JoystickState::kMin) / 2) * 25 / 100;
  axisLow_ = centre - dead;
  axisHigh_ = centre + dead;
  NoJoystick = !platform_.Joystick().present;
}

// Current goes to zero too, so a key still down when the focus returns counts as a new press.
void TMultiInput::ClearAll() {
  Current = NewPresses = Held = Pressed = Repeated = 0;
}

// The focus flag changes before the sampling below, so the same event already clears the buttons
// or reads them afresh.
void TMultiInput::HandleEvent(const Event& event) {
  switch (event.type) {
    case Event::Type::FocusLost:
      active_ = false;
      break;
    case Event::Type::FocusGained:
      active_ = true;
      break;
    case Event::Type::JoyAdded:
    case Event::Type::JoyRemoved:
      NoJoystick = !platform_.Joystick().present;
      break;
    default:
      break;
  }
  Sample();
}

uint32_t TMultiInput::JoystickButtons() const {
  JoystickState joy = platform_.Joystick();
  if (NoJoystick || !joy.present) return 0;
  uint32_t bits = 0;
  if (joy.x < axisLow_) bits |= ButtonBit(ibLeft);
  if (joy.x > axisHigh_) bits |= ButtonBit(ibRight);
  if (joy.y < axisLow_) bits |= ButtonBit(ibUp);
  if (joy.y > axisHigh_) bits |= ButtonBit(ibDown);
  // Joystick buttons are numbered from 1, so button 3 is bit 2.
  auto button = [&joy](int n) { return (joy.buttons >> (n - 1)) & 1u; };
  if (button(1) || button(3)) bits |= ButtonBit(ibDecision);
  if (button(2)) bits |= ButtonBit(ibCancel);
  if (button(4) || button(5) || button(6)) bits |= ButtonBit(ibShift);
  return bits;
}

void TMultiInput::Sample() {
  if (!active_) {
    ClearAll();
    return;
  }
  uint32_t previous = Current;
  uint32_t now = JoystickButtons();
  // Alt belongs to the display keys (Alt+Enter), so it silences the keyboard's buttons.
  bool alt = platform_.IsKeyDown(Key::LeftAlt) || platform_.IsKeyDown(Key::RightAlt);
  // Alt blocks only the table's keys; joystick, mouse, Shift and Ctrl are still read.
  if (!alt) {
    const auto& table = KeyTable();
    for (int b = 0; b < ibCount; ++b)
      for (Key key : table[b])
        if (key != Key::Unknown && platform_.IsKeyDown(key)) now |= ButtonBit(b);
  }
  if (platform_.IsMouseButtonDown(1)) now |= ButtonBit(ibMouseLeft);
  if (platform_.IsMouseButtonDown(3)) now |= ButtonBit(ibMouseRight);
  if (platform_.IsKeyDown(Key::LeftShift) || platform_.IsKeyDown(Key::RightShift))
    now |= ButtonBit(ibShift);
  if (platform_.IsKeyDown(Key::LeftCtrl) || platform_.IsKeyDown(Key::RightCtrl))
    now |= ButtonBit(ibControl);
  Current = now;
  // Presses add up over samples. A key pressed and released between two frames leaves Current, but
  // its bit stays here, so the frame sees it as pressed and not held. A second key for a button
  // already down adds no press.
  NewPresses |= now & ~previous;
}

void TMultiInput::UpdateFrame() {
  Held = Current;
  Pressed = NewPresses;
  NewPresses = 0;

  if (Pressed != 0) {
    RepeatCounter = 1;
    // Among several presses in one frame the highest bit gets the repeat; a later press takes it
    // over from the one before.
    for (int b = ibCount - 1; b >= 0; --b) {
      if (Pressed & ButtonBit(b)) {
        RepeatButton = b;
        break;
      }
    }
  }
  Repeated = 0;
  if (RepeatCounter > 0 && RepeatButton >= 0 && (Held & ButtonBit(RepeatButton))) {
    int n = RepeatCounter;
    // With an interval of 4 the repeat fires on the first frame, then from frame 24 on at 24, 28,
    // 32 and so on, as long as the button is held.
    if (n == 1 || (n >= 6 * RepeatInterval && n % RepeatInterval == 0))
      Repeated = ButtonBit(RepeatButton);
    ++RepeatCounter;
  }

  // Opposite directions held together cancel out to 0.
  int dy = (IsHeld(ibDown) ? 1 : 0) - (IsHeld(ibUp) ? 1 : 0);
  int dx = (IsHeld(ibRight) ? 1 : 0) - (IsHeld(ibLeft) ? 1 : 0);
  // The axis held alone most recently is noted before resolving a diagonal, so the axis that
  // joined last keeps winning on every frame instead of alternating.
  if (dx != 0 && dy == 0) LastAxis = 1;
  if (dy != 0 && dx == 0) LastAxis = 0;
  // Holding right and then adding down finds LastAxis at 1, so dx is dropped and the direction
  // becomes 2. At most one of dx and dy is left for the line that sets Direction.
  if (dx != 0 && dy != 0) {
    if (LastAxis == 0)
      dy = 0;
    else
      dx = 0;
  }
  Direction = dy > 0 ? 2 : dx < 0 ? 4 : dx > 0 ? 6 : dy < 0 ? 8 : 0;
}

// The first snapshot moves waiting presses into Pressed, the second empties it; buttons still down
// stay held.
void TMultiInput::RefreshTwice() {
  UpdateFrame();
  UpdateFrame();
}

}  // namespace velkor
