// TLcfGameOverScene: the game-over picture on black until decision or cancel, which resets the
// game back to the title.
#pragma once

#include "graphics/OrvaneSheet.h"
#include "shell/LS_Base.h"

namespace velkor {

class TLcfGameOverScene : public TLcfScene {
 public:
  bool Initialised = false;
  TOrvaneSheet Picture;

  void Reset() override;
  void Update() override;
  void Draw() override;
};

}  // namespace velkor
