/*
 * Paints five 320×240 indexed pictures: a title, a game-over screen, a sky panorama, an outdoor
 * backdrop and a cave backdrop. Each starts from a new image, sets black as the key colour before
 * taking any ink, turns RGB colours into palette indices, and then paints from back to front, so a
 * later step covers an earlier one. Hills, castle and pines share one ridge function, and whatever
 * stands on a hill must repeat that hill's seed and sizes. Noise and random draws use fixed seeds,
 * so changing a seed or the number of draws rearranges the scenery.
 */
#include "kit/DemoPictures.h"

#include <algorithm>
#include <string>

#include "kit/BlockFont.h"
#include "kit/Draw.h"
#include "kit/Noise.h"

namespace velkor::kit {

namespace {

// Takes one ink per colour and keeps their order, because callers blend neighbouring entries of
// the result.
std::vector<uint8_t> Ramp(IndexedImage& img, std::initializer_list<Rgb> colors) {
  std::vector<uint8_t> out;
  for (Rgb c : colors)
    out.push_back(img.Ink(c));
  return out;
}

// A ridge line: the height above `base` of a range of hills at column x.
int Ridge(uint32_t seed, int x, int base, int big, int small, int width = 0) {
  // Cell size times period gives the width, so the hills meet at both edges: at 320 the periods
  // are 5 and 20, for cells of 64 and 16.
  int period = width ? width / 64 : 0;
  int smallPeriod = width ? width / 16 : 0;
  // Noise of 128 leaves the ridge at `base`; with `big` at 18, a value of 192 lifts it by 64 * 18
  // / 128 = 9 rows. The result is a picture row, so higher ground has a smaller number.
  int h = (ValueNoise(seed, x, 0, 64, period) - 128) * big / 128 +
          (ValueNoise(seed + 1, x, 0, 16, smallPeriod) - 128) * small / 128;
  return base - h;
}

// Fills everything below a ridge with a vertical gradient from the ridge down.
void FillBelowRidge(IndexedImage& img, uint32_t seed, int base, int big, int small,
                    const std::vector<uint8_t>& ramp, int depth) {
  for (int x = 0; x < img.Width(); ++x) {
    int top = Ridge(seed, x, base, big, small, img.Width());
    for (int y = std::max(top, 0); y < img.Height(); ++y) {
      // `t` counts sixteenths of a ramp step: the whole part picks the colour and the rest is the
      // dither level toward the next one. With three colours and a depth of 60, 30 rows down gives
      // 16, which is plain `ramp[1]`. Below `depth` the last colour continues.
      int t = std::min((y - top) * 16 * (static_cast<int>(ramp.size()) - 1) / depth,
                       16 * (static_cast<int>(ramp.size()) - 1));
      int i = t / 16;
      uint8_t a = ramp[i], b = ramp[std::min<size_t>(i + 1, ramp.size() - 1)];
      img.Set(x, y, Dither(x, y, t % 16) ? b : a);
    }
  }
}

// Multiplying two draws crowds the stars toward the top: with `bottom` at 120, two draws of 60
// land on row 30, not 60. About one star in twelve is bright and gets four dim arms.
void DrawStars(IndexedImage& img, uint32_t seed, int count, int bottom) {
  SeededRandom rng(seed);
  uint8_t bright = img.Ink({250, 250, 255}), dim = img.Ink({170, 170, 210});
  for (int i = 0; i < count; ++i) {
    int x = rng.Below(img.Width());
    // More stars high up, fewer toward the glow of the horizon.
    int y = rng.Below(bottom) * rng.Below(bottom) / bottom;
    bool big = rng.Below(12) == 0;
    img.Set(x, y, big ? bright : dim);
    if (big) {
      img.Set(x - 1, y, dim), img.Set(x + 1, y, dim), img.Set(x, y - 1, dim),
          img.Set(x, y + 1, dim);
    }
  }
}

// A castle of dark blocks with a few lit windows, standing with its base at (x, baseY).
void DrawCastle(IndexedImage& img, int x, int baseY, uint8_t wall, uint8_t edge, uint8_t lit) {
  FillRect(img, {x, baseY - 40, 60, 40}, wall);
  for (int i = 0; i < 60; i += 8)
    FillRect(img, {x + i, baseY - 44, 5, 4}, wall);
  // Each tower is an x offset, a width and a height; the windows below are an x offset and a
  // height above the base.
  const int towers[][3] = {{-8, 14, 64}, {24, 14, 80}, {56, 12, 58}};
  for (auto [tx, tw, th] : towers) {
    FillRect(img, {x + tx, baseY - th, tw, th}, wall);
    // The roof widens downward from a single pixel and ends just above the tower. A width of 14
    // gives 11 rows, the last 15 pixels wide, so the eaves overhang.
    for (int r = 0; r < tw / 2 + 4; ++r)  // pointed roof
      FillRect(img,
               {x + tx + tw / 2 - (r * (tw / 2 + 1)) / (tw / 2 + 4), baseY - th - (tw / 2 + 4) + r,
                2 * ((r * (tw / 2 + 1)) / (tw / 2 + 4)) + 1, 1},
               wall);
    FillRect(img, {x + tx, baseY - th, 1, th}, edge);
    FillRect(img, {x + tx + tw / 2 - 1, baseY - th + 10, 2, 4}, lit);
  }
  const int windows[][2] = {{8, 24}, {18, 30}, {42, 26}, {48, 18}};
  for (auto [wx, wy] : windows)
    FillRect(img, {x + wx, baseY - wy, 2, 3}, lit);
  FillEllipse(img, {x + 26, baseY - 14, 10, 16}, edge);
}

void DrawPine(IndexedImage& img, int x, int baseY, int height, uint8_t ink) {
  FillRect(img, {x - 1, baseY - 4, 3, 4}, ink);
  for (int r = 0; r < height; ++r) {
    // The half width grows by one every three rows, plus a bulge that restarts every six. Row 5
    // gives 4 and row 6 drops back to 3, which makes the stepped boughs.
    int half = 1 + r * height / 3 / height + (r % 6) / 2;
    FillRect(img, {x - half, baseY - 4 - height + r, 2 * half + 1, 1}, ink);
  }
}

}  // namespace

IndexedImage DrawDemoTitle() {
  IndexedImage img(320, 240);
  img.SetKeyColor({0, 0, 0});
  GradientRect(img, {0, 0, 320, 170},
               Ramp(img, {{16, 16, 52},
                          {30, 26, 80},
                          {64, 44, 112},
                          {120, 64, 120},
                          {196, 100, 110},
                          {246, 160, 96},
                          {255, 210, 140}}));
  DrawStars(img, 7, 150, 120);
  // The rising sun's glow behind the hills.
  uint8_t glow1 = img.Ink({255, 224, 160}), glow2 = img.Ink({255, 244, 210});
  for (int y = 120; y < 170; ++y)
    for (int x = 190; x < 290; ++x) {
      // Tripling the vertical term flattens the glow. Between radius 26 and radius 40 the dither
      // level falls from 16 to 0, so the outer ring fades into the sky.
      int dx = x - 240, dy = y - 168;
      int d2 = dx * dx + dy * dy * 3;
      if (d2 < 26 * 26)
        img.Set(x, y, glow2);
      else if (d2 < 40 * 40 && Dither(x, y, 16 - (d2 - 26 * 26) * 16 / (40 * 40 - 26 * 26)))
        img.Set(x, y, glow1);
    }
  // The hills come after the stars and the glow so that they hide whatever reaches below the
  // ridge.
  FillBelowRidge(img, 21, 150, 18, 5, Ramp(img, {{120, 80, 130}, {96, 66, 116}, {80, 56, 104}}),
                 60);
  FillBelowRidge(img, 33, 178, 14, 4, Ramp(img, {{60, 44, 86}, {46, 36, 70}, {34, 28, 56}}), 40);
  uint8_t wall = img.Ink({30, 24, 48}), edge = img.Ink({70, 54, 96}),
          lit = img.Ink({255, 220, 120});
  // Column 256 is the middle of the 60-pixel wall that starts at 226. The other ridge arguments
  // must match the range drawn just before, or the castle would float or sink; the extra 4 rows
  // set its base into the hill.
  DrawCastle(img, 226, Ridge(33, 256, 178, 14, 4, 320) + 4, wall, edge, lit);
  FillBelowRidge(img, 47, 214, 10, 3, Ramp(img, {{26, 34, 40}, {18, 24, 30}, {12, 14, 20}}), 26);
  uint8_t tree = img.Ink({14, 20, 26});
  SeededRandom rng(91);
  for (int i = 0; i < 26; ++i) {
    int x = rng.Below(320);
    // A skipped pine draws no height, so changing these limits also changes the position and size
    // of the pines after it.
    if (x > 110 && x < 210) continue;  // keep the middle calm for the command window
    DrawPine(img, x, Ridge(47, x, 214, 10, 3, 320) + 6, 14 + rng.Below(16), tree);
  }
  DrawBlockLogo(img, "VELKOR", 32, 6,
                Ramp(img, {{255, 250, 210}, {255, 226, 130}, {236, 176, 70}, {190, 120, 40}}),
                img.Ink({40, 20, 30}), img.Ink({20, 12, 36}));
  // A thin ornament under the name.
  uint8_t gold = img.Ink({236, 190, 90});
  FillRect(img, {100, 84, 120, 1}, gold);
  // The row widths 1, 3, 5, 7, 5, 3, 1 form a diamond centred on the gold line.
  for (int i = -3; i <= 3; ++i) {
    int half = 3 - std::abs(i);
    FillRect(img, {160 - half, 84 + i, 2 * half + 1, 1}, gold);
  }
  return img;
}

IndexedImage DrawDemoGameOver() {
  IndexedImage img(320, 240);
  img.SetKeyColor({0, 0, 0});
  GradientRect(img, {0, 0, 320, 240},
               Ramp(img, {{8, 6, 10}, {24, 8, 14}, {54, 14, 22}, {80, 20, 28}, {40, 10, 16}}));
  // A sword planted in a mound, under a pale shaft of light.
  uint8_t shaft = img.Ink({110, 44, 54});
  for (int y = 0; y < 200; ++y)
    for (int x = 130; x < 190; ++x) {
      // The shaft widens by a pixel on each side every 8 rows and thins out sideways: on row 80
      // `half` is 20, and 10 pixels off centre the dither level is 3 instead of 6.
      int half = 10 + y / 8;
      if (std::abs(x - 160) < half && Dither(x, y, 6 - std::abs(x - 160) * 6 / half))
        img.Set(x, y, shaft);
    }
  FillEllipse(img, {90, 196, 140, 40}, img.Ink({20, 10, 14}));
  FillEllipse(img, {100, 198, 120, 24}, img.Ink({34, 16, 22}));
  uint8_t blade = img.Ink({170, 170, 186}), bladeDark = img.Ink({100, 100, 120}),
          hilt = img.Ink({150, 110, 50}), grip = img.Ink({70, 40, 30});
  // The blade is drawn after the mound and reaches down to row 205, so its lower end overlaps the
  // earth.
  FillRect(img, {157, 140, 6, 66}, blade);
  FillRect(img, {160, 140, 3, 66}, bladeDark);
  FillRect(img, {146, 134, 28, 5}, hilt);
  FillRect(img, {158, 116, 4, 18}, grip);
  FillEllipse(img, {156, 110, 8, 8}, hilt);
  DrawBlockLogo(img, "GAME OVER", 64, 4,
                Ramp(img, {{240, 210, 210}, {210, 120, 120}, {160, 50, 60}}), img.Ink({10, 4, 6}),
                img.Ink({4, 2, 4}));
  return img;
}

IndexedImage DrawDemoPanorama() {
  IndexedImage img(320, 240);
  img.SetKeyColor({0, 0, 0});
  std::vector<uint8_t> sky =
      Ramp(img, {{70, 130, 210}, {96, 156, 226}, {130, 186, 236}, {170, 212, 244}});
  std::vector<uint8_t> cloud = Ramp(img, {{176, 192, 220}, {214, 226, 242}, {248, 250, 255}});
  // Clouds from three octaves of noise whose lattices divide the picture's size, so that the
  // panorama repeats without a seam in both directions.
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      // The weights 4, 2 and 1 are divided by their sum, so the mix keeps the range of a single
      // octave. In each octave cell size times period is 320, the picture's width.
      int n = (ValueNoise(5, x, y, 40, 8) * 4 + ValueNoise(6, x, y, 20, 16) * 2 +
               ValueNoise(7, x, y, 10, 32)) /
              7;
      // Each band of 80 rows dithers from one sky colour to the next: row 120 is band 1 at level
      // 8, an even mix of `sky[1]` and `sky[2]`.
      int band = (y % 240) * 3 / 240;
      uint8_t base = sky[std::min(band + (Dither(x, y, (y % 80) / 5) ? 1 : 0), 3)];
      if (n > 142) {
        // Noise of 143 to 149 gives level 0, 150 to 157 level 1 and anything higher level 2. A
        // pixel whose noise six rows up is lower by more than 6 counts as an upper side and gains
        // a level.
        int level = std::min((n - 142) / 8, 2);
        // Lit from above: the sky-side of each cloud is brighter.
        int above = (ValueNoise(5, x, y - 6, 40, 8) * 4 + ValueNoise(6, x, y - 6, 20, 16) * 2 +
                     ValueNoise(7, x, y - 6, 10, 32)) /
                    7;
        if (above < n - 6) level = std::min(level + 1, 2);
        // Just above the threshold, from 143 to 146, part of the sky shows through, which softens
        // the cloud's rim.
        base = n < 147 && Dither(x, y, 8) ? base : cloud[level];
      }
      img.Set(x, y, base);
    }
  return img;
}

