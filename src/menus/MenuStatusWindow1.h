// TLcfMenuStatusWindow1: the main menu's party window, one row of 58 pixels per member with
// face, name, title, level, top condition, HP, SP and experience; it also chooses a hero.
#pragma once

#include "graphics/GameWindows.h"

namespace velkor {

class TLcfMenuStatusWindow1 : public TLcfWindow {
 public:
  static constexpr int kRowHeight = 58;

  // Writes every member's texts afresh at (88, 0, 232, 240).
  void Build();
  // The faces go on top of the texts, placed by each hero's row at every draw.
  void Draw(TOrvaneBoard& board) override;
  // Screen x of member i's face by the hero's row now.
  int FaceX(int index) const;
};

}  // namespace velkor
