// The runtime's start-up logo, held in the program as an XYZ image and read by the same reader
// as the games' own XYZ pictures.
#pragma once

#include <cstdint>
#include <vector>

namespace velkor {

// The logo's XYZ bytes (320×240), made once from the kit's recipe on first use.
const std::vector<uint8_t>& StartupLogoXyz();

}  // namespace velkor
