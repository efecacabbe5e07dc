/*
 * Holds a paletted picture in memory, where Ink turns a colour into the index that Set stores, and
 * EncodePng copies rows and palette into an 8-bit bitmap for WritePng.
 */
#include "kit/IndexedImage.h"

#include <algorithm>
#include <stdexcept>

#include "graphics/ImageWriters.h"

namespace velkor::kit {

Rgb Mix(Rgb a, Rgb b, int sixteenths) {
  auto channel = [sixteenths](int x, int y) {
    // Adding 8, half the divisor, rounds to nearest: 0 and 255 at 8 sixteenths give 2048 / 16 =
    // 128.
    return static_cast<uint8_t>((x * (16 - sixteenths) + y * sixteenths + 8) / 16);
  };
  return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b)};
}

Rgb Scale(Rgb c, int percent) {
  auto channel = [percent](int x) {
    return static_cast<uint8_t>(std::clamp(x * percent / 100, 0, 255));
  };
  return {channel(c.r), channel(c.g), channel(c.b)};
}

IndexedImage::IndexedImage(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, 0) {}

uint8_t IndexedImage::Ink(Rgb color) {
  // The search starts at 1, so a colour equal to the key colour still gets an index of its own.
  // With a full palette, colours already present are still found.
  for (int i = 1; i < used_; ++i)
    if (palette_[i] == color) return static_cast<uint8_t>(i);
  if (used_ == 256) throw std::runtime_error("palette full");
  palette_[used_] = color;
  return static_cast<uint8_t>(used_++);
}

uint8_t IndexedImage::At(int x, int y) const {
  return Inside(x, y) ? pixels_[static_cast<size_t>(y) * width_ + x] : 0;
}

void IndexedImage::Set(int x, int y, uint8_t index) {
  if (Inside(x, y)) pixels_[static_cast<size_t>(y) * width_ + x] = index;
}

std::vector<uint8_t> EncodePng(const IndexedImage& image) {
  TOrvaneBitmap bitmap;
  bitmap.SetFormat(image.Width(), image.Height(), 8);
  // Rows are copied one by one to wherever ScanLine places them.
  for (int y = 0; y < image.Height(); ++y)
    std::copy_n(image.Pixels().begin() + static_cast<std::ptrdiff_t>(y) * image.Width(),
                image.Width(), bitmap.ScanLine(y));
  for (size_t i = 0; i < bitmap.Palette.size(); ++i) {
    const Rgb& c = image.Palette()[i];
    bitmap.Palette[i] = {c.r, c.g, c.b, 0};
  }
  return WritePng(bitmap);
}

}  // namespace velkor::kit
