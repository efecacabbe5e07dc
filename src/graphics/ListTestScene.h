// The hidden "lists" test scene: the party holds every item and its first member knows every
// skill, and the item, skill and gold windows show them in the menu's and the battle's layouts
// before the menu and the battle exist. The decision key goes to the next view.
#pragma once

#include <memory>

#include "shell/LS_Base.h"

namespace velkor {

std::unique_ptr<TLcfScene> MakeListTestScene();

}  // namespace velkor
