// The battle animation player as the screen plays animations on the map: the screen's small
// player interface over TLcfAnimationGraphic.
#pragma once

#include "graphics/GR_Animation.h"
#include "graphics/LGD_Screen.h"

namespace velkor {

class TScreenAnimationGraphic : public TScreenAnimationPlayer {
 public:
  void SetAnimation(const TLcfAnimationItem& animation) override;
  void Clear() override;
  TScreenFlash ScreenFlashAt(int frame) const override;
  TScreenFlash TargetFlashAt(int frame) const override;
  void PlaySounds(int frame) override;
  void DrawFrame(TOrvaneBoard& board, int x, int y, int frame) override;

  const TLcfAnimationGraphic& Graphic() const { return graphic_; }

 private:
  TLcfAnimationGraphic graphic_;
};

}  // namespace velkor
