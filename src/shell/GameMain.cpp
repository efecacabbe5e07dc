#include "shell/GameMain.h"

namespace velkor {

int RunVelkor(int, char**) {
  return 0;
}

}  // namespace velkor
