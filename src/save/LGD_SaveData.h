// TLcfgSaveData: the game's state objects as one save: cleared together for a new game,
// written as one file per slot and read back only after the whole file has passed a check on
// scratch records, so a broken file changes nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/Catalog.h"
#include "platform/Platform.h"
#include "save/LGD_SaveHeader.h"
#include "save/SaveFile.h"
#include "save/SaveFolder.h"
#include "save/SaveWrite.h"

namespace velkor {

class TLcfgSaveData {
 public:
  // One state object and the section that holds it, in the file's order.
  struct TSection {
    int Id = 0;
    TCatalogBaseItem* Record = nullptr;
    std::function<void()> Reset;                                 // to the new-game state
    std::function<std::unique_ptr<TCatalogBaseItem>()> Scratch;  // an empty record to check into
    std::function<void()> AfterLoad;                             // may be empty
  };

  TLcfgSaveHeader Header;
  // Called before a file is encoded, after SaveTime was set: the header filled from the party
  // and whatever else is stamped at saving.
  std::function<void()> BeforeWrite;
  // Called on a file that read whole into scratch records, before anything is replaced: an
  // answer other than "" refuses the file with that reason (a party on a map the game lacks).
  std::function<std::string(const std::vector<TSaveSection>& scratch)> CheckBeforeLoad;

  // Section 100 (the header) is always there; the objects add theirs in increasing order.
  TLcfgSaveData();
  void AddSection(TSection section);
  const std::vector<TSection>& Sections() const { return sections_; }
  // Keeps something the sections refer to alive as long as the container.
  void Hold(std::shared_ptr<void> thing) { held_.push_back(std::move(thing)); }

  // Every object to its new-game state, in the sections' order.
  void ResetAll();
  // The file's bytes with the header filled for saveTime.
  std::vector<uint8_t> Encode(double saveTime);
  // As a save command: the slot and count recorded, the file written, failures reported.
  TSaveWriteResult SaveGame(int slot, double saveTime,
                            const std::function<void(const std::string&)>& report);
  // False (with why, naming the file and offset) when the slot has no file or the file fails
  // the check; the game is untouched then. Otherwise the game is replaced by the file's; should
  // a step after loading still fail, the game is left at its new-game state and false returned.
  bool LoadGame(int slot, std::string& error);
  // The check LoadGame makes before it replaces anything, on its own: the file read whole into
  // scratch records. False with why when it would fail; bytes receives the file when given.
  bool CheckSlot(int slot, std::string& error, std::vector<uint8_t>* bytes = nullptr);
  // The slot's header into Header; false when the slot is empty or broken (Header cleared).
  bool ReadHeader(int slot);

  TSaveFolder Folder() const;

 private:
  std::vector<TSection> sections_;
  std::vector<std::shared_ptr<void>> held_;
};

extern TLcfgSaveData* GameSaveData;

// A save's stamp for a local time the platform gave (a headless run's starts at 1 January 2001,
// so its saves repeat byte for byte).
double SaveTimeAt(const platform::LocalTime& time);

}  // namespace velkor
