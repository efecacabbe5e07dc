// The keys the runtime knows by name, independent of any window system.
#pragma once

#include <string_view>

namespace velkor::platform {

enum class Key : int {
  Unknown = 0,
  // clang-format off
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
  KeypadPlus, KeypadMinus, KeypadMultiply, KeypadDivide, KeypadPeriod, KeypadEnter,
  Up, Down, Left, Right,
  Space, Return, Escape, Insert, Delete, Backspace, Tab, Home, End, PageUp, PageDown,
  LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  // clang-format on
  Count
};

// Key names as the scripted-input files and the command line write them ("Up", "Return",
// "Left Shift", "Keypad 2", "F12", "Z"); compared without regard to case.
Key KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

}  // namespace velkor::platform
