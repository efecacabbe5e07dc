// TLcfEndWindow: the main menu's quit confirmation: a prompt window above two answers (quit,
// stay), both centred on the screen by the byte length of their texts.
#pragma once

#include "graphics/GameWindows.h"

namespace velkor {

class TLcfEndWindow : public TLcfWindow {
 public:
  TLcfWindow PromptWindow;

  void Build();
  void Update() override;
  void Draw(TOrvaneBoard& board) override;
  void Hide() override;
};

}  // namespace velkor
