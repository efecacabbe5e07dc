// Plays a game folder headless inside the test's own process, from a new game: a hook sees the
// running game at the end of every tick (and may change it), keys come from an input script, and
// the state dump of the last tick is kept.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "support/TempDir.h"

namespace velkor::testing {

class FieldPlay {
 public:
  // Saves and user settings go into a folder of the run's own.
  FieldPlay();
  ~FieldPlay();

  // Runs `frames` ticks of the game in `gameDir` (from the title when newGame is false);
  // answers the exit status.
  int Run(const std::string& gameDir, uint64_t frames, bool newGame = true);

  // Called at the end of every tick with its number, the game's globals set.
  std::function<void(uint64_t tick)> EachTick;
  // The text of an input script ("TICK KEY [KEY...] HOLD" lines), or empty.
  std::string Keys;
  // The dump of the whole state when the run ended.
  nlohmann::json End;

 private:
  TempDir home_;
};

}  // namespace velkor::testing
