#include "shell/Random.h"

#include <random>

namespace velkor {

namespace {
// The engine's output sequence is fixed by the standard, so a seed replays the same game on
// every machine; the reduction to 0..n-1 is our own for the same reason.
std::mt19937& Engine() {
  static std::mt19937 engine(5489u);
  return engine;
}

std::mt19937& EffectEngine() {
  static std::mt19937 engine(5489u);
  return engine;
}

TRandomSource* source = nullptr;

int Draw(std::mt19937& engine, int n) {
  return n < 1 ? 0 : ReduceDraw(engine(), n);
}
}  // namespace

void SeedRandom(uint32_t seed) {
  Engine().seed(seed);
  EffectEngine().seed(seed);
}

int Random(int n) {
  return source ? source->Next(n) : Draw(Engine(), n);
}

void SetRandomSource(TRandomSource* s) {
  source = s;
}

uint32_t PeekRandom() {
  std::mt19937 copy = Engine();
  return static_cast<uint32_t>(copy());
}

uint32_t PeekEffectRandom() {
  std::mt19937 copy = EffectEngine();
  return static_cast<uint32_t>(copy());
}

int EffectRandom(int n) {
  return Draw(EffectEngine(), n);
}

}  // namespace velkor
