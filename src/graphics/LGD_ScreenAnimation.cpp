/*
 * Forwards the screen's calls for a map animation to the graphic it owns and converts the flash
 * values that come back into the screen's own type.
 */
#include "graphics/LGD_ScreenAnimation.h"

#include "data/LD_Animation.h"

namespace velkor {

namespace {
TScreenFlash ToScreen(const TAnimationFlash& f) {
  return {f.Red, f.Green, f.Blue, f.Level};
}
}  // namespace

void TScreenAnimationGraphic::SetAnimation(const TLcfAnimationItem& animation) {
  // Map animations are never mirrored and always play their timings.
  graphic_.SetAnimation(&animation, false, false);
}

void TScreenAnimationGraphic::Clear() {
  graphic_.Clear();
}

TScreenFlash TScreenAnimationGraphic::ScreenFlashAt(int frame) const {
  return ToScreen(graphic_.ScreenFlashAt(frame));
}

TScreenFlash TScreenAnimationGraphic::TargetFlashAt(int frame) const {
  return ToScreen(graphic_.TargetFlashAt(frame));
}

void TScreenAnimationGraphic::PlaySounds(int frame) {
  graphic_.PlaySounds(frame);
}

void TScreenAnimationGraphic::DrawFrame(TOrvaneBoard& board, int x, int y, int frame) {
  // Cell size belongs to the animation, not to the caller, so it is read from the loaded record at
  // each draw; with none loaded it is false.
  bool large = graphic_.Animation && graphic_.Animation->LargeCells;
  graphic_.DrawFrame(board, x, y, frame, large);
}

}  // namespace velkor
