// The one random number generator of the runtime: seeded once, uniform integers 0..n-1.
#pragma once

#include <cstdint>

namespace velkor {

void SeedRandom(uint32_t seed);
// A uniform integer from 0 to n-1; 0 when n is below 1.
int Random(int n);
// The same from a second generator that SeedRandom seeds with the same seed. Screen effects
// (weather particles, the fog texture) draw from it, so showing weather never shifts the game's
// own sequence.
int EffectRandom(int n);

// The next 32-bit outputs of the game's and the effects' generators, without drawing them: where
// the two sequences stand (the state dump shows it, so a run that drew otherwise shows).
uint32_t PeekRandom();
uint32_t PeekEffectRandom();

// The reduction of one 32-bit output of the engine to 0..n-1 that every generator here uses.
inline int ReduceDraw(uint32_t bits, int n) {
  if (n < 1) return 0;
  return static_cast<int>((static_cast<uint64_t>(bits) * static_cast<uint64_t>(n)) >> 32);
}

// Where Random takes its numbers from while one is set (tests script and log the draws); the
// generator again when null. EffectRandom is not affected.
class TRandomSource {
 public:
  virtual ~TRandomSource() = default;
  virtual int Next(int n) = 0;
};
void SetRandomSource(TRandomSource* source);

}  // namespace velkor
