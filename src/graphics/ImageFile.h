// Turning image bytes or an image file into a bitmap: the first four bytes choose the reader
// (PNG, XYZ, otherwise BMP).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/OrvaneBitmap.h"

namespace velkor {

enum class ImageFormat { Png, Xyz, Bmp };

ImageFormat DetectImageFormat(const uint8_t* data, size_t size);

// Decodes with the reader the first bytes select; an empty result is "Invalid Bitmap Image.".
void DecodeImage(const uint8_t* data, size_t size, TOrvaneBitmap& bitmap);
inline void DecodeImage(const std::vector<uint8_t>& bytes, TOrvaneBitmap& bitmap) {
  DecodeImage(bytes.data(), bytes.size(), bitmap);
}

// Reads a whole file; a file that cannot be opened or read raises EImageError.
std::vector<uint8_t> ReadImageBytes(const std::string& fileName);
void LoadImageFile(TOrvaneBitmap& bitmap, const std::string& fileName);

}  // namespace velkor