IndexedImage DrawDemoBackdrop() {
  IndexedImage img(320, 240);
  img.SetKeyColor({0, 0, 0});
  GradientRect(img, {0, 0, 320, 124},
               Ramp(img, {{84, 140, 214}, {120, 176, 232}, {176, 214, 240}, {214, 232, 236}}));
  uint8_t cloud = img.Ink({246, 248, 252}), cloudShade = img.Ink({210, 222, 240});
  const int clouds[][4] = {
      {30, 20, 70, 14}, {60, 14, 40, 12}, {210, 34, 80, 14}, {240, 26, 40, 12}, {140, 54, 50, 8}};
  // The lighter ellipse is narrower and sits higher, so the shade stays visible along the
  // underside.
  for (auto [x, y, w, h] : clouds) {
    FillEllipse(img, {x, y + 2, w, h}, cloudShade);
    FillEllipse(img, {x + 2, y, w - 4, h - 2}, cloud);
  }
  FillBelowRidge(img, 61, 92, 12, 3, Ramp(img, {{120, 160, 170}, {104, 146, 150}}), 30);
  // The depth of 136 is 240 - 104, so the green gradient stretches from the ridge's base row to
  // the lower edge.
  FillBelowRidge(
      img, 62, 104, 6, 2,
      Ramp(img, {{104, 156, 96}, {92, 148, 80}, {80, 138, 70}, {66, 124, 60}, {54, 110, 52}}), 136);
  // Grass tufts that grow with nearness.
  SeededRandom rng(63);
  uint8_t tuft = img.Ink({120, 180, 90}), tuftDark = img.Ink({40, 90, 44});
  for (int i = 0; i < 420; ++i) {
    int x = rng.Below(320), y = 110 + rng.Below(130);
    // Size runs from 1 at row 110 to 4 near the lower edge; each step adds two outer blades and a
    // middle one, fanning upward.
    int size = 1 + (y - 110) / 40;
    for (int s = 0; s < size; ++s) {
      img.Set(x - s, y - s - 1, tuft);
      img.Set(x + s, y - s - 1, tuft);
      img.Set(x, y - s - 2, tuft);
    }
    img.Set(x, y, tuftDark);
  }
  // A worn path winding off toward the hills, narrowing with distance.
  uint8_t dirt = img.Ink({176, 146, 100}), dirtDark = img.Ink({146, 114, 76}),
          dirtEdge = img.Ink({110, 100, 60}), pebble = img.Ink({206, 190, 150});
  for (int y = 104; y < 240; ++y) {
    int depth = y - 104;
    // Squaring the depth widens the path ever faster: the half width is 2 at row 104 and 62 at row
    // 239. The sideways drift is scaled by depth too, so the far end stays near column 150.
    int half = 2 + depth * depth / 300;
    int cx = 150 + (ValueNoise(64, 0, y, 48) - 128) * depth / 400 + depth / 5;
    for (int x = cx - half - 1; x <= cx + half + 1; ++x) {
      // The loop runs one pixel past each side; there `edge` is -1 and only a dithered fringe is
      // set, so the path blends into the grass.
      int edge = half - std::abs(x - cx);
      if (edge < 0) {
        if (Dither(x, y, 8)) img.Set(x, y, dirtEdge);
        continue;
      }
      img.Set(x, y, edge == 0 ? dirtEdge : (Dither(x, y, 2 + edge % 3) ? dirtDark : dirt));
    }
    if (Hash(65, 0, y) % 3 == 0 && half > 6) {
      // The range keeps the pebble and its shadow inside the border: with `half` at 7 the pebble
      // lies within 5 pixels of `cx`, and its shadow at most 6 to the right.
      int px =
          cx - half + 2 + static_cast<int>(Hash(66, 0, y) % static_cast<uint32_t>(2 * half - 3));
      img.Set(px, y, pebble);
      img.Set(px + 1, y, dirtDark);
    }
  }
  return img;
}

