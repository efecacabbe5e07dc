/*
 * Builds PNG images in memory and widens a board's 16-bit pixels into the RGB bytes that one kind
 * of image takes. Both public encoders go through Encode and differ only in colour type, bytes per
 * pixel and palette. Encode appends the signature and then one chunk after another to a single
 * byte vector, which WriteFileBytes can store as it is.
 */
#include "graphics/PngWriter.h"

#include <zlib.h>

#include <fstream>

namespace velkor {

namespace {

// Most significant byte first, as PNG wants its integers: 320 becomes 00 00 01 40.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 24));
  out.push_back(static_cast<uint8_t>(v >> 16));
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  Put32(out, static_cast<uint32_t>(data.size()));
  // The checksum covers the type and the data but not the length, so its start is marked once the
  // length is written.
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
  Put32(out, static_cast<uint32_t>(crc));
}

std::vector<uint8_t> Encode(int width, int height, int colorType, int bytesPerPixel,
                            const std::vector<uint8_t>& pixels,
                            const std::vector<std::array<uint8_t, 3>>* palette) {
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  Put32(header, static_cast<uint32_t>(width));
  Put32(header, static_cast<uint32_t>(height));
  // Bit depth 8 and the colour type, then deflate compression, the standard filter set and no
  // interlacing.
  header.insert(header.end(), {8, static_cast<uint8_t>(colorType), 0, 0, 0});
  Chunk(out, "IHDR", header);
  if (palette) {
    std::vector<uint8_t> plte;
    for (const auto& entry : *palette)
      plte.insert(plte.end(), entry.begin(), entry.end());
    Chunk(out, "PLTE", plte);
  }
  // Filter type 0 on every row.
  size_t rowBytes = static_cast<size_t>(width) * bytesPerPixel;
  std::vector<uint8_t> raw;
  raw.reserve((rowBytes + 1) * height);
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    // The pixels must hold at least height full rows without padding, since the row's end is not
    // checked against the vector.
    raw.insert(raw.end(), pixels.begin() + static_cast<std::ptrdiff_t>(y * rowBytes),
               pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * rowBytes));
  }
  // Goes in as the room available and comes back as the bytes used, to which the vector is then
  // cut.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(size);
  compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 6);
  packed.resize(size);
  Chunk(out, "IDAT", packed);
  Chunk(out, "IEND", {});
  return out;
}

}  // namespace

std::vector<uint8_t> EncodePngRgb(int width, int height, const std::vector<uint8_t>& rgb) {
  return Encode(width, height, 2, 3, rgb, nullptr);
}

std::vector<uint8_t> EncodePngPaletted(int width, int height, const std::vector<uint8_t>& indices,
                                       const std::vector<std::array<uint8_t, 3>>& palette) {
  return Encode(width, height, 3, 1, indices, &palette);
}

std::vector<uint8_t> BoardToRgb(const TOrvaneBoard& board) {
  std::vector<uint8_t> rgb;
  rgb.reserve(static_cast<size_t>(board.Width()) * board.Height() * 3);
  for (int y = 0; y < board.Height(); ++y) {
    const uint16_t* row = board.ScanLine(y);
    for (int x = 0; x < board.Width(); ++x) {
      int r = Red5(row[x]), g = Green6(row[x]), b = Blue5(row[x]);
      // For example, red 16 becomes 128 | 4 = 132.
      rgb.push_back(static_cast<uint8_t>((r << 3) | (r >> 2)));
      rgb.push_back(static_cast<uint8_t>((g << 2) | (g >> 4)));
      rgb.push_back(static_cast<uint8_t>((b << 3) | (b >> 2)));
    }
  }
  return rgb;
}

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Flushing first lets a failure of the buffered write show in the result.
  return static_cast<bool>(out.flush());
}

}  // namespace velkor
