// TLcfgMap: the run-time state of the map the party is on. This holds the view: the scroll
// position with its clamping and wrapping, the cell questions on looping maps and the
// tileset the map is shown with.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "data/Catalog.h"
#include "data/LD_MapGenerator.h"

namespace velkor {

class TLcfMap;

class TLcfgMap : public TCatalogBaseItem {
 public:
  // The view is 20 × 15 tiles; scroll values are in 1/256 tile (1/16 pixel).
  static constexpr int kViewWidth = 20 * 256;
  static constexpr int kViewHeight = 15 * 256;

  TLcfgMap() { Clear(); }

  int32_t ScrollX;  // left edge of the view
  int32_t ScrollY;  // top edge of the view

  // The loaded map unit this state belongs to; null reads as an empty map.
  TLcfMap* Unit = nullptr;
  // The last generation of a map marked as generated; Enabled false after entering any other.
  TMapGeneration Generation;
  // Told of every real view shift (1/16 pixel) so the screen effects move with the map.
  std::function<void(int dx, int dy)> OnViewShift;
  // Asked to load the tileset image when it differs from the one loaded before.
  std::function<void(const std::string& image)> LoadTilesetImage;

  void DescribeFields(TCatalogFields& f) override;

  bool LoopsH() const;
  bool LoopsV() const;
  int Width() const;
  int Height() const;

  // Looping axes wrap into 0..size × 256 − 1; others clamp to the range that keeps the view
  // on the map (0 on a map smaller than the view).
  void SetScrollX(int64_t value);
  void SetScrollY(int64_t value);
  // Each moves the view by d through the setters; true when it really moved.
  bool ScrollDown(int d);
  bool ScrollLeft(int d);
  bool ScrollRight(int d);
  bool ScrollUp(int d);

  bool OnMap(int x, int y) const;
  int WrapX(int x) const;
  int WrapY(int y) const;
  // Tile ids of the two layers at a cell; -1 where there is no cell.
  int LowerTileAt(int x, int y) const;
  int UpperTileAt(int x, int y) const;

  // The graphics step of map loading: the map's tileset (tileset 1 when it names none that
  // exists), its image loaded only when the name changed.
  void PrepareGraphics();
  int TilesetId() const { return tilesetId_; }
  const std::string& TilesetImage() const { return tilesetImage_; }

 private:
  bool Shift(int64_t dx, int64_t dy);

  int tilesetId_ = 0;
  std::string tilesetImage_;
  bool imageLoaded_ = false;
};

extern TLcfgMap* GameMap;

}  // namespace velkor
