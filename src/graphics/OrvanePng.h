// TOrvanePng: reads the PNG files the games use, 8-bit indexed (an 8-bit bitmap) or 8-bit
// truecolour (a 24-bit bitmap), not interlaced. Transparency chunks are ignored: in the games
// transparency is always palette index 0.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/OrvaneBitmap.h"

namespace velkor {

class TOrvanePng {
 public:
  static void Read(const uint8_t* data, size_t size, TOrvaneBitmap& bitmap);
};

}  // namespace velkor
