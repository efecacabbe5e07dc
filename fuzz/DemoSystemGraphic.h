// The demo's system graphic as the windows of a fuzz target draw with it.
#pragma once

#include <memory>

#include "graphics/GR_System.h"
#include "kit/DemoSystem.h"
#include "world/LGD_System.h"

namespace velkor::fuzz {

inline void InstallDemoSystemGraphic(TLcfgSystem& system) {
  system.Graphic = std::make_unique<TLcfSystemGraphic>();
  const kit::IndexedImage art = kit::DrawDemoSystem();
  TOrvaneSheet& sheet = system.Graphic->SystemSheet;
  for (int y = 0; y < art.Height() && y < sheet.Height(); ++y)
    for (int x = 0; x < art.Width() && x < sheet.Width(); ++x)
      sheet.ScanLine(y)[x] = art.At(x, y);
}

}  // namespace velkor::fuzz
