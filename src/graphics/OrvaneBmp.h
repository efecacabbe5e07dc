// TOrvaneBmp: our reader of Windows BMP files. 8-bit files (uncompressed or RLE8, any header
// version, either row order) give an 8-bit bitmap with the file's palette padded with black;
// uncompressed 24-bit files give a 24-bit bitmap, which sheets then refuse like any other
// depth.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/OrvaneBitmap.h"

namespace velkor {

class TOrvaneBmp {
 public:
  static void Read(const uint8_t* data, size_t size, TOrvaneBitmap& bitmap);
};

}  // namespace velkor
