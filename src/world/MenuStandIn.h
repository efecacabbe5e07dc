// Scene 1 until the main menu exists: it hands straight back to the scene the party asked for
// the menu from, so a menu request never leaves the screen black.
#pragma once

#include "shell/LS_Base.h"

namespace velkor {

class TMenuStandIn : public TLcfScene {
 public:
  void Update() override;
};

}  // namespace velkor
