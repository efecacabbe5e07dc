#include "data/LD_MapPlacement.h"

#include <vector>

#include "data/LD_Map.h"

namespace velkor {

namespace {

// Each shape as its edge sides and its inner corners, in mask bits.
struct TShapeParts {
  unsigned Sides, Corners;
};
constexpr unsigned L = kEdgeLeft, T = kEdgeTop, R = kEdgeRight, B = kEdgeBottom;
constexpr unsigned TL = kEdgeTopLeft, TR = kEdgeTopRight, BR = kEdgeBottomRight,
                   BL = kEdgeBottomLeft;
constexpr int kShapes = 47;

constexpr std::array<TShapeParts, kShapes> MakeShapeParts() {
  std::array<TShapeParts, kShapes> s{};
  // Shapes 0..15 are the inner corners alone, whose bits are the mask's corner bits.
  for (unsigned i = 0; i < 16; ++i)
    s[i] = {0, i};
  // One edge: two bits name the inner corners on the far side, in the order the tiles list them.
  const unsigned one[4][3] = {{L, TR, BR}, {T, BR, BL}, {R, BL, TL}, {B, TL, TR}};
  for (int e = 0; e < 4; ++e)
    for (unsigned i = 0; i < 4; ++i)
      s[16 + 4 * e + i] = {one[e][0], (i & 1 ? one[e][1] : 0) | (i & 2 ? one[e][2] : 0)};
  s[32] = {L | R, 0};
  s[33] = {T | B, 0};
  // Two edges meeting at a corner, then the same with the opposite inner corner.
  const unsigned two[4][2] = {{T | L, BR}, {T | R, BL}, {B | R, TL}, {B | L, TR}};
  for (int e = 0; e < 4; ++e) {
    s[34 + 2 * e] = {two[e][0], 0};
    s[35 + 2 * e] = {two[e][0], two[e][1]};
  }
  s[42] = {T | L | R, 0};
  s[43] = {L | T | B, 0};
  s[44] = {B | L | R, 0};
  s[45] = {R | T | B, 0};
  s[46] = {L | T | R | B, 0};
  return s;
}
constexpr std::array<TShapeParts, kShapes> kShapeParts = MakeShapeParts();

// The two sides next to each corner bit.
constexpr unsigned SidesOfCorner(unsigned corner) {
  return corner == TL ? L | T : corner == TR ? T | R : corner == BR ? R | B : B | L;
}

constexpr std::array<uint8_t, 256> MakeShapeOfMask() {
  std::array<uint8_t, 256> out{};
  for (unsigned mask = 0; mask < 256; ++mask) {
    const unsigned sides = mask & (L | T | R | B);
    unsigned inner = 0;
    for (unsigned corner : {TL, TR, BR, BL})
      if ((mask & corner) && !(mask & SidesOfCorner(corner))) inner |= corner;
    for (int s = 0; s < kShapes; ++s)
      if (kShapeParts[s].Sides == sides && kShapeParts[s].Corners == inner)
        out[mask] = static_cast<uint8_t>(s);
  }
  return out;
}
constexpr std::array<uint8_t, 256> kShapeOfMask = MakeShapeOfMask();

// Neighbour offsets in mask-bit order: the four corners, then left, top, right, bottom.
constexpr int kDx[8] = {-1, 1, 1, -1, -1, 0, 1, 0};
constexpr int kDy[8] = {-1, -1, 1, 1, 0, -1, 0, 1};

bool Joins(int kind, int neighbour, const TAutotileJoins& joins) {
  return neighbour == -1 || neighbour == kind || joins.Of(neighbour) == kind ||
         (kind < 6 && neighbour < 6);
}

// The deep-water corner bits of a water tile (1 top-left, 2 top-right, 4 bottom-left,
// 8 bottom-right) from the kinds around it. Shallow water shows a deep corner where deep water
// lies on both sides of a joining diagonal; deep water shows one where the corner and both sides
// are shallow water or outside.
int DeepCorners(int kind, unsigned mask, const int (&nk)[8]) {
  // Each corner: its diagonal's bit index, then the bit indices of its two sides.
  const int corners[4][3] = {{0, 4, 5}, {1, 5, 6}, {3, 4, 7}, {2, 6, 7}};
  int bits = 0;
  for (int c = 0; c < 4; ++c) {
    const int d = corners[c][0], a = corners[c][1], b = corners[c][2];
    const bool set = kind == 2 ? nk[d] < 2 && nk[a] < 2 && nk[b] < 2
                               : !(mask & (1u << d)) && nk[a] == 2 && nk[b] == 2;
    if (set) bits |= 1 << c;
  }
  return bits;
}

// The id a cell takes for `id` with its neighbours' kinds `nk`: the bits named by `recompute`
// come from the neighbours, the others from the shape `id` already has.
int ComposeTile(int id, unsigned recompute, const int (&nk)[8], const TAutotileJoins& joins) {
  // Plain tiles (and upper ids) have no shape: they stay as they are.
  if (id >= 5000) return id;
  // Shape 49 (an autotile's icon) is placed as shape 0 of its kind.
  if (id < 5000 && id % 50 == 49) id -= 49;
  const int kind = KindOf(id);
  const unsigned present = id < 5000 ? MaskOfShape(id % 50) : 0;
  unsigned found = 0;
  for (int b = 0; b < 8; ++b)
    if (!Joins(kind, nk[b], joins)) found |= 1u << b;
  const unsigned mask = (found & recompute) | (present & ~recompute);
  int out = BaseOf(kind);
  if (out < 5000) out += ShapeFromMask(mask);
  if (kind < 3) out += 50 * DeepCorners(kind, mask, nk);
  return out;
}

}  // namespace

int KindOf(int id) {
  if (id < 0) return -1;
  if (id < 3000) return id / 1000;
  if (id < 4000) return (id - 3000) / 50 + 3;
  if (id < 5000) return (id - 4000) / 50 + 6;
  return id - 4982;
}

int BaseOf(int index) {
  if (index < 3) return index * 1000;
  if (index < 6) return index * 50 + 2850;
  if (index < 18) return index * 50 + 3700;
  return index + 4982;
}

int ShapeFromMask(unsigned mask) {
  return kShapeOfMask[mask & kEdgeAll];
}

unsigned MaskOfShape(int shape) {
  if (shape < 0 || shape >= kShapes) return 0;
  const TShapeParts& p = kShapeParts[shape];
  unsigned mask = p.Sides | p.Corners;
  for (unsigned corner : {TL, TR, BR, BL})
    if (p.Sides & SidesOfCorner(corner)) mask |= corner;
  return mask;
}

void TLcfMapLayer::ShapeTile(int x, int y, unsigned recompute, int id,
                             const TAutotileJoins& joins) {
  if (id < 0 || id > 0xFFFF || !WrapCell(x, y)) return;
  int nk[8];
  for (int b = 0; b < 8; ++b)
    nk[b] = KindOf(TileAt(x + kDx[b], y + kDy[b]));
  const int shaped = ComposeTile(id, recompute, nk, joins);
  if (shaped != Tile(x, y)) SetTile(x, y, static_cast<uint16_t>(shaped));
}

void TLcfMapLayer::PlaceTile(int x, int y, int id, const TAutotileJoins& joins) {
  if (id < 0 || id > 0xFFFF || !WrapCell(x, y)) return;
  ShapeTile(x, y, kEdgeAll, id, joins);
  // Each neighbour recomputes the bits that look at this cell or at the cells beside it in
  // that neighbour's line of sight; the order is part of the rule.
  const struct {
    int dx, dy;
    unsigned bits;
  } around[8] = {{-1, -1, 4}, {0, -1, 140}, {1, -1, 8}, {-1, 0, 70},
                 {1, 0, 25},  {-1, 1, 2},   {0, 1, 35}, {1, 1, 1}};
  for (const auto& n : around) {
    const int tile = TileAt(x + n.dx, y + n.dy);
    if (tile >= 0) ShapeTile(x + n.dx, y + n.dy, n.bits, tile, joins);
  }
}

void TLcfMapLayer::ShapeAll(const TAutotileJoins& joins) {
  // Placing a tile changes its cell's kind and recomputes every bit of the neighbours that looks
  // at it, and reshaping never changes a kind; so once every cell has been placed, each cell
  // holds the shape its neighbours' final kinds give, whatever the order. This computes that end
  // state directly in one pass, from the kinds on a grid with a border of one cell that holds
  // the wrapped-around cells on looping axes and -1 (outside) elsewhere.
  if (width_ < 1 || height_ < 1) return;
  const int pw = width_ + 2, ph = height_ + 2;
  std::vector<int32_t> kinds(static_cast<size_t>(pw) * static_cast<size_t>(ph));
  for (int py = 0; py < ph; ++py)
    for (int px = 0; px < pw; ++px)
      kinds[static_cast<size_t>(py) * pw + px] = KindOf(TileAt(px - 1, py - 1));
  const ptrdiff_t offset[8] = {-pw - 1, -pw + 1, pw + 1, pw - 1, -1, -pw, 1, pw};
  int nk[8];
  for (int y = 0; y < height_; ++y) {
    const int32_t* row = kinds.data() + static_cast<size_t>(y + 1) * pw + 1;
    uint16_t* out = tiles_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_);
    for (int x = 0; x < width_; ++x) {
      const int32_t* at = row + x;
      for (int b = 0; b < 8; ++b)
        nk[b] = at[offset[b]];
      out[x] = static_cast<uint16_t>(ComposeTile(out[x], kEdgeAll, nk, joins));
    }
  }
}

}  // namespace velkor
