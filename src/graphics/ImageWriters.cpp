/*
 * Encodes bitmaps into PNG, BMP and XYZ files held in memory, and converts palette or RGB565
 * pixels to the 24-bit form the PNG writer takes. Bitmaps store colours as blue, green, red, so
 * the PNG and XYZ paths reorder them while BMP keeps the order. PNG and XYZ share one zlib helper;
 * PNG rows are filtered before it, BMP rows are padded or run-length coded instead. The functions
 * share no state and append to byte vectors in file order.
 */
#include "graphics/ImageWriters.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "graphics/ByteOrder.h"
#include "graphics/FileBytes.h"
#include "graphics/OrvaneBoard.h"

namespace velkor {

namespace {

// The length passed to zlib is the buffer's capacity on entry and the compressed size on return,
// so the worst-case buffer is trimmed afterwards.
std::vector<uint8_t> Compress(const std::vector<uint8_t>& raw) {
  uLongf length = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> out(length);
  if (compress2(out.data(), &length, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
    throw std::runtime_error("Zlib Error");
  out.resize(length);
  return out;
}

// The length field counts the data alone, but the checksum also covers the four type bytes. An
// empty IEND thus stores length 0 and a checksum over 4 bytes. The start is kept as an index
// because the inserts may move the vector's memory.
void AppendChunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t size) {
  AppendBe32(out, static_cast<uint32_t>(size));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data, data + size);
  AppendBe32(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(size + 4))));
}

// Picks whichever neighbour lies closest to a + b - c. The order of the tests settles ties as
// left, up, upper left, and a decoder must use the same order. With a=10, b=20, c=15 the estimate
// is 15, the distances are 5, 5 and 0, and c is returned.
int PaethPredictor(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Filters one row of raw bytes against the previous one.
void FilterRow(int type, const uint8_t* row, const uint8_t* prior, size_t length, int bpp,
               std::vector<uint8_t>& out) {
  out.push_back(static_cast<uint8_t>(type));
  for (size_t i = 0; i < length; ++i) {
    // Neighbours are one whole pixel back, so channels are compared with their own kind; outside
    // the image they count as 0.
    const int left = i >= static_cast<size_t>(bpp) ? row[i - bpp] : 0;
    const int up = prior ? prior[i] : 0;
    const int upperLeft = prior && i >= static_cast<size_t>(bpp) ? prior[i - bpp] : 0;
    int predicted = 0;
    switch (type) {
      case 1:
        predicted = left;
        break;
      case 2:
        predicted = up;
        break;
      case 3:
        // The sum is an int, so it cannot wrap at 255: 200 and 101 give 150.
        predicted = (left + up) >> 1;
        break;
      case 4:
        predicted = PaethPredictor(left, up, upperLeft);
        break;
      default:
        break;
    }
    // The difference is kept modulo 256, which the decoder's addition undoes: 5 predicted as 10 is
    // stored as 251, and 251 + 10 wraps back to 5.
    out.push_back(static_cast<uint8_t>(row[i] - predicted));
  }
}

// Codes one row as pairs of count and value, or as literal strings led by a zero. The row 7 7 7 1
// 2 3 3 becomes 3 7, 1 1, 1 2, 2 3 and the closing 0 0. Counts stop at 255 to fit a byte.
void AppendRle8Row(const uint8_t* row, int width, std::vector<uint8_t>& out) {
  int x = 0;
  while (x < width) {
    int run = 1;
    while (x + run < width && run < 255 && row[x + run] == row[x])
      ++run;
    if (run >= 2) {
      out.push_back(static_cast<uint8_t>(run));
      out.push_back(row[x]);
      x += run;
      continue;
    }
    // A literal string up to the next repeat; short ones go out as runs of one.
    int n = 1;
    // Stops before a pixel that equals its successor, leaving that pair to the run branch; the
    // last pixel of the row has no successor and is taken.
    while (x + n < width && n < 255 && (x + n + 1 >= width || row[x + n] != row[x + n + 1]))
      ++n;
    // After a zero, the counts 0, 1 and 2 are escape codes (end of line, end of bitmap, move), so
    // a literal string needs at least three pixels.
    if (n >= 3) {
      out.push_back(0);
      out.push_back(static_cast<uint8_t>(n));
      out.insert(out.end(), row + x, row + x + n);
      // Literal strings are padded to an even number of bytes.
      if (n & 1) out.push_back(0);
    } else {
      for (int i = 0; i < n; ++i) {
        out.push_back(1);
        out.push_back(row[x + i]);
      }
    }
    x += n;
  }
  out.push_back(0);
  out.push_back(0);
}

}  // namespace

