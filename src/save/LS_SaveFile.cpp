/*
 * Runs the save and load screen as a small state machine stepped by Update. An opener first sets
 * SaveMode and ReturnToMenu; the next Update enters the scene, reading the slots from disk into
 * their windows and picking the starting cursor. Later frames move the cursor and scroll, and the
 * decision key hands the chosen slot to OnSave or, once the scene has left, to OnLoad. Draw does
 * nothing until Initialised is set, and Leave clears it so the next Update enters afresh.
 */
#include "save/LS_SaveFile.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "graphics/GR_System.h"
#include "menus/MenuText.h"
#include "save/LGD_SaveData.h"
#include "save/SaveCheck.h"
#include "shell/MultiInput.h"
#include "shell/OrvaneDraw.h"
#include "shell/StateDump.h"
#include "world/LGD_System.h"

namespace velkor {

namespace {

bool Pressed(int button) {
  return GameInput && GameInput->IsPressed(button);
}

bool Repeated(int button) {
  return GameInput && GameInput->IsRepeated(button);
}

}  // namespace

TLcfSaveFileScene::TLcfSaveFileScene() {
  RegisterStateSection("saveScene", [this](nlohmann::json& j) { WriteState(j); });
}

TLcfSaveFileScene::~TLcfSaveFileScene() {
  UnregisterStateSection("saveScene");
}

// The openers only set flags. They must run after Reset, which clears SaveMode and ReturnToMenu,
// and before the first Update, since entering reads SaveMode for the prompt and the slot colours.
void TLcfSaveFileScene::OpenFromMenu() {
  SaveMode = 1;
  ReturnToMenu = 1;
  Opener = "menu";
}

void TLcfSaveFileScene::OpenFromEvent() {
  SaveMode = 1;
  ReturnToMenu = 0;
  Opener = "event";
}

void TLcfSaveFileScene::OpenFromTitle() {
  SaveMode = 0;
  ReturnToMenu = 0;
  Opener = "title";
}

// Drops the scene without a fade, unlike Leave, and also takes off the sound listener, which holds
// this object's address.
void TLcfSaveFileScene::Reset() {
  TLcfScene::Reset();
  Initialised = false;
  PromptWindow.Hide();
  for (TLcfSaveFileWindow& w : SlotWindows)
    w.Hide();
  SaveMode = 0;
  ReturnToMenu = 0;
  TopSlot = 1;
  Cursor = 1;
  FrameCounter = 0;
  ScrollOffset = 0;
  if (GameSystem) GameSystem->SystemSoundHeard = nullptr;
}

void TLcfSaveFileScene::Sound(int slot) {
  if (GameSystem) GameSystem->PlaySystemSound(slot);
}

// The clamp also covers a remembered slot outside 1 to 15, so Cursor - 1 stays a valid index into
// SlotWindows.
void TLcfSaveFileScene::Select(int slot) {
  Cursor = std::clamp(slot, 1, kSaveSlots);
  // Only the chosen window shows a cursor.
  for (int n = 1; n <= kSaveSlots; ++n) {
    TLcfSaveFileWindow& w = SlotWindows[static_cast<size_t>(n - 1)];
    if (n == Cursor)
      w.SetFocused(true);
    else
      w.SetActive(false);
  }
}

void TLcfSaveFileScene::Enter() {
  ClearScreenAndPresent();
  Initialised = true;
  sounds_.clear();
  if (GameSystem)
    GameSystem->SystemSoundHeard = [this](int slot) {
      if (sounds_.size() >= kSoundsKept) sounds_.pop_front();
      sounds_.push_back(slot);
    };
  PromptWindow.Setup(0, 0, 320, 32, false);
  PromptWindow.SetText(MenuWord(SaveMode ? 146 : 147));
  for (int n = 1; n <= kSaveSlots; ++n) {
    TLcfSaveFileWindow& w = SlotWindows[static_cast<size_t>(n - 1)];
    w.Fill(n, SaveMode != 0);
    // The whole window is the slot's one item.
    w.ItemCount = 1;
    w.CursorWidth = 304;
    w.CursorHeight = 48;
  }
  int cursor = 1;
  if (SaveMode) {
    cursor = GameSystem ? GameSystem->LastSaveSlot : 1;
  } else {
    // Used slots have a time above 0, so they beat this start value. The strict comparison keeps
    // the lower slot on a tie, and with no used slot the cursor stays on 1.
    double newest = 0;
    for (const TLcfSaveFileWindow& w : SlotWindows)
      if (w.Used() && w.SaveTime > newest) newest = w.SaveTime, cursor = w.Slot;
  }
  Select(cursor);
  // Puts the chosen slot in the third visible row where possible: cursor 7 gives TopSlot 5, cursor
  // 1 gives 1, and cursor 15 gives 13, the last top that still fills three rows.
  TopSlot = std::clamp(Cursor - 2, 1, kSaveSlots - 2);
  FrameCounter = 0;
  FadeIn(kFadeStep);
}

void TLcfSaveFileScene::Leave() {
  FadeOut(kFadeStep);
  ClearScreenAndPresent();
  Initialised = false;
  PromptWindow.Hide();
  FrameCounter = 0;
  ScrollOffset = 0;
}

void TLcfSaveFileScene::Update() {
  if (!GameSystem) return;
  if (!Initialised) Enter();
  PromptWindow.Update();
  for (TLcfSaveFileWindow& w : SlotWindows)
    w.Update();
  ++FrameCounter;
  // A scroll closes by 8 pixels a frame, so a 64-pixel row takes 8 frames, and the cursor can't
  // move until it ends. Decision and cancel still work meanwhile, as Cursor already names the new
  // slot.
  if (ScrollOffset > 0) ScrollOffset = std::max(0, ScrollOffset - 8);
  if (ScrollOffset < 0) ScrollOffset = std::min(0, ScrollOffset + 8);
  if (ScrollOffset == 0) {
    if (Repeated(ibDown) && Cursor < kSaveSlots) {
      Sound(kSoundCursor);
      Select(Cursor + 1);
      // Three rows fit: with TopSlot 1, moving to slot 4 makes TopSlot 2. The offset of -64 then
      // puts slot 2 at 40 + 64 = 104, where it was before, and the rows slide up from there.
      if (Cursor - 3 >= TopSlot) {
        ++TopSlot;
        ScrollOffset = -kRowHeight;
      }
    } else if (Repeated(ibUp) && Cursor > 1) {
      Sound(kSoundCursor);
      Select(Cursor - 1);
      if (Cursor < TopSlot) {
        --TopSlot;
        ScrollOffset = kRowHeight;
      }
    }
  }
  if (Pressed(ibDecision)) {
    Decide();
  } else if (Pressed(ibCancel)) {
    Sound(kSoundCancel);
    const bool saving = SaveMode != 0, toMenu = ReturnToMenu != 0;
    Leave();
    GameSystem->Scene = saving ? (toMenu ? 1 : 0) : 6;
  }
}

void TLcfSaveFileScene::Decide() {
  TLcfSaveFileWindow& chosen = SlotWindows[static_cast<size_t>(Cursor - 1)];
  if (SaveMode) {
    Sound(kSoundDecision);
    if (!OnSave || !OnSave(Cursor)) {
      // Nothing was saved: the player stays and may pick another slot or cancel.
      Sound(kSoundBuzzer);
      // Filling reads the file again and sets the window up anew, so the focus is given back
      // afterwards.
      chosen.Fill(Cursor, true);
      chosen.SetFocused(true);
      return;
    }
    const bool toMenu = ReturnToMenu != 0;
    Leave();
    GameSystem->Scene = toMenu ? 1 : 0;
    return;
  }
  if (!chosen.Used()) {
    Sound(kSoundBuzzer);
    return;
  }
  // The file is checked before anything fades: a broken one is named and marked, and the scene
  // stays as it was.
  std::string error;
  if (GameSaveData && !GameSaveData->CheckSlot(Cursor, error)) {
    if (!error.empty() && error.back() != '.') error += '.';
    if (OnProblem) OnProblem("The game could not be loaded: " + error);
    Sound(kSoundBuzzer);
    // The slot no longer counts as used, so another press stops at the buzzer above without a
    // second check.
    chosen.MarkBroken(error, false);
    chosen.SetFocused(true);
    return;
  }
  Sound(kSoundDecision);
  GameSystem->FadeOutMusic(800);
  Leave();
  // Comes last, with the scene already left. No next scene is set here, so that falls to the
  // callback.
  if (OnLoad) OnLoad(Cursor);
}

void TLcfSaveFileScene::Draw() {
  if (!Initialised) return;
  TOrvaneBoard& board = GameDraw->Board();
  board.FillRect(board.BoundsRect(), 0, 0, 0);
  for (int n = 1; n <= kSaveSlots; ++n) {
    TLcfSaveFileWindow& w = SlotWindows[static_cast<size_t>(n - 1)];
    // At rest the visible rows start at 40, 104 and 168.
    const int y = (n - TopSlot) * kRowHeight + 40 - ScrollOffset;
    if (y <= -kRowHeight || y >= 240) continue;
    w.X = 0;
    w.Y = y;
    w.Draw(board);
  }
  // Painted after the rows, the prompt and the two strips cover the parts of a sliding row that
  // leave the list area.
  PromptWindow.Draw(board);
  const TPaletteEntry c = WindowGraphic().BackgroundColor();
  FillSceneBackground(board, {0, 32, 320, 40}, c.Red, c.Green, c.Blue);
  FillSceneBackground(board, {0, 232, 320, 240}, c.Red, c.Green, c.Blue);
  if ((FrameCounter / 20) % 2 == 0) {
    if (TopSlot > 1) WindowGraphic().DrawUpArrow(board, 152, 32);
    if (TopSlot < kSaveSlots - 2) WindowGraphic().DrawDownArrow(board, 152, 232);
  }
}

void TLcfSaveFileScene::WriteState(nlohmann::json& j) const {
  j["Initialised"] = Initialised;
  j["SaveMode"] = SaveMode != 0;
  j["ReturnToMenu"] = ReturnToMenu != 0;
  j["TopSlot"] = TopSlot;
  j["Cursor"] = Cursor;
  j["FrameCounter"] = FrameCounter;
  j["ScrollOffset"] = ScrollOffset;
  j["opener"] = Opener;
  j["sounds"] = nlohmann::json(std::vector<int>(sounds_.begin(), sounds_.end()));
  nlohmann::json slots = nlohmann::json::array();
  // Reports what the windows hold from their last fill or mark, without reading the files again.
  for (const TLcfSaveFileWindow& w : SlotWindows) {
    nlohmann::json s;
    s["slot"] = w.Slot;
    s["state"] = SlotStateName(w.Look.State);
    if (!w.Look.File.empty()) s["file"] = w.Look.File;
    if (w.Look.State == TSlotState::Broken) s["reason"] = w.Look.Reason;
    if (w.Used()) {
      s["leader"] = w.Header.LeaderName;
      s["level"] = w.Header.LeaderLevel;
      s["hp"] = w.Header.LeaderHp;
      s["saveTime"] = w.SaveTime;
      s["date"] = DescribeSaveTime(w.SaveTime);
      nlohmann::json faces = nlohmann::json::array();
      for (size_t i = 0; i < w.Faces.size(); ++i)
        faces.push_back({{"name", w.Header.Faces[i].Name},
                         {"index", w.Header.Faces[i].Index},
                         {"drawn", w.FaceNotes[i]}});
      s["faces"] = faces;
    }
    slots.push_back(s);
  }
  j["slots"] = slots;
}

TLcfSaveFileScene* SaveScene() {
  return dynamic_cast<TLcfSaveFileScene*>(SceneTable[5]);
}

}  // namespace velkor
