// The save scene's slot until that scene exists: it holds what the menu asks of it and answers
// as the save scene's cancel does, so nothing is written behind the player's back.
#pragma once

#include <cstdint>
#include <string>

#include "shell/LS_Base.h"

namespace velkor {

class TSaveStandIn : public TLcfScene {
 public:
  uint8_t SaveMode = 0;      // opened to save (not to load)
  uint8_t ReturnToMenu = 0;  // leave for the menu rather than the map
  std::string LastLine;      // what it last said on standard error

  void Update() override;
};

// The save scene's object in slot 5, or nullptr when that slot holds something else.
TSaveStandIn* SaveScene();

}  // namespace velkor
