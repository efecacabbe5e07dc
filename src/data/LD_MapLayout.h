// The generator's working grid of marks and the steps that lay floor on it (the corridors,
// caves and mazes of the lower layer) and objects on the upper layer. LD_MapGenerator runs them
// in order; they are separate so each can be checked on its own.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "data/LD_MapGenerator.h"

namespace velkor {

// Which cells are marked (floor on the lower layer; points and objects on the upper) and the
// tile each marked cell gets. Marks are kept apart from tiles because 0 is a real tile id.
// Writes outside the grid are dropped; reads outside answer "not marked".
class TMarkGrid {
 public:
  TMarkGrid(int w, int h);
  int Width() const { return w_; }
  int Height() const { return h_; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
  bool Marked(int x, int y) const { return Inside(x, y) && marks_[At(x, y)]; }
  uint16_t TileOf(int x, int y) const { return tiles_[At(x, y)]; }
  void Mark(int x, int y, uint16_t tile);
  void Unmark(int x, int y);
  // Copies the mark and tile of (fx, fy) to (x, y) when (fx, fy) is marked.
  void CopyFrom(int x, int y, int fx, int fy);
  void MarkRing(uint16_t tile);
  void UnmarkRing();
  int Count() const;

 private:
  size_t At(int x, int y) const {
    return static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x);
  }
  int w_, h_;
  std::vector<uint8_t> marks_;
  std::vector<uint16_t> tiles_;
};

// Tile-table indices.
enum : int {
  kGenGround = 0,
  kGenWallFace = 1,
  kGenWallTop = 2,
  kGenFloor = 3,
  kGenVariantA = 4,
  kGenVariantB = 5,
  kGenObjects = 6,  // three objects of four tiles: top-left, top-right, bottom-left, bottom-right
};
// The map's generator tiles with the variants that are switched off replaced by the floor.
std::array<uint16_t, 18> GeneratorTilesOf(const TLcfMap& map);

// The lower layer's floor, step by step, on the map's lower layer size.
class TLowerLayout {
 public:
  TLowerLayout(const TLcfMap& map, const std::vector<TMapPoint>& points, TGeneratorRandom& random);

  TMarkGrid& Floor() { return floor_; }

  // The floor of the map's mode (passages, caves, maze, open field; nothing for other modes).
  void LayByMode();
  // Links each point to the corridors laid so far: a tree of L-shaped corridors, each starting
  // at the branch cell the previous one left. Returns the branch cell the last link left.
  TMapPoint LinkPoints();

  // Caves: brushes mark a carve grid, which then becomes floor.
  void BeginCarve();
  void Brush(int x, int y);
  // Brushes along a's row towards b's column, then along b's column towards b, each leg
  // stopping one cell short.
  void CavePath(TMapPoint a, TMapPoint b);
  void EndCarve();

  // Maze: the outer ring as floor and the grid steps, then walks from (x, y) with a first
  // heading (0 up, 1 right, 2 down, 3 left), until each meets floor or the edge.
  void BeginMaze();
  void Walk(int x, int y, int heading);

  // Widening, the points' rooms, the solid border and the points themselves.
  void Rooms();
  // Floor variants, a draw for each floor cell.
  void Variants();
  // The tiles as placing them one by one would leave the layer before shaping.
  void LayTiles(TLcfMapLayer& layer) const;

 private:
  void Caves();
  void Maze();

  const TLcfMap& map_;
  const std::vector<TMapPoint>& points_;
  TGeneratorRandom& random_;
  int w_, h_;
  std::array<uint16_t, 18> t_;
  TMarkGrid floor_;
  std::vector<int32_t> carve_;
  int step_ = 8;
};

// Mode 3's objects on the upper layer, which must hold its blank fill already.
void LayObjects(TLcfMap& map, const std::vector<TMapPoint>& points, TGeneratorRandom& random);

}  // namespace velkor
