// Fuzzes the BMP reader and the sheet loader behind it: no crash, bounded memory, and a decoded
// image has the header's size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzSeeds.h"
#include "graphics/ByteOrder.h"
#include "graphics/ImageErrors.h"
#include "graphics/ImageWriters.h"
#include "graphics/OrvaneBmp.h"
#include "graphics/OrvaneSheet.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  using namespace velkor;
  // Seven 8-bit pixels, like five 24-bit ones, do not fill a multiple of four bytes, so the seeds
  // include padded rows.
  const TOrvaneBitmap b = fuzz::SeedBitmap(7, 5, 8);
  velkor::fuzz::WriteSeedsIfEmpty(
      argc, argv,
      {WriteBmp(b), WriteBmp(b, {12}), WriteBmp(b, {40, true}), WriteBmp(b, {40, false, true, 256}),
       WriteBmp(b, {124, true, true, 16}), WriteBmp(fuzz::SeedBitmap(5, 3, 24))});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace velkor;
  TOrvaneBitmap bitmap;
  try {
    TOrvaneBmp::Read(data, size, bitmap);
  } catch (const EImageError&) {
    return 0;
  }
  // Reading the header directly relies on the reader having accepted the data. A 12-byte header
  // stores 16-bit sizes at 18 and 20, others 32-bit ones at 18 and 22.
  const bool core = ReadLe32(data + 14) == 12;
  const int64_t width =
      core ? int64_t{ReadLe16(data + 18)} : int64_t{static_cast<int32_t>(ReadLe32(data + 18))};
  const int64_t height =
      core ? int64_t{ReadLe16(data + 20)} : int64_t{static_cast<int32_t>(ReadLe32(data + 22))};
  // A negative height marks rows stored top-down, so -5 must decode to 5 rows.
  if (bitmap.Width() != width || bitmap.Height() != std::llabs(height)) __builtin_trap();
  TOrvaneSheet sheet;
  sheet.AutoSize = true;
  // Runs outside the try block, so an exception here would end the run.
  sheet.LoadFromMemory(data, size, {}, false);
  return 0;
}
