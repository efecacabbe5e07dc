// TLcfSaveFileScene: the save and load scene (scene 5): a prompt and a scrolling column of the 15
// save slots, opened by the menu's save command and the save command of events to save, and by
// the title's continue to load.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "graphics/ListWindows.h"
#include "save/SaveFileWindow.h"
#include "save/SaveSlots.h"
#include "shell/LS_Base.h"

namespace velkor {

class TLcfSaveFileScene : public TLcfScene {
 public:
  static constexpr int kFadeStep = 20;
  static constexpr int kRowHeight = 64;
  static constexpr size_t kSoundsKept = 64;

  TLcfSaveFileScene();
  ~TLcfSaveFileScene() override;

  bool Initialised = false;
  TLcfHelpWindow PromptWindow;
  std::array<TLcfSaveFileWindow, kSaveSlots> SlotWindows;
  uint8_t SaveMode = 0;      // saving (not loading); set by the opener
  uint8_t ReturnToMenu = 0;  // after saving, back to the menu; the menu clears it on entering
  int TopSlot = 1;
  int Cursor = 1;
  int FrameCounter = 0;
  int ScrollOffset = 0;
  std::string Opener;  // "menu", "event" or "title", for the state dump

  // Saves the running game into a slot; false when the file could not be written (the player
  // has been told).
  std::function<bool(int slot)> OnSave;
  // Loads a slot that passed the check, after the scene has left and the music fades: the
  // waits, the load and the field's entrance.
  std::function<void(int slot)> OnLoad;
  // Shows a problem to the player (a box and standard error).
  std::function<void(const std::string&)> OnProblem;

  // The three ways in.
  void OpenFromMenu();
  void OpenFromEvent();
  void OpenFromTitle();

  void Reset() override;
  void Update() override;
  void Draw() override;

  const std::deque<int>& Sounds() const { return sounds_; }
  void WriteState(nlohmann::json& j) const;

 private:
  void Enter();
  void Leave();
  void Decide();
  void Select(int slot);
  void Sound(int slot);

  std::deque<int> sounds_;
};

// The scene in slot 5, or nullptr when that slot holds something else.
TLcfSaveFileScene* SaveScene();

}  // namespace velkor
