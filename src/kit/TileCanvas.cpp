/*
 * Keeps two layers of tile ids in flat row-by-row arrays and, as a last step, turns base ids into
 * shaped ones. ShapeAutotiles sorts the lower cells into joining kinds, finds which of the eight
 * neighbours share a cell's kind, and adds the shape AutotileShape picks for that pattern. Writes
 * outside the map are dropped, and reads there give -1.
 */
#include "kit/TileCanvas.h"

#include <stdexcept>

namespace velkor::kit {

namespace {

// The kind a lower id belongs to for joining: one per water block and per autotile, -1 for
// every other tile.
int JoinKind(int id) {
  if (id < 0) return -1;
  if (id < 3000) return id / 1000;
  // Water takes kinds 0 to 2, so autotiles start at 3, with fifty ids each: 4125 gives 3 + 125 /
  // 50 = 5.
  if (id >= 4000 && id < 4600) return 3 + (id - 4000) / 50;
  return -1;
}

}  // namespace

int AutotileShape(const TileNeighbours& j) {
  bool l = !j.w, r = !j.e, t = !j.n, b = !j.s;
  // A missing diagonal counts only between two joined sides. With nw and se alone missing, edges
  // is 0 and the shape is 1 + 4 = 5.
  int edges = l + r + t + b;
  if (edges == 0) return (!j.nw ? 1 : 0) | (!j.ne ? 2 : 0) | (!j.se ? 4 : 0) | (!j.sw ? 8 : 0);
  if (edges == 1) {
    if (l) return 16 + (!j.ne ? 1 : 0) + (!j.se ? 2 : 0);
    if (t) return 20 + (!j.se ? 1 : 0) + (!j.sw ? 2 : 0);
    if (r) return 24 + (!j.sw ? 1 : 0) + (!j.nw ? 2 : 0);
    return 28 + (!j.nw ? 1 : 0) + (!j.ne ? 2 : 0);
  }
  if (edges == 2) {
    if (l && r) return 32;
    if (t && b) return 33;
    if (t && l) return 34 + (!j.se ? 1 : 0);
    if (t && r) return 36 + (!j.sw ? 1 : 0);
    if (b && r) return 38 + (!j.nw ? 1 : 0);
    return 40 + (!j.ne ? 1 : 0);  // bottom and left
  }
  if (edges == 3) {
    // One side still joins here: 42 is the shape when that is the south one.
    if (!b) return 42;
    if (!r) return 43;
    if (!t) return 44;
    return 45;
  }
  return 46;
}

TileCanvas::TileCanvas(int width, int height, int ground)
    : width_(width),
      height_(height),
      lower_(width * height, ground),
      upper_(width * height, 10000) {
  if (width <= 0 || height <= 0) throw std::invalid_argument("tile canvas without cells");
}

void TileCanvas::Set(int x, int y, int id) {
  if (Inside(x, y)) lower_[y * width_ + x] = id;
}

void TileCanvas::Fill(int x0, int y0, int x1, int y1, int id) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      Set(x, y, id);
}

int TileCanvas::Lower(int x, int y) const {
  return Inside(x, y) ? lower_[y * width_ + x] : -1;
}

void TileCanvas::SetUpper(int x, int y, int id) {
  if (Inside(x, y)) upper_[y * width_ + x] = id;
}

int TileCanvas::Upper(int x, int y) const {
  return Inside(x, y) ? upper_[y * width_ + x] : -1;
}

void TileCanvas::ShapeAutotiles() {
  std::vector<int> kinds(lower_.size());
  for (size_t i = 0; i < lower_.size(); ++i)
    kinds[i] = JoinKind(lower_[i]);
  // The bounds test comes first, so that kinds is not indexed outside the map.
  auto joins = [&](int x, int y, int kind) {
    return !Inside(x, y) || kinds[y * width_ + x] == kind;
  };
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      int& id = lower_[y * width_ + x];
      int kind = kinds[y * width_ + x];
      if (kind < 0) continue;
      TileNeighbours n{joins(x, y - 1, kind), joins(x + 1, y - 1, kind),
                       joins(x + 1, y, kind), joins(x + 1, y + 1, kind),
                       joins(x, y + 1, kind), joins(x - 1, y + 1, kind),
                       joins(x - 1, y, kind), joins(x - 1, y - 1, kind)};
      // Dropping id % 50 removes an earlier shape, so the pass can be repeated: 4123 goes back to
      // 4100, then becomes 4116 if west alone does not join.
      id = id - id % 50 + AutotileShape(n);
    }
}

}  // namespace velkor::kit
