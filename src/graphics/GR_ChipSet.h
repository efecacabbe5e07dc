// TLcfChipSetGraphic: a tileset image, analysed once on loading, that draws single map tiles
// (plain, animated, and the water and autotiles composed of four 8×8 quarters). Below it, the
// drawing of a map's visible cells in two passes, with characters drawn between them.
#pragma once

#include <array>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "graphics/OrvaneBoard.h"
#include "graphics/OrvaneSheet.h"
#include "graphics/OrvaneTypes.h"

namespace velkor {

class TLcfChipSetItem;
class TLcfMapLayer;
struct TAutotileJoins;

class TLcfChipSetGraphic {
 public:
  static constexpr int kSheetWidth = 480, kSheetHeight = 256;
  static constexpr int kLowerTiles = 162, kUpperTiles = 144;
  static constexpr const char* kUnit = "GR_ChipSet";

  // What the analysis learnt about one tile. Origin is in 8×8 cells: the tile's block for water,
  // animated tiles and autotiles, its own 16×16 for plain tiles.
  struct TTileInfo {
    TPoint Origin;
    int JoinIndex = -1;  // autotiles: the first autotile whose corner piece this one continues
    bool Clear = false;  // the 16×16 image is all index 0
    bool Solid = false;  // the image has no index 0 at all
  };

  TLcfChipSetGraphic();
  TLcfChipSetGraphic(const TLcfChipSetGraphic&) = delete;
  TLcfChipSetGraphic& operator=(const TLcfChipSetGraphic&) = delete;

  // Remembers the record (which must outlive its use here) and loads its image; none: no image.
  void SetChipSet(const TLcfChipSetItem* chipSet);
  // Loads an image from folder "ChipSet" with errors raised, unless the name is the one loaded
  // last. The name is kept even when loading fails, so a broken image is not read every time.
  void LoadImage(const std::string& name);
  // Recomputes the tile records from the sheet's pixels (loading does this).
  void Analyse();

  const TLcfChipSetItem* ChipSet() const { return chipSet_; }
  const std::string& FileName() const { return fileName_; }
  // For the state dump: "tileset" (the record's id, 0 without one) and "image" (as text).
  void WriteState(nlohmann::json& j) const;
  TOrvaneSheet Sheet;

  const TTileInfo& Tile(int index) const { return tiles_[index]; }
  const TTileInfo& UpperTile(int index) const { return upperTiles_[index]; }

  // Draws the tile with its top-left at (x, y), scaled to size × size, animated by the frame
  // counter. Ids in the gaps of the table and from 20000 draw nothing; a negative id, an id in
  // 5144..9999 or a missing record raise EAssertionFailed.
  void DrawTile(TOrvaneBoard& board, int x, int y, int size, int tileId, int32_t frameCount);
  // Lower-layer ids only: whether the tile covers its whole cell. False outside 0..99999; an id
  // that names no lower tile raises EAssertionFailed.
  bool IsTileOpaque(int tileId) const;
  // For the layer's autotile placement: -1 outside 0..17, 0 for water and animated tiles,
  // otherwise the autotile's join index.
  int AutotileJoin(int index) const;
  // The same for indices 0..17 as the value the map layers place tiles with.
  TAutotileJoins Joins() const;
  // Whether the tile is drawn above characters (flag 16), by its tile index; upper ids from 10000.
  bool IsStarTile(int tileId) const;
  // The sheet starts transparent.
  void SetTransparent(bool value) { Sheet.Transparent = value; }
  // Opacity 255 − 30 × level, for tile characters.
  void SetTranslucency(int level);

  // Whether drawing an id found on the lower (or upper) layer is refused: on the lower layer
  // every id that names no lower tile (5144 and above), on the upper layer 5144..9999.
  static bool Refuses(int tileId, bool lowerLayer);
  // The tile index of a lower-layer id, also beyond the table: -1 for negative ids; 0..2 water,
  // 3..5 animated tiles, 6..17 autotiles, 18.. plain tiles (id − 4982).
  static int TileIndex(int tileId);
  // The water frame 0..2 and the animated tile's frame 0..3 at a frame counter. Water animation
  // type 1 is the three-step cycle 0, 1, 2 and type 0 (or any other) 0, 1, 2, 1; animation speed
  // 1 is fast (a frame every 12 ticks) and 0 (or any other) slow (every 24).
  int WaterFrame(int32_t frameCount) const;
  static int AnimatedFrame(int32_t frameCount);

