/*
 * The first Update loads the picture and blocks while it fades in; later calls wait for a button,
 * fade out, clear the scene's state and request the reset.
 */
#include "shell/LS_GameOver.h"

#include "data/GameData.h"
#include "data/LD_DataBase.h"
#include "graphics/SheetAssets.h"
#include "shell/MultiInput.h"
#include "shell/OrvaneDraw.h"

namespace velkor {

void TLcfGameOverScene::Reset() {
  TLcfScene::Reset();
  Initialised = false;
  Picture.Clear();
}

void TLcfGameOverScene::Update() {
  if (!Initialised) {
    Picture.SetSize(320, 240);
    // An empty name is no picture: black stays.
    LoadImageAsset(Picture, DataBase->System.GameOverGraphic, "GameOver", true);
    Initialised = true;
    FadeIn(1.0);  // 100 frames
  }
  if (GameInput->IsPressed(ibDecision) || GameInput->IsPressed(ibCancel)) {
    // The fade must come before Reset, because it redraws Picture on each drawn frame and Reset
    // clears it.
    FadeOut(1.0);
    Reset();
    GameDraw->RequestReset();
  }
}

void TLcfGameOverScene::Draw() {
  TOrvaneBoard& board = GameDraw->Board();
  board.FillRect(board.BoundsRect(), 0, 0, 0);
  if (Picture.Width() > 0) board.Draw(0, 0, Picture, Picture.BoundsRect());
}

}  // namespace velkor
