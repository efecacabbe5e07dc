// Drawing primitives of the kit's recipes: rectangles, ellipses, lines, ordered dithering between
// two palette entries, copies and outlines, all on palette indices and all integer arithmetic.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/IndexedImage.h"

namespace velkor::kit {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

void FillRect(IndexedImage& image, Rect r, uint8_t index);
void OutlineRect(IndexedImage& image, Rect r, uint8_t index);
// The ellipse that fits the box r exactly (a w×h box gives a w×h shape, even sizes included).
bool InEllipse(Rect r, int x, int y);
void FillEllipse(IndexedImage& image, Rect r, uint8_t index);
void OutlineEllipse(IndexedImage& image, Rect r, uint8_t index);
void Line(IndexedImage& image, int x0, int y0, int x1, int y1, uint8_t index);

// Ordered 4×4 dithering: true on `level` of every 16 pixels (0 never, 16 always), spread evenly.
bool Dither(int x, int y, int level);
// Each pixel of r becomes b where Dither says so at the given level, else a.
void DitherRect(IndexedImage& image, Rect r, uint8_t a, uint8_t b, int level);
// A top-to-bottom gradient through the ramp's entries, dithered between neighbouring entries.
void GradientRect(IndexedImage& image, Rect r, const std::vector<uint8_t>& ramp);

// Copies a rectangle of src to (dx, dy); with skipZero, index 0 of src leaves dst unchanged.
// The two images must share a palette (the same image, or one built the same way).
void CopyRect(IndexedImage& dst, int dx, int dy, const IndexedImage& src, Rect from, bool skipZero);
// As CopyRect, but the colours of src are looked up (and added) in dst's palette.
void CopyRemapped(IndexedImage& dst, int dx, int dy, const IndexedImage& src, Rect from,
                  bool skipZero);
// Mirrors the rectangle left to right in place.
void MirrorRect(IndexedImage& image, Rect r);
// Every index-0 pixel of r that touches a drawn pixel of r (left, right, above, below) gets index:
// the one-pixel dark rim that makes small sprites read clearly.
void OutlineShapes(IndexedImage& image, Rect r, uint8_t index);

}  // namespace velkor::kit
