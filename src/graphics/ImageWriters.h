// Writers of the image formats the runtime reads: 8-bit indexed and 24-bit PNG, 8-bit and
// 24-bit BMP (any header version, either row order, RLE8) and XYZ. The tools use them to make
// game assets and screenshots, the tests to make fixtures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "graphics/OrvaneBitmap.h"

namespace velkor {

class TOrvaneBoard;

struct TPngWriteOptions {
  static constexpr int kFilterEachRow = -1;  // rows take the filter types 0..4 in turn
  int Filter = 0;                            // 0..4, or kFilterEachRow
  size_t IdatChunkSize = 0;                  // split the compressed data; 0 keeps one IDAT
  int PaletteEntries = 256;                  // PLTE length for indexed images
};

struct TBmpWriteOptions {
  uint32_t HeaderSize = 40;  // 12, 16..64, 40, 52, 56, 108 or 124
  bool TopDown = false;      // negative height, rows from the top (not with the 12-byte header)
  bool Rle8 = false;         // 8-bit images only
  int PaletteEntries = 256;  // colours written (the 12-byte header always has 256)
};

// 8-bit bitmaps become indexed PNG, 24-bit ones (blue, green, red) truecolour PNG.
std::vector<uint8_t> WritePng(const TOrvaneBitmap& bitmap, const TPngWriteOptions& options = {});
std::vector<uint8_t> WriteBmp(const TOrvaneBitmap& bitmap, const TBmpWriteOptions& options = {});
// 8-bit bitmaps only.
std::vector<uint8_t> WriteXyz(const TOrvaneBitmap& bitmap);

// The colours of a bitmap or a board as a 24-bit bitmap (RGB565 channels widened to 8 bits by
// repeating their top bits), for writing RGB PNG files.
TOrvaneBitmap ToTrueColor(const TOrvaneBitmap& bitmap);
TOrvaneBitmap BoardToBitmap(const TOrvaneBoard& board);

}  // namespace velkor
