// The map unit loader on arbitrary bytes: a read error, or a map whose layers match its size
// and whose written form reads back to the same bytes.
#include <memory>

#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "data/GameData.h"
#include "data/SampleData.h"

using namespace velkor;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  auto large = std::make_unique<TLcfMap>();
  MakeLargeMap(*large, 6, 5, 3);
  auto demo = std::make_unique<TLcfMap>();
  MakeDemoMap(*demo);
  fuzz::WriteSeedsIfEmpty(argc, argv, {SaveMapBytes(*large), SaveMapBytes(*demo)});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  auto map = std::make_unique<TLcfMap>();
  try {
    LoadMapBytes(*map, 1, bytes, "fuzz.lmu");
  } catch (const ECatalogReadError&) {
    return 0;
  }
  size_t cells = size_t(map->Width) * size_t(map->Height);
  fuzz::Check(map->LowerLayer.Tiles().size() == cells && map->UpperLayer.Tiles().size() == cells);
  std::vector<uint8_t> first = SaveMapBytes(*map);
  auto again = std::make_unique<TLcfMap>();
  LoadMapBytes(*again, 1, first, "again.lmu");
  fuzz::Check(SaveMapBytes(*again) == first);
  return 0;
}
