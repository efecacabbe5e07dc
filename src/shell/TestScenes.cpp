/*
 * Makes the built-in test scenes by name and holds the one for input. TInputTestScene changes its
 * state in Update and only reads it in Draw: the box position, the next transition and whether the
 * scene has been shown. The other scenes come from their own factories.
 */
#include "shell/TestScenes.h"

#include "battle/MonsterTestScene.h"
#include "graphics/ListTestScene.h"
#include "graphics/SheetTestScene.h"
#include "shell/MultiInput.h"
#include "shell/OrvaneDraw.h"
#include "world/MapTestScene.h"
#include "world/MessageTestScene.h"

namespace velkor {

namespace {

// "input": a box the direction keys move, a row of lamps for the 25 buttons, and the decision
// button running the next transition (hide, then show) of the 20 types.
class TInputTestScene : public TLcfScene {
 public:
  // Brings back the starting state, with the box in the middle of a 320x240 screen: (320 - 16) / 2
  // = 152 and (240 - 16) / 2 = 112.
  void Reset() override {
    TLcfScene::Reset();
    x_ = 152;
    y_ = 112;
    transition_ = 0;
    entered_ = false;
  }

  void Update() override {
    // The first update after a reset only fades the scene in; input counts from the next one.
    if (!entered_) {
      entered_ = true;
      ShowScene(trFade);
      return;
    }
    // Directions follow the number pad: 2 down, 4 left, 6 right, 8 up. The limits keep the
    // 16-pixel box on the screen and below the lamps.
    switch (GameInput->Direction) {
      case 2:
        y_ = std::min(y_ + 2, 224);
        break;
      case 4:
        x_ = std::max(x_ - 2, 0);
        break;
      case 6:
        x_ = std::min(x_ + 2, 304);
        break;
      case 8:
        y_ = std::max(y_ - 2, 16);
        break;
      default:
        break;
    }
    if (GameInput->IsPressed(ibDecision)) {
      // Both halves use the same type before it advances; after 19 it returns to 0.
      HideScene(transition_);
      ShowScene(transition_);
      transition_ = (transition_ + 1) % 20;
    }
  }

  void Draw() override {
    TOrvaneBoard& board = GameDraw->Board();
    board.FillRect(board.BoundsRect(), 24, 40, 96);
    for (int b = 0; b < ibCount; ++b) {
      bool held = GameInput->IsHeld(b);
      board.FillRect(TRect::Sized(4 + b * 12, 4, 10, 8), held ? 255 : 80, held ? 208 : 80,
                     held ? 64 : 96);
    }
    for (int t = 0; t < 20; ++t)
      board.FillRect(TRect::Sized(4 + t * 8, 228, 6, 8), t == transition_ ? 255 : 120, 120, 160);
    // Drawn last, so the box lies over the transition marks when it is at the bottom.
    board.FillRect(TRect::Sized(x_, y_, 16, 16), 255, 255, 255);
    board.FillRect(TRect::Sized(x_ + 4, y_ + 4, 8, 8), 200, 40, 40);
  }

 private:
  int x_ = 152, y_ = 112;
  int transition_ = 0;
  bool entered_ = false;
};

}  // namespace

std::unique_ptr<TLcfScene> MakeTestScene(const std::string& name) {
  if (name == "input") return std::make_unique<TInputTestScene>();
  if (name == "sheets") return MakeSheetTestScene();
  if (name == "map") return MakeMapTestScene();
  if (name == "messages") return MakeMessageTestScene();
  if (name == "lists") return MakeListTestScene();
  // "monsters" or "monsters:N" for monster group N (1 when omitted).
  if (name == "monsters") return MakeMonsterTestScene(1);
  if (name.rfind("monsters:", 0) == 0) {
    const std::string digits = name.substr(9);
    // Six digits at most keep std::stoi within int, and the digit check refuses signs and blanks,
    // so it cannot throw here.
    if (digits.empty() || digits.size() > 6 ||
        digits.find_first_not_of("0123456789") != std::string::npos)
      return nullptr;
    return MakeMonsterTestScene(std::stoi(digits));
  }
  return nullptr;
}

}  // namespace velkor
