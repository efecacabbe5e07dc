// TOrvaneXyz: the runtime's own compressed image format, "XYZ1", a 16-bit width and height and one
// zlib stream holding a 256-colour palette followed by the pixel indices, top row first.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/OrvaneBitmap.h"

namespace velkor {

class TOrvaneXyz {
 public:
  // Decodes into an 8-bit bitmap. A stream that ends early is accepted: the pixels it does not
  // cover stay index 0.
  static void Read(const uint8_t* data, size_t size, TOrvaneBitmap& bitmap);
};

}  // namespace velkor
