// The hidden "monsters" test scene: a monster group set up in a normal formation against a
// stand-in party of two and drawn as a battle will. The decision key lets the first stand-in
// hero (attack 60) strike the next living monster; the cancel key makes every monster choose
// its action and plays battle animation 1 on all of them.
#pragma once

#include <memory>

#include "shell/LS_Base.h"

namespace velkor {

std::unique_ptr<TLcfScene> MakeMonsterTestScene(int group);

}  // namespace velkor
