// The move-route decoder on arbitrary bytes: a read error, or commands that encode and decode
// back to themselves.
#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "data/LD_MoveRoute.h"

using namespace velkor;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  TLcfMoveRoute route;
  route.Commands() = {{.Code = 32, .Switch = 7},
                      {.Code = 34, .Name = "A", .Index = 3},
                      {.Code = 35, .SoundName = "Step", .Volume = 90, .Tempo = 100, .Balance = 50},
                      {.Code = 12}};
  fuzz::WriteSeedsIfEmpty(argc, argv, {route.Encode(), route.SaveToBytes()});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TLcfMoveRoute route;
  try {
    route.SetRaw(data, size);
  } catch (const ECatalogReadError&) {
    return 0;
  }
  std::vector<uint8_t> encoded = route.Encode();
  TLcfMoveRoute again;
  again.SetRaw(encoded.data(), encoded.size());
  fuzz::Check(again.Commands() == route.Commands());
  // The same bytes read as a whole route record.
  TLcfMoveRoute record;
  try {
    record.LoadFromBytes(std::vector<uint8_t>(data, data + size));
  } catch (const ECatalogReadError&) {
  }
  return 0;
}
