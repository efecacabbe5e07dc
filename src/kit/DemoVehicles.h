// The demo's vehicle sheet: a walking sheet (288×256) whose characters 0, 1 and 2 are the boat,
// the ship and the airship, each in 3 frames (rocking or the propeller turning) by 4 facings.
#pragma once

#include "kit/IndexedImage.h"

namespace velkor::kit {

IndexedImage DrawVehicleSheet();

}  // namespace velkor::kit
