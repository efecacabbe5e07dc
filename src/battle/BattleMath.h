// Arithmetic of the battle rules on values read from files, which may be any 32-bit numbers:
// results computed in 64 bits and saturated back, clamps whose bounds may cross, and the turn
// test shared by battlers, the party and battle event triggers.
#pragma once

#include <algorithm>
#include <cstdint>

namespace velkor {

constexpr int32_t Saturate32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// v within lo..hi; when the bounds cross the lower one wins (std::clamp is undefined there).
constexpr int64_t ClampLowerWins(int64_t v, int64_t lo, int64_t hi) {
  return std::max(lo, std::min(v, hi));
}

// Interval 0: only turn `first`; otherwise turn >= first and in step with it. The modulo runs in
// 64 bits, where INT_MIN mod -1 does not trap.
constexpr bool TurnTestMet(int64_t turn, int64_t interval, int64_t first) {
  if (interval == 0) return turn == first;
  return turn >= first && turn % interval == first % interval;
}

}  // namespace velkor
