#include "kit/DemoEventPictures.h"

#include <cstdlib>

#include "kit/BlockFont.h"
#include "kit/Draw.h"
#include "kit/Noise.h"

namespace velkor::kit {

namespace {

// Inside the shield of a w×h box: straight sides down to two thirds, then a point.
bool InShield(int x, int y, int w, int h) {
  if (x < 0 || y < 0 || x >= w || y >= h) return false;
  const int straight = h * 2 / 3;
  if (y < straight) return true;
  // The sides close in linearly to the point at the bottom centre.
  const int half = w / 2;
  const int inset = (y - straight) * half / (h - straight);
  return std::abs(2 * x + 1 - w) < 2 * (half - inset);
}

// Whether (x, y) lies in a five-pointed star about (cx, cy), by the even-odd rule over its ten
// corners (outer radius 14, inner 6), in integers.
bool InStar(int x, int y, int cx, int cy) {
  // Corners (outer, inner alternating) of a star of radii 14 and 6, top point first.
  static const int kCorners[10][2] = {{0, -14}, {4, -5},  {13, -4}, {6, 2},    {8, 11},
                                      {0, 5},   {-8, 11}, {-6, 2},  {-13, -4}, {-4, -5}};
  const int px = x - cx, py = y - cy;
  bool inside = false;
  for (int i = 0, j = 9; i < 10; j = i++) {
    const int xi = kCorners[i][0], yi = kCorners[i][1];
    const int xj = kCorners[j][0], yj = kCorners[j][1];
    if ((yi > py) != (yj > py) && ((px - xi) * (yj - yi) < (xj - xi) * (py - yi)) == (yj > yi))
      inside = !inside;
  }
  return inside;
}

}  // namespace

IndexedImage DrawDemoCrest() {
  IndexedImage img(64, 64);
  img.SetKeyColor({0, 0, 0});
  const uint8_t rimDark = img.Ink({110, 70, 20}), rim = img.Ink({214, 170, 60}),
                rimLight = img.Ink({250, 226, 130});
  const uint8_t field = img.Ink({40, 70, 150}), fieldDark = img.Ink({26, 46, 110});
  const uint8_t star = img.Ink({250, 240, 200}), starShade = img.Ink({220, 190, 110});
  const int w = 56, h = 60, ox = 4, oy = 2;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (!InShield(x, y, w, h)) continue;
      const bool inner = InShield(x - 4, y - 4, w - 8, h - 9);
      uint8_t c;
      if (!inner)
        c = y < 3 || x < 3 ? rimLight : (x > w - 4 ? rimDark : rim);
      else
        c = Dither(x, y, (x + y) * 10 / (w + h)) ? fieldDark : field;
      img.Set(ox + x, oy + y, c);
    }
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      if (InStar(x, y, 32, 27)) img.Set(x, y, x >= 32 ? starShade : star);
  OutlineShapes(img, {0, 0, 64, 64}, img.Ink({20, 14, 10}));
  return img;
}

IndexedImage DrawDemoBanner() {
  IndexedImage img(160, 40);
  img.SetKeyColor({0, 0, 0});
  const uint8_t cloth = img.Ink({170, 30, 40}), clothDark = img.Ink({120, 18, 30});
  const uint8_t gold = img.Ink({230, 190, 70}), goldDark = img.Ink({150, 110, 30});
  // The cloth, its lower edge cut into three swallowtails.
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 160; ++x) {
      const int notch = 6 - std::abs((x % 54) - 27) * 6 / 27;
      if (y >= 34 + (6 - notch) || y >= 40) continue;
      img.Set(x, y, Dither(x, y, y / 5) ? clothDark : cloth);
    }
  FillRect(img, {0, 0, 160, 3}, gold);
  FillRect(img, {0, 3, 160, 1}, goldDark);
  FillRect(img, {0, 0, 3, 34}, gold);
  FillRect(img, {157, 0, 3, 34}, goldDark);
  DrawBlockText(img, 80 - 7 * 6, 10, "WELCOME", 2, 2, goldDark);
  DrawBlockText(img, 80 - 7 * 6 - 1, 9, "WELCOME", 2, 2, gold);
  return img;
}

IndexedImage DrawDemoCloud() {
  IndexedImage img(96, 48);
  img.SetKeyColor({0, 0, 0});
  const uint8_t light = img.Ink({252, 252, 255}), mid = img.Ink({226, 232, 244}),
                shade = img.Ink({184, 194, 216});
  // Overlapping puffs, with noise along the rim so the outline is soft.
  const Rect puffs[] = {
      {4, 20, 40, 24}, {22, 6, 36, 32}, {46, 12, 34, 28}, {64, 22, 28, 22}, {12, 26, 72, 20}};
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 96; ++x) {
      bool in = false;
      for (const Rect& r : puffs)
        in = in || InEllipse(r, x, y);
      if (!in) continue;
      const int n = ValueNoise(41, x, y, 6);
      uint8_t c = y < 18 ? light : (y < 30 ? mid : shade);
      if (y >= 14 && y < 34 && Dither(x, y, n / 32)) c = y < 24 ? light : shade;
      img.Set(x, y, c);
    }
  return img;
}

}  // namespace velkor::kit
