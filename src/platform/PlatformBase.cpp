/*
 * Keeps the current state of keys, mouse buttons and joystick by replaying events into it. Back
 * ends pass each event to Apply as they deliver it, and the query methods read what those events
 * left behind, so the answers change only when events are polled.
 */
#include "platform/PlatformBase.h"

namespace velkor::platform {

bool PlatformBase::IsKeyDown(Key key) {
  // Index 0 is Key::Unknown and never counts as down.
  int i = static_cast<int>(key);
  return i > 0 && i < static_cast<int>(keys_.size()) && keys_[i];
}

bool PlatformBase::IsMouseButtonDown(int button) {
  return button >= 0 && button < static_cast<int>(mouse_.size()) && mouse_[button];
}

void PlatformBase::ClearInputState() {
  keys_.fill(false);
  mouse_.fill(false);
  // The present flag stays, because losing the focus does not unplug the joystick.
  joystick_.x = joystick_.y = 0;
  joystick_.buttons = 0;
}

void PlatformBase::Apply(const Event& event) {
  switch (event.type) {
    case Event::Type::KeyDown:
    case Event::Type::KeyUp: {
      int i = static_cast<int>(event.key);
      if (i > 0 && i < static_cast<int>(keys_.size()))
        keys_[i] = event.type == Event::Type::KeyDown;
      break;
    }
    case Event::Type::MouseDown:
    case Event::Type::MouseUp:
      if (event.button >= 0 && event.button < static_cast<int>(mouse_.size()))
        mouse_[event.button] = event.type == Event::Type::MouseDown;
      break;
    case Event::Type::JoyAxis:
      (event.axis == 0 ? joystick_.x : joystick_.y) = event.value;
      break;
    case Event::Type::JoyButtonDown:
    case Event::Type::JoyButtonUp:
      if (event.button >= 1 && event.button <= 32) {
        // Buttons count from 1 and bits from 0: button 3 sets bit 2, the value 4. The range check
        // keeps the shift within 32 bits.
        uint32_t bit = 1u << (event.button - 1);
        if (event.type == Event::Type::JoyButtonDown)
          joystick_.buttons |= bit;
        else
          joystick_.buttons &= ~bit;
      }
      break;
    case Event::Type::JoyAdded:
      joystick_ = JoystickState{};
      joystick_.present = true;
      break;
    case Event::Type::JoyRemoved:
      joystick_ = JoystickState{};
      break;
    case Event::Type::FocusLost:
      // Releases that happen while another window has the focus may never arrive, which would
      // leave keys stuck down.
      ClearInputState();
      break;
    default:
      break;
  }
}

}  // namespace velkor::platform
