#include "data/LD_MapLayout.h"

#include <algorithm>

#include "data/LD_Map.h"

namespace velkor {

namespace {
int Clamp(int64_t v, int lo, int hi) {
  return static_cast<int>(std::clamp<int64_t>(v, lo, hi));
}
}  // namespace

TMarkGrid::TMarkGrid(int w, int h)
    : w_(w),
      h_(h),
      marks_(static_cast<size_t>(w) * static_cast<size_t>(h)),
      tiles_(marks_.size()) {}

void TMarkGrid::Mark(int x, int y, uint16_t tile) {
  if (!Inside(x, y)) return;
  marks_[At(x, y)] = 1;
  tiles_[At(x, y)] = tile;
}

void TMarkGrid::Unmark(int x, int y) {
  if (Inside(x, y)) marks_[At(x, y)] = 0;
}

void TMarkGrid::CopyFrom(int x, int y, int fx, int fy) {
  if (Inside(x, y) && Marked(fx, fy)) Mark(x, y, TileOf(fx, fy));
}

void TMarkGrid::MarkRing(uint16_t tile) {
  for (int x = 0; x < w_; ++x) {
    Mark(x, 0, tile);
    Mark(x, h_ - 1, tile);
  }
  for (int y = 0; y < h_; ++y) {
    Mark(0, y, tile);
    Mark(w_ - 1, y, tile);
  }
}

void TMarkGrid::UnmarkRing() {
  for (int x = 0; x < w_; ++x) {
    Unmark(x, 0);
    Unmark(x, h_ - 1);
  }
  for (int y = 0; y < h_; ++y) {
    Unmark(0, y);
    Unmark(w_ - 1, y);
  }
}

int TMarkGrid::Count() const {
  return static_cast<int>(std::count(marks_.begin(), marks_.end(), 1));
}

std::array<uint16_t, 18> GeneratorTilesOf(const TLcfMap& map) {
  std::array<uint16_t, 18> t;
  std::copy(std::begin(map.GeneratorTiles), std::end(map.GeneratorTiles), t.begin());
  if (!map.FloorVariantA) t[kGenVariantA] = t[kGenFloor];
  if (!map.FloorVariantB) t[kGenVariantB] = t[kGenFloor];
  return t;
}

TLowerLayout::TLowerLayout(const TLcfMap& map, const std::vector<TMapPoint>& points,
                           TGeneratorRandom& random)
    : map_(map),
      points_(points),
      random_(random),
      w_(map.LowerLayer.Width()),
      h_(map.LowerLayer.Height()),
      t_(GeneratorTilesOf(map)),
      floor_(w_, h_) {}

void TLowerLayout::LayByMode() {
  switch (map_.GeneratorMode) {
    case 0:
      LinkPoints();
      break;
    case 1:
      Caves();
      break;
    case 2:
      Maze();
      break;
    case 3:
      for (int y = map_.TallWalls ? 2 : 1; y < h_; ++y)
        for (int x = 1; x < w_; ++x)
          floor_.Mark(x, y, t_[kGenFloor]);
      break;
    default:  // other modes lay no floor of their own, only the points' rooms
      break;
  }
}

TMapPoint TLowerLayout::LinkPoints() {
  const int n = static_cast<int>(points_.size());
  TMapPoint branch = n > 0 ? points_[0] : TMapPoint{};
  for (int j = 0; j + 1 < n; ++j) {
    const TMapPoint start = j == 0 ? points_[0] : branch, end = points_[j + 1];
    // Points on one row or column take the first way without a draw.
    const bool second = start.X != end.X && start.Y != end.Y && random_.Next(2) == 1;
    // The first way runs along the row of the point with the smaller x (the end's row for equal
    // x), the second along the row of the one with the larger x (the start's row).
    const bool startLeads = second ? start.X > end.X : start.X < end.X;
    const TMapPoint from = startLeads ? start : end, to = startLeads ? end : start;
    branch = end;
    const int dx = to.X > from.X ? 1 : -1;
    for (int x = from.X;; x += dx) {
      floor_.Mark(x, from.Y, t_[kGenFloor]);
      if (!second && random_.Next(16) == 15) branch = {x, from.Y};
      if (x == to.X) break;
    }
    const int dy = to.Y > from.Y ? 1 : -1;
    for (int y = from.Y;; y += dy) {
      floor_.Mark(to.X, y, t_[kGenFloor]);
      if (y == to.Y) break;
    }
  }
  return branch;
}

void TLowerLayout::BeginCarve() {
  // The brushes' rectangles are summed on a difference grid, so a wide brush costs no more
  // than a narrow one.
  carve_.assign(static_cast<size_t>(w_ + 1) * static_cast<size_t>(h_ + 1), 0);
}

void TLowerLayout::Brush(int x, int y) {
  const int64_t left = int64_t{x} - random_.Next(2) - map_.RoomWidth / 2;
  const int64_t right = int64_t{x} + random_.Next(2) + map_.RoomWidth / 2;
  const int64_t top = int64_t{y} - random_.Next(2) - map_.RoomHeight / 2;
  const int64_t bottom = int64_t{y} + random_.Next(2) + map_.RoomHeight / 2;
  const int x0 = Clamp(left, 0, w_), x1 = Clamp(right + 1, 0, w_);
  const int y0 = Clamp(top, 0, h_), y1 = Clamp(bottom + 1, 0, h_);
  if (x0 >= x1 || y0 >= y1 || carve_.empty()) return;
  const size_t stride = static_cast<size_t>(w_ + 1);
  carve_[y0 * stride + x0] += 1;
  carve_[y0 * stride + x1] -= 1;
  carve_[y1 * stride + x0] -= 1;
  carve_[y1 * stride + x1] += 1;
}

void TLowerLayout::CavePath(TMapPoint a, TMapPoint b) {
  for (int x = a.X; x != b.X; x += b.X > a.X ? 1 : -1)
    Brush(x, a.Y);
  for (int y = a.Y; y != b.Y; y += b.Y > a.Y ? 1 : -1)
    Brush(b.X, y);
}

void TLowerLayout::EndCarve() {
  if (carve_.empty()) return;
  const size_t stride = static_cast<size_t>(w_ + 1);
  std::vector<int32_t> column(stride, 0);
  for (int y = 0; y < h_; ++y) {
    int32_t covered = 0;
    for (int x = 0; x < w_; ++x) {
      column[x] += carve_[y * stride + x];
      covered += column[x];
      if (covered > 0) floor_.Mark(x, y, t_[kGenFloor]);
    }
  }
  carve_.clear();
  carve_.shrink_to_fit();
}

void TLowerLayout::Caves() {
  BeginCarve();
  for (size_t j = 0; j + 1 < points_.size(); ++j)
    CavePath(points_[j], points_[j + 1]);
  for (const TMapPoint& p : points_)
    Brush(p.X, p.Y);
  EndCarve();
}

void TLowerLayout::BeginMaze() {
  floor_.MarkRing(t_[kGenFloor]);
  step_ = map_.WidePassages > 0 ? (map_.TallWalls ? 6 : 5) : (map_.TallWalls ? 8 : 6);
}

void TLowerLayout::Walk(int x, int y, int heading) {
  static constexpr int kDx[4] = {0, 1, 0, -1}, kDy[4] = {-1, 0, 1, 0};
  int back = (heading + 2) % 4;
  bool first = true;
  for (;;) {
    // Half the draws keep the first heading; a turn back becomes the next heading clockwise.
    int r = random_.Next(8);
    if (r > 3) r = heading;
    if (r == back) r = (r + 1) % 4;
    // A walk starts only when its first leg keeps its heading.
    if (first && r != (back + 2) % 4) return;
    back = (r + 2) % 4;
    first = false;
    const int length = r == 0 || r == 2 ? step_ : 4;
    for (int i = 0; i < length; ++i) {
      const int cx = x + kDx[r] * i, cy = y + kDy[r] * i;
      if (!floor_.Inside(cx, cy) || floor_.Marked(cx, cy)) return;
      floor_.Mark(cx, cy, t_[kGenFloor]);
    }
    x += kDx[r] * length;
    y += kDy[r] * length;
  }
}

void TLowerLayout::Maze() {
  BeginMaze();
  for (int y = 1; y < h_ - 1; y += step_) {
    Walk(1, y, 1);
    Walk((w_ - 2) / 4 * 4 + 1, y, 3);
  }
  for (int x = 1; x < w_ - 1; x += 4) {
    Walk(x, 1, 2);
    Walk(x, (h_ - 2) / 4 * 4 + 1, 0);
  }
  LinkPoints();
  floor_.UnmarkRing();
}

void TLowerLayout::Rooms() {
  if (map_.WidePassages > 0) {
    // Left to right and top to bottom, so each cell reads its neighbour before the pass
    // changes it: every floor grows by exactly one cell left, then one cell up.
    for (int y = 1; y < h_; ++y)
      for (int x = 1; x < w_ - 1; ++x)
        floor_.CopyFrom(x, y, x + 1, y);
    for (int y = 1; y < h_ - 1; ++y)
      for (int x = 1; x < w_; ++x)
        floor_.CopyFrom(x, y, x, y + 1);
  }
  for (const TMapPoint& p : points_)
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (dx || dy) floor_.Mark(p.X + dx, p.Y + dy, t_[kGenFloor]);
  if (map_.SolidBorder) floor_.UnmarkRing();
  for (const TMapPoint& p : points_)
    floor_.Mark(p.X, p.Y, t_[kGenFloor]);
}

void TLowerLayout::Variants() {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      if (!floor_.Marked(x, y)) continue;
      const int r = random_.Next(16);
      if (r >= 1 && r <= 3)
        floor_.Mark(x, y, t_[kGenVariantA]);
      else if (r == 4)
        floor_.Mark(x, y, t_[kGenVariantB]);
    }
}

