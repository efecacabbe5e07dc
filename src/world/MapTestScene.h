// The hidden "map" test scene: the party's start map drawn as the field draws it, scrolled with
// the arrows, with each screen effect on a digit; it shows the tile map, the screen effects and
// the map battle animation before the field exists.
#pragma once

#include <memory>

#include "shell/LS_Base.h"

namespace velkor {

std::unique_ptr<TLcfScene> MakeMapTestScene();

}  // namespace velkor
