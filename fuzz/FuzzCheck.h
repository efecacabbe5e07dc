// A property check for fuzz targets: stops the run (a finding) when it does not hold.
#pragma once

namespace velkor::fuzz {

inline void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace velkor::fuzz