std::vector<uint8_t> WritePng(const TOrvaneBitmap& bitmap, const TPngWriteOptions& options) {
  const bool indexed = bitmap.BitsPerPixel() == 8;
  const int bpp = indexed ? 1 : 3;
  const size_t rowBytes = static_cast<size_t>(bitmap.Width()) * bpp;
  std::vector<uint8_t> out = {137, 'P', 'N', 'G', 13, 10, 26, 10};
  std::vector<uint8_t> header;
  AppendBe32(header, static_cast<uint32_t>(bitmap.Width()));
  AppendBe32(header, static_cast<uint32_t>(bitmap.Height()));
  // Bit depth 8, then colour type 3 for palette or 2 for RGB; the zeros are compression, filter
  // method and no interlace.
  header.insert(header.end(), {8, static_cast<uint8_t>(indexed ? 3 : 2), 0, 0, 0});
  AppendChunk(out, "IHDR", header.data(), header.size());
  if (indexed) {
    std::vector<uint8_t> palette;
    for (int i = 0; i < std::clamp(options.PaletteEntries, 0, 256); ++i)
      palette.insert(palette.end(),
                     {bitmap.Palette[i].Red, bitmap.Palette[i].Green, bitmap.Palette[i].Blue});
    AppendChunk(out, "PLTE", palette.data(), palette.size());
  }
  std::vector<uint8_t> raw, row(rowBytes), prior(rowBytes);
  for (int y = 0; y < bitmap.Height(); ++y) {
    std::copy(bitmap.ScanLine(y), bitmap.ScanLine(y) + rowBytes, row.begin());
    if (!indexed)
      for (size_t i = 0; i < rowBytes; i += 3)
        std::swap(row[i], row[i + 2]);  // files hold red, green, blue
    const int filter = options.Filter == TPngWriteOptions::kFilterEachRow ? y % 5 : options.Filter;
    FilterRow(filter, row.data(), y > 0 ? prior.data() : nullptr, rowBytes, bpp, raw);
    // The next row must be predicted from this one's unfiltered bytes, in file channel order;
    // swapping keeps them without a copy.
    std::swap(row, prior);
  }
  const std::vector<uint8_t> compressed = Compress(raw);
  // A chunk size of 10 splits 25 compressed bytes into 10, 10 and 5. The pieces form one zlib
  // stream.
  const size_t chunk = options.IdatChunkSize == 0 ? compressed.size() : options.IdatChunkSize;
  for (size_t pos = 0; pos < compressed.size(); pos += chunk)
    AppendChunk(out, "IDAT", compressed.data() + pos, std::min(chunk, compressed.size() - pos));
  AppendChunk(out, "IEND", nullptr, 0);
  return out;
}

std::vector<uint8_t> WriteBmp(const TOrvaneBitmap& bitmap, const TBmpWriteOptions& options) {
  const int bits = bitmap.BitsPerPixel();
  const bool core = options.HeaderSize == 12;
  // The 12- and 16-byte headers have no compression field.
  const bool rle = options.Rle8 && bits == 8 && options.HeaderSize >= 20;
  const int colors = bits != 8 ? 0 : core ? 256 : std::clamp(options.PaletteEntries, 0, 256);
  const uint32_t entry = core ? 3 : 4;
  // Pixels start after the 14-byte file header, the info header and the palette: 14 + 40 + 256 * 4
  // = 1078 for a full palette with the 40-byte header.
  const uint32_t offset = 14 + options.HeaderSize + colors * entry;
  const size_t rowBytes = static_cast<size_t>(bitmap.BytesPerRow());
  // Uncompressed rows end on a four-byte boundary: 15 bytes take 16.
  const size_t stride = (rowBytes + 3) / 4 * 4;

  // Pixels are built first because the headers written below need their final size, which is
  // unknown in advance with RLE.
  std::vector<uint8_t> pixels;
  const int height = bitmap.Height();
  for (int i = 0; i < height; ++i) {
    const int y = options.TopDown ? i : height - 1 - i;
    const uint8_t* row = bitmap.ScanLine(y);
    if (rle) {
      AppendRle8Row(row, bitmap.Width(), pixels);
    } else {
      pixels.insert(pixels.end(), row, row + rowBytes);
      pixels.resize(pixels.size() + (stride - rowBytes), 0);
    }
  }
  // The end-of-bitmap code follows the last row's end-of-line code.
  if (rle) {
    pixels.push_back(0);
    pixels.push_back(1);
  }

  std::vector<uint8_t> out = {'B', 'M'};
  AppendLe32(out, static_cast<uint32_t>(offset + pixels.size()));
  AppendLe32(out, 0);
  AppendLe32(out, offset);
  std::vector<uint8_t> header;
  AppendLe32(header, options.HeaderSize);
  if (core) {
    AppendLe16(header, static_cast<uint32_t>(bitmap.Width()));
    AppendLe16(header, static_cast<uint32_t>(height));
    AppendLe16(header, 1);
    AppendLe16(header, static_cast<uint32_t>(bits));
  } else {
    AppendLe32(header, static_cast<uint32_t>(bitmap.Width()));
    AppendLe32(header, static_cast<uint32_t>(options.TopDown ? -height : height));
    AppendLe16(header, 1);
    AppendLe16(header, static_cast<uint32_t>(bits));
    AppendLe32(header, rle ? 1 : 0);
    AppendLe32(header, static_cast<uint32_t>(pixels.size()));
    AppendLe32(header, 2835);  // 72 dots per inch
    AppendLe32(header, 2835);
    AppendLe32(header, static_cast<uint32_t>(colors));
    AppendLe32(header, 0);
  }
  // Fits the fields to the requested size: 16 bytes cuts them off after the bit count, while sizes
  // above 40 are filled with zeros.
  header.resize(options.HeaderSize, 0);
  out.insert(out.end(), header.begin(), header.end());
  for (int i = 0; i < colors; ++i) {
    out.insert(out.end(), {bitmap.Palette[i].Blue, bitmap.Palette[i].Green, bitmap.Palette[i].Red});
    if (!core) out.push_back(0);
  }
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}

