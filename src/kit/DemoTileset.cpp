/*
 * Builds the demo tileset as one 480×256 indexed image, painting it entirely from code.
 * DrawDemoTileset first obtains the palette inks, then wraps them in texture functions that turn
 * an image coordinate into an ink, and hands those to painters that each own a separate region.
 * Autotiles and water go through an edge profile that chooses between two textures by a pixel's
 * distance from the nearest open side. Upper-layer objects are instead drawn on small canvases
 * with palettes of their own, outlined, cut into tiles and remapped into the image. The textures
 * hold references to the single ink table, so that table has to outlive them all.
 */
#include "kit/DemoTileset.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "kit/DemoTiles.h"
#include "kit/Draw.h"
#include "kit/Noise.h"

namespace velkor::kit {

namespace {

// Every texture repeats every 16 pixels in both directions and is evaluated at image
// coordinates: all pieces of a block sit on the 16-pixel grid, so the quarters that the
// runtime puts side by side always continue each other.
using Texture = std::function<uint8_t(int x, int y)>;

// An ordered list of palette inks, darkest first. It holds ink numbers of one particular image, so
// a ramp is meaningful only for drawing into the image it was made with, and it needs at least one
// entry.
struct Ramp {
  std::vector<uint8_t> inks;
  // A shade from 0..255 mapped onto the ramp, dithered between neighbouring entries.
  uint8_t Shade(int x, int y, int value) const {
    // The number of gaps between neighbouring inks, one fewer than the inks themselves.
    int steps = static_cast<int>(inks.size()) - 1;
    // Position on the ramp in sixteenths of a gap. With five inks there are 4 gaps, so 156 gives
    // 156 * 64 / 256 = 39: entry 2, and 7 sixteenths of the way to entry 3.
    int t = std::clamp(value, 0, 255) * steps * 16 / 256;
    int i = t / 16;
    // The remainder is the dither level between the two inks. Even 255 scales to less than steps *
    // 16, so i + 1 stays on the ramp; the min matters only for a ramp of one ink, where steps is
    // 0.
    return Dither(x, y, t % 16) ? inks[std::min(i + 1, steps)] : inks[i];
  }
  // There is no range check, so callers must know how long the ramp is.
  uint8_t operator[](size_t i) const { return inks[i]; }
};

// Keeps the colours in the order given, which Shade and the numbered lookups both rely on.
Ramp MakeRamp(IndexedImage& image, std::initializer_list<Rgb> colors) {
  Ramp ramp;
  for (Rgb c : colors)
    ramp.inks.push_back(image.Ink(c));
  return ramp;
}

// Value noise that repeats every 16 pixels, with its contrast scaled around the middle.
int TileNoise(uint32_t seed, int x, int y, int cell, int contrast = 100) {
  // The last argument is the repeat counted in cells: 4-pixel cells repeat after 4 and 8-pixel
  // cells after 2, and both span 16 pixels.
  int n = ValueNoise(seed, x, y, cell, 16 / cell);
  // Scaling around 128 leaves the average brightness alone. A sample of 228 at contrast 40 becomes
  // 128 + 100 * 40 / 100 = 168.
  return 128 + (n - 128) * contrast / 100;
}

// Masking with 15 also wraps negative coordinates, -1 becoming 15, so textures can look at the
// pixel above or to the left without leaving the repeat.
uint32_t TileHash(uint32_t seed, int x, int y) {
  return Hash(seed, x & 15, y & 15);
}

// The shared colour table. Textures capture it, or one of its ramps, by reference, so it must
// neither move nor go out of scope while a texture made from it is still in use.
struct Inks {
  Ramp grass, earth, sand, stone, cave, floor, rock, water, deep, wood, red, blue, leaf, gold, dark;
  uint8_t black, foam, white, glass, mortar;
};

// The ramp lengths are a contract with the painters, which index by number: grass[4] needs all
// five greens, stone[3] needs four greys and dark[1] needs both darks. Colours can be changed
// freely, but shortening a ramp means checking those lookups.
Inks MakeInks(IndexedImage& img) {
  Inks k;
  k.grass =
      MakeRamp(img, {{46, 92, 52}, {66, 124, 58}, {88, 152, 66}, {116, 176, 80}, {150, 198, 100}});
  k.earth = MakeRamp(img, {{92, 64, 40}, {126, 90, 56}, {156, 116, 74}, {184, 146, 98}});
  k.sand = MakeRamp(img, {{190, 160, 106}, {214, 188, 132}, {232, 212, 160}});
  k.stone = MakeRamp(img, {{86, 86, 96}, {120, 120, 128}, {156, 154, 156}, {190, 186, 180}});
  k.cave = MakeRamp(img, {{54, 56, 72}, {74, 76, 94}, {96, 98, 116}, {122, 124, 140}});
  k.floor = MakeRamp(img, {{88, 80, 78}, {112, 104, 98}, {134, 126, 116}, {158, 150, 138}});
  k.rock = MakeRamp(img, {{24, 22, 32}, {38, 36, 48}, {54, 50, 64}, {72, 66, 80}});
  k.water = MakeRamp(img, {{40, 84, 150}, {52, 110, 180}, {72, 140, 204}, {120, 184, 228}});
  k.deep = MakeRamp(img, {{30, 64, 130}, {38, 80, 152}, {52, 100, 172}});
  k.wood = MakeRamp(img, {{72, 44, 28}, {110, 70, 40}, {146, 98, 56}, {180, 130, 78}});
  k.red = MakeRamp(img, {{104, 34, 34}, {150, 50, 44}, {186, 72, 56}, {214, 110, 80}});
  k.blue = MakeRamp(img, {{38, 54, 96}, {54, 78, 130}, {76, 104, 160}, {108, 138, 188}});
  k.leaf = MakeRamp(img, {{24, 62, 40}, {36, 88, 48}, {54, 116, 56}, {82, 146, 66}});
  k.gold = MakeRamp(img, {{150, 110, 30}, {210, 168, 52}, {248, 220, 120}});
  k.dark = MakeRamp(img, {{12, 10, 16}, {28, 24, 34}});
  k.black = img.Ink({6, 6, 10});
  k.foam = img.Ink({214, 236, 246});
  k.white = img.Ink({248, 248, 240});
  k.glass = img.Ink({150, 196, 230});
  k.mortar = img.Ink({62, 60, 68});
  return k;
}

// --- Textures ------------------------------------------------------------------------------

Texture Grass(const Inks& k) {
  // The lambda keeps only a reference to k, so the returned texture is cheap to copy but depends
  // on the table staying alive.
  return [&k](int x, int y) -> uint8_t {
    // Adding two noises doubles the middle to 256; subtracting 128 brings it back to 128, so the
    // shade below centres on 60 + 96 = 156.
    int n = TileNoise(11, x, y, 4, 70) + TileNoise(12, x, y, 8, 40) - 128;
    uint8_t v = k.grass.Shade(x, y, 60 + n * 3 / 4);
    uint32_t h = TileHash(13, x, y);
    // About one pixel in 41 becomes a bright blade tip. The next test asks the same hash about the
    // pixel above, which puts a dark pixel right under each tip; the two must share seed and
    // divisor to stay paired.
    if (h % 41 == 0) return k.grass[4];
    if (TileHash(13, x, y - 1) % 41 == 0) return k.grass[0];
    return v;
  };
}

Texture TallGrass(const Inks& k) {
  return [&k](int x, int y) -> uint8_t {
    // Hashing with y fixed at 0 gives each column one offset from 0 to 7, so the blades stand
    // upright but start at different heights.
    int phase = static_cast<int>(TileHash(21, x, 0) % 8);
    // Each column repeats every 8 pixels downwards: row 0 is the bright tip, row 1 the lighter
    // part below it, and row 7 the dark base that sets off the next tip underneath.
    int row = (y + phase) & 7;
    int wave = TileNoise(22, x, y, 8, 60);
    if (row == 0) return k.grass[4];
    if (row == 1) return k.grass[3];
    if (row == 7) return k.grass[0];
    return wave > 128 ? k.grass[2] : k.grass[1];
  };
}

Texture Earth(const Inks& k) {
  return [&k](int x, int y) -> uint8_t {
    int n = TileNoise(31, x, y, 4, 60);
    uint32_t h = TileHash(32, x, y);
    if (h % 37 == 0) return k.earth[3];
    // The same hash read one pixel up and to the left: each light pebble casts a dark pixel
    // towards the bottom right, unless that pixel is a pebble itself.
    if (TileHash(32, x - 1, y - 1) % 37 == 0) return k.earth[0];
    // Halving the noise keeps the ground quiet. Neutral noise gives 100, which is just past the
    // second of the four inks.
    return k.earth.Shade(x, y, 100 + (n - 128) / 2);
  };
}

Texture Sand(const Inks& k) {
  return [&k](int x, int y) -> uint8_t {
    int n = TileNoise(41, x, y, 8, 80);
    // Roughly one pixel in 23 is a dark grain, whatever the noise says there.
    if (TileHash(42, x, y) % 23 == 0) return k.sand[0];
    return k.sand.Shade(x, y, n);
  };
}

// Stones of 8×8 in staggered rows, each with a lit top-left and a shaded bottom-right.
uint8_t StoneCells(const Ramp& ramp, uint8_t mortar, int x, int y, int w, int h, uint32_t seed) {
  // The row of stones inside the 16-pixel repeat. Both w and h must divide 16, or the pattern
  // would break at the tile border.
  int row = (y & 15) / h;
  // Each row is shifted by half a stone more than the one above, wrapped at 16 so a stone cut by
  // the right border goes on at the left. With w = 8 the shifts are 0, 4, 8 and 12.
  int sx = ((x & 15) + row * (w / 2)) & 15;
  int cx = sx % w, cy = (y & 15) % h;
  // The last column and row of a cell are the joint, so an 8×8 cell holds a 7×7 stone. The corner
  // test below turns that stone's four corner pixels to mortar as well, which rounds it.
  if (cx == w - 1 || cy == h - 1) return mortar;
  bool corner = (cx == 0 || cx == w - 2) && (cy == 0 || cy == h - 2);
  if (corner) return mortar;
  // The tint is hashed from the stone's position, not the pixel's, so a whole stone has one shade,
  // including a stone that wraps around the border. One value in three picks the lighter base.
  int tint = static_cast<int>(Hash(seed, sx / w, row) % 3);
  int base = 1 + (tint == 2 ? 1 : 0);
  // The base is 1 or 2, so the lit edge uses entry 2 or 3 and the shaded edge entry 0 or 1. The
  // min keeps the lit edge on the ramp if a shorter one is passed.
  if (cx == 0 || cy == 0) return ramp[std::min<size_t>(base + 1, ramp.inks.size() - 1)];
  if (cx == w - 2 || cy == h - 2) return ramp[base - 1];
  return ramp[base];
}

Texture Cobbles(const Inks& k) {
  return [&k](int x, int y) { return StoneCells(k.stone, k.mortar, x, y, 8, 8, 51); };
}

// Square floor slabs of 8×8, each of its own shade, with worn edges and a few chips.
Texture Flagstones(const Inks& k) {
  return [&k](int x, int y) -> uint8_t {
    int u = x & 7, v = y & 7;
    // Four slabs fit in the 16×16 repeat, and each gets tone 0, 1 or 2 from its position.
    int slab = static_cast<int>(Hash(61, (x & 15) / 8, (y & 15) / 8) % 3);
    if (u == 7 || v == 7) return k.floor[0];
    if (TileHash(62, x, y) % 29 == 0) return k.floor[0];
    int n = TileNoise(63, x, y, 4, 60);
    // The slab tones centre on 70, 110 and 150, with noise adding a little variation. The top and
    // left pixels gain 50, so a middle slab's lit edge comes to about 160.
    int shade = 70 + slab * 40 + (n - 128) / 3;
    if (u == 0 || v == 0) shade += 50;
    return k.floor.Shade(x, y, shade);
  };
}

// Cave wall faces: dark bricks, lit along their tops, with a soot-dark base course.
uint8_t WallBricks(const Inks& k, int x, int y) {
  int v = y & 15;
  uint8_t b = StoneCells(k.cave, k.rock[0], x, y, 8, 4, 143);
  // Only the lowest of the four brick courses is darkened. Comparing with rock[0], the mortar
  // passed above, keeps the joints solid instead of dithering them away.
  if (v >= 12 && b != k.rock[0]) return Dither(x, y, 8) ? k.cave[0] : k.rock[2];
  return b;
}

// Rock height from two octaves of noise, shaded by its slope toward the light (top left), so
// the surface reads as lumps and ledges.
int RockRelief(uint32_t seed, int x, int y) {
  auto height = [seed](int u, int v) {
    // The broad 8-pixel noise weighs more than the fine one, so large lumps dominate and small
    // ones roughen them.
    return TileNoise(seed, u, v, 4) * 2 + TileNoise(seed + 1, u, v, 8) * 3;
  };
  // Level ground gives 128, and a drop of 40 across the diagonal gives 158. Steep places can leave
  // 0..255, so the result has to go through Shade, which clamps it.
  return 128 + (height(x - 1, y - 1) - height(x + 1, y + 1)) * 3 / 4;
}

Texture DarkRock(const Inks& k) {
  return [&k](int x, int y) -> uint8_t {
    // Centres on 70 and softens the relief by a third, so level rock mixes the two darkest inks
    // and only strong slopes get lighter.
    return k.rock.Shade(x, y, 70 + (RockRelief(71, x, y) - 128) * 2 / 3);
  };
}

Texture Pit(const Inks& k) {
  return [&k](int x, int y) -> uint8_t {
    // Just the areas where the noise exceeds 150 get a sparse dither at level 2; the rest is level
    // 0, which leaves the pit almost wholly black.
    return Dither(x, y, TileNoise(81, x, y, 8) > 150 ? 2 : 0) ? k.dark[1] : k.black;
  };
}

Texture Planks(const Inks& k) {
  return [&k](int x, int y) -> uint8_t {
    int row = (y & 15) / 4;
    // Gives each of the four boards its own end joint, at x = 3, 10, 1 and 8, so the joints do not
    // line up from board to board.
    int seam = (row * 7 + 3) & 15;
    if ((y & 3) == 3) return k.wood[0];
    if ((x & 15) == seam) return k.wood[0];
    // With y held at 0 the grain changes only along the board, and adding the row to the seed
    // gives each board its own pattern.
    int grain = TileNoise(91 + row, x, 0, 4, 80);
    if ((y & 3) == 0) return k.wood[3];
    return grain > 150 ? k.wood[1] : k.wood[2];
  };
}

Texture Carpet(const Inks& k) {
  return [&k](int x, int y) -> uint8_t {
    int u = x & 7, v = y & 7;
    // Pixels at a horizontal plus vertical distance of exactly 2 from (3, 3) form a dark diamond
    // around the gold dot, once per 8×8 cell.
    if (std::abs(u - 3) + std::abs(v - 3) == 2) return k.red[0];
    if (u == 3 && v == 3) return k.gold[1];
    return Dither(x, y, 4) ? k.red[2] : k.red[1];
  };
}

Texture Canopy(const Inks& k) {
  return [&k](int x, int y) -> uint8_t {
    // Four round crowns per 16×16, the lower ones overlapping the upper ones.
    struct Crown {
      // Centre and radius. The crowns at x 0 and 16 are one and the same crown once the repeat is
      // applied, since both lie on the tile border.
      int cx, cy, r;
    } crowns[] = {{4, 3, 7}, {12, 4, 6}, {8, 11, 7}, {0, 12, 6}, {16, 12, 6}};
    int u = x & 15, v = y & 15;
    int best = -1, bdx = 0, bdy = 0, br = 0;
    for (int oy = -16; oy <= 16; oy += 16)
      for (const Crown& c : crowns) {
        int dx = u - c.cx, dy = v - (c.cy + oy);
        // Tries the crown one tile to the left and to the right as well, so a crown crossing the
        // side border is complete on both sides.
        for (int ox = -16; ox <= 16; ox += 16) {
          int ddx = dx - ox;
          // Among the crowns covering a pixel, the one centred lowest wins, which makes it look
          // nearer. On equal height the later one tried wins.
          if (ddx * ddx + dy * dy <= c.r * c.r && c.cy + oy >= best) {
            best = c.cy + oy, bdx = ddx, bdy = dy, br = c.r;
          }
        }
      }
    if (best < -100) return k.leaf[0];
    int d2 = bdx * bdx + bdy * bdy;
    // The outermost pixel ring of a crown becomes its outline, darkest below the centre, so
    // overlapping crowns stay separate.
    if (d2 > (br - 1) * (br - 1)) return bdy > 0 ? k.leaf[0] : k.leaf[1];
    // Dividing by the radius makes the lighting independent of crown size. At (-3, -3) in a crown
    // of radius 6 it is 6 * 16 / 6 = 16, well inside the brightest zone.
    int light = -(bdx + bdy) * 16 / br;  // lit from the top left
    if (light > 8) return k.leaf[3];
    // Here light runs from -3 to 8, so the dither level runs from 5 to 16 and blends smoothly into
    // the fully bright zone above 8.
    if (light > -4) return Dither(x, y, 8 + light) ? k.leaf[3] : k.leaf[2];
    return k.leaf[1];
  };
}

Texture Cliff(const Inks& k) {
  // Takes the relief at full strength: level rock at 128 falls halfway between the second and
  // third of the four greys, leaving equal room for light and shade.
  return [&k](int x, int y) -> uint8_t { return k.stone.Shade(x, y, RockRelief(111, x, y)); };
}

// Water in the ramp's colours with wave crests along the contours of a noise field; each frame
// moves the crests to other contours (85 steps of 256 apart), so three frames cycle smoothly.
// `crest` is the brightest colour of the crests.
Texture Water(const Ramp& ramp, uint8_t crest, int frame) {
  // The ramp is held by reference, while crest and frame are copied, so each texture keeps its own
  // frame number after the loop that made it moves on.
  return [&ramp, crest, frame](int x, int y) -> uint8_t {
    int n = TileNoise(121, x, y, 4);
    int base = TileNoise(122, x, y, 8, 60);
    // Folding to 0..63 repeats the crests at several noise levels. A step of 85 is 21 after
    // folding, so the frames sit at 0, 21 and 42, and the step back to the first is 22.
    int wave = (n + frame * 85) & 63;
    if (wave < 3) return crest;
    if (wave < 7) return ramp[ramp.inks.size() - 1];
    // The base shade does not depend on the frame, so only the crests move while the water body
    // stands still.
    return ramp.Shade(x, y, base - 40);
  };
}

// --- Edge profiles --------------------------------------------------------------------------

// How a material meets its surroundings: within `band` pixels of an open side the outer
// texture shows, then one pixel of border and one of rim lead into the inner texture.
struct Edge {
  // The inner texture is the material itself, the outer one what lies around it. Both are held by
  // value, so an Edge stays usable after the variables it was built from are gone.
  Texture inner, outer;
  // Zero means that the line is absent, so ink 0 cannot be used for either.
  uint8_t border = 0, rim = 0;
  int band = 2;
  int jitter = 0;  // in eighths of a pixel
};

// Picks the ink for a pixel at distance d, testing from the outside inwards. With a band of 2 and
// no jitter, distances 0 and 1 show the outer texture, 2 the border, 3 the rim and 4 onwards the
// inner texture. Negative distances, as in rounded corners, count as outside.
uint8_t Profile(const Edge& e, int x, int y, double d) {
  // Noise is at most 128 from its middle, so dividing by 1024 makes the largest shift jitter / 8
  // pixels: a jitter of 10 moves the edge by up to 1.25 pixels. The noise repeats every 16 pixels,
  // so the ragged edge still meets its neighbour.
  if (e.jitter) d += (TileNoise(131, x, y, 4) - 128) * e.jitter / 1024.0;
  if (d < e.band) return e.outer(x, y);
  if (d < e.band + 1 && e.border) return e.border;
  if (d < e.band + 2 && e.rim) return e.rim;
  return e.inner(x, y);
}

// Distance of a pixel from the sides of a w×h box with corners rounded by radius r.
double BoxDistance(int u, int v, int w, int h, int r) {
  // Zero on the outermost pixels and growing inwards, separately for the two directions.
  int dx = std::min(u, w - 1 - u), dy = std::min(v, h - 1 - v);
  // Within r of two sides at once the distance is taken from an arc instead. For r = 4 the corner
  // pixel gives 4 - sqrt(32), about -1.7, so it is cut off. Where dx reaches r the arc formula
  // equals dy, so the curve joins the straight sides without a step.
  if (dx < r && dy < r) {
    double ex = r - dx, ey = r - dy;
    return r - std::sqrt(ex * ex + ey * ey);
  }
  return std::min(dx, dy);
}

// Distance of a pixel of a 16×16 piece from its nearest corner: the inner-corner pieces, where
// the outer texture shows only as a small round notch.
double CornerDistance(int u, int v) {
  // Folds the piece so that all four corners share one formula, measured from pixel centres. The
  // corner pixel itself gets about 0.2 and its direct neighbour about 1.1, so a band of 1 leaves a
  // notch of a single outer pixel per corner.
  double cu = (u < 8 ? u : 15 - u) + 0.5, cv = (v < 8 ? v : 15 - v) + 0.5;
  return std::sqrt(cu * cu + cv * cv) - 0.5;
}

// A 48×64 autotile block: the icon, the join marker, the four inner corners and the 48×48
// patch whose border pieces the runtime cuts into quarters.
void PaintAutotile(IndexedImage& img, int bx, int by, const Edge& e) {
  for (int v = 0; v < 64; ++v)
    for (int u = 0; u < 48; ++u) {
      // Image coordinates go to the textures, block coordinates only to the distance. The block
      // origin must therefore be a multiple of 16, or the quarters would no longer match in
      // texture.
      int x = bx + u, y = by + v;
      double d;
      if (v < 16 && u < 16)
        d = BoxDistance(u, v, 16, 16, 4);
      else if (v < 16 && u < 32)
        d = 99;  // plain inner texture: matches no block's icon, so the tile joins only itself
      else if (v < 16)
        d = CornerDistance(u - 32, v);
      else
        d = BoxDistance(u, v - 16, 48, 48, 6);
      img.Set(x, y, Profile(e, x, y, d));
    }
}

// One column of water pieces (48×64 of water A or B: frame f at x + 16 f): a pond tile with
// every side open, one open left and right, one open at top and bottom, and inner corners.
void PaintWaterEdges(IndexedImage& img, int bx, const Edge& e) {
  for (int v = 0; v < 64; ++v)
    for (int u = 0; u < 16; ++u) {
      // The pieces start at the top edge of the image, hence no by parameter; lv is the row inside
      // the current 16-pixel piece.
      int x = bx + u, y = v, lv = v & 15;
      double d;
      switch (v / 16) {
        case 0:
          d = BoxDistance(u, lv, 16, 16, 4);
          break;
        case 1:
          // No corner rounding here: the piece continues into water above and below, so its two
          // banks must run straight through.
          d = std::min(u, 15 - u);
          break;
        case 2:
          d = std::min(lv, 15 - lv);
          break;
        default:
          d = CornerDistance(u, lv);
          break;
      }
      img.Set(x, y, Profile(e, x, y, d));
    }
}

// --- Plain tiles ----------------------------------------------------------------------------

Rect LowerTile(int i) {
  // The first 96 tiles fill six columns over the full image height, and the rest go into the next
  // six columns. Index 37, for example, is column 1, row 6, so x = 208 and y = 96. Indices must
  // stay below 144, because the upper tiles begin underneath.
  if (i < 96) return {192 + 16 * (i % 6), 16 * (i / 6), 16, 16};
  return {288 + 16 * ((i - 96) % 6), 16 * ((i - 96) / 6), 16, 16};
}

Rect UpperTile(int j) {
  // The first 48 upper tiles lie below the second group of lower tiles, the others in the last six
  // columns. Index 20 is column 2, row 3, so x = 320 and y = 176.
  if (j < 48) return {288 + 16 * (j % 6), 128 + 16 * (j / 6), 16, 16};
  return {384 + 16 * ((j - 48) % 6), 16 * ((j - 48) / 6), 16, 16};
}

void FillTexture(IndexedImage& img, Rect r, const Texture& t) {
  // Textures get absolute image positions, so adjacent tiles filled with the same texture continue
  // each other.
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x)
      img.Set(x, y, t(x, y));
}

void PaintLower(IndexedImage& img, int id, const Texture& t) {
  // Takes a full tile id, not an index; only plain lower ids, from kLowerBase upwards, map to a
  // valid place.
  FillTexture(img, LowerTile(id - demo_tiles::kLowerBase), t);
}

// Roof shingles in staggered rows of four pixels; the ridge, the verges and the eaves are
// drawn over them by the callers.
Texture Shingles(const Ramp& r) {
  return [&r](int x, int y) -> uint8_t {
    int row = (y & 15) / 4;
    // Each row shifts the 4-pixel shingles by half their width, so the gaps alternate from row to
    // row.
    int u = (x + row * 2) & 3;
    int v = y & 3;
    if (v == 3) return r[0];
    if (u == 3) return r[1];
    return v == 0 ? r[3] : r[2];
  };
}

void PaintRoof(IndexedImage& img, int first, const Ramp& r, const Inks& k) {
  Texture shingles = Shingles(r);
  // first: top-left, top, top-right, left, middle, right, eave-left, eave, eave-right; the
  // two colours of roof keep their nine tiles in this order.
  for (int part = 0; part < 9; ++part) {
    // Depends on the nine ids of a roof being consecutive in the enum; reordering them there would
    // put ridges and eaves on the wrong tiles.
    int id = first + part;
    Rect t = LowerTile(id - demo_tiles::kLowerBase);
    FillTexture(img, t, shingles);
    int row = part / 3, col = part % 3;
    if (row == 0) {  // the ridge
      FillRect(img, {t.x, t.y, 16, 3}, r[3]);
      FillRect(img, {t.x, t.y + 3, 16, 1}, r[0]);
    }
    // The side edges come after the ridge, so they cut across its ends at the two upper corners.
    if (col == 0) {
      FillRect(img, {t.x, t.y, 2, 16}, r[0]);
      FillRect(img, {t.x + 2, t.y, 1, 16}, r[3]);
    }
    if (col == 2) FillRect(img, {t.x + 14, t.y, 2, 16}, r[0]);
    if (row == 2) {  // the eave throws a shadow on the wall below it
      // Drawn last, so the eave line and its shadow run the full width, over the side edges too.
      FillRect(img, {t.x, t.y + 12, 16, 1}, r[3]);
      FillRect(img, {t.x, t.y + 13, 16, 3}, k.dark[1]);
    }
  }
}

void PaintWalls(IndexedImage& img, const Inks& k) {
  using namespace demo_tiles;
  Texture boards = [&k](int x, int y) -> uint8_t {
    int u = x & 15;
    if (u % 4 == 3) return k.wood[1];
    if ((y & 15) == 0 || (y & 15) == 15) return k.wood[0];
    // Dividing x by 4 gives all pixels across one board the same noise, so its streaks vary only
    // from top to bottom.
    return (TileNoise(141, x / 4, y, 4) > 140) ? k.wood[2] : k.wood[3];
  };
  Texture stones = [&k](int x, int y) { return StoneCells(k.stone, k.mortar, x, y, 8, 4, 142); };
  // Both wall sets keep the order plain, window, door, which is why base + 1 and base + 2 can
  // address them.
  for (int base : {int{kWoodWall}, int{kStoneWall}}) {
    const Texture& t = base == kWoodWall ? boards : stones;
    // All three tiles get the wall first, because the window and the door cover only part of
    // theirs.
    for (int i = 0; i < 3; ++i)
      PaintLower(img, base + i, t);
    Rect w = LowerTile(base + 1 - kLowerBase);  // window with crossed bars and a sill
    // Built from back to front: frame, glass, glint, then the two bars, which have to come after
    // the glass they divide.
    FillRect(img, {w.x + 3, w.y + 3, 10, 9}, k.wood[0]);
    FillRect(img, {w.x + 4, w.y + 4, 8, 7}, k.glass);
    FillRect(img, {w.x + 4, w.y + 4, 3, 2}, k.white);
    FillRect(img, {w.x + 7, w.y + 4, 2, 7}, k.wood[1]);
    FillRect(img, {w.x + 4, w.y + 7, 8, 1}, k.wood[1]);
    FillRect(img, {w.x + 2, w.y + 12, 12, 2}, k.stone[3]);
    Rect d = LowerTile(base + 2 - kLowerBase);  // door
    // The door reaches the last pixel row of its tile, so it stands on the ground without a strip
    // of wall below.
    FillRect(img, {d.x + 3, d.y + 2, 10, 14}, k.wood[0]);
    FillRect(img, {d.x + 4, d.y + 3, 8, 13}, base == kWoodWall ? k.red[1] : k.wood[1]);
    for (int yy = d.y + 3; yy < d.y + 16; yy += 3)
      FillRect(img, {d.x + 4, yy, 8, 1}, base == kWoodWall ? k.red[0] : k.wood[0]);
    // The handle goes on after the board lines, one of which falls on this same row, y + 9, and
    // would otherwise cut through it.
    FillRect(img, {d.x + 10, d.y + 9, 1, 2}, k.gold[2]);
  }
  // Cave wall faces: dark bricks, the lowest row in shadow where the wall meets the floor.
  Texture bricks = [&k](int x, int y) { return WallBricks(k, x, y); };
  PaintLower(img, kCaveWallFace, bricks);
  PaintLower(img, kCaveWallFaceCracked, bricks);
  Rect c = LowerTile(kCaveWallFaceCracked - kLowerBase);
  // The three cracks meet at (7, 6), so they read as one crack that forks.
  Line(img, c.x + 4, c.y + 1, c.x + 7, c.y + 6, k.rock[0]);
  Line(img, c.x + 7, c.y + 6, c.x + 5, c.y + 11, k.rock[0]);
  Line(img, c.x + 7, c.y + 6, c.x + 11, c.y + 9, k.rock[0]);
  PaintLower(img, kCaveWallBase, bricks);
  Rect b = LowerTile(kCaveWallBase - kLowerBase);
  for (int y = 10; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      if (Dither(x, y, (y - 9) * 2)) img.Set(b.x + x, b.y + y, k.rock[1]);
}

void PaintGroundTiles(IndexedImage& img, const Inks& k) {
  using namespace demo_tiles;
  Texture grass = Grass(k);
  PaintLower(img, kGrassPlain, grass);
  PaintLower(img, kGrassFlowers, grass);
  Rect f = LowerTile(kGrassFlowers - kLowerBase);
  const uint8_t petals[] = {k.white, k.gold[2], k.red[3]};
  // Flower centres keep at least two pixels from the tile border, so the petals one pixel out stay
  // inside this tile.
  const int spots[][2] = {{3, 3}, {11, 5}, {6, 10}, {13, 12}, {2, 13}};
  for (int i = 0; i < 5; ++i) {
    int x = f.x + spots[i][0], y = f.y + spots[i][1];
    // The colours cycle through the list, so five flowers come out white, gold, red, white and
    // gold.
    uint8_t p = petals[i % 3];
    img.Set(x, y - 1, p), img.Set(x - 1, y, p), img.Set(x + 1, y, p), img.Set(x, y + 1, p);
    img.Set(x, y, k.gold[1]);
  }
  PaintLower(img, kGrassTufts, TallGrass(k));
  PaintLower(img, kEarth, Earth(k));
  PaintLower(img, kSandPlain, Sand(k));
  PaintLower(img, kCobbles, Cobbles(k));
  Texture flags = Flagstones(k);
  PaintLower(img, kCaveFloorPlain, flags);
  PaintLower(img, kCaveFloorCracked, flags);
  Rect cr = LowerTile(kCaveFloorCracked - kLowerBase);
  Line(img, cr.x + 2, cr.y + 4, cr.x + 8, cr.y + 8, k.rock[1]);
  Line(img, cr.x + 8, cr.y + 8, cr.x + 13, cr.y + 7, k.rock[1]);
  PaintLower(img, kCaveFloorMoss, [&k, flags](int x, int y) -> uint8_t {
    int n = TileNoise(151, x, y, 4);
    // The level starts at 0 at the edge of a patch and rises with the noise, 190 giving level 10,
    // so patches have dark edges and lighter middles.
    if (n > 150) return Dither(x, y, (n - 150) / 4) ? k.leaf[2] : k.leaf[1];
    return flags(x, y);
  });
  PaintLower(img, kDarkness, [&k](int, int) { return k.black; });
  PaintLower(img, kWoodFloorPlain, Planks(k));
  // Brambles: dark thorny stems tangled over the grass, with a few red berries.
  PaintLower(img, kBrambles, [&k, grass](int x, int y) -> uint8_t {
    const int n = TileNoise(173, x, y, 3);
    // Two sets of slanted stems cross each other, and the noise decides whether a stretch looks
    // green or nearly black.
    if ((x + y * 2) % 7 == 0 || (x * 3 - y + 16) % 9 == 0) return n > 128 ? k.leaf[0] : k.rock[0];
    if (n > 200) return k.leaf[0];
    return grass(x, y);
  });
  Rect br = LowerTile(kBrambles - kLowerBase);
  for (const auto& [bx, by] : {std::pair{4, 3}, {11, 6}, {6, 11}, {13, 13}})
    img.Set(br.x + bx, br.y + by, k.red[3]);
  // The spring: a round pool of bright water with a pale rim, in the grass.
  PaintLower(img, kSpring, [&k, grass](int x, int y) -> uint8_t {
    // Doubling the coordinates puts the centre between pixels 7 and 8, which an even 16-pixel tile
    // needs for symmetry. Distances double too, so d < 90 means a radius of about 4.7 pixels and d
    // < 170 about 6.5.
    const int dx = 2 * x - 15, dy = 2 * y - 15, d = dx * dx + dy * dy;
    if (d < 90) return (x + y) % 5 == 0 ? k.white : k.water[2];
    if (d < 130) return k.water[1];
    if (d < 170) return k.sand[1];
    return grass(x, y);
  });
}

void PaintFurnishing(IndexedImage& img, const Inks& k) {
  using namespace demo_tiles;
  Texture flags = Flagstones(k);
  Texture bricks = [&k](int x, int y) { return WallBricks(k, x, y); };
  for (int id : {int{kStairsDown}, int{kStairsUp}}) {
    Rect s = LowerTile(id - kLowerBase);
    FillTexture(img, s, flags);
    bool down = id == kStairsDown;
    for (int step = 0; step < 4; ++step) {
      // Each step takes three rows, two of tread and one of edge line, so the four steps fill rows
      // 2 to 13.
      int y = s.y + 2 + step * 3;
      // Going down the steps darken; going up they brighten toward the top.
      int shade = down ? 3 - step : step;
      FillRect(img, {s.x + 2, y, 12, 2}, k.cave[std::clamp(shade, 0, 3)]);
      FillRect(img, {s.x + 2, y + 2, 12, 1}, down ? k.rock[0] : k.rock[2]);
    }
    FillRect(img, {s.x + 1, s.y + 1, 1, 14}, k.rock[1]);
    FillRect(img, {s.x + 14, s.y + 1, 1, 14}, k.rock[1]);
  }
  Rect dw = LowerTile(kCaveDoorway - kLowerBase);
  FillTexture(img, dw, bricks);
  // The ellipse gives the arched top, and the rectangle below widens it to straight sides down to
  // the floor.
  FillEllipse(img, {dw.x + 2, dw.y + 1, 12, 10}, k.black);
  FillRect(img, {dw.x + 2, dw.y + 6, 12, 10}, k.black);
  FillRect(img, {dw.x + 1, dw.y + 6, 1, 10}, k.cave[3]);
  FillRect(img, {dw.x + 14, dw.y + 6, 1, 10}, k.cave[0]);
  for (int id : {int{kBridgeAcross}, int{kBridgeAlong}}) {
    Rect r = LowerTile(id - kLowerBase);
    bool across = id == kBridgeAcross;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        // Swapping the axes lets both bridges share one pattern: boards repeat along the walking
        // direction, and rails run along the two sides.
        int along = across ? x : y, side = across ? y : x;
        uint8_t v = along % 4 == 3 ? k.wood[0] : (along % 4 == 0 ? k.wood[3] : k.wood[2]);
        // Replaces the board colour on the outer two pixels of each side, so the rails stay
        // unbroken across the gaps between boards.
        if (side < 2 || side > 13) v = side == 0 || side == 15 ? k.wood[0] : k.wood[1];
        img.Set(r.x + x, r.y + y, v);
      }
  }
  Rect cn = LowerTile(kShopCounter - kLowerBase);
  FillTexture(img, cn, Planks(k));
  FillRect(img, {cn.x, cn.y + 2, 16, 10}, k.wood[1]);
  FillRect(img, {cn.x, cn.y + 2, 16, 3}, k.wood[3]);
  FillRect(img, {cn.x, cn.y + 12, 16, 2}, k.wood[0]);
  Rect bt = LowerTile(kBedTop - kLowerBase), bb = LowerTile(kBedBottom - kLowerBase);
  FillTexture(img, bt, Planks(k));
  FillTexture(img, bb, Planks(k));
  // The bed spans two tiles, so frame and blanket run to the bottom row here and start again at
  // row 0 in the lower tile, leaving no gap between them.
  FillRect(img, {bt.x + 1, bt.y + 2, 14, 14}, k.wood[0]);
  FillRect(img, {bt.x + 2, bt.y + 3, 12, 13}, k.white);
  FillRect(img, {bt.x + 3, bt.y + 4, 10, 5}, k.glass);
  FillRect(img, {bt.x + 2, bt.y + 11, 12, 5}, k.blue[2]);
  FillRect(img, {bb.x + 1, bb.y, 14, 14}, k.wood[0]);
  FillRect(img, {bb.x + 2, bb.y, 12, 12}, k.blue[2]);
  FillRect(img, {bb.x + 2, bb.y + 4, 12, 1}, k.blue[3]);
  FillRect(img, {bb.x + 1, bb.y + 14, 14, 2}, k.dark[1]);
  Rect h = LowerTile(kHearth - kLowerBase);
  FillTexture(img, h, [&k](int x, int y) { return StoneCells(k.stone, k.mortar, x, y, 8, 4, 9); });
  FillRect(img, {h.x + 3, h.y + 6, 10, 10}, k.black);
  // The flame's red body is drawn first and its smaller gold core over it; both reach the floor of
  // the opening.
  FillEllipse(img, {h.x + 5, h.y + 9, 6, 7}, k.red[2]);
  FillEllipse(img, {h.x + 6, h.y + 11, 4, 5}, k.gold[2]);
  Rect sh = LowerTile(kBookshelf - kLowerBase);
  FillRect(img, sh, k.wood[0]);
  const uint8_t spines[] = {k.red[2], k.blue[2], k.leaf[3], k.gold[1], k.wood[3]};
  for (int shelf = 0; shelf < 2; ++shelf)
    for (int b = 0; b < 6; ++b) {
      int x = sh.x + 2 + b * 2, y = sh.y + 2 + shelf * 7;
      // Books 1 and 4 start one pixel lower and are one pixel shorter, so the tops vary while the
      // bottoms stand level on the shelf. The second shelf starts two colours further along the
      // list.
      FillRect(img, {x, y + (b % 3 == 1), 2, 5 - (b % 3 == 1)}, spines[(b + shelf * 2) % 5]);
    }
}

// --- Upper-layer objects ---------------------------------------------------------------------

// An object drawn on its own transparent canvas with plain colours, outlined, then cut into
// upper tiles.
struct Canvas {
  // Has its own palette, separate from the tileset's, so inks obtained from one canvas are valid
  // on that canvas alone.
  IndexedImage img;
  explicit Canvas(int w, int h) : img(w, h) {}
  uint8_t operator()(Rgb c) { return img.Ink(c); }
};

void PlaceUpper(IndexedImage& tiles, Canvas& c, const std::vector<int>& ids) {
  // Outlining comes before cutting, so an object several tiles high or wide gets one outline
  // around it and no dark line where its tiles meet.
  OutlineShapes(c.img, {0, 0, c.img.Width(), c.img.Height()}, c({28, 24, 30}));
  // Canvas width and height must be multiples of 16, with no more ids than the canvas has tiles.
  int cols = c.img.Width() / 16;
  for (size_t i = 0; i < ids.size(); ++i) {
    Rect t = UpperTile(ids[i] - demo_tiles::kUpperBase);
    // Ids run left to right, then downwards. On a 32×32 canvas entry 2 is the lower left piece,
    // taken from (0, 16).
    int sx = static_cast<int>(i) % cols * 16, sy = static_cast<int>(i) / cols * 16;
    // The pixels hold the canvas's ink numbers, which mean other colours in the tileset, so they
    // are translated and not copied as they are.
    CopyRemapped(tiles, t.x, t.y, c.img, {sx, sy, 16, 16}, false);
  }
}

// Kept as colours and not as inks, because each canvas has to obtain its own ink for them.
const Rgb kLeafDark{30, 78, 44}, kLeaf{48, 110, 54}, kLeafLight{84, 150, 66},
    kLeafBright{130, 184, 86};
const Rgb kBark{92, 60, 36}, kBarkDark{62, 40, 26}, kWood{150, 102, 58}, kWoodLight{186, 138, 84},
    kWoodDark{100, 64, 38};
const Rgb kIron{70, 72, 84}, kIronLight{130, 134, 150}, kGold{232, 192, 70},
    kGoldDark{160, 116, 36};

// Four ellipses from dark to bright, each smaller and set towards the top left, which gives a
// rounded, lit look. A later crown covers an earlier one, so trees draw the front crowns last.
void Crown(Canvas& c, Rect r) {
  FillEllipse(c.img, r, c(kLeafDark));
  FillEllipse(c.img, {r.x + 1, r.y, r.w - 2, r.h - 3}, c(kLeaf));
  FillEllipse(c.img, {r.x + 2, r.y + 1, r.w * 2 / 3, r.h / 2}, c(kLeafLight));
  FillEllipse(c.img, {r.x + 3, r.y + 2, r.w / 3, r.h / 4 + 1}, c(kLeafBright));
}

void PaintObjects(IndexedImage& tiles) {
  using namespace demo_tiles;
  {  // round tree, one tile wide and two high
    Canvas c(16, 32);
    // The trunk is drawn before the crowns so that they hide its upper end.
    FillRect(c.img, {6, 20, 4, 11}, c(kBark));
    FillRect(c.img, {9, 20, 1, 11}, c(kBarkDark));
    FillRect(c.img, {5, 30, 6, 1}, c(kBark));
    Crown(c, {1, 2, 14, 20});
    Crown(c, {3, 12, 10, 9});
    PlaceUpper(tiles, c, {kTreeTop, kTreeTrunk});
  }
  {  // pine
    Canvas c(16, 32);
    FillRect(c.img, {7, 24, 3, 7}, c(kBark));
    for (int tier = 0; tier < 3; ++tier) {
      // Tiers start 7 rows apart but are 10 rows high, so each lower tier overlaps the hem of the
      // one above by 3 rows.
      int top = 2 + tier * 7;
      for (int y = 0; y < 10; ++y) {
        // Half the width grows from 1 at the top to 5, 6 and 7 at the foot of the three tiers. The
        // widest row thus covers x 1 to 14, leaving a pixel on each side for the outline.
        int half = 1 + y * (4 + tier) / 9;
        for (int x = 8 - half; x <= 7 + half; ++x) {
          bool lit = x < 8 - half / 3;
          c.img.Set(x, top + y, c(y == 9 ? kLeafDark : (lit ? kLeafLight : kLeaf)));
        }
      }
    }
    PlaceUpper(tiles, c, {kPineTop, kPineTrunk});
  }
  {  // big tree, two by two tiles
    Canvas c(32, 32);
    FillRect(c.img, {13, 22, 6, 9}, c(kBark));
    FillRect(c.img, {17, 22, 2, 9}, c(kBarkDark));
    FillRect(c.img, {11, 30, 10, 1}, c(kBark));
    Crown(c, {1, 4, 18, 16});
    Crown(c, {13, 3, 18, 17});
    Crown(c, {4, 10, 24, 14});
    Crown(c, {8, 0, 16, 12});
    PlaceUpper(tiles, c,
               {kBigTreeTopLeft, kBigTreeTopRight, kBigTreeBottomLeft, kBigTreeBottomRight});
  }
  {
    Canvas c(16, 16);
    Crown(c, {1, 5, 14, 10});
    PlaceUpper(tiles, c, {kBush});
  }
  {  // fences
    Canvas c(32, 16);
    for (int x : {1, 13}) {
      FillRect(c.img, {x, 3, 2, 12}, c(kWood));
      FillRect(c.img, {x, 3, 1, 12}, c(kWoodLight));
    }
    // The rails run across the whole tile so that neighbouring fence tiles join; the single post
    // in the second half has none.
    FillRect(c.img, {0, 5, 16, 2}, c(kWoodLight));
    FillRect(c.img, {0, 10, 16, 2}, c(kWood));
    FillRect(c.img, {23, 3, 2, 12}, c(kWood));
    FillRect(c.img, {23, 3, 1, 12}, c(kWoodLight));
    PlaceUpper(tiles, c, {kFenceAcross, kFencePost});
  }
  {  // signpost
    Canvas c(16, 16);
    FillRect(c.img, {7, 8, 2, 8}, c(kBark));
    FillRect(c.img, {2, 2, 12, 7}, c(kWood));
    FillRect(c.img, {2, 2, 12, 1}, c(kWoodLight));
    FillRect(c.img, {4, 4, 8, 1}, c(kWoodDark));
    FillRect(c.img, {4, 6, 6, 1}, c(kWoodDark));
    PlaceUpper(tiles, c, {kSignpost});
  }
  {  // barrel and crate
    Canvas c(32, 16);
    FillEllipse(c.img, {3, 2, 10, 14}, c(kWood));
    FillRect(c.img, {5, 3, 2, 12}, c(kWoodLight));
    FillRect(c.img, {3, 5, 10, 1}, c(kIron));
    FillRect(c.img, {3, 11, 10, 1}, c(kIron));
    FillEllipse(c.img, {4, 1, 8, 3}, c(kWoodDark));
    FillRect(c.img, {18, 3, 12, 12}, c(kWood));
    OutlineRect(c.img, {18, 3, 12, 12}, c(kWoodDark));
    Line(c.img, 19, 4, 28, 13, c(kWoodDark));
    Line(c.img, 28, 4, 19, 13, c(kWoodDark));
    FillRect(c.img, {19, 4, 10, 1}, c(kWoodLight));
    PlaceUpper(tiles, c, {kBarrel, kCrate});
  }
  {  // flower pot and clay pot
    Canvas c(32, 16);
    FillRect(c.img, {4, 10, 8, 5}, c({176, 92, 60}));
    FillRect(c.img, {3, 9, 10, 2}, c({200, 116, 76}));
    Crown(c, {3, 2, 10, 8});
    c.img.Set(5, 4, c({236, 80, 90})), c.img.Set(9, 3, c({250, 220, 90})),
        c.img.Set(8, 6, c({236, 80, 90}));
    FillEllipse(c.img, {19, 4, 10, 11}, c({176, 104, 66}));
    FillEllipse(c.img, {20, 5, 4, 4}, c({214, 150, 100}));
    FillRect(c.img, {21, 2, 6, 3}, c({150, 84, 54}));
    // These two ids are far apart in the tileset. Sharing a canvas is only a convenience, since
    // each piece is placed by its own id.
    PlaceUpper(tiles, c, {kFlowerPot, kPot});
  }
  {  // treasure chest, closed and open
    Canvas c(32, 16);
    for (int open = 0; open < 2; ++open) {
      int ox = open * 16;
      // Body and bands sit at the same place in both halves, so switching from the closed to the
      // open tile changes only the lid and what lies beneath it.
      FillRect(c.img, {ox + 2, 7, 12, 8}, c(kWood));
      FillRect(c.img, {ox + 2, 7, 12, 1}, c(kWoodLight));
      FillRect(c.img, {ox + 2, 14, 12, 1}, c(kWoodDark));
      FillRect(c.img, {ox + 4, 7, 1, 8}, c(kGoldDark));
      FillRect(c.img, {ox + 11, 7, 1, 8}, c(kGoldDark));
      if (!open) {
        FillRect(c.img, {ox + 2, 3, 12, 4}, c(kWoodDark));
        FillRect(c.img, {ox + 3, 3, 10, 1}, c(kWood));
        FillRect(c.img, {ox + 7, 6, 2, 3}, c(kGold));
      } else {
        FillRect(c.img, {ox + 2, 1, 12, 4}, c(kWoodDark));
        FillRect(c.img, {ox + 3, 5, 10, 2}, c({24, 16, 14}));
        c.img.Set(ox + 6, 5, c(kGold)), c.img.Set(ox + 9, 6, c(kGold));
      }
    }
    PlaceUpper(tiles, c, {kChestClosed, kChestOpen});
  }
  {  // iron gate for a cave doorway, closed and open
    Canvas c(32, 16);
    for (int x = 3; x < 13; x += 3) {
      FillRect(c.img, {x, 2, 2, 14}, c(kIron));
      FillRect(c.img, {x, 2, 1, 14}, c(kIronLight));
    }
    FillRect(c.img, {2, 5, 12, 1}, c(kIron));
    FillRect(c.img, {2, 11, 12, 1}, c(kIron));
    // The stubs have the same x positions within their tile as the closed gate's bars, so the open
    // gate looks like the closed one drawn up.
    for (int x = 19; x < 29; x += 3)
      FillRect(c.img, {x, 0, 2, 3}, c(kIron));
    FillRect(c.img, {18, 2, 12, 1}, c(kIron));
    PlaceUpper(tiles, c, {kCaveGateClosed, kCaveGateOpen});
  }
  {  // wall lever, off (up) and on (down)
    Canvas c(32, 16);
    for (int on = 0; on < 2; ++on) {
      int ox = on * 16;
      FillRect(c.img, {ox + 5, 6, 6, 8}, c(kIron));
      FillRect(c.img, {ox + 6, 7, 4, 6}, c({40, 40, 50}));
      Line(c.img, ox + 8, 10, ox + (on ? 12 : 4), on ? 14 : 3, c(kWoodLight));
      // The knob is a 3×3 ellipse centred on the handle's far end, (4, 3) when off and (12, 14)
      // when on; moving the line's end means moving this as well.
      FillEllipse(c.img, {ox + (on ? 11 : 3), on ? 13 : 2, 3, 3}, c({214, 60, 50}));
    }
    PlaceUpper(tiles, c, {kLeverOff, kLeverOn});
  }
  {  // well: a little roof over a stone ring
    Canvas c(16, 32);
    FillRect(c.img, {2, 10, 2, 12}, c(kWood));
    FillRect(c.img, {12, 10, 2, 12}, c(kWood));
    for (int y = 0; y < 8; ++y)
      FillRect(c.img, {7 - y, 3 + y, 2 + 2 * y, 1}, c(y % 2 ? Rgb{170, 66, 52} : Rgb{196, 90, 64}));
    FillRect(c.img, {4, 14, 8, 1}, c(kWoodDark));
    FillRect(c.img, {7, 14, 1, 5}, c({200, 200, 190}));
    FillRect(c.img, {6, 19, 3, 3}, c(kWood));
    // The stone ring follows the rope and bucket, so it covers the bucket's lower part and makes
    // it seem to hang inside.
    FillEllipse(c.img, {1, 20, 14, 11}, c({150, 150, 154}));
    FillEllipse(c.img, {3, 21, 10, 5}, c({30, 50, 90}));
    for (int x = 2; x < 15; x += 4)
      FillRect(c.img, {x, 27, 1, 3}, c({100, 100, 110}));
    PlaceUpper(tiles, c, {kWellTop, kWellBottom});
  }
  {  // lamp post with a warm lantern
    Canvas c(16, 32);
    FillRect(c.img, {7, 12, 2, 19}, c(kIron));
    FillRect(c.img, {5, 29, 6, 2}, c(kIron));
    // The whole lantern lies in the upper 16 rows, so it ends up in kLampTop, the tile whose flags
    // draw it above characters.
    FillRect(c.img, {4, 3, 8, 9}, c(kIron));
    FillRect(c.img, {5, 4, 6, 7}, c({250, 214, 120}));
    FillRect(c.img, {6, 5, 3, 4}, c({255, 246, 200}));
    FillRect(c.img, {3, 2, 10, 2}, c({50, 52, 62}));
    PlaceUpper(tiles, c, {kLampTop, kLampPost});
  }
  {  // rock, bones, mushrooms
    Canvas c(48, 16);
    FillEllipse(c.img, {2, 5, 12, 10}, c({110, 110, 120}));
    FillEllipse(c.img, {3, 6, 7, 5}, c({150, 150, 158}));
    FillEllipse(c.img, {4, 6, 3, 2}, c({186, 186, 190}));
    Rgb bone{226, 220, 200};
    Line(c.img, 19, 12, 28, 7, c(bone));
    Line(c.img, 20, 12, 29, 7, c(bone));
    FillEllipse(c.img, {17, 11, 4, 3}, c(bone));
    FillEllipse(c.img, {27, 5, 4, 3}, c(bone));
    FillEllipse(c.img, {23, 2, 6, 5}, c(bone));
    c.img.Set(24, 4, c({40, 36, 40})), c.img.Set(26, 4, c({40, 36, 40}));
    for (int m = 0; m < 3; ++m) {
      // The middle mushroom stands 4 pixels lower than the others. The caps reach from x 34 to 47,
      // which just fits the third tile.
      int x = 35 + m * 4, y = 6 + (m % 2) * 4;
      FillRect(c.img, {x + 1, y + 2, 2, 4}, c({230, 220, 200}));
      FillEllipse(c.img, {x - 1, y, 6, 4}, c(m == 1 ? Rgb{120, 170, 220} : Rgb{200, 70, 60}));
      c.img.Set(x + 1, y + 1, c(kGold));
    }
    PlaceUpper(tiles, c, {kRock, kBones, kMushrooms});
  }
  {  // table and stool
    Canvas c(32, 16);
    FillRect(c.img, {1, 4, 14, 6}, c(kWood));
    FillRect(c.img, {1, 4, 14, 1}, c(kWoodLight));
    FillRect(c.img, {2, 10, 2, 5}, c(kWoodDark));
    FillRect(c.img, {12, 10, 2, 5}, c(kWoodDark));
    FillEllipse(c.img, {20, 6, 8, 4}, c(kWoodLight));
    FillRect(c.img, {21, 9, 1, 5}, c(kWoodDark));
    FillRect(c.img, {26, 9, 1, 5}, c(kWoodDark));
    PlaceUpper(tiles, c, {kTable, kStool});
  }
  {  // stone pillar, two tiles high
    Canvas c(16, 32);
    FillRect(c.img, {3, 0, 10, 3}, c({170, 170, 180}));
    // The shaft crosses the cut at row 16 without a change, so the two tiles join; the foot is
    // drawn afterwards over its last row.
    FillRect(c.img, {4, 3, 8, 26}, c({130, 132, 146}));
    FillRect(c.img, {5, 3, 2, 26}, c({170, 172, 184}));
    FillRect(c.img, {10, 3, 2, 26}, c({96, 98, 112}));
    FillRect(c.img, {3, 28, 10, 3}, c({110, 112, 126}));
    PlaceUpper(tiles, c, {kPillarTop, kPillarBottom});
  }
  {  // hanging sign of the inn (a bed) for above a door
    Canvas c(16, 16);
    FillRect(c.img, {1, 2, 14, 1}, c(kIron));
    FillRect(c.img, {3, 3, 1, 2}, c(kIron));
    FillRect(c.img, {12, 3, 1, 2}, c(kIron));
    FillRect(c.img, {2, 5, 12, 9}, c(kWood));
    FillRect(c.img, {4, 8, 8, 3}, c({230, 230, 220}));
    FillRect(c.img, {4, 7, 3, 2}, c({214, 60, 50}));
    PlaceUpper(tiles, c, {kHangingSign});
  }
  {  // a standing lantern, dark and lit, and a stall's counter of planks on trestles
    Canvas c(48, 16);
    for (int i = 0; i < 2; ++i) {
      const int ox = 16 * i;
      FillRect(c.img, {ox + 7, 9, 2, 6}, c(kIron));
      FillRect(c.img, {ox + 5, 14, 6, 2}, c(kIron));
      FillRect(c.img, {ox + 4, 1, 8, 8}, c(kIron));
      // Only the glass differs between the two lanterns, so swapping the tiles lights the lamp
      // without shifting its shape.
      FillRect(c.img, {ox + 5, 2, 6, 6}, c(i ? Rgb{250, 214, 120} : Rgb{60, 62, 74}));
      if (i) FillRect(c.img, {ox + 6, 3, 3, 3}, c({255, 246, 200}));
      FillRect(c.img, {ox + 3, 0, 10, 2}, c({50, 52, 62}));
    }
    // Board and edges take the full tile width, so counters placed side by side form one long
    // stall.
    FillRect(c.img, {32, 3, 16, 6}, c(kWood));
    FillRect(c.img, {32, 3, 16, 1}, c(kWoodLight));
    FillRect(c.img, {32, 8, 16, 1}, c(kWoodDark));
    FillRect(c.img, {34, 9, 2, 6}, c(kWoodDark));
    FillRect(c.img, {44, 9, 2, 6}, c(kWoodDark));
    FillRect(c.img, {37, 4, 3, 2}, c({214, 60, 50}));
    FillRect(c.img, {41, 4, 3, 2}, c({240, 200, 70}));
    PlaceUpper(tiles, c, {kLanternDark, kLanternLit, kStallCounter});
  }
}

// --- Animated tiles ---------------------------------------------------------------------------

void PaintAnimated(IndexedImage& img, const Inks& k) {
  Texture cobbles = Cobbles(k), flags = Flagstones(k);
  Texture bricks = [&k](int x, int y) { return WallBricks(k, x, y); };
  for (int f = 0; f < 4; ++f) {
    // The four frames lie one below the other from y = 64, with one 16-pixel column for each of
    // the three animations.
    int y = 64 + 16 * f;
    // Fountain basin: a stone ring with rippling water and a jet that rises and falls.
    Rect a{48, y, 16, 16};
    FillTexture(img, a, cobbles);
    FillEllipse(img, {a.x + 1, a.y + 2, 14, 13}, k.stone[0]);
    FillEllipse(img, {a.x + 1, a.y + 1, 14, 13}, k.stone[3]);
    FillEllipse(img, {a.x + 3, a.y + 3, 10, 9}, k.water[1]);
    // In odd frames the ripple moves in by one pixel and shrinks by two, from 8×7 to 6×5, so it
    // stays centred in the basin.
    OutlineEllipse(img, {a.x + 3 + (f % 2), a.y + 4 + (f % 2), 8 - 2 * (f % 2), 7 - 2 * (f % 2)},
                   k.water[3]);
    int jet = (f == 1 || f == 2) ? 5 : 3;
    // The start moves up with the jet and the height grows with it, so the foot stays on row 7 and
    // only the top rises.
    FillRect(img, {a.x + 7, a.y + 7 - jet, 2, jet + 1}, k.foam);
    img.Set(a.x + 5 + f, a.y + 3 + (f % 2), k.white);
    img.Set(a.x + 10 - f, a.y + 2 + ((f + 1) % 2), k.white);
    // Torch on a cave wall: the flame flickers through four shapes.
    Rect t{64, y, 16, 16};
    FillTexture(img, t, bricks);
    FillRect(img, {t.x + 7, t.y + 9, 2, 6}, k.wood[0]);
    FillRect(img, {t.x + 5, t.y + 9, 6, 2}, k.mortar);
    static const int kSway[4] = {0, 1, 0, -1}, kTall[4] = {7, 8, 6, 8};
    int s = kSway[f], h = kTall[f];
    // All three flame layers end at row 9 whatever h is, so the flame changes height and sways
    // while its foot stays on the holder. The core is h - 4 high, so heights in kTall must stay
    // above 4.
    FillEllipse(img, {t.x + 4 + s, t.y + 9 - h, 8, h + 1}, k.red[2]);
    FillEllipse(img, {t.x + 5 + s, t.y + 10 - h + 2, 6, h - 2}, k.gold[1]);
    FillEllipse(img, {t.x + 6 + s, t.y + 10 - h + 4, 4, h - 4}, k.gold[2]);
    // Crystal: a cluster of shards on the cave floor whose glow pulses.
    Rect c{80, y, 16, 16};
    FillTexture(img, c, flags);
    // Up and back down again, so the loop from the last frame to the first has no jump.
    static const int kGlow[4] = {0, 1, 2, 1};
    int g = kGlow[f];
    uint8_t glowInk = img.Ink(Mix({96, 98, 116}, {120, 220, 230}, 4 + g * 4));
    for (int yy = 0; yy < 16; ++yy)
      for (int xx = 0; xx < 16; ++xx)
        if (InEllipse({c.x + 1, c.y + 4, 14, 12}, c.x + xx, c.y + yy) &&
            Dither(c.x + xx, c.y + yy, 4 + 2 * g))
          img.Set(c.x + xx, c.y + yy, glowInk);
    uint8_t shard = img.Ink({80, 190, 210}), shardLight = img.Ink({200, 250, 250}),
            shardDark = img.Ink({40, 110, 150});
    // Left edge, tip row and body height of each shard. The first has its tip at (8, 2) above a
    // body three pixels wide covering rows 3 to 11.
    const int shards[][3] = {{7, 2, 9}, {4, 7, 6}, {10, 6, 6}};
    for (auto [sx, sy, sh] : shards) {
      FillRect(img, {c.x + sx, c.y + sy + 1, 3, sh}, shard);
      img.Set(c.x + sx + 1, c.y + sy, shard);
      // The left side lights up only in frame 2, the frame with the strongest glow.
      FillRect(img, {c.x + sx, c.y + sy + 1, 1, sh}, f == 2 ? shardLight : shard);
      FillRect(img, {c.x + sx + 2, c.y + sy + 1, 1, sh}, shardDark);
    }
    img.Set(c.x + 8, c.y + 3, shardLight);
  }
}

}  // namespace

