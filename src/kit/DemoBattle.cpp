/*
 * Draws the demo's monsters and its sheet of battle animations from shapes, ramps of colour and
 * seeded noise. Each monster is painted back to front on a canvas of its own, where later parts
 * cover the joins of earlier ones, and gets its dark rim last. The animation sheet is one image
 * whose cell functions take the cell's top left corner and either a frame number or the values for
 * that frame. Random details come from fixed seeds, so a given frame draws from the same random
 * sequence on every run.
 */
#include "kit/DemoBattle.h"

#include <algorithm>
#include <cmath>

#include "kit/DemoArt.h"
#include "kit/Draw.h"
#include "kit/Noise.h"

namespace velkor::kit {

namespace {

const Rgb kRim{26, 20, 32};

// The indices come back in the order of the colours given; ShadedBlob depends on that order
// running from dark to light.
std::vector<uint8_t> Ramp(IndexedImage& img, std::initializer_list<Rgb> colors) {
  std::vector<uint8_t> out;
  for (Rgb c : colors)
    out.push_back(img.Ink(c));
  return out;
}

// A round body shaded from a lit top left to a dark bottom right: ramp runs dark to light.
void ShadedBlob(IndexedImage& img, Rect r, const std::vector<uint8_t>& ramp) {
  // The ramp needs at least one colour. Four colours give three steps, and t below then runs from
  // 0 to 48 in sixteenths of a step.
  int steps = static_cast<int>(ramp.size()) - 1;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) {
      if (!InEllipse(r, x, y)) continue;
      // Light falls off with the distance from a point up and to the left of the centre.
      int lx = r.x + r.w / 3, ly = r.y + r.h / 4;
      // Distances are in percent of the width and height, so the shading keeps its shape on flat
      // and tall bodies alike.
      int d = (std::abs(x - lx) * 100 / r.w + std::abs(y - ly) * 100 / r.h);
      // With four colours, d = 0 gives t = 48 and the lightest colour, while d = 55 gives t = 24,
      // which is step 1 with remainder 8, a dither between ramp[1] and ramp[2]. From d = 110 on
      // the darkest colour is left.
      int t = std::clamp((110 - d) * steps * 16 / 110, 0, steps * 16);
      int i = t / 16;
      // At the lightest step i + 1 would lie past the ramp, hence the min.
      img.Set(x, y, Dither(x, y, t % 16) ? ramp[std::min(i + 1, steps)] : ramp[i]);
    }
}

IndexedImage DrawSlime() {
  IndexedImage img(48, 40);
  auto body = Ramp(img, {{20, 90, 90}, {36, 130, 120}, {60, 170, 150}, {110, 210, 180}});
  // The body ends at row 38 and so leaves the last row of the canvas free.
  ShadedBlob(img, {2, 10, 44, 29}, body);
  FillEllipse(img, {19, 3, 10, 12}, body[1]);
  FillEllipse(img, {20, 4, 6, 8}, body[2]);
  FillEllipse(img, {9, 14, 8, 5}, img.Ink({220, 250, 236}));
  uint8_t eye = img.Ink({20, 24, 30}), white = img.Ink({250, 250, 250});
  FillEllipse(img, {15, 19, 6, 8}, eye);
  FillEllipse(img, {27, 19, 6, 8}, eye);
  img.Set(16, 20, white), img.Set(28, 20, white);
  Line(img, 20, 30, 24, 32, eye);
  Line(img, 24, 32, 28, 30, eye);
  OutlineShapes(img, {0, 0, 48, 40}, img.Ink(kRim));
  return img;
}

IndexedImage DrawBat() {
  IndexedImage img(72, 44);
  uint8_t wing = img.Ink({90, 50, 110}), wingDark = img.Ink({60, 30, 80}),
          bone = img.Ink({140, 90, 150});
  // Wings: a membrane rising to a high tip, its lower edge scalloped between the fingers; the
  // right wing is the left one mirrored.
  for (int x = 2; x < 30; ++x) {
    int top = 3 + (x - 2) * 11 / 28;
    int thick = 4 + (x - 2) * 14 / 28;
    // Runs from -4 to 4 over nine columns. The line below lifts the edge by (16 - scallop²) / 4,
    // which is 4 rows in the middle of an arc and 0 at its ends, where the points hang down.
    int scallop = (x + 2) % 9 - 4;
    int bottom = top + thick - (16 - scallop * scallop) / 4;
    for (int y = top; y <= bottom; ++y) {
      uint8_t v = y > bottom - 2 ? wingDark : wing;
      img.Set(x, y, v);
      // Column x has its mirror image at 71 - x on a canvas 72 wide.
      img.Set(71 - x, y, v);
    }
  }
  for (int f : {3, 11, 20}) {
    // The upper edge of the wing at this column, by the formula used for top. The fingers end at
    // (3, 3), (11, 14) and (20, 18).
    int tipY = 3 + (f - 2) * 11 / 28;
    Line(img, 30, 15, f, tipY + (f == 3 ? 0 : 8), bone);
    Line(img, 41, 15, 71 - f, tipY + (f == 3 ? 0 : 8), bone);
  }
  auto body = Ramp(img, {{50, 26, 60}, {80, 44, 96}, {120, 74, 136}});
  // Painted after the wings, so that the body hides the roots of the fingers at columns 30 and 41.
  ShadedBlob(img, {27, 10, 18, 24}, body);
  // The rows are 1, 1, 2, 2, 3 and 3 pixels wide; the left ear widens to the right, the right ear
  // to the left.
  for (int i = 0; i < 6; ++i) {  // pointed ears
    FillRect(img, {29, 5 + i, 1 + i / 2, 1}, body[1]);
    FillRect(img, {43 - i / 2, 5 + i, 1 + i / 2, 1}, body[1]);
  }
  uint8_t eye = img.Ink({250, 70, 60}), fang = img.Ink({250, 250, 240});
  FillRect(img, {31, 16, 3, 2}, eye);
  FillRect(img, {38, 16, 3, 2}, eye);
  FillRect(img, {33, 22, 1, 3}, fang);
  FillRect(img, {38, 22, 1, 3}, fang);
  OutlineShapes(img, {0, 0, 72, 44}, img.Ink(kRim));
  return img;
}

IndexedImage DrawGolem() {
  IndexedImage img(72, 88);
  auto stone = Ramp(img, {{70, 66, 70}, {104, 98, 96}, {140, 132, 124}, {176, 168, 154}});
  uint8_t crack = img.Ink({50, 46, 52}), moss = img.Ink({90, 130, 60}),
          glow = img.Ink({255, 200, 90}), glowCore = img.Ink({255, 250, 210});
  ShadedBlob(img, {18, 82, 14, 6}, stone);
  FillRect(img, {20, 64, 12, 20}, stone[1]);
  // The right leg takes the darkest stone and the left one a light edge, to agree with the light
  // from the top left in ShadedBlob.
  FillRect(img, {40, 64, 12, 20}, stone[0]);
  FillRect(img, {20, 64, 3, 20}, stone[2]);
  FillRect(img, {18, 80, 16, 6}, stone[1]);
  FillRect(img, {38, 80, 16, 6}, stone[0]);
  ShadedBlob(img, {12, 24, 48, 46}, stone);  // torso
  ShadedBlob(img, {0, 28, 18, 40}, stone);   // arms
  ShadedBlob(img, {54, 28, 18, 40}, stone);
  ShadedBlob(img, {0, 58, 18, 16}, stone);  // fists
  ShadedBlob(img, {54, 58, 18, 16}, stone);
  ShadedBlob(img, {24, 4, 24, 24}, stone);  // head
  FillRect(img, {29, 14, 5, 3}, glow);
  FillRect(img, {39, 14, 5, 3}, glow);
  img.Set(31, 15, glowCore), img.Set(41, 15, glowCore);
  FillEllipse(img, {31, 36, 10, 10}, glow);  // a rune glowing in its chest
  FillEllipse(img, {33, 38, 6, 6}, glowCore);
  Line(img, 18, 40, 24, 50, crack);
  Line(img, 24, 50, 22, 58, crack);
  Line(img, 50, 30, 46, 40, crack);
  Line(img, 5, 36, 9, 44, crack);
  // Moss grows where the pixel two rows up is blank, so on the top rows of a shape, and reaches
  // one row further down. This has to come before the outline, whose ink would count as stone in
  // these tests. Nothing is drawn above row 4, so y - 2 is not negative when it is read.
  for (int y = 0; y < 88; ++y)
    for (int x = 0; x < 72; ++x)
      if (img.At(x, y) && img.At(x, y - 2) == 0 && ValueNoise(3, x, y, 6) > 150)
        img.Set(x, y, moss), img.Set(x, y + 1, moss);
  OutlineShapes(img, {0, 0, 72, 88}, img.Ink(kRim));
  return img;
}

// One cell of the slash: a curved blade of light swept from the top right to the bottom left,
// shown from `from` to `to` along its length (in 1/100) and thinned by `fade` (0..16).
void DrawSlashCell(IndexedImage& img, int ox, int oy, int from, int to, int fade) {
  uint8_t core = img.Ink({255, 255, 255}), mid = img.Ink({200, 240, 255}),
          outer = img.Ink({90, 160, 240});
  const double x0 = 84, y0 = 10, x1 = 12, y1 = 86;
  double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy, len = std::sqrt(len2);
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 96; ++x) {
      // Position along the axis from (84, 10) to (12, 86): 0 at the top right end, 1 at the bottom
      // left.
      double t = ((x - x0) * dx + (y - y0) * dy) / len2;
      if (t < from / 100.0 || t > to / 100.0) continue;
      // A parabola, 0 at both ends and 1 in the middle; it gives the blade its curve as well as
      // its pointed ends.
      double bow = 4 * t * (1 - t);
      // Signed distance from the curve, which lies up to 14 pixels to the upper left of the
      // straight axis.
      double d = ((x - x0) * dy - (y - y0) * dx) / len + 14 * bow;
      // Half the blade's thickness: 8 pixels in the middle at fade 0, 5 at fade 6 and 2.5 at fade
      // 11.
      double width = 8 * bow * (16 - fade) / 16.0;
      double a = std::abs(d);
      if (a >= width) continue;
      uint8_t v = a < width * 0.35 ? core : (a < width * 0.7 ? mid : outer);
      // The outer band is dithered, so the blade has a soft edge.
      if (v == outer && !Dither(x, y, 10)) continue;
      img.Set(ox + x, oy + y, v);
    }
}

