// TLcfSaveFileWindow: one save slot as the save and load scene shows it, 320×64: its number,
// and for a used slot the leader's name, level and HP with the faces of the first four members.
#pragma once

#include <array>
#include <string>

#include "graphics/GameWindows.h"
#include "graphics/OrvaneSheet.h"
#include "save/LGD_SaveHeader.h"
#include "save/SaveSlots.h"

namespace velkor {

class TLcfSaveFileWindow : public TLcfWindow {
 public:
  int Slot = 0;
  double SaveTime = 0;
  TSlotLook Look;
  TLcfgSaveHeader Header;
  std::array<TOrvaneSheet, TLcfgSaveHeader::kFaces> Faces;
  // Per face: drawn, or why not (no name, or the image missing).
  std::array<std::string, TLcfgSaveHeader::kFaces> FaceNotes;

  // Reads the slot's header and draws the window; `saving` shows the number of an empty slot
  // in the normal colour, as it may be saved into.
  void Fill(int slot, bool saving);
  // The slot's file turned out not to load: drawn as a broken slot, with the reason kept.
  void MarkBroken(const std::string& reason, bool saving);
  void Draw(TOrvaneBoard& board) override;
  bool Used() const { return Look.State == TSlotState::Used; }

 private:
  // A fresh window with the slot's number, and the broken mark when it is broken.
  void DrawNumber(bool saving);
};

}  // namespace velkor
