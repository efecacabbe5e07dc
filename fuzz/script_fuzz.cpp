// The event-script decoder on arbitrary bytes: a read error, or lines that encode back to
// exactly the bytes they came from when those bytes were in the shortest form.
#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "data/LD_EventScript.h"

using namespace velkor;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  TLcfEventScriptList script;
  script.Append({10110, 0, "Hi", {}});
  script.Append({11410, 1, "", {-1, 0, 300, 2147483647}});
  script.Append({12010, 2, "Text \\C[2]", {1, 2, 3}});
  script.Append();
  TLcfEventScriptList end;
  end.Append();
  fuzz::WriteSeedsIfEmpty(argc, argv, {script.Encode(), end.Encode()});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TLcfEventScriptList script;
  try {
    script.Decode(data, size);
  } catch (const ECatalogReadError&) {
    return 0;
  }
  std::vector<uint8_t> encoded = script.Encode();
  TLcfEventScriptList again;
  again.Decode(encoded.data(), encoded.size());
  fuzz::Check(again.Lines() == script.Lines());
  fuzz::Check(encoded.size() <= size);
  return 0;
}
