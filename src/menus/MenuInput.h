// The system sounds and new key presses the main menu's screens share.
#pragma once

#include "shell/MultiInput.h"
#include "world/LGD_System.h"

namespace velkor::menu {

inline void Sound(int slot) {
  if (GameSystem) GameSystem->PlaySystemSound(slot);
}

inline bool Pressed(int button) {
  return GameInput && GameInput->IsPressed(button);
}

}  // namespace velkor::menu
