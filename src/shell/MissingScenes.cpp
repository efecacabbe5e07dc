#include "shell/MissingScenes.h"

#include <iostream>

#include "world/LGD_System.h"

namespace velkor {

void TMissingScene::Update() {
  std::cerr << "velkor: " << what_ << '\n';
  if (answer_) answer_();
  if (GameSystem) GameSystem->Scene = 0;
}

}  // namespace velkor
