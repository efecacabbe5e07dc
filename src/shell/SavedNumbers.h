// Reals and wide integers from saves and scripts, brought into what the arithmetic and the
// drawing can use: no NaN or infinity, no conversion outside the int range.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace velkor {

// A saved real as the update may use it: not a number or infinite takes the reset value.
inline double FiniteOr(double value, double reset) {
  return std::isfinite(value) ? value : reset;
}

// Rounded to the nearest integer (ties to even) within lo..hi; a non-finite value gives reset.
inline int RoundWithin(double value, double lo, double hi, int reset) {
  if (!std::isfinite(value)) return reset;
  return static_cast<int>(std::nearbyint(std::clamp(value, lo, hi)));
}

inline int ClampToInt(int64_t v) {
  return static_cast<int>(
      std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace velkor
