/*
 * Draws a map's random numbers from an engine of its own and stores the seed in the result, so the
 * stream can be started again.
 */
#include "shell/RandomStream.h"

#include "shell/Random.h"

namespace velkor {

int TRandomStream::Next(int n) {
  return n < 1 ? 0 : ReduceDraw(engine_(), n);
}

uint32_t DrawGeneratorSeed() {
  return static_cast<uint32_t>(Random(0x7FFFFFFF));
}

TMapGeneration GenerateMapWithSeed(TLcfMap& map, const TGeneratorPlace& place, uint32_t seed) {
  TRandomStream stream(seed);
  TMapGeneration g = GenerateMap(map, place, stream);
  g.Seed = seed;
  return g;
}

}  // namespace velkor
