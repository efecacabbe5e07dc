#include <benchmark/benchmark.h>

#include "kit/DemoArt.h"
#include "kit/IndexedImage.h"

// Drawing and encoding every picture of the demo; the demo is rebuilt whenever its sources
// change, so this should stay well under a second.
static void BM_DrawAndEncodeDemoArt(benchmark::State& state) {
  for (auto _ : state) {
    size_t bytes = 0;
    for (const velkor::kit::DemoAsset& asset : velkor::kit::DrawDemoArt())
      bytes += velkor::kit::EncodePng(asset.image).size();
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_DrawAndEncodeDemoArt)->Unit(benchmark::kMillisecond);
