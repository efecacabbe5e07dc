#include "graphics/OrvaneBmp.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "graphics/ByteOrder.h"
#include "graphics/ImageErrors.h"

namespace velkor {

namespace {

[[noreturn]] void Invalid() {
  throw EInvalidGraphic("Invalid Bitmap Image.");
}

// RLE8: runs and literal strings are clipped to the image; a stream that ends early leaves the
// rest of the picture at index 0. Rows are counted from the bottom unless topDown.
void DecodeRle8(const uint8_t* p, const uint8_t* end, TOrvaneBitmap& bitmap, bool topDown) {
  const int width = bitmap.Width(), height = bitmap.Height();
  int64_t x = 0, y = 0;  // y counts file rows
  auto put = [&](uint8_t index) {
    if (x >= 0 && x < width && y >= 0 && y < height)
      bitmap.ScanLine(static_cast<int>(topDown ? y : height - 1 - y))[x] = index;
    ++x;
  };
  while (end - p >= 2 && y < height) {
    const int count = p[0], value = p[1];
    p += 2;
    if (count > 0) {
      for (int i = 0; i < count && x < width; ++i)
        put(static_cast<uint8_t>(value));
    } else if (value == 0) {  // end of line
      x = 0;
      ++y;
    } else if (value == 1) {  // end of bitmap
      return;
    } else if (value == 2) {  // delta
      if (end - p < 2) return;
      x += p[0];
      y += p[1];
      p += 2;
    } else {  // a literal string, padded to an even length
      const int n = value;
      if (end - p < n) return;
      for (int i = 0; i < n; ++i)
        put(p[i]);
      p += n + (n & 1);
    }
  }
}

}  // namespace

void TOrvaneBmp::Read(const uint8_t* data, size_t size, TOrvaneBitmap& bitmap) {
  if (size < 14 + 12 || data[0] != 'B' || data[1] != 'M') Invalid();
  const uint64_t offset = ReadLe32(data + 10);
  const uint64_t headerSize = ReadLe32(data + 14);
  // The core header of 12 bytes, the variable-length second-generation header (16..64 bytes)
  // and the 40, 52, 56, 108 and 124-byte versions all share the leading fields.
  if (headerSize != 12 && (headerSize < 16 || headerSize > 124)) Invalid();
  if (14 + headerSize > size) Invalid();
  const uint8_t* h = data + 14;
  int64_t width, height;
  int bitCount;
  uint32_t compression = 0, colorsUsed = 0;
  if (headerSize == 12) {
    width = ReadLe16(h + 4);
    height = ReadLe16(h + 6);
    bitCount = static_cast<int>(ReadLe16(h + 10));
  } else {
    width = static_cast<int32_t>(ReadLe32(h + 4));
    const int32_t rawHeight = static_cast<int32_t>(ReadLe32(h + 8));
    if (rawHeight == INT_MIN) Invalid();
    height = rawHeight;
    bitCount = static_cast<int>(ReadLe16(h + 14));
    if (headerSize >= 20) compression = ReadLe32(h + 16);
    if (headerSize >= 36) colorsUsed = ReadLe32(h + 32);
  }
  const bool topDown = height < 0;
  height = height < 0 ? -height : height;
  if (width <= 0 || height <= 0 || width * height > kMaxImagePixels) Invalid();

  if (bitCount != 8 && bitCount != 24) throw EInvalidGraphic("Inavlid image format");
  const bool rle = compression == 1 && bitCount == 8;
  if (compression != 0 && !rle) Invalid();

  // The palette follows the header: 3-byte entries after the core header, 4-byte ones otherwise.
  const uint64_t entrySize = headerSize == 12 ? 3 : 4;
  const uint64_t paletteStart = 14 + headerSize;
  uint64_t colors = 0;
  if (bitCount == 8) colors = std::min<uint64_t>(colorsUsed == 0 ? 256 : colorsUsed, 256);
  if (paletteStart + colors * entrySize > size) Invalid();
  if (offset < paletteStart || offset > size) Invalid();

  bitmap.SetFormat(static_cast<int>(width), static_cast<int>(height), bitCount);
  for (uint64_t i = 0; i < colors; ++i) {
    const uint8_t* e = data + paletteStart + i * entrySize;
    bitmap.Palette[i] = {e[2], e[1], e[0], 0};
  }

  const uint8_t* pixels = data + offset;
  if (rle) {
    DecodeRle8(pixels, data + size, bitmap, topDown);
    return;
  }
  const uint64_t rowBytes = static_cast<uint64_t>(width) * (bitCount / 8);
  const uint64_t stride = (rowBytes + 3) / 4 * 4;
  // The last row's padding may be missing; its pixels may not.
  if (stride * (height - 1) + rowBytes > size - offset) Invalid();
  for (int64_t y = 0; y < height; ++y) {
    const int target = static_cast<int>(topDown ? y : height - 1 - y);
    std::memcpy(bitmap.ScanLine(target), pixels + y * stride, rowBytes);
  }
}

}  // namespace velkor
