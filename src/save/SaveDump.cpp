/*
 * Builds the JSON picture of the save folder. The slots are read from disk afresh on each call,
 * while the last write comes from what LastSaveWrite returns.
 */
#include "save/SaveDump.h"

#include <nlohmann/json.hpp>

#include "save/SaveSlots.h"
#include "save/SaveWrite.h"
#include "shell/DisplayText.h"
#include "shell/Settings.h"

namespace velkor {

namespace {

const char* StateName(TSlotState state) {
  switch (state) {
    case TSlotState::Used:
      return "used";
    case TSlotState::Broken:
      return "broken";
    default:
      return "empty";
  }
}

}  // namespace

void DumpSaveState(const TSaveFolder& folder, nlohmann::json& out) {
  out["folder"] = folder.Folder;
  out["gameFolder"] = folder.GameFolder;
  nlohmann::json slots = nlohmann::json::array();
  for (int slot = 1; slot <= kSaveSlots; ++slot) {
    TLcfgSaveHeader header;
    const TSlotLook look = ReadSlotHeader(folder, slot, header);
    nlohmann::json s;
    s["slot"] = slot;
    s["state"] = StateName(look.State);
    if (!look.File.empty()) s["file"] = look.File;
    if (look.State == TSlotState::Used) {
      // JSON text must be UTF-8 when nlohmann writes it out, so the name goes through DisplayText
      // with the game's code page.
      s["leader"] = DisplayText(header.LeaderName, GameCodePage);
      s["level"] = header.LeaderLevel;
      s["hp"] = header.LeaderHp;
      s["saveTime"] = header.SaveTime;
    } else if (look.State == TSlotState::Broken) {
      s["offset"] = look.Offset;
      s["reason"] = look.Reason;
    }
    slots.push_back(std::move(s));
  }
  out["slots"] = std::move(slots);
  const TSaveWriteResult& last = LastSaveWrite();
  // Slots count from 1, so 0 means no write has been made, and lastWrite is null rather than an
  // object with ok false.
  if (last.Slot == 0) {
    out["lastWrite"] = nullptr;
    return;
  }
  nlohmann::json w;
  w["slot"] = last.Slot;
  w["file"] = last.File;
  w["ok"] = last.Ok;
  if (!last.Ok) w["error"] = last.Error;
  if (!last.KeptBroken.empty()) w["keptBroken"] = last.KeptBroken;
  out["lastWrite"] = std::move(w);
}

}  // namespace velkor
