// The battle scene's own windows: the status rows with the heroes' gauges (also the hero
// cursor and the choice of a hero target), the monster list behind the target choice, the
// four-line battle message and the current hero's command list.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "graphics/GameWindows.h"

namespace velkor {

// Battle settings the windows are placed by.
int BattleLayout();
bool BattleSmallWindows();

// Heroes' names, top conditions, HP and SP and the active-time gauges; with OwnInput its cursor
// only stops on heroes whose gauge is full.
class TLcfBattleStatusWindow : public TLcfWindow {
 public:
  static constexpr int kPlaceX = -1;  // PlaceStatus at the layout's own x

  bool CancelRequest = false;
  int32_t FlashedIndex = -1;
  // Run after the base update every frame: the scene's gauge phase for its status window.
  std::function<void()> OnUpdate;

  // Set up at the layout's place (x overrides the layout's x), rows drawn, one item per member.
  void PlaceStatus(int x = kPlaceX);
  void DrawRows();
  // Moves to the next hero (wrapping) whose gauge is full; stays without one.
  void CustomInput() override;
  void Update() override;
  void Draw(TOrvaneBoard& board) override;

  // HP in colour 5 at 0, 4 at a quarter of the maximum or below; SP in 4 at a quarter or below
  // when there is any.
  static int HpColor(int hp, int maxHp);
  static int SpColor(int sp, int maxSp);

 private:
  void DrawGauges(TOrvaneBoard& board, bool underFrame);
  void DrawColumns(TOrvaneBoard& board);
};

// The monsters that can be chosen, one row each; in layouts 1 and 2 it sits below the screen
// and only its cursor is used. The condition line above shows what ails the selected one.
class TLcfBattleMonsterWindow : public TLcfWindow {
 public:
  std::vector<int32_t> SlotList;
  TLcfWindow ConditionWindow;

  // The slots of present monsters with HP left (nothing while focused).
  void RefreshList();
  void PlaceMonsters();
  // The slot under the cursor; -1 when the list is empty (the last monster fell meanwhile).
  int SelectedSlot() const;
  bool SelectedHasConditions() const;
  void DrawConditions(TOrvaneBoard& board);
  void DrawItem(int x, int y, int index) override;
  void Hide() override;

 private:
  void FillList();
};

// The four lines of action names and results; only line 0 shows at the window's height of 32.
class TLcfBattleMessageWindow : public TLcfWindow {
 public:
  std::array<std::string, 4> Lines;

  void OpenMessage();
  // Lines are 0..3: any other index is a fault of the caller, checked in every build.
  void SetLine(int index, const std::string& text);
  void Refresh() override;
};

// The current hero's battle commands and, last, the row change.
class TLcfCommandWindow2 : public TLcfWindow {
 public:
  int32_t HeroId = 0;
  // The escape command is shown dimmed when this answers false.
  std::function<bool()> EscapeAllowed;
  // The hero command input, run after the base update while it is ready.
  std::function<void()> OnUpdate;

  // Hidden, then set up for the hero at (x, y) with one row per command and the row change.
  void SetupFor(int heroId, int x, int y);
  int CommandRows() const;  // the hero's commands, at most six
  void DrawItem(int x, int y, int index) override;
  void Update() override;
};

}  // namespace velkor
