#include "world/LGD_System.h"

namespace velkor {

TLcfgSystem* GameSystem = nullptr;

void TLcfgSystem::Reset() {
  Scene = 0;
  FrameCount = 0;
}

}  // namespace velkor
