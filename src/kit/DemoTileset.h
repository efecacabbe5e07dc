// The recipe of the demo's tileset: water, animated tiles, twelve autotiles and the plain and
// upper tiles of a village, a field and a cave, in the 480×256 layout the tile map cuts.
#pragma once

#include "kit/IndexedImage.h"

namespace velkor::kit {

IndexedImage DrawDemoTileset();

}  // namespace velkor::kit
