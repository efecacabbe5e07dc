/*
 * Translates between key values and their names through one table indexed by the enum value. The
 * table must keep the order of Key, because both directions rely on position alone: a name moved
 * in one place only would shift the keys after it.
 */
#include "platform/Keys.h"

#include <array>
#include <cctype>

namespace velkor::platform {

namespace {

// clang-format off
constexpr std::array<std::string_view, static_cast<int>(Key::Count)> kNames = {
  "Unknown",
  "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S",
  "T", "U", "V", "W", "X", "Y", "Z",
  "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
  "Keypad 0", "Keypad 1", "Keypad 2", "Keypad 3", "Keypad 4", "Keypad 5", "Keypad 6", "Keypad 7",
  "Keypad 8", "Keypad 9",
  "Keypad +", "Keypad -", "Keypad *", "Keypad /", "Keypad .", "Keypad Enter",
  "Up", "Down", "Left", "Right",
  "Space", "Return", "Escape", "Insert", "Delete", "Backspace", "Tab", "Home", "End", "PageUp",
  "PageDown",
  "Left Shift", "Right Shift", "Left Ctrl", "Right Ctrl", "Left Alt", "Right Alt",
  "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};
// clang-format on

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // tolower is undefined for negative values, so a char above 127 has to pass through unsigned
    // char first.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

}  // namespace

Key KeyFromName(std::string_view name) {
  // Starts past "Unknown", which is also the answer when nothing matches, an empty name included.
  for (size_t i = 1; i < kNames.size(); ++i) {
    if (SameIgnoringCase(name, kNames[i])) return static_cast<Key>(i);
  }
  // A second name for Return; the table's "Keypad Enter" remains a separate key.
  if (SameIgnoringCase(name, "Enter")) return Key::Return;
  return Key::Unknown;
}

std::string_view KeyName(Key key) {
  int i = static_cast<int>(key);
  // A value outside the table, Key::Count included, is named "Unknown".
  if (i < 0 || i >= static_cast<int>(kNames.size())) return kNames[0];
  return kNames[i];
}

}  // namespace velkor::platform
