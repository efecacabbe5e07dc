// The one random number generator of the runtime: seeded once, uniform integers 0..n-1.
#pragma once

#include <cstdint>

namespace velkor {

void SeedRandom(uint32_t seed);
// A uniform integer from 0 to n-1; 0 when n is below 1.
int Random(int n);

}  // namespace velkor
