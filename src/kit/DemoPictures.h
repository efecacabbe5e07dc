// The recipes of the demo's full-screen pictures: the title and game-over screens, the panorama
// seen through the map (it repeats seamlessly both ways) and the battle backdrops of the field
// and of the cave, all 320×240.
#pragma once

#include "kit/IndexedImage.h"

namespace velkor::kit {

IndexedImage DrawDemoTitle();
IndexedImage DrawDemoGameOver();
IndexedImage DrawDemoPanorama();
IndexedImage DrawDemoBackdrop();
IndexedImage DrawDemoCaveBackdrop();

}  // namespace velkor::kit
