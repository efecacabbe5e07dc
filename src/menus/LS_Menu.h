// TLcfMenuScene: the main menu (scene 1): the command list with the gold and party windows, and
// the sub-screens it opens, each change framed by a fade of the whole screen.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "graphics/GameWindows.h"
#include "graphics/ListWindows.h"
#include "menus/EndWindow.h"
#include "menus/EquipWindow.h"
#include "menus/MenuStatusWindow1.h"
#include "menus/MenuStatusWindow2.h"
#include "menus/SortWindow.h"
#include "menus/StatusViewWindow.h"
#include "shell/LS_Base.h"

namespace velkor {

class TLcfItemItem;
class TLcfgPlayerItem;

// Medicine on one hero: HP and SP by percent of the maximum plus an amount, then the cures in
// ascending condition id; a revived hero ends with the item's HP amount. True when it changed
// anything.
bool ApplyMedicine(const TLcfItemItem& item, TLcfgPlayerItem& hero);
// Percent of a maximum plus an amount, in 64 bits and clamped to what an HP or SP change takes.
int PercentPlus(int maximum, int percent, int amount);

class TLcfMenuScene : public TLcfScene {
 public:
  enum : uint8_t {
    kCommands = 0,
    kItemList = 1,
    kItemTarget = 2,
    kSkillList = 3,
    kSkillTarget = 4,
    kTeleportList = 5,
    kEquipment = 6,
    kQuit = 7,
    kStatus = 8,
    kOrder = 9,
  };
  static constexpr int kFadeStep = 20;
  static constexpr int kQuickFadeStep = 4;  // teleport, escape and quit
  static constexpr size_t kSoundsKept = 64;

  TLcfMenuScene();
  ~TLcfMenuScene() override;

  uint8_t SubScreen = kCommands;
  bool Initialised = false;
  TLcfWindow CommandWindow;
  TLcfGoldWindow GoldWindow;
  TLcfMenuStatusWindow1 PartyWindow;
  TLcfMenuStatusWindow2 TargetWindow;
  TLcfItemWindow ItemWindow;
  TLcfEquipWindow EquipWindow;
  TLcfEndWindow EndWindow;
  int32_t SavedItemTop = 0, SavedItemIndex = 0;
  int32_t SavedSkillTop = 0, SavedSkillIndex = 0;
  int32_t UsedItem = 0, UsedSkill = 0;
  TLcfStatusViewWindow StatusWindow;
  TLcfSortWindow OrderWindow;

  void Reset() override;
  void Update() override;
  void Draw() override;

  // The entry set-up of every visit; the first update after a reset runs it.
  void Enter();
  void DrawCommands();
  void ClearScreen();
  void BackToCommands();
  void LeaveMenu(int step);
  // A change of sub-screen: fade out, clear, the new sub-screen and its windows, fade in.
  void OpenSubScreen(uint8_t subScreen, const std::function<void()>& setUp);

  // The system sounds played since the last entry, oldest first.
  const std::deque<int>& Sounds() const { return sounds_; }
  const std::string& LastStandInLine() const { return lastLine_; }
  void WriteState(nlohmann::json& j) const;

 private:
  void UpdateCommands();
  void ChooseCommand(int code);
  void ChooseHero(int code);
  void UpdateQuit();
  void UpdateOrder();
  void UpdateStatus();
  void UpdateEquipment();
  // The item list and its target window.
  void OpenItemList();
  void UpdateItemList();
  void OpenItemTarget();
  void ShowItemInfo();
  void UpdateItemTarget();
  void UseItemOnTarget();
  void BackToItemList();
  // Left or right newly pressed with two members or more: the previous or next member's id
  // (right wins), inside a fade during which rebuild shows that hero. False when it does not
  // apply, with no sound.
  bool SwitchHero(int32_t& heroId, const std::function<void()>& rebuild);
  // A screen of the menu not built yet: one line, the command list back in charge.
  void StandIn(const char* screen);
  int CommandCode(int index) const;

  std::deque<int> sounds_;
  std::string lastLine_;
};

}  // namespace velkor
