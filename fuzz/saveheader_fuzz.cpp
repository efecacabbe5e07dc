// A look at a save slot on arbitrary bytes: only the save header may change; the running
// game's objects listed beside it stay byte for byte as they were, and a header that was read
// writes back to bytes that read to the same header.
#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "save/LGD_SaveHeader.h"
#include "save/SaveFile.h"
#include "world/LGD_System.h"

using namespace velkor;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  TLcfgSaveHeader empty, used;
  used.SaveTime = 36892.5;
  used.LeaderName = "Aren";
  used.LeaderLevel = 12;
  used.LeaderHp = 240;
  used.Faces[0] = {"Heroes", 2};
  used.Faces[1] = {"Heroes", 5};
  TLcfgSystem system;
  system.SetSwitch(7, 1);
  system.SetVariable(3, -50);
  fuzz::WriteSeedsIfEmpty(argc, argv,
                          {WriteSaveBytes({{100, &empty}, {101, &system}}),
                           WriteSaveBytes({{101, &system}, {100, &used}}),
                           WriteSaveBytes({{100, &used}, {101, &system}, {120, &empty}})});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TLcfgSaveHeader header;
  TLcfgSystem live;
  live.SetSwitch(2, 1);
  live.SaveCount = 4;
  const std::vector<uint8_t> before = live.SaveToBytes();
  try {
    ReadSaveBytes(std::vector<uint8_t>(data, data + size), "fuzz.lsd",
                  {{100, &header}, {101, &live}}, TSaveReadMode::Header);
  } catch (const ECatalogReadError&) {
    fuzz::Check(live.SaveToBytes() == before);
    return 0;
  }
  fuzz::Check(live.SaveToBytes() == before);
  const std::vector<uint8_t> first = header.SaveToBytes();
  TLcfgSaveHeader again;
  again.LoadFromBytes(first, "again.lsd");
  fuzz::Check(again.SaveToBytes() == first);
  return 0;
}
