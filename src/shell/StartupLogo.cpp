/*
 * Draws the start-up logo once, copies its palette and pixel indexes into an 8-bit bitmap and
 * encodes that as XYZ; the bytes stay in a function-local static, so later calls return the same
 * vector.
 */
#include "shell/StartupLogo.h"

#include "graphics/ImageWriters.h"
#include "graphics/OrvaneBitmap.h"
#include "kit/RuntimeLogo.h"

namespace velkor {

const std::vector<uint8_t>& StartupLogoXyz() {
  static const std::vector<uint8_t> bytes = [] {
    const kit::IndexedImage logo = kit::DrawStartupLogo();
    TOrvaneBitmap bitmap;
    bitmap.SetFormat(logo.Width(), logo.Height(), 8);
    for (int i = 0; i < 256; ++i) {
      const kit::Rgb c = logo.Palette()[i];
      bitmap.Palette[i] = {c.r, c.g, c.b, 0};
    }
    for (int y = 0; y < logo.Height(); ++y)
      for (int x = 0; x < logo.Width(); ++x)
        bitmap.ScanLine(y)[x] = logo.At(x, y);
    return WriteXyz(bitmap);
  }();
  return bytes;
}

}  // namespace velkor
