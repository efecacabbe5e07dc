// A random stream of its own for one map generation: the runtime's engine and reduction, seeded
// with one draw of the game's generator, so generating a map moves the game's sequence by one
// draw whatever the map's size, and a fixed game seed fixes every layout.
#pragma once

#include <cstdint>
#include <random>

#include "data/LD_MapGenerator.h"

namespace velkor {

class TRandomStream : public TGeneratorRandom {
 public:
  explicit TRandomStream(uint32_t seed) : engine_(seed) {}
  int Next(int n) override;

 private:
  std::mt19937 engine_;
};

// The seed of the next generation: Random(2^31 - 1) of the game's generator.
uint32_t DrawGeneratorSeed();

// Generates both layers of `map` on a stream seeded with `seed` and records the seed.
TMapGeneration GenerateMapWithSeed(TLcfMap& map, const TGeneratorPlace& place, uint32_t seed);

}  // namespace velkor
