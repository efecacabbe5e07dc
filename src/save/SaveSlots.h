// A look at the save slots without touching the running game: each slot is empty, used (its
// header read) or broken (with the file, the offset and the reason).
#pragma once

#include <cstdint>
#include <string>

#include "save/LGD_SaveHeader.h"
#include "save/SaveFolder.h"

namespace velkor {

inline constexpr int kSaveSlots = 15;

enum class TSlotState { Empty, Used, Broken };

struct TSlotLook {
  TSlotState State = TSlotState::Empty;
  std::string File;     // the slot's file; empty when there is none
  uint64_t Offset = 0;  // where a broken file stops making sense
  std::string Reason;   // why it is broken
};

// Save files are small; anything larger than this is no save of ours.
inline constexpr uint64_t kMaxSaveFileBytes = 64u << 20;

// Reads the slot's header into header, which is cleared first and cleared again when the file
// turns out broken, so a half-read header never makes a slot look used. A file whose header
// holds no save time is broken too: every save stores when it was made.
TSlotLook ReadSlotHeader(const TSaveFolder& folder, int slot, TLcfgSaveHeader& header);

// The used slot with the latest save time (the first of equal ones), or 0 when none is used.
int NewestSlot(const TSaveFolder& folder);

}  // namespace velkor
