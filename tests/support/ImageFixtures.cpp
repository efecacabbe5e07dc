/*
 * Makes patterned bitmaps, builds and splices PNG chunks, and keeps scratch folders for tests. The
 * chunk editors work on a whole PNG held in memory: FindPngChunk gives the offset at which
 * InsertBeforeChunk and ReplaceChunk cut, and the bytes they put in can come from PngChunk or
 * IhdrChunk.
 */
#include "support/ImageFixtures.h"

#include <zlib.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <random>

#include "graphics/ByteOrder.h"

namespace velkor::test {

// Fills by bytes per row, not by width, so 24-bit rows are covered too. Values wrap at 256: byte
// 40 of row 0 is 281 - 256 = 25.
TOrvaneBitmap MakePatternBitmap(int width, int height, int bitsPerPixel) {
  TOrvaneBitmap b;
  b.SetFormat(width, height, bitsPerPixel);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < b.BytesPerRow(); ++x)
      b.ScanLine(y)[x] = static_cast<uint8_t>(x * 7 + y * 13 + 1);
  for (int i = 0; i < 256; ++i)
    b.Palette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                    static_cast<uint8_t>(i * 3), 0};
  return b;
}

// The CRC covers type and data but not the length field, hence the start at offset 4 and the 4
// added to the size. The type must have four characters; a chunk without data comes to 12 bytes.
std::vector<uint8_t> PngChunk(const std::string& type, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> out;
  AppendBe32(out, static_cast<uint32_t>(data.size()));
  for (char c : type)
    out.push_back(static_cast<uint8_t>(c));
  for (uint8_t b : data)
    out.push_back(b);
  AppendBe32(out,
             static_cast<uint32_t>(crc32(0, out.data() + 4, static_cast<uInt>(data.size() + 4))));
  return out;
}

// Starts behind the 8-byte signature and steps by the data length plus 12 for length, type and
// CRC. An IHDR with 13 data bytes at 8 leads to the next chunk at 33. CRCs are not checked.
size_t FindPngChunk(const std::vector<uint8_t>& png, const std::string& type) {
  size_t pos = 8;
  while (pos + 8 <= png.size()) {
    if (std::memcmp(png.data() + pos + 4, type.data(), 4) == 0) return pos;
    pos += 12 + ReadBe32(png.data() + pos);
  }
  return std::string::npos;
}

// The type has to occur in `png`, as the offset found is used directly.
std::vector<uint8_t> InsertBeforeChunk(std::vector<uint8_t> png, const std::string& type,
                                       const std::vector<uint8_t>& chunk) {
  const size_t at = FindPngChunk(png, type);
  png.insert(png.begin() + static_cast<std::ptrdiff_t>(at), chunk.begin(), chunk.end());
  return png;
}

// Old and new chunk may differ in length, because the old one is cut out whole before the new one
// goes in at the same offset. The type has to occur in `png`.
std::vector<uint8_t> ReplaceChunk(std::vector<uint8_t> png, const std::string& type,
                                  const std::vector<uint8_t>& chunk) {
  const size_t at = FindPngChunk(png, type);
  const size_t length = 12 + ReadBe32(png.data() + at);
  png.erase(png.begin() + static_cast<std::ptrdiff_t>(at),
            png.begin() + static_cast<std::ptrdiff_t>(at + length));
  png.insert(png.begin() + static_cast<std::ptrdiff_t>(at), chunk.begin(), chunk.end());
  return png;
}

// The two fixed zeros are the compression and filter methods. No value is checked, so headers that
// break the PNG rules can be built as well.
std::vector<uint8_t> IhdrChunk(uint32_t width, uint32_t height, int depth, int colourType,
                               int interlace) {
  std::vector<uint8_t> data;
  AppendBe32(data, width);
  AppendBe32(data, height);
  for (int b : {depth, colourType, 0, 0, interlace})
    data.push_back(static_cast<uint8_t>(b));
  return PngChunk("IHDR", data);
}

ScratchDir::ScratchDir() {
  // The counter, shared by all objects, separates folders within one process; the random number
  // separates processes running side by side.
  static std::atomic<int> counter{0};
  std::random_device seed;
  path_ = std::filesystem::temp_directory_path() /
          ("velkor-test-" + std::to_string(seed()) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(path_);
}

ScratchDir::~ScratchDir() {
  // The error_code overload reports failure without throwing, since an exception leaving a
  // destructor would end the test program.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

// The stream closes on return, so the bytes have been handed to the file by the time the caller
// uses the path.
std::string ScratchDir::Write(const std::string& relative,
                              const std::vector<uint8_t>& bytes) const {
  const std::filesystem::path file = path_ / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return file.string();
}

}  // namespace velkor::test
