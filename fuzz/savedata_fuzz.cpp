// A whole save file on arbitrary bytes, read as a load reads it into scratch records: what
// reads writes to bytes that read back to the same bytes.
#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "save/LGD_SaveHeader.h"
#include "save/SaveCheck.h"
#include "save/SaveFile.h"
#include "world/LGD_System.h"

using namespace velkor;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  TLcfgSaveHeader header;
  header.SaveTime = 36892.25;
  header.LeaderName = "Lysa";
  header.LeaderLevel = 3;
  TLcfgSystem fresh, played;
  // Sets 18 ids, 1, 8 and so on up to 120, leaving gaps between them. The variables take both
  // signs: id 1 holds -1969, id 64 holds -16 and id 120 holds 1720.
  for (int id = 1; id <= 120; id += 7) {
    played.SetSwitch(id, 1);
    played.SetVariable(id, id * 31 - 2000);
  }
  played.SaveCount = 3;
  played.LastSaveSlot = 2;
  played.FaceName = "Heroes";
  fuzz::WriteSeedsIfEmpty(argc, argv,
                          {WriteSaveBytes({{100, &header}, {101, &fresh}}),
                           WriteSaveBytes({{100, &header}, {101, &played}})});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  // Not in a try: bad bytes have to come back as Ok false with a reason, not as an exception.
  const TSaveCheck check = CheckSaveBytes(bytes, "fuzz.lsd");
  fuzz::Check(check.Ok || !check.Reason.empty());
  if (!check.Ok) return 0;
  TLcfgSaveHeader header;
  TLcfgSystem system;
  // An exception here is a failure, since the check has just accepted the same bytes.
  ReadSaveBytes(bytes, "fuzz.lsd", {{100, &header}, {101, &system}}, TSaveReadMode::Full);
  const std::vector<uint8_t> first = WriteSaveBytes({{100, &header}, {101, &system}});
  // Fresh records, so a value the second read misses cannot be hidden by one left from the first.
  TLcfgSaveHeader header2;
  TLcfgSystem system2;
  ReadSaveBytes(first, "again.lsd", {{100, &header2}, {101, &system2}}, TSaveReadMode::Full);
  // Compared with the first writing and not with the input, which may hold the same data in
  // another form.
  fuzz::Check(WriteSaveBytes({{100, &header2}, {101, &system2}}) == first);
  return 0;
}
