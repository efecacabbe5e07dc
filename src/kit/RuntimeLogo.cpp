/*
 * Paints the start-up picture in layers, each over the one before: a dithered glow, a gem worked
 * out row by row, then a highlight and the lettering.
 */
#include "kit/RuntimeLogo.h"

#include <algorithm>
#include <cstdlib>

#include "kit/BlockFont.h"
#include "kit/Draw.h"

namespace velkor::kit {

IndexedImage DrawStartupLogo() {
  IndexedImage img(320, 240);
  img.SetKeyColor({0, 0, 0});
  // A dark field that brightens softly toward the emblem.
  const Rgb field[4] = {{8, 8, 16}, {14, 14, 28}, {20, 22, 42}, {28, 30, 58}};
  uint8_t fieldInks[4];
  for (int i = 0; i < 4; ++i)
    fieldInks[i] = img.Ink(field[i]);
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      // Scaling dy by 4/3 makes the glow around (160, 96) wider than it is high.
      int dx = x - 160, dy = (y - 96) * 4 / 3;
      int d = dx * dx + dy * dy;
      // t falls from 48 at the centre to 0 at distance 150. t / 16 picks the ink and t % 16 the
      // dither level: 40 gives ink 2, level 8. At 48 the next ink would be 4, hence the cap at 3.
      int t = std::max(0, 48 - d * 48 / (150 * 150));
      img.Set(x, y, Dither(x, y, t % 16) ? fieldInks[std::min(t / 16 + 1, 3)] : fieldInks[t / 16]);
    }
  // The emblem: a cut gem, its facets lit from the upper left.
  const Rgb facets[4] = {{120, 200, 240}, {70, 140, 210}, {40, 90, 170}, {24, 56, 120}};
  uint8_t rim = img.Ink({230, 240, 250});
  for (int y = 0; y < 70; ++y)
    for (int x = -40; x <= 40; ++x) {
      int top = 22;  // crown rows above the girdle, pavilion below
      // Half the row's width: 24 at the top, 40 at the girdle, 20 at y 46 and 1 in the last row.
      int half = y < top ? 24 + y * 16 / top : 40 - (y - top) * 40 / (70 - top);
      if (std::abs(x) > half) continue;
      int facet;
      if (y < top)
        facet = x < -8 + y / 2 ? 0 : (x > 8 - y / 2 ? 2 : 1);
      else
        facet = x < 0 ? (std::abs(x) * 70 > half * 35 ? 1 : 2) : (x * 70 > half * 35 ? 3 : 2);
      bool edge = std::abs(x) >= half - 1 || y == 0 || y == top;
      img.Set(160 + x, 62 + y, edge ? rim : img.Ink(facets[facet]));
    }
  uint8_t sparkle = img.Ink({255, 255, 255});
  FillRect(img, {140, 70, 1, 9}, sparkle);
  FillRect(img, {136, 74, 9, 1}, sparkle);
  DrawBlockLogo(img, "VELKOR", 152, 5,
                {img.Ink({250, 250, 255}), img.Ink({200, 210, 230}), img.Ink({150, 160, 190})},
                img.Ink({4, 4, 10}), img.Ink({2, 2, 6}));
  return img;
}

}  // namespace velkor::kit
