/*
 * Answers a call for the save scene by logging one line and choosing the next scene, 1 or 0.
 */
#include "menus/SaveStandIn.h"

#include <iostream>

#include "world/LGD_System.h"

namespace velkor {

void TSaveStandIn::Update() {
  LastLine = "velkor: the save scene is not built yet; nothing was saved";
  std::cerr << LastLine << '\n';
  if (GameSystem) GameSystem->Scene = ReturnToMenu ? 1 : 0;
}

TSaveStandIn* SaveScene() {
  return dynamic_cast<TSaveStandIn*>(SceneTable[5]);
}

}  // namespace velkor
