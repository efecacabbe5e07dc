// TOrvaneBitmap: a decoded image as the readers hand it to the sheets, 8 bits per pixel with a
// 256-entry palette, or 24 bits per pixel (blue, green, red) for true-colour files.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace velkor {

struct TPaletteEntry {
  uint8_t Red = 0, Green = 0, Blue = 0, Unused = 0;
  bool operator==(const TPaletteEntry&) const = default;
};

// Images above this many pixels are rejected as invalid before anything is allocated.
inline constexpr int64_t kMaxImagePixels = 16 * 1024 * 1024;

class TOrvaneBitmap {
 public:
  int Width() const { return width_; }
  int Height() const { return height_; }
  int BitsPerPixel() const { return bitsPerPixel_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  int BytesPerRow() const { return width_ * (bitsPerPixel_ / 8); }

  // Sizes the bitmap (pixels zero-filled, palette black); the caller has checked the size.
  void SetFormat(int width, int height, int bitsPerPixel);

  uint8_t* ScanLine(int y) { return pixels_.data() + static_cast<size_t>(y) * BytesPerRow(); }
  const uint8_t* ScanLine(int y) const {
    return pixels_.data() + static_cast<size_t>(y) * BytesPerRow();
  }

  std::array<TPaletteEntry, 256> Palette{};

 private:
  int width_ = 0, height_ = 0, bitsPerPixel_ = 8;
  std::vector<uint8_t> pixels_;
};

}  // namespace velkor
