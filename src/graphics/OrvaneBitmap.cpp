/*
 * Resets a bitmap to a given size and depth.
 */
#include "graphics/OrvaneBitmap.h"

namespace velkor {

void TOrvaneBitmap::SetFormat(int width, int height, int bitsPerPixel) {
  width_ = width;
  height_ = height;
  bitsPerPixel_ = bitsPerPixel;
  Palette.fill({});
  // Widening width first keeps the whole product out of int.
  pixels_.assign(static_cast<size_t>(width) * height * (bitsPerPixel / 8), 0);
}

}  // namespace velkor
