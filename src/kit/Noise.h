// Seeded random numbers and smooth noise for the recipes: the same seed always draws the same
// picture, on every machine (integer arithmetic only, no clock).
#pragma once

#include <cstdint>

namespace velkor::kit {

// A small generator (xorshift with a multiplier) for scattering details.
class SeededRandom {
 public:
  explicit SeededRandom(uint64_t seed);
  uint32_t Next();
  // A uniform integer 0..n-1; 0 when n is below 1.
  int Below(int n);
  // A uniform integer lo..hi.
  int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }

 private:
  uint64_t state_;
};

// A well-mixed 32-bit value for a seed and a lattice point.
uint32_t Hash(uint32_t seed, int x, int y);
// Smooth value noise 0..255: random values on a lattice `cell` pixels apart, blended with a
// smoothstep. With period > 0 the lattice repeats every `period` lattice points, so textures can
// tile seamlessly.
int ValueNoise(uint32_t seed, int x, int y, int cell, int period = 0);

}  // namespace velkor::kit
