// TLcfMenuStatusWindow2: the main menu's target window for items and skills, one row of 58
// pixels per member, with a box naming what is used and a box with its count or cost.
#pragma once

#include "graphics/GameWindows.h"
#include "menus/TextLogWindow.h"

namespace velkor {

class TLcfMenuStatusWindow2 : public TLcfWindow {
 public:
  static constexpr int kRowHeight = 58;

  TLcfTextLogWindow NameBox, InfoBox;

  // Sets the boxes and the window up, one cursor row per member.
  void Build();
  // Cursor over every member at once, or on one row alone (the self cursor).
  void CoverWholeParty();
  void FixOnRow(int row);
  // Every member's texts afresh.
  void Refresh() override;
  void Draw(TOrvaneBoard& board) override;
  void Hide() override;
};

}  // namespace velkor
