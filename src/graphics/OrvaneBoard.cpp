#include "graphics/OrvaneBoard.h"

#include <algorithm>
#include <cstring>

namespace velkor {

void TOrvaneBoard::SetSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width != width_ || height != height_) {
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * height, 0);
  }
  Clear();
}

void TOrvaneBoard::Clear() {
  std::fill(pixels_.begin(), pixels_.end(), 0);
}

uint16_t TOrvaneBoard::AdjustedColor(int red, int green, int blue) const {
  int b = std::clamp(Brightness, 0, 200);
  auto adjust = [b](int c) {
    c = std::clamp(c, 0, 255);
    if (b < 100) return c * b / 100;
    if (b > 100) return c + (255 - c) * (b - 100) / 100;
    return c;
  };
  return Rgb565(adjust(red) >> 3, adjust(green) >> 2, adjust(blue) >> 3);
}

void TOrvaneBoard::FillRect(const TRect& rect, int red, int green, int blue) {
  int left = std::max(rect.Left, 0), top = std::max(rect.Top, 0);
  int right = std::min(rect.Right, width_), bottom = std::min(rect.Bottom, height_);
  if (left >= right || top >= bottom) return;
  uint16_t color = AdjustedColor(red, green, blue);
  for (int y = top; y < bottom; ++y)
    std::fill(ScanLine(y) + left, ScanLine(y) + right, color);
}

void TOrvaneBoard::CopyFrom(int dx, int dy, const TOrvaneBoard& source, const TRect& sourceRect) {
  int sx = sourceRect.Left, sy = sourceRect.Top;
  int w = sourceRect.Width(), h = sourceRect.Height();
  // Clip against the source, then against this board, moving the other side along.
  if (sx < 0) {
    w += sx;
    dx -= sx;
    sx = 0;
  }
  w = std::min(w, source.width_ - sx);
  if (sy < 0) {
    h += sy;
    dy -= sy;
    sy = 0;
  }
  h = std::min(h, source.height_ - sy);
  if (dx < 0) {
    w += dx;
    sx -= dx;
    dx = 0;
  }
  w = std::min(w, width_ - dx);
  if (dy < 0) {
    h += dy;
    sy -= dy;
    dy = 0;
  }
  h = std::min(h, height_ - dy);
  if (w <= 0 || h <= 0) return;
  for (int row = 0; row < h; ++row) {
    const uint16_t* from = source.ScanLine(sy + row) + sx;
    uint16_t* to = ScanLine(dy + row) + dx;
    if (&source == this)
      std::memmove(to, from, static_cast<size_t>(w) * 2);
    else
      std::memcpy(to, from, static_cast<size_t>(w) * 2);
  }
}

void TOrvaneBoard::StretchCopyFrom(const TRect& destRect, const TOrvaneBoard& source,
                                   const TRect& sourceRect) {
  int dw = destRect.Width(), dh = destRect.Height();
  int sw = sourceRect.Width(), sh = sourceRect.Height();
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0 || &source == this) return;
  int x0 = std::max(destRect.Left, 0), x1 = std::min(destRect.Right, width_);
  int y0 = std::max(destRect.Top, 0), y1 = std::min(destRect.Bottom, height_);
  if (x0 >= x1 || y0 >= y1) return;
  std::vector<int> columns(static_cast<size_t>(x1 - x0));
  for (int x = x0; x < x1; ++x)
    columns[x - x0] =
        sourceRect.Left + static_cast<int>(static_cast<int64_t>(x - destRect.Left) * sw / dw);
  for (int y = y0; y < y1; ++y) {
    int sy = sourceRect.Top + static_cast<int>(static_cast<int64_t>(y - destRect.Top) * sh / dh);
    if (sy < 0 || sy >= source.height_) continue;
    const uint16_t* from = source.ScanLine(sy);
    uint16_t* to = ScanLine(y);
    for (int x = x0; x < x1; ++x) {
      int sx = columns[x - x0];
      if (sx >= 0 && sx < source.width_) to[x] = from[sx];
    }
  }
}

}  // namespace velkor
