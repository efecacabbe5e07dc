// The hidden "messages" test scene: the conversations of the start map's events played in the
// message window, as the message commands will play them: faces, lines, choices, number input
// and the message options, taken straight from the event scripts.
#pragma once

#include <memory>

#include "shell/LS_Base.h"

namespace velkor {

std::unique_ptr<TLcfScene> MakeMessageTestScene();

}  // namespace velkor
