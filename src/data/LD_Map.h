// Map units ("Map%.4d.lmu"): a map's size, tileset, scrolling, panorama, generator settings,
// its two tile layers and its events.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/Catalog.h"
#include "data/LD_Event.h"

namespace velkor {

class TLcfMap;
struct TAutotileJoins;

// One tile layer: width × height 16-bit tile ids, row by row.
class TLcfMapLayer {
 public:
  // Sizes a map file may state; far beyond what maps are made with (the largest real ones
  // are about 115 x 107), yet small enough that a few bytes stating a huge size cannot make
  // the reader and the tools allocate gigabytes.
  static constexpr int kMaxSide = 10000;
  static constexpr int64_t kMaxCells = 2048 * 2048;
  // Why a map cannot have this size, or "" when it can.
  static std::string SizeProblem(int64_t width, int64_t height);

  explicit TLcfMapLayer(uint16_t fill, TLcfMap* map = nullptr) : fill_(fill), map_(map) {}

  int Width() const { return width_; }
  int Height() const { return height_; }
  uint16_t Fill() const { return fill_; }
  TLcfMap* Map() const { return map_; }
  bool WrapH = false;
  bool WrapV = false;

  // Tile at x, y; the fill value outside the layer.
  uint16_t Tile(int x, int y) const;
  // Tile at x, y, where a wrapping axis first brings the position into range; -1 outside.
  int TileAt(int x, int y) const;
  void SetTile(int x, int y, uint16_t tile);
  // Brings a position into range on the wrapping axes; false when it is still no cell.
  bool WrapCell(int& x, int& y) const;

  // Autotile placement (LD_MapPlacement): stores id with the shape its neighbours give, the
  // mask bits named by `recompute` taken from the neighbours and the others from the shape id
  // already has. Positions wrap like TileAt; ids outside 0..65535 and positions that are no
  // cell are ignored.
  void ShapeTile(int x, int y, unsigned recompute, int id, const TAutotileJoins& joins);
  // Shapes id at the cell from all eight neighbours, then reshapes the neighbours towards it.
  void PlaceTile(int x, int y, int id, const TAutotileJoins& joins);
  // What placing every cell's tile would leave, in one pass: each cell shaped from the kinds
  // around it.
  void ShapeAll(const TAutotileJoins& joins);
  // Keeps the top left part that both sizes cover; new cells get the fill value.
  void Resize(int width, int height);
  // Every cell the fill value at the given size; the memory already held is kept for the next
  // map of the same size or smaller.
  void Reset(int width, int height);
  // The size and all its tiles at once, from width × height little-endian 16-bit values.
  void AssignTiles(int width, int height, const uint8_t* bytes);
  void FillAll();
  std::vector<uint16_t>& Tiles() { return tiles_; }
  const std::vector<uint16_t>& Tiles() const { return tiles_; }

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint16_t> tiles_;
  uint16_t fill_;
  TLcfMap* map_;
};

// Base of map units: an item whose id is the map id.
class TLcfBaseMapUnit : public TCatalogItem {
 public:
  explicit TLcfBaseMapUnit(int32_t id = 0) : TCatalogItem(id) {}
};

class TLcfMap : public TLcfBaseMapUnit {
 public:
  static constexpr uint16_t kLowerFill = 0;
  static constexpr uint16_t kUpperFill = 10000;
  explicit TLcfMap(int32_t id = 0);
  // The layers point back at their map, so a map is not copied (Assign copies contents).
  TLcfMap(const TLcfMap&) = delete;
  TLcfMap& operator=(const TLcfMap&) = delete;

  int32_t ChipSetId;
  int32_t Width, Height;
  uint8_t ScrollType;  // 0 none, 1 vertical wrap, 2 horizontal wrap, 3 both
  uint8_t PanoramaEnabled;
  std::string PanoramaName;
  uint8_t PanoramaLoopH, PanoramaLoopV;
  uint8_t PanoramaAutoScrollH;
  int32_t PanoramaSpeedH;
  uint8_t PanoramaAutoScrollV;
  int32_t PanoramaSpeedV;
  uint8_t GeneratorEnabled;
  int32_t GeneratorMode;
  uint8_t Chunk42;
  int32_t Chunk43[5];  // chunks 43..47
  int32_t WidePassages, RoomWidth, RoomHeight;
  uint8_t SolidBorder, TallWalls, FloorVariantA, FloorVariantB, ObjectsB, ObjectsC;
  uint16_t Chunk60[18], Chunk61[18];
  uint16_t GeneratorTiles[18];
  TLcfMapLayer LowerLayer{kLowerFill, this};
  TLcfMapLayer UpperLayer{kUpperFill, this};
  TLcfEvent Events;
  int32_t EditCounter;

  // Sets Width and Height and resizes both layers.
  void SetSize(int width, int height);
  // Wrap flags of both layers from ScrollType.
  void ApplyScrollType();

  void DescribeFields(TCatalogFields& f) override;
  void Clear() override;
  void ExtraToJsonText(TJsonWriter& out, int codePage) override;
  void ExtraFromJson(const nlohmann::ordered_json& object, int codePage) override;
  std::vector<std::string> ExtraJsonNames() const override { return {"LowerLayer", "UpperLayer"}; }

 protected:
  void PrepareChunk(TCatalogVarData& d, uint64_t length, TCatalogReader& r) override;
  void AfterRead(TCatalogReader& r) override;
  void BeforeWrite() override;
};

// The file name of a map unit: "Map0012.lmu" for map 12.
std::string MapFileName(int mapId);

}  // namespace velkor