void DrawSparkCell(IndexedImage& img, int ox, int oy, int frame) {
  uint8_t core = img.Ink({255, 255, 240}), yellow = img.Ink({255, 230, 110}),
          orange = img.Ink({250, 150, 50});
  static const int kCore[5] = {5, 9, 11, 7, 3};
  static const int kRayEnd[5] = {12, 24, 36, 42, 46};
  static const int kRayStart[5] = {0, 0, 6, 18, 30};
  // Directions in tenths of a pixel. (7, 7) is about as long as (10, 0), so only the factors 6 and
  // 10 below make the diagonals shorter.
  const int dirs[8][2] = {{10, 0}, {7, 7}, {0, 10}, {-7, 7}, {-10, 0}, {-7, -7}, {0, -10}, {7, -7}};
  int cx = ox + 48, cy = oy + 48;
  for (int i = 0; i < 8; ++i) {
    // Straight rays are longer than diagonal ones, which makes a four-pointed star.
    int end = kRayEnd[frame] * (i % 2 ? 6 : 10) / 10,
        start = kRayStart[frame] * (i % 2 ? 6 : 10) / 10;
    int sx = cx + dirs[i][0] * start / 10, sy = cy + dirs[i][1] * start / 10;
    int ex = cx + dirs[i][0] * end / 10, ey = cy + dirs[i][1] * end / 10;
    // The yellow line starts one pixel beside the white one and ends at the same point, so the ray
    // narrows to a tip.
    Line(img, sx + (dirs[i][1] != 0), sy + (dirs[i][0] != 0 && dirs[i][1] == 0), ex, ey, yellow);
    Line(img, sx, sy, ex, ey, core);
  }
  int r = kCore[frame];
  FillEllipse(img, {cx - r - 2, cy - r - 2, 2 * r + 5, 2 * r + 5}, orange);
  FillEllipse(img, {cx - r, cy - r, 2 * r + 1, 2 * r + 1}, yellow);
  FillEllipse(img, {cx - r / 2, cy - r / 2, r + 1, r + 1}, core);
  if (frame >= 2) {
    // The seed differs by frame, so the sparks scatter anew in each; the motes of DrawHealCell
    // keep one seed instead.
    SeededRandom rng(40 + frame);
    for (int i = 0; i < 10; ++i) {
      int dist = 18 + frame * 6 + rng.Below(8);
      const int* d = dirs[rng.Below(8)];
      int px = cx + d[0] * dist / 10 + rng.Between(-6, 6),
          py = cy + d[1] * dist / 10 + rng.Between(-6, 6);
      uint8_t v = frame == 4 ? orange : yellow;
      img.Set(px, py, core);
      img.Set(px - 1, py, v), img.Set(px + 1, py, v), img.Set(px, py - 1, v),
          img.Set(px, py + 1, v);
    }
  }
}