IndexedImage DrawDemoTileset() {
  IndexedImage img(480, 256);
  // The darkest ink in the table is {6, 6, 10} and not pure black, so dark areas keep a colour
  // different from this key.
  img.SetKeyColor({0, 0, 0});
  // Must be declared before the textures and stay in this scope to the end, since they all refer
  // back to it.
  Inks k = MakeInks(img);
  Texture grass = Grass(k), earth = Earth(k), sand = Sand(k), cobbles = Cobbles(k),
          flags = Flagstones(k), rock = DarkRock(k), planks = Planks(k);

  // Water A (grassy bank with foam) and B (stone bank), three frames each; the centres below.
  for (int f = 0; f < 3; ++f) {
    Texture w = Water(k.water, k.water[3], f);
    // Fields in order: inner, outer, border, rim, band, jitter. The grassy bank is uneven by up to
    // 1.25 pixels, the stone bank below by only half a pixel.
    Edge a{w, grass, k.earth[1], k.foam, 2, 10};
    PaintWaterEdges(img, 16 * f, a);
    Edge b{w, flags, k.floor[0], k.water[3], 2, 4};
    PaintWaterEdges(img, 48 + 16 * f, b);
    Texture deep = Water(k.deep, k.water[1], f);
    FillTexture(img, {16 * f, 64, 16, 16}, w);
    // Two mixing steps lead from shallow to deep: half deep here, then three quarters deep in the
    // next row, between the pure textures above and below.
    FillTexture(img, {16 * f, 80, 16, 16},
                [w, deep](int x, int y) { return Dither(x, y, 8) ? deep(x, y) : w(x, y); });
    FillTexture(img, {16 * f, 96, 16, 16},
                [w, deep](int x, int y) { return Dither(x, y, 4) ? w(x, y) : deep(x, y); });
    FillTexture(img, {16 * f, 112, 16, 16}, deep);
  }
  PaintAnimated(img, k);

  // The twelve autotiles in their block order.
  const Edge autotiles[12] = {
      {grass, earth, k.grass[0], 0, 2, 10},             // grass on bare earth
      {earth, grass, k.grass[0], k.earth[0], 2, 10},    // path
      {TallGrass(k), grass, k.grass[0], 0, 1, 12},      // long grass
      {cobbles, grass, k.mortar, k.stone[3], 1, 0},     // cobbled square
      {sand, grass, k.grass[1], k.sand[2], 2, 10},      // sand
      {Canopy(k), grass, k.dark[1], k.leaf[0], 1, 10},  // forest
      {Cliff(k), grass, k.stone[0], k.stone[3], 1, 8},  // rock
      {flags, rock, k.black, k.floor[3], 1, 0},         // cave floor
      {rock, flags, k.black, k.rock[3], 1, 6},          // cave rock
      {Pit(k), flags, k.floor[0], k.rock[0], 1, 6},     // pit
      {planks, Pit(k), k.wood[0], k.wood[3], 1, 0},     // wooden floor
      {Carpet(k), planks, k.gold[1], k.red[0], 1, 0},   // carpet
  };
  // Entry i is the block of the autotile with base id 4000 + 50 i, so both tables must keep the id
  // order. 4450 is entry 9, the pit, at (144, 128). With the water and animated tiles these blocks
  // fill the 192 columns left of the plain tiles.
  const int origins[12][2] = {{0, 128}, {48, 128}, {0, 192},  {48, 192},  {96, 0},   {144, 0},
                              {96, 64}, {144, 64}, {96, 128}, {144, 128}, {96, 192}, {144, 192}};
  for (int i = 0; i < 12; ++i)
    PaintAutotile(img, origins[i][0], origins[i][1], autotiles[i]);

  // The painters from here on write to different tiles, so none of them covers another's work.
  PaintGroundTiles(img, k);
  PaintWalls(img, k);
  PaintRoof(img, demo_tiles::kRedRoofTopLeft, k.red, k);
  PaintRoof(img, demo_tiles::kBlueRoofTopLeft, k.blue, k);
  PaintFurnishing(img, k);
  // Takes no ink table, because the objects bring their own colours and are remapped when placed.
  PaintObjects(img);
  return img;
}

}  // namespace velkor::kit
