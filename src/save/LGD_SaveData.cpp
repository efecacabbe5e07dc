/*
 * Saves and loads the running game through an ordered list of sections, each tying an id to a live
 * state object and its callbacks. Saving stamps the header, lets BeforeWrite fill in the rest, and
 * encodes the live records. Loading first reads the file into scratch records; only when that
 * passes are the live objects reset, filled from the same bytes and finished by their AfterLoad
 * steps. The sections have to be registered before either is used, as both walk the same list.
 */
#include "save/LGD_SaveData.h"

#include <algorithm>
#include <stdexcept>

#include "graphics/FileBytes.h"
#include "pluginhost/Hooks.h"
#include "save/SaveFile.h"
#include "save/SaveSlots.h"
#include "world/LGD_System.h"

namespace velkor {

TLcfgSaveData* GameSaveData = nullptr;

// The section keeps the address of Header and the lambda keeps this, so the object must stay where
// it was built. Being first, the header's id is the lower bound for the ids added later.
TLcfgSaveData::TLcfgSaveData() {
  AddSection({kSaveHeaderSection,
              &Header,
              [this] { Header.Clear(); },
              [] { return std::make_unique<TLcfgSaveHeader>(); },
              {}});
}

void TLcfgSaveData::AddSection(TSection section) {
  // An equal id is refused too, so each id occurs once.
  if (!sections_.empty() && section.Id <= sections_.back().Id)
    throw std::logic_error("save sections must be added in increasing order");
  sections_.push_back(std::move(section));
}

void TLcfgSaveData::ResetAll() {
  for (TSection& s : sections_)
    if (s.Reset) s.Reset();
}

TSaveFolder TLcfgSaveData::Folder() const {
  return GameSaveFolder();
}

std::vector<uint8_t> TLcfgSaveData::Encode(double saveTime) {
  // Set before BeforeWrite, because FillSaveHeader clears the header and carries over only this
  // time.
  Header.SaveTime = saveTime;
  if (BeforeWrite) BeforeWrite();
  std::vector<TSaveSection> list;
  for (const TSection& s : sections_)
    list.push_back({s.Id, s.Record});
  return WriteSaveBytes(list);
}

TSaveWriteResult TLcfgSaveData::SaveGame(int slot, double saveTime,
                                         const std::function<void(const std::string&)>& report) {
  TSaveWriteResult result = SaveIntoSlot(
      Folder(), slot, *GameSystem, [&] { return Encode(saveTime); }, report);
  // Only once the file stands in its place.
  if (result.Ok) hooks::GameSaved(slot);
  return result;
}

// Overwrites the same Header that Encode writes from.
bool TLcfgSaveData::ReadHeader(int slot) {
  return ReadSlotHeader(Folder(), slot, Header).State == TSlotState::Used;
}

bool TLcfgSaveData::CheckSlot(int slot, std::string& error, std::vector<uint8_t>* bytesOut) {
  const std::string file = Folder().FindSlotFile(slot);
  if (file.empty()) {
    error = "there is no save in slot " + std::to_string(slot);
    return false;
  }
  std::vector<uint8_t> bytes;
  if (std::string problem = ReadFileBytes(file, kMaxSaveFileBytes, bytes); !problem.empty()) {
    error = file + ": " + problem;
    return false;
  }
  // The whole file is read into scratch records first: a file that fails anywhere leaves the
  // running game as it was.
  std::vector<std::unique_ptr<TCatalogBaseItem>> scratch;
  std::vector<TSaveSection> list;
  for (const TSection& s : sections_) {
    // The scratch vector owns the records while list holds bare pointers to them; growing the
    // vector moves the owners, not the records.
    scratch.push_back(s.Scratch());
    list.push_back({s.Id, scratch.back().get()});
  }
  std::vector<int> seen;
  try {
    ReadSaveBytes(bytes, file, list, TSaveReadMode::Full, [&](int id) { seen.push_back(id); });
  } catch (const ECatalogReadError& e) {
    error = e.File() + " at offset " + std::to_string(e.Offset()) + ": " + e.Text();
    return false;
  } catch (const std::exception& e) {
    error = file + ": " + e.what();
    return false;
  }
  // Every save holds every section: a file cut at a section's end is cut all the same.
  for (const TSection& s : sections_) {
    if (std::find(seen.begin(), seen.end(), s.Id) != seen.end()) continue;
    error = file + " at offset " + std::to_string(bytes.size()) + ": " +
            (s.Id == kSaveHeaderSection ? std::string("there is no save header")
                                        : "section " + std::to_string(s.Id) + " is missing");
    return false;
  }
  // Runs last, since the callback looks into the scratch records and needs them completely read.
  if (CheckBeforeLoad) {
    if (std::string problem = CheckBeforeLoad(list); !problem.empty()) {
      error = file + ": " + problem;
      return false;
    }
  }
  // Handed over only on success, so LoadGame replaces the game from the very bytes that were
  // checked, without reading the file again.
  if (bytesOut) *bytesOut = std::move(bytes);
  return true;
}

bool TLcfgSaveData::LoadGame(int slot, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!CheckSlot(slot, error, &bytes)) return false;
  const std::string file = Folder().FindSlotFile(slot);
  std::vector<TSaveSection> list;
  // The first step that touches the running game; every refusal by CheckSlot has returned by now.
  ResetAll();
  for (const TSection& s : sections_)
    list.push_back({s.Id, s.Record});
  try {
    ReadSaveBytes(bytes, file, list, TSaveReadMode::Full);
    // A second pass, because the steps depend on other sections: 111 enters the map using the
    // party from 104, then 112 prepares the panorama from that map and 113 compares its edit
    // counter.
    for (const TSection& s : sections_)
      if (s.AfterLoad) s.AfterLoad();
  } catch (const std::exception& e) {
    // What the check could not foresee (a map file that broke since): no half-loaded game is
    // left running.
    error = file + ": " + e.what();
    ResetAll();
    return false;
  }
  // The save screen puts its cursor on the last slot saved: it must be a slot.
  if (GameSystem) GameSystem->LastSaveSlot = std::clamp(GameSystem->LastSaveSlot, 1, kSaveSlots);
  hooks::GameLoaded(slot);
  return true;
}

// Milliseconds are added as a fraction of a day, which has 86400000 of them: 432 ms adds 0.000005.
double SaveTimeAt(const platform::LocalTime& time) {
  return SaveTimeOf(time.year, time.month, time.day, time.hour, time.minute, time.second) +
         time.millisecond / 86400000.0;
}

}  // namespace velkor
