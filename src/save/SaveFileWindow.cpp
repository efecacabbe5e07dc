#include "save/SaveFileWindow.h"

#include "graphics/OrvaneBoard.h"
#include "graphics/SheetAssets.h"
#include "menus/MenuText.h"
#include "save/SaveFolder.h"

namespace velkor {

namespace {

// The runtime's own mark of a slot whose file does not read as a save.
constexpr const char* kDamaged = "(damaged file)";

}  // namespace

void TLcfSaveFileWindow::DrawNumber(bool saving) {
  Setup(0, 0, 320, 64, false);
  // Control character 1 is the narrow space between the word and the number.
  DrawText(8, 8, MenuWord(148) + "\x01" + MenuNumber("%2d", Slot), Used() || saving ? 0 : 3, true);
  for (size_t i = 0; i < Faces.size(); ++i) {
    Faces[i].Clear();
    FaceNotes[i] = "no face";
  }
  if (Look.State == TSlotState::Broken) DrawText(8, 24, kDamaged, 4, true);
}

void TLcfSaveFileWindow::Fill(int slot, bool saving) {
  Slot = slot;
  Look = ReadSlotHeader(GameSaveFolder(), slot, Header);
  SaveTime = Used() ? Header.SaveTime : 0;
  DrawNumber(saving);
  if (!Used()) return;
  DrawText(8, 24, Header.LeaderName, 0, true);
  DrawText(8, 40, MenuWord(128), 1, true);
  DrawText(20, 40, MenuNumber("%2d", Header.LeaderLevel), 0, true);
  DrawText(50, 40, MenuWord(129), 1, true);
  DrawText(62, 40, MenuNumber("%4d", Header.LeaderHp), 0, true);
  for (size_t i = 0; i < Faces.size(); ++i) {
    const auto& face = Header.Faces[i];
    if (face.Name.empty()) continue;
    // A face the game does not ship is left out: the slot stays readable.
    FaceNotes[i] = LoadFace(Faces[i], face.Name, face.Index, false) ? "drawn" : "image missing";
    if (FaceNotes[i] != "drawn") Faces[i].Clear();
  }
}

void TLcfSaveFileWindow::MarkBroken(const std::string& reason, bool saving) {
  Look.State = TSlotState::Broken;
  Look.Reason = reason;
  SaveTime = 0;
  DrawNumber(saving);
}

void TLcfSaveFileWindow::Draw(TOrvaneBoard& board) {
  TLcfWindow::Draw(board);
  for (size_t i = 0; i < Faces.size(); ++i)
    if (Faces[i].Width() > 0)
      board.Draw(X + 96 + 56 * static_cast<int>(i), Y + 8, Faces[i], Faces[i].BoundsRect());
}

}  // namespace velkor