// One cell of the healing light: a ring opening on the ground and motes rising through it.
void DrawHealCell(IndexedImage& img, int ox, int oy, int frame) {
  uint8_t mote = img.Ink({250, 255, 230}), green = img.Ink({140, 240, 160}),
          deep = img.Ink({60, 190, 110});
  int rx = 12 + frame * 7, ry = 4 + frame * 2;
  Rect ring{ox + 48 - rx, oy + 76 - ry, 2 * rx, 2 * ry};
  OutlineEllipse(img, ring, frame < 4 ? green : deep);
  if (frame < 3) OutlineEllipse(img, {ring.x + 3, ring.y + 1, ring.w - 6, ring.h - 2}, deep);
  // A pale column of light over the ring, thinning out as the spell ends.
  for (int y = 16; y < 76; ++y)
    for (int x = -rx + 4; x < rx - 4; ++x)
      if (Dither(ox + 48 + x, oy + y, 2 - frame / 2 - std::abs(x) * 2 / rx))
        img.Set(ox + 48 + x, oy + y, green);
  // The same seed in each frame, with three draws per mote in a fixed order, gives every mote the
  // same x, start and speed throughout. It therefore climbs steadily: from start 70 at speed 10 it
  // stands at 70, 60, 50, 40 and 30.
  SeededRandom rng(70);
  for (int i = 0; i < 12; ++i) {
    int x = rng.Between(-24, 24), start = rng.Between(60, 84), speed = rng.Between(8, 14);
    int y = start - speed * frame;
    // Motes that have risen this far are dropped, which keeps them out of the cell above. Start 60
    // at speed 14 reaches 4 in frame 4 and vanishes.
    if (y < 8) continue;
    img.Set(ox + 48 + x, oy + y, mote);
    if (i % 3 != 2) {
      img.Set(ox + 47 + x, oy + y, green), img.Set(ox + 49 + x, oy + y, green);
      img.Set(ox + 48 + x, oy + y - 1, green), img.Set(ox + 48 + x, oy + y + 1, green);
    }
  }
}

}  // namespace

std::vector<DemoMonsterPicture> DrawDemoMonsters() {
  return {{demo_art::kMonsters[0], DrawSlime()},
          {demo_art::kMonsters[1], DrawBat()},
          {demo_art::kMonsters[2], DrawGolem()}};
}

IndexedImage DrawDemoStrikes() {
  // Five cells of 96 across and three rows of them down.
  IndexedImage img(480, 288);
  img.SetKeyColor({0, 0, 0});
  // From, to and fade for each frame: the blade first grows to its full length, then its beginning
  // disappears while the rest gets thinner.
  const int spans[5][3] = {{0, 35, 0}, {0, 70, 0}, {0, 100, 0}, {30, 100, 6}, {65, 100, 11}};
  for (int i = 0; i < 5; ++i)
    DrawSlashCell(img, 96 * i, 0, spans[i][0], spans[i][1], spans[i][2]);
  for (int i = 0; i < 5; ++i)
    DrawSparkCell(img, 96 * i, 96, i);
  for (int i = 0; i < 5; ++i)
    DrawHealCell(img, 96 * i, 192, i);
  return img;
}

}  // namespace velkor::kit
