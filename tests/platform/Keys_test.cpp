/*
 * Checks the lookup between keys and their names in both directions: a key's own name must lead
 * back to it, and a name written in a script must match in full but in any case, with "enter" as a
 * second name for Return.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Keys.h"

namespace velkor::platform {
namespace {

TEST(Keys, EveryKeyIsFoundByItsOwnName) {
  // Value 0 is left out: the loop starts at 1.
  for (int i = 1; i < static_cast<int>(Key::Count); ++i) {
    const Key key = static_cast<Key>(i);
    EXPECT_EQ(KeyFromName(KeyName(key)), key) << KeyName(key);
  }
}

TEST(Keys, ScriptsNameKeysWithoutRegardToCase) {
  struct Case {
    const char* name;
    Key key;
  } cases[] = {
      {"Return", Key::Return},
      {"enter", Key::Return},
      {"ENTER", Key::Return},
      {"Keypad Enter", Key::KeypadEnter},
      {"keypad enter", Key::KeypadEnter},
      {"Keypad 2", Key::Keypad2},
      {"Up", Key::Up},
      {"down", Key::Down},
      {"F12", Key::F12},
      {"z", Key::Z},
      {"0", Key::Digit0},
      {"left shift", Key::LeftShift},
      {"Enterprise", Key::Unknown},
      {"", Key::Unknown},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KeyFromName(c.name), c.key) << '"' << c.name << '"';
}

}  // namespace
}  // namespace velkor::platform
