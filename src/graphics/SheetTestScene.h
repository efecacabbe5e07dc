// The "sheets" test scene: one generated sheet drawn with every draw kind and colour control, so
// that a headless screenshot shows the drawing code at work.
#pragma once

#include <memory>

#include "graphics/OrvaneBoard.h"
#include "shell/LS_Base.h"

namespace velkor {

std::unique_ptr<TLcfScene> MakeSheetTestScene();

// The scene's picture, drawn onto any 320×240 board.
void DrawSheetTestPicture(TOrvaneBoard& board);

}  // namespace velkor
