#include "graphics/OrvanePng.h"

#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "graphics/ByteOrder.h"
#include "graphics/ImageErrors.h"
#include "graphics/Inflater.h"

namespace velkor {

namespace {

const uint8_t kSignature[8] = {137, 'P', 'N', 'G', 13, 10, 26, 10};

[[noreturn]] void Invalid() {
  throw EInvalidGraphic("Invalid PNG Image");
}

int Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  if (pb <= pc) return b;
  return c;
}

// Undoes the row filter; row and prior start with the filter-type byte. Unknown types leave the
// row as it is.
void Unfilter(uint8_t* row, const uint8_t* prior, size_t length, int bpp) {
  const int type = row[0];
  uint8_t* cur = row + 1;
  const uint8_t* up = prior + 1;
  switch (type) {
    case 1:
      for (size_t i = bpp; i < length; ++i)
        cur[i] = static_cast<uint8_t>(cur[i] + cur[i - bpp]);
      break;
    case 2:
      for (size_t i = 0; i < length; ++i)
        cur[i] = static_cast<uint8_t>(cur[i] + up[i]);
      break;
    case 3:
      for (size_t i = 0; i < length; ++i) {
        const int left = i >= static_cast<size_t>(bpp) ? cur[i - bpp] : 0;
        cur[i] = static_cast<uint8_t>(cur[i] + ((left + up[i]) >> 1));
      }
      break;
    case 4:
      for (size_t i = 0; i < length; ++i) {
        const bool hasLeft = i >= static_cast<size_t>(bpp);
        const int left = hasLeft ? cur[i - bpp] : 0;
        const int upperLeft = hasLeft ? up[i - bpp] : 0;
        cur[i] = static_cast<uint8_t>(cur[i] + Paeth(left, up[i], upperLeft));
      }
      break;
    default:
      break;
  }
}

}  // namespace

void TOrvanePng::Read(const uint8_t* data, size_t size, TOrvaneBitmap& bitmap) {
  if (size < 8 || std::memcmp(data, kSignature, 8) != 0) Invalid();
  TInflater inflater;

  size_t pos = 8;
  bool haveHeader = false;
  int width = 0, height = 0, bpp = 1;
  size_t rowBytes = 0;  // without the filter-type byte
  std::vector<uint8_t> current, previous;
  size_t filled = 0;  // bytes of the current row (with its filter byte) inflated so far
  int row = 0;
  bool midRow = false;  // the last IDAT ended inside a row: the next chunk must continue it

  for (;;) {
    // Every chunk, its data and its CRC must lie inside the file; running out before IEND is an
    // invalid image.
    if (size - pos < 8) Invalid();
    const uint64_t length = ReadBe32(data + pos);
    const uint8_t* type = data + pos + 4;
    if (length > size - pos - 8 || size - pos - 8 - length < 4) Invalid();
    const uint8_t* body = data + pos + 8;
    pos += 8 + length + 4;
    const bool isIhdr = std::memcmp(type, "IHDR", 4) == 0;
    if (isIhdr == haveHeader) Invalid();  // IHDR comes first and only once
    if (midRow && std::memcmp(type, "IDAT", 4) != 0) Invalid();

    if (isIhdr) {
      if (length != 13) Invalid();
      const uint32_t w = ReadBe32(body), h = ReadBe32(body + 4);
      const int depth = body[8], colourType = body[9], interlace = body[12];
      if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF ||
          uint64_t{w} * h > uint64_t{kMaxImagePixels})
        Invalid();
      if (colourType == 2 && depth == 8)
        bpp = 3;
      else if (colourType == 3 && depth == 8)
        bpp = 1;
      else
        throw EInvalidGraphic("Unsupported PNG Image");
      if (interlace != 0) throw EInvalidGraphic("Unsupported PNG Image");
      width = static_cast<int>(w);
      height = static_cast<int>(h);
      rowBytes = static_cast<size_t>(width) * bpp;
      bitmap.SetFormat(width, height, bpp * 8);
      current.assign(rowBytes + 1, 0);
      previous.assign(rowBytes + 1, 0);
      haveHeader = true;
    } else if (std::memcmp(type, "PLTE", 4) == 0) {
      if (length > 768) Invalid();
      for (size_t i = 0; i < length / 3; ++i)
        bitmap.Palette[i] = {body[i * 3], body[i * 3 + 1], body[i * 3 + 2], 0};
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      inflater.SetInput(body, static_cast<size_t>(length));
      // Rows stop at the image height; data beyond it is ignored.
      while (row < height && !inflater.Finished()) {
        filled += inflater.Inflate(current.data() + filled, current.size() - filled);
        if (filled < current.size()) break;  // wait for the next IDAT
        Unfilter(current.data(), previous.data(), rowBytes, bpp);
        uint8_t* out = bitmap.ScanLine(row);
        std::memcpy(out, current.data() + 1, rowBytes);
        if (bpp == 3)
          for (size_t i = 0; i < rowBytes; i += 3)
            std::swap(out[i], out[i + 2]);  // the bitmap holds blue, green, red
        std::swap(current, previous);
        filled = 0;
        ++row;
      }
      midRow = filled > 0 && !inflater.Finished();
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      if (length != 0) Invalid();
      return;
    }
  }
}

}  // namespace velkor
