// Fuzzes the XYZ reader: no crash, bounded memory, and a decoded image has the header's size.
#include <cstddef>
#include <cstdint>

#include "FuzzSeeds.h"
#include "graphics/ByteOrder.h"
#include "graphics/ImageErrors.h"
#include "graphics/ImageWriters.h"
#include "graphics/OrvaneXyz.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  using namespace velkor;
  velkor::fuzz::WriteSeedsIfEmpty(
      argc, argv,
      {WriteXyz(fuzz::SeedBitmap(7, 5, 8)), WriteXyz(fuzz::SeedBitmap(1, 1, 8)),
       WriteXyz(fuzz::SeedBitmap(40, 3, 8))});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace velkor;
  TOrvaneBitmap bitmap;
  try {
    TOrvaneXyz::Read(data, size, bitmap);
  } catch (const EImageError&) {
    return 0;
  }
  // Reading bytes 4 to 7 needs at least 8 bytes of input, so these checks must stay behind a Read
  // that did not throw. Both sizes are little-endian: the bytes 40 01 mean 0x0140, a width of 320.
  if (bitmap.Width() != static_cast<int>(ReadLe16(data + 4)) ||
      bitmap.Height() != static_cast<int>(ReadLe16(data + 6)) || bitmap.BitsPerPixel() != 8)
    __builtin_trap();
  return 0;
}