void TLowerLayout::LayTiles(TLcfMapLayer& layer) const {
  // Ground everywhere, the floor tiles, then a wall face above each floor (two cells high with
  // TallWalls), where a gap of a wall's height between two floors is opened into floor instead.
  // Each cell is written once at most after the ground, so shaping the whole layer afterwards
  // gives what placing each tile in turn gives.
  std::fill(layer.Tiles().begin(), layer.Tiles().end(), t_[kGenGround]);
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x)
      if (floor_.Marked(x, y)) layer.SetTile(x, y, floor_.TileOf(x, y));
  for (int y = 1; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      if (!floor_.Marked(x, y) || floor_.Marked(x, y - 1)) continue;
      const int two = y - 2;
      uint16_t wall = two >= 0 && floor_.Marked(x, two) ? t_[kGenFloor] : t_[kGenWallFace];
      int extra = -1;
      if (map_.TallWalls && two >= 0 && !floor_.Marked(x, two)) {
        extra = t_[kGenWallTop];
        if (y - 3 >= 0 && floor_.Marked(x, y - 3)) extra = wall = t_[kGenFloor];
      }
      layer.SetTile(x, y - 1, wall);
      if (extra >= 0) layer.SetTile(x, two, static_cast<uint16_t>(extra));
    }
}

