// The saved system state on arbitrary bytes: the record is read, used through its switch,
// variable and slot accessors and dumped, and what it writes must read back to the same bytes.
#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "world/LGD_System.h"
#include "world/WorldDump.h"

using namespace velkor;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  TLcfgSystem reset, used;
  for (int id = 1; id <= 200; id += 3) {
    used.SetSwitch(id, 1);
    used.SetVariable(id, -id * 1000);
  }
  used.FaceName = "Hero";
  used.SetTransition(2, 4);
  used.MusicOverride[kMusicBattle].FileName = "Fight";
  fuzz::WriteSeedsIfEmpty(argc, argv, {reset.SaveToBytes(), used.SaveToBytes()});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TLcfgSystem system;
  try {
    system.LoadFromBytes(std::vector<uint8_t>(data, data + size), "fuzz.lsd");
  } catch (const ECatalogReadError&) {
    return 0;
  }
  const int switches = system.Switches.Usable(), variables = system.Variables.Usable();
  fuzz::Check(system.GetSwitch(switches + 1) == 0 && system.GetVariable(variables + 1) == 0);
  system.SetSwitch(switches, 1);
  system.SetVariable(variables + 1, 7);
  fuzz::Check(system.GetVariable(variables + 1) == 7);
  for (int slot = -1; slot <= kSystemTransitionCount; ++slot)
    system.SetTransition(slot, system.GetTransition(slot));
  for (int slot = 0; slot < kSystemMusicCount; ++slot)
    system.SetMusic(slot, system.GetMusic(slot));
  nlohmann::json dump;
  DumpSystemState(system, dump);

  std::vector<uint8_t> first = system.SaveToBytes();
  TLcfgSystem again;
  again.LoadFromBytes(first, "again.lsd");
  fuzz::Check(again.SaveToBytes() == first);
  return 0;
}
