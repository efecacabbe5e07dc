#include "save/SaveWrite.h"

#include <string_view>

#include "graphics/FileBytes.h"
#include "platform/FileWrites.h"
#include "save/SaveSlots.h"
#include "world/LGD_System.h"

namespace velkor {

namespace {

TSaveWriteResult& Last() {
  static TSaveWriteResult last;
  return last;
}

std::string_view AsText(const std::vector<uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The slot file about to be replaced, when it is there and does not read as a save.
bool IsBrokenSave(const TSaveFolder& folder, int slot, const std::string& path) {
  TLcfgSaveHeader header;
  const TSlotLook look = ReadSlotHeader(folder, slot, header);
  return look.State == TSlotState::Broken && look.File == path;
}

}  // namespace

TSaveWriteResult WriteSlotFile(const TSaveFolder& folder, int slot,
                               const std::vector<uint8_t>& bytes) {
  TSaveWriteResult result;
  result.Slot = slot;
  result.File = folder.SlotPathForWriting(slot);
  if (IsBrokenSave(folder, slot, result.File)) {
    // Perhaps a save of another program or a file half restored from a backup: the player
    // may still want it, so it is kept rather than overwritten.
    std::vector<uint8_t> old;
    std::string problem = ReadFileBytes(result.File, kMaxSaveFileBytes, old);
    const std::string kept = result.File + ".broken";
    std::string error;
    if (!problem.empty() || !platform::WriteFileAtomically(kept, AsText(old), error)) {
      result.Error = "cannot keep the unreadable save " + result.File + " as " + kept + ": " +
                     (problem.empty() ? error : problem);
      return result;
    }
    result.KeptBroken = kept;
  }
  std::string error;
  result.Ok = platform::WriteFileAtomically(result.File, AsText(bytes), error);
  if (!result.Ok) result.Error = error;
  return result;
}

TSaveWriteResult SaveIntoSlot(const TSaveFolder& folder, int slot, TLcfgSystem& system,
                              const std::function<std::vector<uint8_t>()>& encode,
                              const std::function<void(const std::string& message)>& report) {
  const int32_t savedSlot = system.LastSaveSlot, savedCount = system.SaveCount;
  system.LastSaveSlot = slot;
  system.SaveCount = static_cast<int32_t>(static_cast<uint32_t>(system.SaveCount) + 1u);
  TSaveWriteResult result = WriteSlotFile(folder, slot, encode());
  if (!result.Ok) {
    system.LastSaveSlot = savedSlot;
    system.SaveCount = savedCount;
    if (report)
      report("The game could not be saved in " + result.File + " (" + result.Error + ").");
  }
  Last() = result;
  return result;
}

const TSaveWriteResult& LastSaveWrite() {
  return Last();
}

}  // namespace velkor
