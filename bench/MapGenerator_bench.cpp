// The map generator: both layers of a 500 x 500 map with 100 events, in each mode, and the
// autotile placement of one cell on a large layer (which must not depend on the layer's size).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "data/LD_Map.h"
#include "data/LD_MapGenerator.h"
#include "shell/RandomStream.h"

namespace {

using namespace velkor;

std::unique_ptr<TLcfMap> LargeGeneratedMap(int mode) {
  auto map = std::make_unique<TLcfMap>(4);
  map->SetSize(500, 500);
  map->GeneratorEnabled = 1;
  map->GeneratorMode = mode;
  map->RoomWidth = 4;
  map->RoomHeight = 2;
  const uint16_t tiles[18] = {4400,  5030,  5031,  5032,  5033,  5034,  10001, 10002, 10003,
                              10004, 10005, 10006, 10007, 10008, 10009, 10010, 10011, 10012};
  std::copy(std::begin(tiles), std::end(tiles), map->GeneratorTiles);
  for (int i = 0; i < 100; ++i) {
    TLcfEventItem* e = map->Events.AddItem();
    e->X = (i * 37) % 500;
    e->Y = (i * 91) % 500;
  }
  return map;
}

void BM_GenerateBothLayers500(benchmark::State& state) {
  auto map = LargeGeneratedMap(static_cast<int>(state.range(0)));
  TGeneratorPlace place;
  place.PartyX = place.PartyY = 250;
  uint32_t seed = 0;
  for (auto _ : state) {
    TMapGeneration g = GenerateMapWithSeed(*map, place, ++seed);
    benchmark::DoNotOptimize(g.LowerHash);
  }
}
BENCHMARK(BM_GenerateBothLayers500)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_PlaceTileOnLargeLayer(benchmark::State& state) {
  TLcfMapLayer layer(0);
  layer.Resize(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)));
  const TAutotileJoins joins;
  int i = 0;
  for (auto _ : state) {
    layer.PlaceTile(i % 97, i % 89, i % 2 ? 4000 : 2000, joins);
    ++i;
  }
}
BENCHMARK(BM_PlaceTileOnLargeLayer)->Arg(50)->Arg(2000);

}  // namespace
