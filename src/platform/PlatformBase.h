// Shared part of the back ends: the keyboard, mouse and joystick state that processed events
// leave behind, so that a press and release between two frames is seen in order.
#pragma once

#include <array>

#include "platform/Platform.h"

namespace velkor::platform {

class PlatformBase : public Platform {
 public:
  bool IsKeyDown(Key key) override;
  bool IsMouseButtonDown(int button) override;
  JoystickState Joystick() override { return joystick_; }

 protected:
  // Records what the event changes; call it for every event handed to the runtime.
  void Apply(const Event& event);
  void ClearInputState();

 private:
  std::array<bool, static_cast<int>(Key::Count)> keys_{};
  std::array<bool, 8> mouse_{};
  JoystickState joystick_;
};

}  // namespace velkor::platform
