// The recipes of the demo's battle pictures: the monsters (one picture each, transparent
// around them) and the battle-animation sheet, cells of 96×96 five to a row: cells 0..4 a sword
// slash, cells 5..9 a spark, cells 10..14 a healing light.
#pragma once

#include <string>
#include <vector>

#include "kit/IndexedImage.h"

namespace velkor::kit {

struct DemoMonsterPicture {
  std::string name;
  IndexedImage image;
};

std::vector<DemoMonsterPicture> DrawDemoMonsters();
IndexedImage DrawDemoStrikes();

}  // namespace velkor::kit
