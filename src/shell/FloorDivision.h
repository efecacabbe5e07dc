// Division rounded down and its remainder in 0..divisor − 1, for positions and counters that
// may be negative (looping maps, a wrapped frame counter, the weather origin). The built-in
// `/` and `%` round toward zero, which would pick cells left of a strip or above a map.
#pragma once

#include <cstdint>

namespace velkor {

// Both need divisor > 0.
constexpr int64_t FloorDiv(int64_t value, int64_t divisor) {
  const int64_t q = value / divisor;
  return value % divisor < 0 ? q - 1 : q;
}

constexpr int64_t FloorMod(int64_t value, int64_t divisor) {
  const int64_t r = value % divisor;
  return r < 0 ? r + divisor : r;
}

}  // namespace velkor
