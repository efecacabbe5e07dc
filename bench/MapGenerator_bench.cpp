// The map generator: both layers of a 500 x 500 map with 100 events, in each mode, and the
// autotile placement of one cell on a large layer (which must not depend on the layer's size).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "data/GameData.h"
#include "data/LD_DataBase.h"
#include "data/LD_Map.h"
#include "data/LD_MapGenerator.h"
#include "graphics/GR_ChipSet.h"
#include "shell/RandomStream.h"
#include "world/LGD_Character.h"
#include "world/LGD_Map.h"
#include "world/LGD_System.h"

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

// Entering a map like the demo's depths (40 x 30 caves with three events): reading its bytes,
// then map loading with its generation, the tileset's image already loaded.
void BM_LoadMapOfTheDepths(benchmark::State& state) {
  TLcfDataBase db;
  db.ChipSet.ItemById(1);
  TLcfMap depths(5);
  depths.SetSize(40, 30);
  depths.GeneratorEnabled = 1;
  depths.GeneratorMode = 1;
  depths.RoomWidth = 4;
  depths.RoomHeight = 2;
  const uint16_t tiles[18] = {4400,  5035,  5030,  5032,  5033,  5034,  10022, 10000, 10000,
                              10000, 10032, 10000, 10000, 10000, 10033, 10000, 10000, 10000};
  std::copy(std::begin(tiles), std::end(tiles), depths.GeneratorTiles);
  for (auto [x, y] : {std::pair{4, 4}, {33, 22}, {20, 14}}) {
    TLcfEventItem* e = depths.Events.AddItem();
    e->X = x;
    e->Y = y;
    e->Pages.AddItem();
  }
  const std::vector<uint8_t> bytes = SaveMapBytes(depths);
  TLcfgSystem system;
  TLcfgMap map;
  TLcfgCharacter hero;
  TLcfChipSetGraphic chipSet;
  DataBase = &db;
  GameSystem = &system;
  GameMap = &map;
  map.Hero = &hero;
  map.TileGraphic = &chipSet;
  hero.SetPosition(5, 4, 5);
  TLcfMap loaded;
  for (auto _ : state) {
    LoadMapBytes(loaded, 5, bytes, "Map0005.lmu");
    // As on arrival from another map: nothing of this map is kept, so it is generated.
    map.EnterUnit(loaded, true);
    benchmark::DoNotOptimize(map.Generation.LowerHash);
  }
  GameMap = nullptr;
  GameSystem = nullptr;
  DataBase = nullptr;
}
BENCHMARK(BM_LoadMapOfTheDepths)->Unit(benchmark::kMicrosecond);
