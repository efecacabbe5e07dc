/*
 * Keeps a map's two tile layers in step with its fields while the map is cleared, read, written or
 * turned into JSON. A layer holds its own size and wrap flags, so a change to Width, Height or
 * ScrollType reaches it only through the methods that resize the layers or call ApplyScrollType.
 * Reading checks the stated size as each layer chunk arrives and settles it again at the end. JSON
 * input fills the tile arrays last, because their length depends on the size.
 */
#include "data/LD_Map.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <nlohmann/json.hpp>

#include "data/JsonRead.h"
#include "data/JsonWriter.h"
#include "shell/FloorDivision.h"

namespace velkor {

uint16_t TLcfMapLayer::Tile(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return fill_;
  return tiles_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

// Both positions are changed in place, even when the result is false. With WrapH set and 20
// columns, x = -1 becomes 19 and x = 45 becomes 5; with WrapH off, -1 stays and fails the range
// test.
bool TLcfMapLayer::WrapCell(int& x, int& y) const {
  // A non-negative remainder, so any distance past either edge wraps (not one width only).
  if (WrapH && width_ > 0) x = static_cast<int>(FloorMod(x, width_));
  if (WrapV && height_ > 0) y = static_cast<int>(FloorMod(y, height_));
  return x >= 0 && y >= 0 && x < width_ && y < height_;
}

// The -1 sets a position that is no cell apart from a cell holding the fill value, which Tile
// cannot do.
int TLcfMapLayer::TileAt(int x, int y) const {
  if (!WrapCell(x, y)) return -1;
  return Tile(x, y);
}

void TLcfMapLayer::SetTile(int x, int y, uint16_t tile) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  tiles_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = tile;
}

void TLcfMapLayer::Resize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == width_ && height == height_) return;
  std::vector<uint16_t> tiles(static_cast<size_t>(width) * static_cast<size_t>(height), fill_);
  int w = std::min(width, width_), h = std::min(height, height_);
  // The row length changes with the width, so each row is copied separately. Going from 20 x 15 to
  // 25 x 10 keeps 20 tiles in each of 10 rows and leaves 5 fill tiles at each row's end.
  for (int y = 0; y < h; ++y)
    std::copy_n(tiles_.begin() + static_cast<std::ptrdiff_t>(y) * width_, w,
                tiles.begin() + static_cast<std::ptrdiff_t>(y) * width);
  tiles_ = std::move(tiles);
  width_ = width;
  height_ = height;
}

void TLcfMapLayer::Reset(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  tiles_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill_);
}

namespace {
// Little-endian 16-bit values in bytes of any alignment, for filling a layer in one pass
// (a resize would first clear the cells that are then copied over).
struct TTileBytes {
  using iterator_category = std::forward_iterator_tag;
  using value_type = uint16_t;
  using difference_type = std::ptrdiff_t;
  using pointer = const uint16_t*;
  using reference = uint16_t;
  const uint8_t* p;
  // Bytes 16 and 39 give 16 + 39 × 256 = 10000.
  uint16_t operator*() const { return static_cast<uint16_t>(p[0] | p[1] << 8); }
  TTileBytes& operator++() {
    p += 2;
    return *this;
  }
  TTileBytes operator++(int) {
    TTileBytes before = *this;
    p += 2;
    return before;
  }
  bool operator==(const TTileBytes&) const = default;
};
}  // namespace

// The bytes must cover 2 × width × height; PrepareChunk calls this only for a chunk of exactly
// that length.
void TLcfMapLayer::AssignTiles(int width, int height, const uint8_t* bytes) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  const size_t cells = static_cast<size_t>(width_) * static_cast<size_t>(height_);
  tiles_.assign(TTileBytes{bytes}, TTileBytes{bytes + 2 * cells});
}

void TLcfMapLayer::FillAll() {
  std::fill(tiles_.begin(), tiles_.end(), fill_);
}

TLcfMap::TLcfMap(int32_t id) : TLcfBaseMapUnit(id) {
  Clear();
}

void TLcfMap::SetSize(int width, int height) {
  Width = width;
  Height = height;
  LowerLayer.Resize(width, height);
  UpperLayer.Resize(width, height);
}

