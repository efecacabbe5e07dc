// TLcfEquipWindow: the main menu's equipment screen. The slot window picks one of the five
// slots, the list offers what may go there, and the parameter window previews the change while
// a candidate is highlighted (the hero wears it raw until the choice is made or abandoned).
#pragma once

#include <array>
#include <cstdint>

#include "graphics/ListWindows.h"
#include "menus/TextLogWindow.h"

namespace velkor {

class TLcfgPlayerItem;
class TLcfEquipWindow;

// Attack, defense, spirit and agility before the change, and the previewed ones beside them.
class TLcfEquipSubWindow1 : public TLcfTextLogWindow {
 public:
  TLcfEquipWindow* Owner = nullptr;
  int32_t OldAttack = 0, OldDefense = 0, OldSpirit = 0, OldAgility = 0;
  // What the last DrawNewValues wrote, for the state dump; not shown when erased.
  std::array<int32_t, 4> NewValues{}, NewColors{};
  bool NewValuesShown = false;

  void Open(TLcfEquipWindow* owner);
  void Refresh() override;
  // Erases the new-value column and, while the list has the focus, writes the hero's values
  // now, coloured against the old ones.
  void DrawNewValues();
};

// The five slots with the items worn.
class TLcfEquipSubWindow2 : public TLcfTextLogWindow {
 public:
  TLcfEquipWindow* Owner = nullptr;

  void Open(TLcfEquipWindow* owner);
  void Refresh() override;
};

class TLcfEquipWindow : public TLcfWindow {
 public:
  int32_t HeroId = 0;
  TLcfHelpWindow HelpWindow;
  TLcfEquipSubWindow1 ParameterWindow;
  TLcfEquipSubWindow2 SlotWindow;
  int32_t Slot = 0;
  std::array<int32_t, 5> SavedEquipment{};
  int32_t PreviewIndex = -1;

  void Open(int heroId);
  void Refresh() override;
  void UpdateHelp();
  void DrawItem(int x, int y, int index) override;
  // The slot and item phases; cancel in the slot phase hides the window.
  void Update() override;
  void Draw(TOrvaneBoard& board) override;
  void Hide() override;
  // The slot phase, where left and right switch heroes.
  bool ChoosingSlot() const;
  // The item of list entry i for the slot; 0 for the empty choice or past the list.
  int ItemAt(int index) const;
  TLcfgPlayerItem* Hero() const;

 private:
  void PutBack();
  void ChooseSlot();
  void ChooseItem();
};

}  // namespace velkor
