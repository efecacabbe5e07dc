/*
 * Decodes an XYZ image into an 8-bit bitmap: after an eight-byte header with little-endian width
 * and height comes compressed data holding 256 three-byte palette entries, then the rows of
 * indices without padding.
 */
#include "graphics/OrvaneXyz.h"

#include <zlib.h>

#include <cstring>
#include <vector>

#include "graphics/ByteOrder.h"
#include "graphics/ImageErrors.h"
#include "graphics/Inflater.h"

namespace velkor {

void TOrvaneXyz::Read(const uint8_t* data, size_t size, TOrvaneBitmap& bitmap) {
  if (size < 8 || std::memcmp(data, "XYZ1", 4) != 0) throw EInvalidGraphic("Invalid XYZ Image");
  const int width = static_cast<int>(ReadLe16(data + 4));
  const int height = static_cast<int>(ReadLe16(data + 6));
  const int64_t pixels = int64_t{width} * height;
  if (pixels == 0 || pixels > kMaxImagePixels) throw EInvalidGraphic("Invalid XYZ Image");

  TInflater inflater;
  // The size check above bounds this allocation. The buffer starts zeroed and Inflate's count is
  // not used, so bytes it leaves unwritten read as 0.
  std::vector<uint8_t> buffer(static_cast<size_t>(768 + pixels), 0);
  inflater.SetInput(data + 8, size - 8);
  inflater.Inflate(buffer.data(), buffer.size());

  bitmap.SetFormat(width, height, 8);
  for (int i = 0; i < 256; ++i)
    bitmap.Palette[i] = {buffer[i * 3], buffer[i * 3 + 1], buffer[i * 3 + 2], 0};
  for (int y = 0; y < height; ++y)
    std::memcpy(bitmap.ScanLine(y), buffer.data() + 768 + static_cast<size_t>(y) * width,
                static_cast<size_t>(width));
}

}  // namespace velkor
