/*
 * Turns image files into bitmaps in two stages: the whole file is read into memory, then a
 * signature check picks the reader that decodes those bytes. Trouble in either stage is thrown, so
 * a load that returns normally leaves a non-empty bitmap. Nothing is kept between calls.
 */
#include "graphics/ImageFile.h"

#include <cstring>
#include <fstream>

#include "graphics/FileBytes.h"
#include "graphics/ImageErrors.h"
#include "graphics/OrvaneBmp.h"
#include "graphics/OrvanePng.h"
#include "graphics/OrvaneXyz.h"

namespace velkor {

namespace {
// No image the games use comes near this; larger files are refused before they are read.
constexpr std::streamoff kMaxFileBytes = std::streamoff{1} << 28;
}  // namespace

// The size test comes before each compare, so a buffer under four bytes is not read here and falls
// through to BMP, as does an unknown signature.
ImageFormat DetectImageFormat(const uint8_t* data, size_t size) {
  if (size >= 4 && data[0] == 137 && std::memcmp(data + 1, "PNG", 3) == 0) return ImageFormat::Png;
  if (size >= 4 && std::memcmp(data, "XYZ1", 4) == 0) return ImageFormat::Xyz;
  return ImageFormat::Bmp;
}

void DecodeImage(const uint8_t* data, size_t size, TOrvaneBitmap& bitmap) {
  // Drops the old picture first, so the emptiness test below cannot pass on pixels left from an
  // earlier load.
  bitmap = TOrvaneBitmap();
  switch (DetectImageFormat(data, size)) {
    case ImageFormat::Png:
      TOrvanePng::Read(data, size, bitmap);
      break;
    case ImageFormat::Xyz:
      TOrvaneXyz::Read(data, size, bitmap);
      break;
    case ImageFormat::Bmp:
      TOrvaneBmp::Read(data, size, bitmap);
      break;
  }
  if (bitmap.Empty()) throw EInvalidGraphic("Invalid Bitmap Image.");
}

std::vector<uint8_t> ReadImageBytes(const std::string& fileName) {
  // Asked first: opening a FIFO or a device would block or never end.
  if (std::string problem = RegularFileProblem(fileName); !problem.empty())
    throw EImageError("Cannot open file \"" + fileName + "\": it " + problem + ".");
  // Opening at the end makes tellg give the length, hence the seek back to 0 before reading.
  std::ifstream in(fileName, std::ios::binary | std::ios::ate);
  if (!in) throw EImageError("Cannot open file \"" + fileName + "\".");
  const std::streamoff length = in.tellg();
  if (length < 0) throw EImageError("Cannot read file \"" + fileName + "\".");
  if (length > kMaxFileBytes) throw EInvalidGraphic("Invalid Bitmap Image.");
  std::vector<uint8_t> bytes(static_cast<size_t>(length));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), length))
    throw EImageError("Cannot read file \"" + fileName + "\".");
  return bytes;
}

void LoadImageFile(TOrvaneBitmap& bitmap, const std::string& fileName) {
  DecodeImage(ReadImageBytes(fileName), bitmap);
}

}  // namespace velkor