 private:
  // The four quarters of a composed tile, as sheet cells: top-left, top-right, bottom-left,
  // bottom-right.
  using TQuarters = std::array<TPoint, 4>;
  TQuarters WaterQuarters(int tileId, int32_t frameCount) const;
  TQuarters AutotileQuarters(int index, int shape) const;
  void DrawQuarters(TOrvaneBoard& board, int x, int y, int size, const TQuarters& q);
  void DrawBlock(TOrvaneBoard& board, int x, int y, int size, TPoint cell);
  const TLcfChipSetItem& RequireChipSet() const;

  const TLcfChipSetItem* chipSet_ = nullptr;
  std::string fileName_;
  std::array<TTileInfo, kLowerTiles> tiles_{};
  std::array<TTileInfo, kUpperTiles> upperTiles_{};
};

// The map as the tile drawing sees it: its size, its looping axes and the effective tile ids of
// its two layers, -1 outside the map.
class TMapTiles {
 public:
  virtual ~TMapTiles() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual bool LoopsH() const = 0;
  virtual bool LoopsV() const = 0;
  virtual int LowerTileAt(int x, int y) const = 0;
  virtual int UpperTileAt(int x, int y) const = 0;
};

// A map's two layers as they are stored.
class TLayerTiles : public TMapTiles {
 public:
  TLayerTiles(const TLcfMapLayer& lower, const TLcfMapLayer& upper)
      : lower_(lower), upper_(upper) {}
  int Width() const override;
  int Height() const override;
  bool LoopsH() const override;
  bool LoopsV() const override;
  int LowerTileAt(int x, int y) const override;
  int UpperTileAt(int x, int y) const override;

 private:
  const TLcfMapLayer& lower_;
  const TLcfMapLayer& upper_;
};

// Draws what shows through a cell whose lower tile does not cover it (the panorama).
class TMapUnderlay {
 public:
  virtual ~TMapUnderlay() = default;
  virtual void DrawCell(TOrvaneBoard& board, int x, int y) = 0;
};

// The screen's colour as the scenes copy it into the sheets they draw.
struct TScreenColor {
  int Red = 100, Green = 100, Blue = 100, Gray = 100;
  int FlashRed = 0, FlashGreen = 0, FlashBlue = 0, FlashLevel = 0;
};

// Everything one frame of map drawing reads besides the map and the tileset.
struct TMapView {
  int32_t ScrollX = 0, ScrollY = 0;  // the view's top-left on the map, in 1/16 pixel
  int ShakeX = 0, ShakeY = 0;        // the screen shake, in pixels
  int32_t FrameCount = 0;
  TScreenColor Screen;
  TMapUnderlay* Underlay = nullptr;
};

// The view's grid: 22 × 17 cells from column and row -1, each 16 pixels.
struct TMapGrid {
  static constexpr int kFirst = -1, kColumns = 22, kRows = 17;
  int64_t Column = 0, Row = 0;   // the map cell of grid cell (0, 0)
  int OffsetX = 0, OffsetY = 0;  // cell (c, r) is drawn at (16c − OffsetX, 16r − OffsetY)
};
TMapGrid MapGridOf(const TMapView& view);

// The first pass: under each cell whose lower tile shows through, the underlay; then the lower
// and upper tiles that are not drawn above characters. Cells past the edge of a map that does
// not loop get no tile.
void DrawMapFirstPass(TOrvaneBoard& board, TLcfChipSetGraphic& chipSet, const TMapTiles& map,
                      const TMapView& view);
// The second pass, after the characters below and beside the hero: the tiles drawn above them.
void DrawMapStarPass(TOrvaneBoard& board, TLcfChipSetGraphic& chipSet, const TMapTiles& map,
                     const TMapView& view);

}  // namespace velkor
