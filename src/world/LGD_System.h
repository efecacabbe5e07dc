// TLcfgSystem: game-wide state that is neither a character nor a map. For now it holds what
// the frame loop needs (the active scene and the frame counter); the rest arrives with the
// world state.
#pragma once

#include <cstdint>

namespace velkor {

class TLcfgSystem {
 public:
  // Clears to the new-game state.
  void Reset();

  uint8_t Scene =
      0;  // 0 map, 1 menu, 2 battle, 3 shop, 4 name, 5 save/load, 6 title, 7 game over, 8 debug
  int32_t FrameCount = 0;  // one more on every main-loop pass, before the scene's update
};

extern TLcfgSystem* GameSystem;

}  // namespace velkor
