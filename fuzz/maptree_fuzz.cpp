// The map tree loader on arbitrary bytes, with the inherited-setting searches on what loaded.
#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "data/GameData.h"
#include "data/SampleData.h"

using namespace velkor;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  TLcfMapTree large, demo, empty;
  MakeLargeMapTree(large, 12);
  MakeDemoMapTree(demo);
  fuzz::WriteSeedsIfEmpty(
      argc, argv, {SaveMapTreeBytes(large), SaveMapTreeBytes(demo), SaveMapTreeBytes(empty)});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  TLcfMapTree tree;
  try {
    LoadMapTreeBytes(tree, bytes, "fuzz.lmt");
  } catch (const ECatalogReadError&) {
    return 0;
  }
  // The results are dropped, as the searches only have to return. The limit of 64 entries bounds
  // the work on a large tree.
  for (int i = 0; i < tree.Count() && i < 64; ++i) {
    int id = tree.ItemAt(i)->Id();
    tree.MusicEntry(id);
    tree.SaveEntry(id);
    tree.MapOf(id);
  }
  std::vector<uint8_t> first = SaveMapTreeBytes(tree);
  TLcfMapTree again;
  // Outside the try block, so a read error on the tree's own output fails the run. The comparison
  // is with the first saved form, since the input may encode the same tree differently.
  LoadMapTreeBytes(again, first, "again.lmt");
  fuzz::Check(SaveMapTreeBytes(again) == first);
  return 0;
}
