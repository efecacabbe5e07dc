// Writing a save into a slot so that nothing is lost: a slot file that does not read as a save
// is first kept beside it as "SaveNN.lsd.broken", and the new file replaces the old one whole
// or not at all.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "save/SaveFolder.h"

namespace velkor {

class TLcfgSystem;

struct TSaveWriteResult {
  int Slot = 0;
  std::string File;  // the slot file written (or not)
  bool Ok = false;
  std::string Error;       // why not, naming the file
  std::string KeptBroken;  // the copy of a broken file kept before the write; empty if none
};

// Writes the bytes into the slot's file of the folder (created when missing).
TSaveWriteResult WriteSlotFile(const TSaveFolder& folder, int slot,
                               const std::vector<uint8_t>& bytes);

// A save as the save commands make it: the system state records the slot and counts the save,
// then encode makes the file's bytes. When the file cannot be written the slot and the count
// are put back, report is told (the runtime shows a box and writes standard error) and play
// goes on. The result is also kept as the last write.
TSaveWriteResult SaveIntoSlot(const TSaveFolder& folder, int slot, TLcfgSystem& system,
                              const std::function<std::vector<uint8_t>()>& encode,
                              const std::function<void(const std::string& message)>& report);

// The latest write of this run (Slot 0 before the first).
const TSaveWriteResult& LastSaveWrite();

}  // namespace velkor
