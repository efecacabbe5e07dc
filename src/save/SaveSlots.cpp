/*
 * Finds and reads the header of each slot's file to sort the slot into empty, used or broken, and
 * picks the newest used slot from the same look.
 */
#include "save/SaveSlots.h"

#include <vector>

#include "data/Catalog.h"
#include "graphics/FileBytes.h"
#include "save/SaveFile.h"

namespace velkor {

TSlotLook ReadSlotHeader(const TSaveFolder& folder, int slot, TLcfgSaveHeader& header) {
  header.Clear();
  TSlotLook look;
  look.File = folder.FindSlotFile(slot);
  if (look.File.empty()) return look;
  std::vector<uint8_t> bytes;
  // Broken is set before the first read, so each early return below reports it; only the end of
  // the function turns the slot to used.
  look.State = TSlotState::Broken;
  if (std::string problem = ReadFileBytes(look.File, kMaxSaveFileBytes, bytes); !problem.empty()) {
    look.Reason = problem;
    return look;
  }
  // Tells a file with no header section from one whose header has no time.
  bool seen = false;
  try {
    ReadSaveBytes(bytes, look.File, {{kSaveHeaderSection, &header}}, TSaveReadMode::Header,
                  [&](int) { seen = true; });
  } catch (const ECatalogReadError& e) {
    header.Clear();
    look.Offset = e.Offset();
    look.Reason = e.Text();
    return look;
  } catch (const std::exception& e) {
    header.Clear();
    look.Reason = e.what();
    return look;
  }
  if (!seen || !header.Used()) {
    header.Clear();
    look.Offset = bytes.size();
    look.Reason = seen ? "the save header holds no save time" : "there is no save header";
    return look;
  }
  look.State = TSlotState::Used;
  return look;
}

int NewestSlot(const TSaveFolder& folder) {
  int newest = 0;
  double latest = 0;
  TLcfgSaveHeader header;
  for (int slot = 1; slot <= kSaveSlots; ++slot) {
    if (ReadSlotHeader(folder, slot, header).State != TSlotState::Used) continue;
    // The strict comparison keeps the lower slot on a tie: equal times in slots 2 and 5 give 2.
    if (newest == 0 || header.SaveTime > latest) {
      newest = slot;
      latest = header.SaveTime;
    }
  }
  return newest;
}

}  // namespace velkor
