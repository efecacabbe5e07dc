/*
 * Writes shapes and copies into an image pixel by pixel through Set, with no clipping of its own.
 * Boxes are half open, from x up to but not including x + w, so an empty or negative size draws
 * nothing. The ellipse functions share one inside test and the shaded fills share one dither
 * pattern, so shapes made from them agree to the pixel. Copies and outlines treat index 0 as the
 * empty pixel.
 */
#include "kit/Draw.h"

#include <algorithm>
#include <cstdlib>

namespace velkor::kit {

void FillRect(IndexedImage& image, Rect r, uint8_t index) {
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x)
      image.Set(x, y, index);
}

void OutlineRect(IndexedImage& image, Rect r, uint8_t index) {
  // Without this a box of width 0 would still get its right side, painted at x - 1.
  if (r.w <= 0 || r.h <= 0) return;
  FillRect(image, {r.x, r.y, r.w, 1}, index);
  FillRect(image, {r.x, r.y + r.h - 1, r.w, 1}, index);
  FillRect(image, {r.x, r.y, 1, r.h}, index);
  FillRect(image, {r.x + r.w - 1, r.y, 1, r.h}, index);
}

bool InEllipse(Rect r, int x, int y) {
  // With both sizes 0 the test below would read 0 <= 0 and accept every point.
  if (r.w <= 0 || r.h <= 0) return false;
  // Pixel centres against the box's ellipse, all doubled so that everything stays integer.
  int64_t dx = 2 * (x - r.x) + 1 - r.w, dy = 2 * (y - r.y) + 1 - r.h;
  // The products need 64 bits: a 256 × 256 box already gives w2 * h2 = 2^32.
  int64_t w2 = int64_t{r.w} * r.w, h2 = int64_t{r.h} * r.h;
  return dx * dx * h2 + dy * dy * w2 <= w2 * h2;
}

void FillEllipse(IndexedImage& image, Rect r, uint8_t index) {
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x)
      if (InEllipse(r, x, y)) image.Set(x, y, index);
}

void OutlineEllipse(IndexedImage& image, Rect r, uint8_t index) {
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x)
      if (InEllipse(r, x, y) && (!InEllipse(r, x - 1, y) || !InEllipse(r, x + 1, y) ||
                                 !InEllipse(r, x, y - 1) || !InEllipse(r, x, y + 1)))
        image.Set(x, y, index);
}

void Line(IndexedImage& image, int x0, int y0, int x1, int y1, uint8_t index) {
  int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  while (true) {
    image.Set(x0, y0, index);
    if (x0 == x1 && y0 == y1) break;
    // Both tests use the error from before either step, so a diagonal move can change x and y
    // together. From (0,0) to (3,1) this draws (0,0), (1,0), (2,1), (3,1).
    int e2 = 2 * err;
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
}

bool Dither(int x, int y, int level) {
  static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  // The pattern hangs on image coordinates, not on the box, so neighbouring areas join without a
  // seam. Level 4 picks the pixels with both coordinates even.
  return kBayer[y & 3][x & 3] < level;
}

void DitherRect(IndexedImage& image, Rect r, uint8_t a, uint8_t b, int level) {
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x)
      image.Set(x, y, Dither(x, y, level) ? b : a);
}

void GradientRect(IndexedImage& image, Rect r, const std::vector<uint8_t>& ramp) {
  if (ramp.empty() || r.h <= 0) return;
  int steps = static_cast<int>(ramp.size()) - 1;
  for (int y = r.y; y < r.y + r.h; ++y) {
    // Position along the ramp in sixteenths of a step.
    int t = r.h > 1 ? (y - r.y) * steps * 16 / (r.h - 1) : 0;
    // With three entries over nine rows, row 3 has t = 12, so i = 0 and 12 in 16 pixels take
    // ramp[1]; row 8 has t = 32, so i = 2, where clamping i + 1 keeps the read inside the ramp.
    int i = std::min(t / 16, steps), f = t - i * 16;
    uint8_t a = ramp[i], b = ramp[std::min(i + 1, steps)];
    for (int x = r.x; x < r.x + r.w; ++x)
      image.Set(x, y, Dither(x, y, f) ? b : a);
  }
}

void CopyRect(IndexedImage& dst, int dx, int dy, const IndexedImage& src, Rect from,
              bool skipZero) {
  for (int y = 0; y < from.h; ++y)
    for (int x = 0; x < from.w; ++x) {
      uint8_t v = src.At(from.x + x, from.y + y);
      if (v != 0 || !skipZero) dst.Set(dx + x, dy + y, v);
    }
}

void CopyRemapped(IndexedImage& dst, int dx, int dy, const IndexedImage& src, Rect from,
                  bool skipZero) {
  for (int y = 0; y < from.h; ++y)
    for (int x = 0; x < from.w; ++x) {
      uint8_t v = src.At(from.x + x, from.y + y);
      if (v == 0 && skipZero) continue;
      // Index 0 stays 0 and is not looked up by colour, so empty pixels stay empty whatever the
      // palettes hold.
      dst.Set(dx + x, dy + y, v == 0 ? 0 : dst.Ink(src.Palette()[v]));
    }
}

void MirrorRect(IndexedImage& image, Rect r) {
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int i = 0; i < r.w / 2; ++i) {
      // Both pixels are read before either is written; an odd width leaves the middle column as it
      // is.
      uint8_t a = image.At(r.x + i, y), b = image.At(r.x + r.w - 1 - i, y);
      image.Set(r.x + i, y, b);
      image.Set(r.x + r.w - 1 - i, y, a);
    }
}

void OutlineShapes(IndexedImage& image, Rect r, uint8_t index) {
  auto drawn = [&](int x, int y) {
    // Pixels already in the outline index don't count as drawn, so a second call with the same
    // index adds no second rim.
    return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h && image.At(x, y) != 0 &&
           image.At(x, y) != index;
  };
  std::vector<std::pair<int, int>> rim;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x)
      if (image.At(x, y) == 0 &&
          (drawn(x - 1, y) || drawn(x + 1, y) || drawn(x, y - 1) || drawn(x, y + 1)))
        rim.emplace_back(x, y);
  for (auto [x, y] : rim)
    image.Set(x, y, index);
}

}  // namespace velkor::kit