// Must follow a change of ScrollType, since WrapCell reads only the layers' flags. A value above 3
// sets neither flag.
void TLcfMap::ApplyScrollType() {
  bool h = ScrollType == 2 || ScrollType == 3;
  bool v = ScrollType == 1 || ScrollType == 3;
  for (TLcfMapLayer* layer : {&LowerLayer, &UpperLayer}) {
    layer->WrapH = h;
    layer->WrapV = v;
  }
}

void TLcfMap::DescribeFields(TCatalogFields& f) {
  f.Int(1, "ChipSetId", ChipSetId, 1);
  f.Int(2, "Width", Width, 20);
  f.Int(3, "Height", Height, 15);
  f.Fixed(11, "ScrollType", &ScrollType, 1);
  f.Byte(31, "PanoramaEnabled", PanoramaEnabled, 0);
  f.String(32, "PanoramaName", PanoramaName, true);
  f.Byte(33, "PanoramaLoopH", PanoramaLoopH, 0);
  f.Byte(34, "PanoramaLoopV", PanoramaLoopV, 0);
  f.Byte(35, "PanoramaAutoScrollH", PanoramaAutoScrollH, 0);
  f.Int(36, "PanoramaSpeedH", PanoramaSpeedH, 0);
  f.Byte(37, "PanoramaAutoScrollV", PanoramaAutoScrollV, 0);
  f.Int(38, "PanoramaSpeedV", PanoramaSpeedV, 0);
  f.Byte(40, "GeneratorEnabled", GeneratorEnabled, 0);
  f.Int(41, "GeneratorMode", GeneratorMode, 0);
  f.Byte(42, "Chunk42", Chunk42, 0);
  static const char* const kChunk43[5] = {"Chunk43", "Chunk44", "Chunk45", "Chunk46", "Chunk47"};
  for (int i = 0; i < 5; ++i)
    f.Int(43 + i, kChunk43[i], Chunk43[i], 0);
  f.Int(48, "WidePassages", WidePassages, 0);
  f.Int(49, "RoomWidth", RoomWidth, 4);
  f.Int(50, "RoomHeight", RoomHeight, 1, 2);
  f.Byte(51, "SolidBorder", SolidBorder, 1);
  f.Byte(52, "TallWalls", TallWalls, 1);
  f.Byte(53, "FloorVariantA", FloorVariantA, 1);
  f.Byte(54, "FloorVariantB", FloorVariantB, 1);
  f.Byte(55, "ObjectsB", ObjectsB, 1);
  f.Byte(56, "ObjectsC", ObjectsC, 1);
  f.Fixed(60, "Chunk60", Chunk60, sizeof Chunk60, TBlockElem::U16);
  f.Fixed(61, "Chunk61", Chunk61, sizeof Chunk61, TBlockElem::U16);
  f.Fixed(62, "GeneratorTiles", GeneratorTiles, sizeof GeneratorTiles, TBlockElem::U16);
  // The address and size describe the layer as it is now. A later size change replaces its
  // storage, so PrepareChunk sets both again when reading.
  for (TLcfMapLayer* layer : {&LowerLayer, &UpperLayer}) {
    TCatalogVarData& d = f.Fixed(
        layer == &LowerLayer ? 71 : 72, layer == &LowerLayer ? "LowerLayer" : "UpperLayer",
        layer->Tiles().data(), static_cast<uint32_t>(layer->Tiles().size() * 2), TBlockElem::U16);
    d.prepare = true;
    d.jsonHidden = true;  // given by ExtraToJson, after the size
  }
  f.List(81, "Events", Events);
  f.Int(91, "EditCounter", EditCounter, 0);
}

std::string TLcfMapLayer::SizeProblem(int64_t width, int64_t height) {
  std::string size = "map size " + std::to_string(width) + " x " + std::to_string(height);
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
    return size + " is outside 1..10000 tiles a side";
  // The side test has already limited the product to 10000 × 10000. A map of 10000 x 400 has
  // 4000000 cells and passes; 10000 x 420 has 4200000 and is refused.
  if (width * height > kMaxCells) return size + " has more than 4194304 cells (2048 x 2048)";
  return "";
}

static void CheckSize(TCatalogReader& r, int32_t width, int32_t height) {
  std::string problem = TLcfMapLayer::SizeProblem(width, height);
  if (!problem.empty()) r.Fail(problem);
}

