#include <benchmark/benchmark.h>

#include "graphics/OrvaneBoard.h"

static void BM_BoardClear(benchmark::State& state) {
  velkor::TOrvaneBoard board(320, 240);
  for (auto _ : state) {
    board.Clear();
    benchmark::DoNotOptimize(board.Pixels());
  }
}
BENCHMARK(BM_BoardClear);
