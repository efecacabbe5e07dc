// The recipes of the demo's system graphics: the 160×80 window graphic (background, frame,
// cursor, arrows, icons, digits, text colours) and the 80×96 battle graphic (battle cursors,
// gauges, battle digits).
#pragma once

#include "kit/IndexedImage.h"

namespace velkor::kit {

IndexedImage DrawDemoSystem();
IndexedImage DrawDemoSystem2();

}  // namespace velkor::kit