void TLcfMap::PrepareChunk(TCatalogVarData& d, uint64_t length, TCatalogReader& r) {
  // The layer takes the size stated so far; its chunk is read only when it holds exactly
  // that many tiles, and then straight from the reader's bytes.
  CheckSize(r, Width, Height);
  TLcfMapLayer& layer = d.id == 71 ? LowerLayer : UpperLayer;
  const uint64_t size = uint64_t(Width) * uint64_t(Height) * 2;
  // A 20 x 15 map matches at 600 bytes. The tiles are then already in place, so the descriptor is
  // set to None.
  if (length == size) {
    layer.AssignTiles(Width, Height, r.Data() + r.Position());
    d.kind = TFieldKind::None;
    return;
  }
  layer.Resize(Width, Height);
  // Taken after Resize, which may have replaced the layer's storage.
  d.data = layer.Tiles().data();
  d.size = static_cast<uint32_t>(size);
}

// Covers a size stated after a layer's chunk and a layer without a chunk; cells added here get the
// fill value.
void TLcfMap::AfterRead(TCatalogReader& r) {
  CheckSize(r, Width, Height);
  LowerLayer.Resize(Width, Height);
  UpperLayer.Resize(Width, Height);
  ApplyScrollType();
}

// A size that SizeProblem refuses leaves the layers as they are, so nothing is allocated for it.
void TLcfMap::BeforeWrite() {
  if (TLcfMapLayer::SizeProblem(Width, Height).empty()) {
    LowerLayer.Resize(Width, Height);
    UpperLayer.Resize(Width, Height);
  }
}

// ClearFields comes first because the layers take their size and wrap flags from the fields.
// Reset, unlike Resize, drops the old tiles.
void TLcfMap::Clear() {
  ClearFields();
  LowerLayer.Reset(Width, Height);
  UpperLayer.Reset(Width, Height);
  ApplyScrollType();
}

void TLcfMap::ExtraToJsonText(TJsonWriter& out, int) {
  for (TLcfMapLayer* layer : {&LowerLayer, &UpperLayer}) {
    out.Key(layer == &LowerLayer ? "LowerLayer" : "UpperLayer");
    out.BeginArray(true);
    for (uint16_t tile : layer->Tiles())
      out.Int(tile);
    out.EndArray();
  }
}

void TLcfMap::ExtraFromJson(const nlohmann::ordered_json& object, int) {
  // Checked before Resize, so a bad size allocates nothing. Width is named when both sides are
  // wrong.
  if (Width < 1 || Height < 1 || Width > TLcfMapLayer::kMaxSide || Height > TLcfMapLayer::kMaxSide)
    WithinJson(Width < 1 || Width > TLcfMapLayer::kMaxSide ? "Width" : "Height",
               [] { throw EJsonError("", "a map side of 1..10000 tiles"); });
  if (!TLcfMapLayer::SizeProblem(Width, Height).empty())
    WithinJson("Height", [] {
      throw EJsonError("", "a size of at most 4194304 cells (2048 x 2048) in all");
    });
  LowerLayer.Resize(Width, Height);
  UpperLayer.Resize(Width, Height);
  for (TLcfMapLayer* layer : {&LowerLayer, &UpperLayer}) {
    const char* name = layer == &LowerLayer ? "LowerLayer" : "UpperLayer";
    // An absent layer keeps the tiles that Resize left it.
    if (!object.contains(name)) continue;
    WithinJson(name, [&] {
      const nlohmann::ordered_json& a = JsonArray(object[name], "tile ids");
      std::vector<uint16_t>& tiles = layer->Tiles();
      // The list is flat, so only its exact length ties it to the size: 300 ids for 20 x 15.
      if (a.size() != tiles.size())
        throw EJsonError("", "an array of " + std::to_string(tiles.size()) + " tile ids (" +
                                 std::to_string(Width) + " x " + std::to_string(Height) + ")");
      for (size_t i = 0; i < a.size(); ++i)
        WithinJson(i, [&] { tiles[i] = static_cast<uint16_t>(JsonInteger(a[i], 0, 65535)); });
    });
  }
  ApplyScrollType();
}

// Four digits are a minimum: id 12345 gives Map12345.lmu.
std::string MapFileName(int mapId) {
  char name[32];
  std::snprintf(name, sizeof name, "Map%.4d.lmu", mapId);
  return name;
}

}  // namespace velkor
