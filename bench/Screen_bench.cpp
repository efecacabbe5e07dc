// Screen effects: drawing each weather at full strength, and the per-tick update with the
// busiest weather, the sandstorm.
#include <benchmark/benchmark.h>

#include "graphics/LGD_Screen.h"
#include "graphics/OrvaneBoard.h"
#include "shell/Random.h"

namespace {

using velkor::TLcfgScreen;
using velkor::TOrvaneBoard;

// A screen whose weather has blown for a while, so its particles are as many as they get.
void Prepare(TLcfgScreen& screen, int kind) {
  velkor::SeedRandom(1);
  screen.Reset();
  screen.SetWeather(kind, 2);
  screen.SetTone(80, 90, 120, 100, 0);
  for (int i = 0; i < 200; ++i)
    screen.Update();
}

void DrawWeather(benchmark::State& state, int kind) {
  TLcfgScreen screen;
  Prepare(screen, kind);
  TOrvaneBoard board(320, 240);
  for (auto _ : state) {
    screen.DrawWeather(board);
    benchmark::DoNotOptimize(board.Pixels());
  }
  state.counters["particles"] = screen.LiveParticles();
}

void BM_RainStrength2(benchmark::State& state) {
  DrawWeather(state, 1);
}
BENCHMARK(BM_RainStrength2);

void BM_SnowStrength2(benchmark::State& state) {
  DrawWeather(state, 2);
}
BENCHMARK(BM_SnowStrength2);

void BM_FogStrength2(benchmark::State& state) {
  DrawWeather(state, 3);
}
BENCHMARK(BM_FogStrength2);

void BM_SandstormStrength2(benchmark::State& state) {
  DrawWeather(state, 4);
}
BENCHMARK(BM_SandstormStrength2);

// Tone, flash and shake running, and the sandstorm's 253 particles.
void BM_UpdateSandstorm(benchmark::State& state) {
  TLcfgScreen screen;
  Prepare(screen, 4);
  screen.SetFlash(31, 31, 31, 31, 20, 1);
  screen.SetShake(5, 5, 60, 2);
  screen.SetTone(0, 0, 0, 0, 65535);
  for (auto _ : state) {
    screen.Update();
    benchmark::DoNotOptimize(screen.ShakeX);
  }
}
BENCHMARK(BM_UpdateSandstorm);

}  // namespace
