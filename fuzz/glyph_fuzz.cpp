// Glyph masks for arbitrary bytes: a code page (one of the seven games are written in, or any
// number), a face, then characters of one or two bytes. No crash; a character without a glyph
// has an empty mask, and a single-byte one never inks beyond its 6 columns.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "platform/FontGlyphs.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  velkor::fuzz::WriteSeedsIfEmpty(argc, argv,
                                  {{3, 0, 0x82, 0xA0, 0x87, 0x40, 'A', 0x5C, 0xB1, 0x82},
                                   {5, 1, 0x81, 0x41, 0xB0, 0xA1, 0xFE, 0xFE, 'z'},
                                   {4, 0, 0xC4, 0xE3, 0x80, 0x20, 0x7F},
                                   {2, 0, 0x80, 0x81, 0xFF, 'g'}});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace velkor::platform;
  static constexpr int kPages[] = {1250, 1251, 1252, 932, 936, 949, 950};
  if (size < 2) return 0;
  // A selector beyond the seven reads the next two bytes as any code page at all.
  int codePage = data[0] < 7 ? kPages[data[0]] : -1;
  size_t at = 2;
  if (codePage < 0) {
    if (size < 4) return 0;
    codePage = data[2] << 8 | data[3];
    at = 4;
  }
  const bool mincho = data[1] & 1;
  // Each character takes its length from the top bit of its first byte: pairs and single bytes
  // of every value, lead bytes alone included.
  while (at < size) {
    const size_t length = (data[at] & 0x80) && at + 1 < size ? 2 : 1;
    const std::string_view bytes(reinterpret_cast<const char*>(data + at), length);
    const TGlyphMask mask = GlyphMask(bytes, codePage, mincho);
    for (uint16_t row : mask.Rows) {
      velkor::fuzz::Check(mask.Found || row == 0);
      velkor::fuzz::Check(row < 1u << 12 && (length == 2 || (row & 0x3F) == 0));
    }
    at += length;
  }
  return 0;
}
