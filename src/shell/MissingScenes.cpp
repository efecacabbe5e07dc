#include "shell/MissingScenes.h"

#include <iostream>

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
  GameSystem->Scene = 0;
}

}  // namespace velkor
