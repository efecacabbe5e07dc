// The recipes of the pictures the demo's events show above the map: a crest, a banner and a
// cloud, each drawn on index 0 so that it can be shown with the transparent colour.
#pragma once

#include "kit/IndexedImage.h"

namespace velkor::kit {

// 64×64: a shield with a gold rim and a star.
IndexedImage DrawDemoCrest();
// 160×40: a red cloth banner with a gold border and "WELCOME" in block letters.
IndexedImage DrawDemoBanner();
// 96×48: a white cloud, lit from above, its lower half in the shade.
IndexedImage DrawDemoCloud();

}  // namespace velkor::kit
