// An 8-bit paletted picture as the kit draws it: a 256-entry palette and one index per pixel.
// Index 0 is kept for the transparent key colour; drawing colours are taken with Ink().
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace velkor::kit {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// t of 16 parts from a to b, rounded.
Rgb Mix(Rgb a, Rgb b, int sixteenths);
// Scales every channel by percent (clamped to 0..255).
Rgb Scale(Rgb c, int percent);

class IndexedImage {
 public:
  IndexedImage(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::array<Rgb, 256>& Palette() const { return palette_; }
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  // Number of palette entries in use, index 0 included.
  int ColorCount() const { return used_; }

  // The palette index of a colour, added on first use (the same colour always gives the same
  // index). Throws when the palette is full.
  uint8_t Ink(Rgb color);
  void SetKeyColor(Rgb color) { palette_[0] = color; }

  // Out-of-range reads give 0 and out-of-range writes are dropped, so recipes may draw across
  // the edges.
  uint8_t At(int x, int y) const;
  void Set(int x, int y, uint8_t index);
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

 private:
  int width_, height_;
  int used_ = 1;
  std::array<Rgb, 256> palette_{};
  std::vector<uint8_t> pixels_;
};

// The picture as an 8-bit paletted PNG file.
std::vector<uint8_t> EncodePng(const IndexedImage& image);

}  // namespace velkor::kit