IndexedImage DrawDemoCaveBackdrop() {
  IndexedImage img(320, 240);
  img.SetKeyColor({0, 0, 0});
  std::vector<uint8_t> rock =
      Ramp(img, {{18, 16, 26}, {30, 28, 42}, {46, 42, 60}, {66, 60, 80}, {90, 84, 104}});
  // The cave wall: lumpy rock, lit from the upper left, darker toward the ceiling.
  auto height = [](int x, int y) {
    return ValueNoise(81, x, y, 24) * 3 + ValueNoise(82, x, y, 8) * 2 + ValueNoise(83, x, y, 4);
  };
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      int slope = (height(x - 1, y - 1) - height(x + 1, y + 1)) / 3;
      int shade = 40 + y / 3 + slope;
      // The slope can push `shade` out of range, and a negative value would index before the ramp.
      // After the clamp `t` is at most 63; a shade of 80 gives 20, which is `rock[1]` with a
      // little `rock[2]`.
      int t = std::clamp(shade, 0, 255) * 4 * 16 / 256;
      img.Set(x, y, Dither(x, y, t % 16) ? rock[std::min(t / 16 + 1, 4)] : rock[t / 16]);
    }
  // The floor: flagstones running off toward the far wall.
  std::vector<uint8_t> floor =
      Ramp(img, {{50, 46, 56}, {72, 66, 74}, {96, 88, 94}, {120, 112, 114}});
  uint8_t seam = img.Ink({26, 24, 32});
  for (int y = 120; y < 240; ++y) {
    int depth = y - 120;
    for (int x = 0; x < 320; ++x) {
      // A pool of light in the middle where the battle takes place.
      int dx = (x - 160) * 100 / 170, dy = (y - 175) * 100 / 70;
      // The light falls from 100 at (160, 175) to 0 on an ellipse with radii of 170 and 70.
      int light = std::max(0, 100 - (dx * dx + dy * dy) / 100);
      int t = std::min(light * 3 * 16 / 100, 47);
      uint8_t v = Dither(x, y, t % 16) ? floor[std::min(t / 16 + 1, 3)] : floor[t / 16];
      // Rows of slabs grow apart as they come closer; within a row the joints converge on a
      // point above the far wall and are staggered from row to row.
      int band = 0;
      bool row = false;
      for (int k = 1; k < 12; ++k) {
        // The squares place the seams at depths 2, 7, 14 and so on up to 119, the last floor row.
        // For `k` = 1 the edge is -1, so even depth 0 belongs to a band.
        int edge = k * k * 120 / 121 - 1;
        if (depth == edge) row = true;
        if (depth > edge) band = k;
      }
      // Dividing by `depth + 30` makes the joints meet 30 rows above the floor's start. A slab is
      // 40 units wide, which is 10 pixels at depth 0 and 40 at depth 90; odd bands shift by half a
      // slab.
      int u = (x - 160) * 120 / (depth + 30) + 400 + (band % 2) * 20;
      // The hash depends on slab and band alone, so a chosen slab, about one in three, is speckled
      // darker as a whole. Seams come afterwards and stay unbroken.
      if (Hash(85, u / 40, band) % 3 == 0 && !Dither(x, y, 12)) v = floor[std::max(t / 16 - 1, 0)];
      if (row || u % 40 == 0) v = seam;
      img.Set(x, y, v);
    }
  }
  // Rubble where the wall meets the floor.
  SeededRandom rubble(86);
  for (int i = 0; i < 60; ++i) {
    int x = rubble.Below(320), w = 3 + rubble.Below(8), h = 2 + rubble.Below(4);
    int y = 118 + rubble.Below(6) - h;
    // The dark ellipse is one pixel larger from the same corner, so it shows as a shadow at the
    // lower right.
    FillEllipse(img, {x, y, w, h + 1}, rock[0]);
    FillEllipse(img, {x, y, w - 1, h}, rock[2]);
    img.Set(x + 1, y + 1, rock[3]);
  }
  FillRect(img, {0, 119, 320, 1}, seam);
  // Stalactites hanging from the ceiling, lit on their left.
  SeededRandom rng(84);
  uint8_t lit = rock[3], dark = rock[0];
  for (int i = 0; i < 14; ++i) {
    int x = rng.Below(320), length = 12 + rng.Below(36), width = 4 + rng.Below(8);
    for (int y = 0; y < length; ++y) {
      // Adding 1 keeps the tip two pixels wide, leaving separate pixels for the lit and the dark
      // side. With width 8 and length 20, the stalactite is 10 pixels wide at the ceiling and 6
      // halfway down.
      int half = width * (length - y) / length / 2 + 1;
      FillRect(img, {x - half, y, 2 * half, 1}, rock[1]);
      img.Set(x - half, y, lit);
      img.Set(x + half - 1, y, dark);
    }
  }
  // Glowing crystals growing from the foot of the walls.
  uint8_t crystal = img.Ink({90, 200, 220}), crystalLight = img.Ink({210, 250, 250}),
          crystalDark = img.Ink({40, 110, 150}), glow = img.Ink({50, 90, 110});
  const int clusters[][2] = {{34, 124}, {92, 118}, {236, 120}, {290, 128}};
  for (auto [cx, cy] : clusters) {
    // The halo is painted before the shards so that they stand out in front of it; its dither
    // level drops from 7 at the centre toward 0 at the rim.
    for (int y = -24; y < 10; ++y)
      for (int x = -26; x < 26; ++x)
        if (int r2 = x * x + 4 * y * y;
            r2 < 26 * 26 && Dither(cx + x, cy + y, 7 - r2 * 7 / (26 * 26)))
          img.Set(cx + x, cy + y, glow);
    const int shards[][3] = {{-8, 14, 3}, {-2, 22, 4}, {5, 16, 3}, {10, 10, 2}};
    for (auto [sx, h, w] : shards) {
      FillRect(img, {cx + sx, cy - h, w, h}, crystal);
      FillRect(img, {cx + sx, cy - h, 1, h}, crystalLight);
      FillRect(img, {cx + sx + w - 1, cy - h, 1, h}, crystalDark);
      // The tip is inset by a pixel on each side; the minimum of 1 keeps one on the shard of width
      // 2, where the inset would leave nothing.
      FillRect(img, {cx + sx + 1, cy - h - 2, std::max(w - 2, 1), 2}, crystal);
    }
  }
  return img;
}

}  // namespace velkor::kit
