// Small geometry types shared by the graphics code: rectangles are left/top inclusive,
// right/bottom exclusive.
#pragma once

#include <algorithm>
#include <cstdint>

namespace velkor {

struct TPoint {
  int X = 0, Y = 0;
  bool operator==(const TPoint&) const = default;
};

struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  constexpr int Width() const { return Right - Left; }
  constexpr int Height() const { return Bottom - Top; }
  constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  static constexpr TRect Sized(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }
  bool operator==(const TRect&) const = default;
};

// Packs 5-6-5 channels; unpacking gives the channel values on their own scales.
constexpr uint16_t Rgb565(int r5, int g6, int b5) {
  return static_cast<uint16_t>((r5 << 11) | (g6 << 5) | b5);
}
constexpr int Red5(uint16_t c) {
  return c >> 11;
}
constexpr int Green6(uint16_t c) {
  return (c >> 5) & 63;
}
constexpr int Blue5(uint16_t c) {
  return c & 31;
}

}  // namespace velkor
