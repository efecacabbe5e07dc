// The map generator on arbitrary bytes: 18 join indices, a party position, a seed and a map
// unit (sides up to 96). Both layers are generated in every mode, then ids from the bytes are
// placed anywhere with PlaceTile. Every point must end on floor, whatever the tile table says.
#include <algorithm>
#include <memory>

#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "data/GameData.h"
#include "data/LD_MapLayout.h"
#include "data/SampleData.h"
#include "shell/RandomStream.h"

using namespace velkor;

namespace {

constexpr size_t kPrefix = 18 + 4 + 1;

std::vector<uint8_t> Seed(TLcfMap& map, uint8_t party, uint8_t seed) {
  std::vector<uint8_t> bytes = {0, 0, 0, 0, 0, 0, 6, 6, 8, 255, 7, 11, 12, 13, 14, 15, 16, 17};
  bytes.insert(bytes.end(), {party, 0, party, 0, seed});
  std::vector<uint8_t> unit = SaveMapBytes(map);
  bytes.insert(bytes.end(), unit.begin(), unit.end());
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  auto large = std::make_unique<TLcfMap>();
  MakeLargeMap(*large, 30, 20, 3);
  large->GeneratorEnabled = 1;
  const uint16_t tiles[18] = {4400,  5030,  5031,  5032,  5033,  5034,  10001, 10002, 10003,
                              10004, 10005, 10006, 10007, 10008, 10009, 10010, 10011, 10012};
  std::copy(std::begin(tiles), std::end(tiles), large->GeneratorTiles);
  auto demo = std::make_unique<TLcfMap>();
  MakeDemoMap(*demo);
  fuzz::WriteSeedsIfEmpty(argc, argv, {Seed(*large, 5, 1), Seed(*demo, 200, 2)});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kPrefix) return 0;
  TGeneratorPlace place;
  for (int i = 0; i < 18; ++i)
    place.Joins.Index[i] = static_cast<int8_t>(data[i]);
  place.PartyX = static_cast<int16_t>(data[18] | data[19] << 8);
  place.PartyY = static_cast<int16_t>(data[20] | data[21] << 8);
  const uint8_t seed = data[22];
  std::vector<uint8_t> bytes(data + kPrefix, data + size);
  auto map = std::make_unique<TLcfMap>();
  try {
    LoadMapBytes(*map, 1, bytes, "fuzz.lmu");
  } catch (const ECatalogReadError&) {
    return 0;
  }
  if (map->LowerLayer.Width() > 96 || map->LowerLayer.Height() > 96) return 0;
  TLcfMapStartPosition starts;
  starts.Pos[1][0] = 1;
  starts.Pos[1][1] = place.PartyY;
  starts.Pos[1][2] = place.PartyX;
  place.Starts = &starts;
  for (int mode : {0, 1, 2, 3, 4, map->GeneratorMode}) {
    map->GeneratorMode = mode;
    TRandomStream stream(seed);
    GenerateLayer(*map, true, place, stream);
    const TGeneratedLayer lower = GenerateLayer(*map, false, place, stream);
    // A floor cell holds the floor tile or a variant, shaped but of the same kind; walls are
    // laid only where there is no floor.
    const std::array<uint16_t, 18> t = GeneratorTilesOf(*map);
    for (const TMapPoint& p : lower.Points) {
      const int kind = KindOf(map->LowerLayer.TileAt(p.X, p.Y));
      fuzz::Check(kind == KindOf(t[kGenFloor]) || kind == KindOf(t[kGenVariantA]) ||
                  kind == KindOf(t[kGenVariantB]));
    }
  }
  for (size_t i = 0; i + 6 <= bytes.size() && i < 600; i += 6) {
    const int x = static_cast<int8_t>(bytes[i]) + 0, y = static_cast<int8_t>(bytes[i + 1]) + 0;
    const int id = bytes[i + 2] | bytes[i + 3] << 8 | (bytes[i + 4] & 1) << 16;
    map->LowerLayer.PlaceTile(x, y, id - (bytes[i + 5] & 1 ? 70000 : 0), place.Joins);
    map->UpperLayer.PlaceTile(y, x, id, place.Joins);
  }
  return 0;
}
