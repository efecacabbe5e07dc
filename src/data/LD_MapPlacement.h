// Autotile placement on map layers: tile kinds and base ids, the edge mask of a cell and the
// shape of water and autotiles it gives, and the join answers of a tileset that decide which
// neighbouring autotiles continue each other.
#pragma once

#include <array>
#include <cstdint>

namespace velkor {

// What the layer needs to know of the tileset it is drawn with: for each tile index 0..17, the
// index it joins (water and animated tiles 0, autotiles their join index or -1). A plain value,
// so the map records never see the drawing code.
struct TAutotileJoins {
  std::array<int8_t, 18> Index{0, 0, 0, 0, 0, 0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  // -1 outside 0..17.
  int Of(int index) const { return index < 0 || index > 17 ? -1 : Index[index]; }
  bool operator==(const TAutotileJoins&) const = default;
};

// The tile index of a lower-layer id over all ids: -1 below 0, 0..2 water, 3..5 animated tiles,
// 6..17 autotiles (ids up to 4999 go on counting by 50), id − 4982 from 5000.
int KindOf(int id);
// The id of shape 0 of a tile index (the plain tile itself from 18 on).
int BaseOf(int index);

// Edge-mask bits: set where the neighbour does not join.
enum : unsigned {
  kEdgeTopLeft = 1,
  kEdgeTopRight = 2,
  kEdgeBottomRight = 4,
  kEdgeBottomLeft = 8,
  kEdgeLeft = 16,
  kEdgeTop = 32,
  kEdgeRight = 64,
  kEdgeBottom = 128,
  kEdgeAll = 255,
};
// Shape 0..46 of an edge mask: its set sides are edges, its set corners between two clear sides
// inner corners.
int ShapeFromMask(unsigned mask);
// The mask a shape stands for: its edges with the corners beside them, and its inner corners;
// 0 for shapes 47..49 (and any other).
unsigned MaskOfShape(int shape);

}  // namespace velkor
