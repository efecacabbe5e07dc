// The runtime's own start-up logo, drawn by recipe: a 320×240 picture shown once before the
// title of a game.
#pragma once

#include "kit/IndexedImage.h"

namespace velkor::kit {

IndexedImage DrawStartupLogo();

}  // namespace velkor::kit