std::vector<uint8_t> WriteXyz(const TOrvaneBitmap& bitmap) {
  if (bitmap.BitsPerPixel() != 8) throw std::invalid_argument("XYZ images are 8-bit");
  std::vector<uint8_t> raw;
  for (const TPaletteEntry& e : bitmap.Palette)
    raw.insert(raw.end(), {e.Red, e.Green, e.Blue});
  for (int y = 0; y < bitmap.Height(); ++y)
    raw.insert(raw.end(), bitmap.ScanLine(y), bitmap.ScanLine(y) + bitmap.Width());
  // The signature and the 16-bit dimensions stay uncompressed; palette and pixels follow as a
  // single zlib stream.
  std::vector<uint8_t> out = {'X', 'Y', 'Z', '1'};
  AppendLe16(out, static_cast<uint32_t>(bitmap.Width()));
  AppendLe16(out, static_cast<uint32_t>(bitmap.Height()));
  const std::vector<uint8_t> compressed = Compress(raw);
  out.insert(out.end(), compressed.begin(), compressed.end());
  return out;
}

TOrvaneBitmap ToTrueColor(const TOrvaneBitmap& bitmap) {
  // A 24-bit source comes back as a plain copy; the loop below reads pixels as palette indexes.
  if (bitmap.BitsPerPixel() == 24) return bitmap;
  TOrvaneBitmap out;
  out.SetFormat(bitmap.Width(), bitmap.Height(), 24);
  for (int y = 0; y < bitmap.Height(); ++y) {
    const uint8_t* from = bitmap.ScanLine(y);
    uint8_t* to = out.ScanLine(y);
    for (int x = 0; x < bitmap.Width(); ++x) {
      const TPaletteEntry& e = bitmap.Palette[from[x]];
      to[x * 3] = e.Blue;
      to[x * 3 + 1] = e.Green;
      to[x * 3 + 2] = e.Red;
    }
  }
  return out;
}

TOrvaneBitmap BoardToBitmap(const TOrvaneBoard& board) {
  TOrvaneBitmap out;
  out.SetFormat(board.Width(), board.Height(), 24);
  for (int y = 0; y < board.Height(); ++y) {
    const uint16_t* from = board.ScanLine(y);
    uint8_t* to = out.ScanLine(y);
    for (int x = 0; x < board.Width(); ++x) {
      // The low bits repeat the high ones, so white stays 255.
      const int r = Red5(from[x]), g = Green6(from[x]), b = Blue5(from[x]);
      // Five bits widen as 31 to 248 | 7 = 255 and 16 to 128 | 4 = 132; six-bit green 32 becomes
      // 128 | 2 = 130.
      to[3 * x] = static_cast<uint8_t>((b << 3) | (b >> 2));
      to[3 * x + 1] = static_cast<uint8_t>((g << 2) | (g >> 4));
      to[3 * x + 2] = static_cast<uint8_t>((r << 3) | (r >> 2));
    }
  }
  return out;
}

}  // namespace velkor