void LayObjects(TLcfMap& map, const std::vector<TMapPoint>& points, TGeneratorRandom& random) {
  TLcfMapLayer& layer = map.UpperLayer;
  const int w = layer.Width(), h = layer.Height();
  const uint16_t blank = layer.Fill();
  const std::array<uint16_t, 18> t = GeneratorTilesOf(map);
  TMarkGrid marks(w, h);
  for (const TMapPoint& p : points)
    marks.Mark(p.X, p.Y, 1);
  // The pending mark is shared by the three objects and carries on from cell to cell: a chance
  // that came up stays pending until a check fails, and a placed object's own cells fail the
  // next check. Each tile that is not blank is checked at its own cell, (x, y) always, so no
  // object covers a point.
  bool pending = false;
  const bool allowed[3] = {true, map.ObjectsB != 0, map.ObjectsC != 0};
  const int odds[3] = {32, 64, 128};
  for (int y = map.TallWalls ? 2 : 1; y <= h - 3; ++y)
    for (int x = 1; x <= w - 3; ++x)
      for (int o = 0; o < 3; ++o) {
        if (allowed[o] && random.Next(odds[o]) == 0) pending = true;
        const uint16_t* tile = &t[kGenObjects + 4 * o];
        if (marks.Marked(x, y) || (tile[1] != blank && marks.Marked(x + 1, y)) ||
            (tile[2] != blank && marks.Marked(x, y + 1)) ||
            (tile[3] != blank && marks.Marked(x + 1, y + 1)))
          pending = false;
        if (!pending) continue;
        for (int i = 0; i < 4; ++i) {
          layer.SetTile(x + i % 2, y + i / 2, tile[i]);
          marks.Mark(x + i % 2, y + i / 2, tile[i]);
        }
      }
}

}  // namespace velkor
