// TLcfStatusViewWindow: the main menu's status screen, a read-only sheet of one hero: row,
// name, class, title, condition, level and face on the left, with companions for HP, SP and
// experience, the four abilities and the five equipment slots on the right.
#pragma once

#include <cstdint>

#include "menus/TextLogWindow.h"

namespace velkor {

class TLcfgPlayerItem;
class TLcfStatusViewWindow;

// The five slot labels and the names of the items worn, as the equipment screens show them.
void DrawEquipmentSlots(TLcfWindow& window, const TLcfgPlayerItem& hero);

class TLcfStatusViewHpWindow : public TLcfTextLogWindow {
 public:
  TLcfStatusViewWindow* Owner = nullptr;
  void Build(TLcfStatusViewWindow* owner);
};

class TLcfStatusViewAbirityWindow : public TLcfTextLogWindow {
 public:
  TLcfStatusViewWindow* Owner = nullptr;
  void Build(TLcfStatusViewWindow* owner);
};

class TLcfStatusViewEquipWindow : public TLcfTextLogWindow {
 public:
  TLcfStatusViewWindow* Owner = nullptr;
  void Build(TLcfStatusViewWindow* owner);
};

class TLcfStatusViewWindow : public TLcfTextLogWindow {
 public:
  int32_t HeroId = 0;
  TLcfStatusViewHpWindow HpWindow;
  TLcfStatusViewAbirityWindow AbilityWindow;
  TLcfStatusViewEquipWindow EquipmentWindow;

  // Shows the hero with this id; every window is built afresh.
  void Open(int heroId);
  void Draw(TOrvaneBoard& board) override;
  void Hide() override;
  // The hero shown; nullptr when the id is not a hero of the game.
  TLcfgPlayerItem* Hero() const;

 private:
  void WriteTexts();
};

}  // namespace velkor
