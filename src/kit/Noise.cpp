/*
 * Gives repeatable noise from integer arithmetic: SeededRandom steps through a sequence, while
 * Hash and ValueNoise depend on their arguments alone.
 */
#include "kit/Noise.h"

namespace velkor::kit {

// The + 1 makes seed 0 start at state 1; the shifts in Next could never leave state 0.
SeededRandom::SeededRandom(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}

uint32_t SeededRandom::Next() {
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  return static_cast<uint32_t>((state_ * 0x2545F4914F6CDD1Dull) >> 32);
}

int SeededRandom::Below(int n) {
  if (n < 1) return 0;
  // Takes the high half of the product, giving 0 to n - 1: n = 6 with 0x80000000 gives 3.
  return static_cast<int>((static_cast<uint64_t>(Next()) * static_cast<uint64_t>(n)) >> 32);
}

uint32_t Hash(uint32_t seed, int x, int y) {
  uint32_t h = seed * 0x27D4EB2Du ^ static_cast<uint32_t>(x) * 0x85EBCA6Bu ^
               static_cast<uint32_t>(y) * 0xC2B2AE35u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

namespace {
int Wrap(int v, int period) {
  if (period <= 0) return v;
  v %= period;
  return v < 0 ? v + period : v;
}
int FloorDiv(int a, int b) {
  // Rounds down for negatives: x = -3 with cell 8 gives -1, leaving offset 5.
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}
}  // namespace

int ValueNoise(uint32_t seed, int x, int y, int cell, int period) {
  int gx = FloorDiv(x, cell), gy = FloorDiv(y, cell);
  int fx = x - gx * cell, fy = y - gy * cell;
  auto at = [&](int i, int j) {
    return static_cast<int>(Hash(seed, Wrap(gx + i, period), Wrap(gy + j, period)) & 255);
  };
  // Smoothstep weights in 1/4096: 3t² − 2t³.
  auto smooth = [cell](int f) {
    int64_t t = int64_t{f} * 4096 / cell;
    return static_cast<int>((3 * t * t * 4096 - 2 * t * t * t) / (4096 * 4096));
  };
  int wx = smooth(fx), wy = smooth(fy);
  int top = at(0, 0) * (4096 - wx) + at(1, 0) * wx;
  int bottom = at(0, 1) * (4096 - wx) + at(1, 1) * wx;
  // The products can exceed 32 bits, hence int64_t; the result is 0 to 255.
  return static_cast<int>((int64_t{top} * (4096 - wy) + int64_t{bottom} * wy) / (4096 * 4096));
}

}  // namespace velkor::kit
