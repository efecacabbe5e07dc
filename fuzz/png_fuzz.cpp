// Fuzzes the PNG reader: no crash, bounded memory, and a decoded image has the IHDR's size.
#include <cstddef>
#include <cstdint>

#include "FuzzSeeds.h"
#include "graphics/ByteOrder.h"
#include "graphics/ImageErrors.h"
#include "graphics/ImageWriters.h"
#include "graphics/OrvanePng.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  using namespace velkor;
  const int each = TPngWriteOptions::kFilterEachRow;
  velkor::fuzz::WriteSeedsIfEmpty(
      argc, argv,
      {WritePng(fuzz::SeedBitmap(7, 5, 8)), WritePng(fuzz::SeedBitmap(9, 6, 8), {each, 7, 256}),
       WritePng(fuzz::SeedBitmap(6, 5, 24), {each, 0, 256}),
       WritePng(fuzz::SeedBitmap(3, 2, 8), {each, 1, 16})});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace velkor;
  TOrvaneBitmap bitmap;
  try {
    TOrvanePng::Read(data, size, bitmap);
  } catch (const EImageError&) {
    return 0;
  }
  // A decoded file begins with the signature and a 13-byte IHDR.
  if (bitmap.Width() != static_cast<int>(ReadBe32(data + 16)) ||
      bitmap.Height() != static_cast<int>(ReadBe32(data + 20)))
    __builtin_trap();
  return 0;
}
