#include "shell/MissingScenes.h"

#include <iostream>

#include "interpreter/GameScriptWorld.h"
#include "shell/Settings.h"
#include "world/LGD_System.h"

namespace velkor {

void TMissingScene::Reset() {
  TLcfScene::Reset();
  answered_ = false;
}

void TMissingScene::Update() {
  if (!answered_) {
    std::cerr << "velkor: " << what_ << '\n';
    if (answer_) answer_();
    answered_ = true;
  }
  // A battle test has no map to go back to.
  if (BattleTestMode || !GameSystem) return;
  answered_ = false;
  // Back to the field's slot, which a test scene standing in for the field may have moved.
  GameSystem->Scene = TGameScriptWorld::FieldSlot();
}

}  // namespace velkor
