// TLcfDebugScene: test play's screen of every switch and variable in pages of ten groups, where
// switches are flipped and variables edited; it reopens where it was last left.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/GameWindows.h"
#include "menus/SceneSoundLog.h"
#include "shell/LS_Base.h"

namespace velkor {

// Kept for the whole run: neither a scene reset nor a new game touches them.
struct TDebugMemory {
  uint8_t DebugMode = 0;  // 0 switches, 1 variables
  int32_t SwitchGroup = 0;
  int32_t VariableGroup = 0;
  int32_t DebugListIndex = 0;
};
extern TDebugMemory DebugMemory;

// Switch and variable counts and names come from the database's lists.
int DebugEntryCount(int mode);
// The current group: the switch group in mode 0, the variable group in mode 1.
int32_t& DebugCurrentGroup();

class TLcfDebugLeftWindow : public TLcfWindow {
 public:
  void Place();
  void Refresh() override;
  // The label of the ten ids from `first` + 1.
  static std::string Label(int mode, int first);
};

class TLcfDebugRightWindow : public TLcfWindow {
 public:
  void Place();
  void Refresh() override;
  // Row i of the current group: the id and name, and the switch mark or the value ("" past
  // the list).
  static std::string Entry(int i);
  static std::string Mark(int i);
};

class TLcfDebugValueWindow : public TLcfWindow {
 public:
  // The largest magnitude the seven digit columns hold.
  static constexpr int32_t kLimit = 9999999;
  int32_t Value = 0;

  void Place();
  // Opens the editor on a value, clamped to what its columns hold.
  void Edit(int32_t value);
  // The sign and seven digits.
  std::string Text() const;
  void Update() override;
  void Draw(TOrvaneBoard& board) override;

 private:
  std::string drawnText_;  // the text the content holds
};

class TLcfDebugScene : public TLcfScene {
 public:
  TLcfDebugLeftWindow GroupWindow;
  TLcfDebugRightWindow ListWindow;
  TLcfDebugValueWindow ValueWindow;
  bool Initialised = false;
  // The scene that opened this one and gets the game back on leaving (0 map, 2 battle).
  uint8_t ReturnScene = 0;
  TSceneSoundLog Sounds;

  void Reset() override;
  void Update() override;
  void Draw() override;

  // Opens the scene from `returnScene`.
  void Open(uint8_t returnScene);
  // The battle's own loop: input, update, draw and present unless lagging, a frame's wait,
  // until the scene leaves.
  void RunLoop(uint8_t returnScene);

 private:
  void Enter();
  void Leave();
  void Page(bool right);
};

}  // namespace velkor
