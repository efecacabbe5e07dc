// TMultiInput: turns the keyboard, the mouse buttons and the first joystick into a set of 25
// logical buttons, and once per frame takes the snapshot every scene reads: held buttons, new
// presses, auto-repeat and a four-way direction.
#pragma once

#include <array>
#include <cstdint>

#include "platform/Platform.h"

namespace velkor {

// Bit numbers of the logical buttons.
enum TInputButton : int {
  ibDown = 0,
  ibLeft = 1,
  ibRight = 2,
  ibUp = 3,
  ibDecision = 4,
  ibCancel = 5,
  ibMouseLeft = 6,
  ibMouseRight = 7,
  ibShift = 8,
  ibControl = 9,
  ibDigit0 = 10,  // digits 0..9 are bits 10..19
  ibPlus = 20,
  ibMinus = 21,
  ibMultiply = 22,
  ibDivide = 23,
  ibDecimal = 24,
  ibCount = 25,
};

constexpr uint32_t ButtonBit(int button) {
  return 1u << button;
}

class TMultiInput {
 public:
  explicit TMultiInput(platform::Platform& platform);

  // Every input and focus event, in order: the buttons are sampled again after each one, so a
  // key pressed and released between two frames still counts as a new press.
  void HandleEvent(const platform::Event& event);
  // The per-frame snapshot, taken by the frame loop before the scene's update.
  void UpdateFrame();
  // Two snapshots: nothing pressed meanwhile counts as a new press afterwards.
  void RefreshTwice();

  bool IsHeld(int button) const { return Held & ButtonBit(button); }
  bool IsPressed(int button) const { return Pressed & ButtonBit(button); }
  bool IsRepeated(int button) const { return Repeated & ButtonBit(button); }
  // A key outside the logical buttons (the debug key of test play), as it is now.
  bool IsKeyDown(platform::Key key) const { return platform_.IsKeyDown(key); }

  uint32_t Current = 0;     // buttons down at the latest sample
  uint32_t NewPresses = 0;  // buttons that went down since the last snapshot
  uint32_t Held = 0;
  uint32_t Pressed = 0;
  uint32_t Repeated = 0;
  int RepeatButton = -1;
  int RepeatCounter = 0;
  int RepeatInterval = 4;
  int Direction = 0;  // 0 none, 2 down, 4 left, 6 right, 8 up
  int LastAxis = 0;   // 0 vertical, 1 horizontal: the axis held alone most recently
  bool NoJoystick = true;

  // The fixed key table: up to 8 keys per button, empty entries are Key::Unknown.
  static const std::array<std::array<platform::Key, 8>, ibCount>& KeyTable();

 private:
  void Sample();
  void ClearAll();
  uint32_t JoystickButtons() const;

  platform::Platform& platform_;
  bool active_ = true;
  int axisLow_ = 0, axisHigh_ = 0;
};

extern TMultiInput* GameInput;

}  // namespace velkor
