// A map's two tile layers being drawn by code: ground and autotile kinds are painted by base id,
// then every water and autotile cell takes its shape from its neighbours, as the tile renderer
// expects it in a stored map.
#pragma once

#include <cstdint>
#include <vector>

namespace velkor::kit {

// The shape (0..46) of an autotile or water cell from which of its eight neighbours join it.
struct TileNeighbours {
  bool n, ne, e, se, s, sw, w, nw;
};
int AutotileShape(const TileNeighbours& joins);

class TileCanvas {
 public:
  // Lower layer filled with `ground`, upper layer empty (10000).
  TileCanvas(int width, int height, int ground);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // Lower-layer ids: a plain tile id, or the base id (shape 0) of water or an autotile. Cells
  // outside the map are ignored.
  void Set(int x, int y, int id);
  void Fill(int x0, int y0, int x1, int y1, int id);  // inclusive corners
  int Lower(int x, int y) const;
  void SetUpper(int x, int y, int id);
  int Upper(int x, int y) const;

  // Replaces every water and autotile base id by its shaped id. Neighbours beyond the map's
  // edge count as joining, so a forest runs on past the border.
  void ShapeAutotiles();

  const std::vector<int>& LowerLayer() const { return lower_; }
  const std::vector<int>& UpperLayer() const { return upper_; }

 private:
  int width_, height_;
  std::vector<int> lower_, upper_;
};

}  // namespace velkor::kit
