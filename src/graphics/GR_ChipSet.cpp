#include "graphics/GR_ChipSet.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "data/LD_ChipSet.h"
#include "data/LD_Map.h"
#include "data/LD_MapPlacement.h"
#include "graphics/SheetAssets.h"
#include "shell/DisplayText.h"
#include "shell/Errors.h"
#include "shell/FloorDivision.h"
#include "shell/Settings.h"

namespace velkor {

namespace {

// The sides a composed tile's shape has as edges, and its inner corners (a quarter whose two
// sides join while the diagonal does not). Quarters are numbered 0 top-left, 1 top-right,
// 2 bottom-left, 3 bottom-right; bit 1 << q stands for quarter q.
enum : int { kLeft = 1, kRight = 2, kTop = 4, kBottom = 8 };
enum : int { kTL = 1, kTR = 2, kBL = 4, kBR = 8 };

struct TShape {
  int edges = 0, inner = 0;
};

TShape ShapeOf(int shape) {
  // Shapes with one edge number their two possible inner corners with bits 1 and 2.
  auto two = [](int v, int first, int second) {
    return (v & 1 ? first : 0) | (v & 2 ? second : 0);
  };
  if (shape < 16)
    return {0, (shape & 1 ? kTL : 0) | (shape & 2 ? kTR : 0) | (shape & 4 ? kBR : 0) |
                   (shape & 8 ? kBL : 0)};
  if (shape < 20) return {kLeft, two(shape - 16, kTR, kBR)};
  if (shape < 24) return {kTop, two(shape - 20, kBR, kBL)};
  if (shape < 28) return {kRight, two(shape - 24, kBL, kTL)};
  if (shape < 32) return {kBottom, two(shape - 28, kTL, kTR)};
  switch (shape) {
    case 32:
      return {kLeft | kRight, 0};
    case 33:
      return {kTop | kBottom, 0};
    case 34:
      return {kTop | kLeft, 0};
    case 35:
      return {kTop | kLeft, kBR};
    case 36:
      return {kTop | kRight, 0};
    case 37:
      return {kTop | kRight, kBL};
    case 38:
      return {kBottom | kRight, 0};
    case 39:
      return {kBottom | kRight, kTL};
    case 40:
      return {kBottom | kLeft, 0};
    case 41:
      return {kBottom | kLeft, kTR};
    case 42:
      return {kTop | kLeft | kRight, 0};
    case 43:
      return {kLeft | kTop | kBottom, 0};
    case 44:
      return {kBottom | kLeft | kRight, 0};
    case 45:
      return {kRight | kTop | kBottom, 0};
    case 46:
      return {kLeft | kRight | kTop | kBottom, 0};
    default:
      return {};  // 47 and 48 draw as 0; 49 is handled by the callers
  }
}

// Autotile blocks in autotile order, in cells.
constexpr TPoint kAutotileBlocks[12] = {{0, 16}, {6, 16}, {0, 24},  {6, 24},  {12, 0},  {18, 0},
                                        {12, 8}, {18, 8}, {12, 16}, {18, 16}, {12, 24}, {18, 24}};

TRect CellRect(TPoint cell, int w, int h) {
  return TRect::Sized(cell.X * 8, cell.Y * 8, w, h);
}

std::string IdText(int tileId) {
  return "tile id " + std::to_string(tileId);
}

}  // namespace

TLcfChipSetGraphic::TLcfChipSetGraphic() {
  Sheet.SetSize(kSheetWidth, kSheetHeight);
  // A map is drawn transparent, or an empty upper tile would cover the lower layer.
  Sheet.Transparent = true;
  Analyse();
}

void TLcfChipSetGraphic::SetChipSet(const TLcfChipSetItem* chipSet) {
  chipSet_ = chipSet;
  LoadImage(chipSet ? chipSet->ChipName : std::string());
}

void TLcfChipSetGraphic::LoadImage(const std::string& name) {
  if (name == fileName_) return;
  fileName_ = name;
  Sheet.Clear();
  try {
    LoadImageAsset(Sheet, name, "ChipSet", true);
  } catch (...) {
    // The records must describe the (cleared) sheet even when the error is caught above.
    Analyse();
    throw;
  }
  Analyse();
}

void TLcfChipSetGraphic::Analyse() {
  const TOrvaneSheet& s = Sheet;
  auto solid = [&](TRect r) { return s.RectIsSolid(r); };
  const bool water = solid({0, 0, 96, 64}) && solid({0, 64, 48, 128});
  for (int i = 0; i < 3; ++i)
    tiles_[i] = {{0, 0}, -1, false, water};
  for (int i = 0; i < 3; ++i) {
    const TPoint origin{6 + 2 * i, 8};
    tiles_[3 + i] = {origin, -1, false, solid(CellRect(origin, 16, 64))};
  }
  for (int k = 0; k < 12; ++k)
    tiles_[6 + k] = {kAutotileBlocks[k], -1, false, solid(CellRect(kAutotileBlocks[k], 48, 64))};
  // An autotile whose piece right of its icon is another autotile's icon joins that one.
  for (int k = 0; k < 12; ++k) {
    const TPoint b = kAutotileBlocks[k];
    const TRect piece = TRect::Sized(b.X * 8 + 16, b.Y * 8, 16, 16);
    for (int j = 0; j < 12; ++j)
      if (s.SameContent(CellRect(kAutotileBlocks[j], 16, 16), piece)) {
        tiles_[6 + k].JoinIndex = 6 + j;
        break;
      }
  }
  auto plain = [&](TTileInfo& t, TPoint origin, bool keepSolid) {
    const TRect r = CellRect(origin, 16, 16);
    t = {origin, -1, s.RectIsClear(r), keepSolid && s.RectIsSolid(r)};
  };
  for (int n = 0; n < kLowerTiles - 18; ++n) {
    const TPoint origin = n < 96 ? TPoint{24 + 2 * (n % 6), 2 * (n / 6)}
                                 : TPoint{36 + 2 * ((n - 96) % 6), 2 * ((n - 96) / 6)};
    plain(tiles_[18 + n], origin, true);
  }
  for (int n = 0; n < kUpperTiles; ++n) {
    const TPoint origin = n < 48 ? TPoint{36 + 2 * (n % 6), 16 + 2 * (n / 6)}
                                 : TPoint{48 + 2 * ((n - 48) % 6), 2 * ((n - 48) / 6)};
    plain(upperTiles_[n], origin, false);
  }
}

void TLcfChipSetGraphic::WriteState(nlohmann::json& j) const {
  j["tileset"] = chipSet_ ? chipSet_->Id() : 0;
  j["image"] = DisplayText(fileName_, GameCodePage);
}

const TLcfChipSetItem& TLcfChipSetGraphic::RequireChipSet() const {
  if (!chipSet_) throw EAssertionFailed(kUnit, "no tileset record");
  return *chipSet_;
}

int TLcfChipSetGraphic::TileIndex(int tileId) {
  return KindOf(tileId);
}

bool TLcfChipSetGraphic::Refuses(int tileId, bool lowerLayer) {
  if (tileId < 0) return true;
  if (lowerLayer) return TileIndex(tileId) >= kLowerTiles && tileId <= 99999;
  return tileId >= 5000 && tileId < 10000 && TileIndex(tileId) >= kLowerTiles;
}

int TLcfChipSetGraphic::WaterFrame(int32_t frameCount) const {
  const TLcfChipSetItem& record = RequireChipSet();
  // Rounded down, so a negative frame counter keeps cycling through the same frames instead of
  // picking cells outside the water block.
  const int64_t t = FloorDiv(frameCount, record.AnimationSpeed == 1 ? 12 : 24);
  if (record.WaterAnimation == 1) return static_cast<int>(FloorMod(t, 3));
  const int frame = static_cast<int>(FloorMod(t, 4));
  return frame == 3 ? 1 : frame;
}

int TLcfChipSetGraphic::AnimatedFrame(int32_t frameCount) {
  return static_cast<int>(FloorMod(FloorDiv(frameCount, 6), 4));
}

TLcfChipSetGraphic::TQuarters TLcfChipSetGraphic::WaterQuarters(int tileId,
                                                                int32_t frameCount) const {
  const int kind = tileId / 1000;  // 0 water A, 1 water B (shores), 2 deep water
  const int rest = tileId % 1000;
  const int deepCorners = (rest / 50) & 15;
  const int shape = rest % 50;
  TQuarters q;
  if (shape == 49 && kind == 2) {
    for (int i = 0; i < 4; ++i)
      q[i] = {i & 1, 12 + (i >> 1)};
  } else {
    const TShape s = ShapeOf(shape == 49 ? 46 : shape);
    for (int i = 0; i < 4; ++i) {
      const int qx = i & 1, qy = i >> 1;
      const bool side = s.edges & (qx ? kRight : kLeft);
      const bool upDown = s.edges & (qy ? kBottom : kTop);
      int row;
      if (s.inner & (1 << i))
        row = 6;
      else if (side && upDown)
        row = 0;
      else if (side)
        row = 2;
      else if (upDown)
        row = 4;
      else
        row = -1;
      if (row < 0)
        q[i] = {qx, (kind == 2 ? 14 : 8) + qy};  // the open water in the middle
      else
        q[i] = {(kind == 1 ? 6 : 0) + qx, row + qy};
    }
  }
  for (int i = 0; i < 4; ++i)
    if (deepCorners & (1 << i)) q[i] = {i & 1, (kind == 2 ? 12 : 10) + (i >> 1)};
  const int shift = 2 * WaterFrame(frameCount);
  for (TPoint& p : q)
    p.X += shift;
  return q;
}

TLcfChipSetGraphic::TQuarters TLcfChipSetGraphic::AutotileQuarters(int index, int shape) const {
  const TPoint b = tiles_[index].Origin;
  TQuarters q;
  if (shape == 49) {
    for (int i = 0; i < 4; ++i)
      q[i] = {b.X + (i & 1), b.Y + (i >> 1)};
    return q;
  }
  const TShape s = ShapeOf(shape);
  const bool l = s.edges & kLeft, r = s.edges & kRight, t = s.edges & kTop, bt = s.edges & kBottom;
  for (int i = 0; i < 4; ++i) {
    const int qx = i & 1, qy = i >> 1;
    if (s.inner & (1 << i)) {
      q[i] = {b.X + 4 + qx, b.Y + qy};
      continue;
    }
    const int column = qx == 0 ? (l ? 0 : r ? 4 : 2) : (r ? 5 : l ? 1 : 3);
    const int row = qy == 0 ? (t ? 2 : bt ? 6 : 4) : (bt ? 7 : t ? 3 : 5);
    q[i] = {b.X + column, b.Y + row};
  }
  return q;
}

void TLcfChipSetGraphic::DrawBlock(TOrvaneBoard& board, int x, int y, int size, TPoint cell) {
  const TRect source = CellRect(cell, 16, 16);
  if (size == 16)
    board.Draw(x, y, Sheet, source);
  else
    board.StretchDraw(TRect::Sized(x, y, size, size), Sheet, source);
}

void TLcfChipSetGraphic::DrawQuarters(TOrvaneBoard& board, int x, int y, int size,
                                      const TQuarters& q) {
  const TPoint tl = q[0];
  if (q[1] == TPoint{tl.X + 1, tl.Y} && q[2] == TPoint{tl.X, tl.Y + 1} &&
      q[3] == TPoint{tl.X + 1, tl.Y + 1}) {
    DrawBlock(board, x, y, size, tl);
    return;
  }
  const int half = size / 2;
  if (half == 8) {
    // At the runtime's size every piece is a 1:1 copy, so two quarters that lie side by side
    // in the image (or one above the other) are drawn as one strip, with the same pixels.
    auto next = [&](int a, int b, int dx, int dy) {
      return q[b] == TPoint{q[a].X + dx, q[a].Y + dy};
    };
    const bool top = next(0, 1, 1, 0), bottom = next(2, 3, 1, 0);
    const bool left = next(0, 2, 0, 1), right = next(1, 3, 0, 1);
    auto piece = [&](int i, int w, int h) {
      board.Draw(x + (i & 1) * 8, y + (i >> 1) * 8, Sheet, CellRect(q[i], w, h));
    };
    if (top || bottom || left || right) {
      // Two strips: the two rows when either row is joined, otherwise the two columns.
      const bool rows = top || bottom;
      const int first[2] = {0, rows ? 2 : 1};
      const bool joined[2] = {rows ? top : left, rows ? bottom : right};
      const int second = rows ? 1 : 2;  // from a strip's first quarter to its second
      for (int k = 0; k < 2; ++k) {
        const int i = first[k];
        if (joined[k]) {
          piece(i, rows ? 16 : 8, rows ? 8 : 16);
        } else {
          piece(i, 8, 8);
          piece(i + second, 8, 8);
        }
      }
      return;
    }
    for (int i = 0; i < 4; ++i)
      piece(i, 8, 8);
    return;
  }
  for (int i = 0; i < 4; ++i) {
    // Right and bottom quarters keep to the tile's right and bottom edges.
    const int qx = (i & 1) ? x + size - half : x, qy = (i >> 1) ? y + size - half : y;
    const TRect source = CellRect(q[i], 8, 8);
    // At the runtime's size a quarter is a 1:1 copy.
    if (half == 8)
      board.Draw(qx, qy, Sheet, source);
    else
      board.StretchDraw(TRect::Sized(qx, qy, half, half), Sheet, source);
  }
}

void TLcfChipSetGraphic::DrawTile(TOrvaneBoard& board, int x, int y, int size, int tileId,
                                  int32_t frameCount) {
  RequireChipSet();
  if (tileId < 0) throw EAssertionFailed(kUnit, IdText(tileId));
  if (size <= 0) return;
  if (tileId < 3000) {
    DrawQuarters(board, x, y, size, WaterQuarters(tileId, frameCount));
  } else if (tileId < 4000) {
    const int k = (tileId - 3000) / 50;
    if (k > 2) return;  // 3150..3999 name no animated tile
    const TPoint origin = tiles_[3 + k].Origin;
    DrawBlock(board, x, y, size, {origin.X, origin.Y + 2 * AnimatedFrame(frameCount)});
  } else if (tileId < 5000) {
    const int k = (tileId - 4000) / 50;
    if (k > 11) return;  // 4600..4999 name no autotile
    DrawQuarters(board, x, y, size, AutotileQuarters(6 + k, (tileId - 4000) % 50));
  } else if (tileId < 10000) {
    const int index = tileId - 4982;
    if (index >= kLowerTiles) throw EAssertionFailed(kUnit, IdText(tileId));
    const TTileInfo& t = tiles_[index];
    if (!(t.Clear && Sheet.Transparent)) DrawBlock(board, x, y, size, t.Origin);
  } else if (tileId < 20000) {
    const TTileInfo& t = upperTiles_[std::min(tileId - 10000, kUpperTiles - 1)];
    if (!(t.Clear && Sheet.Transparent)) DrawBlock(board, x, y, size, t.Origin);
  }
}

bool TLcfChipSetGraphic::IsTileOpaque(int tileId) const {
  if (tileId < 0 || tileId > 99999) return false;
  const int index = TileIndex(tileId);
  if (index >= kLowerTiles) throw EAssertionFailed(kUnit, "lower-layer " + IdText(tileId));
  return tiles_[index].Solid;
}

int TLcfChipSetGraphic::AutotileJoin(int index) const {
  if (index < 0 || index > 17) return -1;
  return index < 6 ? 0 : tiles_[index].JoinIndex;
}

TAutotileJoins TLcfChipSetGraphic::Joins() const {
  TAutotileJoins joins;
  for (int i = 0; i < 18; ++i)
    joins.Index[i] = static_cast<int8_t>(AutotileJoin(i));
  return joins;
}

bool TLcfChipSetGraphic::IsStarTile(int tileId) const {
  const TLcfChipSetItem& record = RequireChipSet();
  if (tileId < 0 || tileId >= 20000) return false;
  if (tileId >= 10000)
    return record.UpperFlagsOf(std::min(tileId - 10000, kUpperTiles - 1)) & kPassStar;
  return record.LowerFlagsOf(TileIndex(tileId)) & kPassStar;
}

void TLcfChipSetGraphic::SetTranslucency(int level) {
  Sheet.Opacity = static_cast<int>(std::clamp<int64_t>(255 - 30 * int64_t{level}, 0, 255));
}

int TLayerTiles::Width() const {
  return lower_.Width();
}
int TLayerTiles::Height() const {
  return lower_.Height();
}
bool TLayerTiles::LoopsH() const {
  return lower_.WrapH;
}
bool TLayerTiles::LoopsV() const {
  return lower_.WrapV;
}
int TLayerTiles::LowerTileAt(int x, int y) const {
  return lower_.TileAt(x, y);
}
int TLayerTiles::UpperTileAt(int x, int y) const {
  return upper_.TileAt(x, y);
}

TMapGrid MapGridOf(const TMapView& view) {
  // Divisions toward zero: a view shaken past the map's left or top edge moves the cells right
  // or down by the shake instead of starting a column early.
  const int64_t px = int64_t{view.ScrollX} - 16 * int64_t{view.ShakeX};
  const int64_t py = int64_t{view.ScrollY} - 16 * int64_t{view.ShakeY};
  TMapGrid g;
  g.Column = px / 256;
  g.Row = py / 256;
  g.OffsetX = static_cast<int>(px / 16 % 16);
  g.OffsetY = static_cast<int>(py / 16 % 16);
  return g;
}

namespace {

// Calls f(x, y, lower, upper) for every grid cell, with the cell's screen position and its
// tiles, -1 where the cell lies past the edge of an axis that does not loop.
template <class F>
void ForEachCell(const TMapTiles& map, const TMapView& view, F f) {
  const TMapGrid g = MapGridOf(view);
  const int w = map.Width(), h = map.Height();
  for (int r = TMapGrid::kFirst; r < TMapGrid::kFirst + TMapGrid::kRows; ++r) {
    int64_t my = g.Row + r;
    if (map.LoopsV() && h > 0) my = FloorMod(my, h);
    const bool rowOn = my >= 0 && my < h;
    const int sy = 16 * r - g.OffsetY;
    for (int c = TMapGrid::kFirst; c < TMapGrid::kFirst + TMapGrid::kColumns; ++c) {
      int64_t mx = g.Column + c;
      if (map.LoopsH() && w > 0) mx = FloorMod(mx, w);
      const int sx = 16 * c - g.OffsetX;
      if (rowOn && mx >= 0 && mx < w) {
        const int x = static_cast<int>(mx), y = static_cast<int>(my);
        f(sx, sy, map.LowerTileAt(x, y), map.UpperTileAt(x, y));
      } else {
        f(sx, sy, -1, -1);
      }
    }
  }
}

void ApplyScreenColor(TLcfChipSetGraphic& chipSet, const TScreenColor& c) {
  chipSet.Sheet.ScreenColor.SetAll(c.Red, c.Green, c.Blue, c.Gray, c.FlashRed, c.FlashGreen,
                                   c.FlashBlue, c.FlashLevel, true);
}

}  // namespace

void DrawMapFirstPass(TOrvaneBoard& board, TLcfChipSetGraphic& chipSet, const TMapTiles& map,
                      const TMapView& view) {
  ApplyScreenColor(chipSet, view.Screen);
  ForEachCell(map, view, [&](int x, int y, int lower, int upper) {
    // Asked of every cell, so a lower-layer id that names no lower tile is refused whether or
    // not the map has a panorama. Past the map's edge nothing is opaque: the panorama shows.
    const bool opaque = chipSet.IsTileOpaque(lower);
    if (!opaque && view.Underlay) view.Underlay->DrawCell(board, x, y);
    if (lower >= 0 && !chipSet.IsStarTile(lower))
      chipSet.DrawTile(board, x, y, 16, lower, view.FrameCount);
    if (upper >= 0 && !chipSet.IsStarTile(upper))
      chipSet.DrawTile(board, x, y, 16, upper, view.FrameCount);
  });
}

void DrawMapStarPass(TOrvaneBoard& board, TLcfChipSetGraphic& chipSet, const TMapTiles& map,
                     const TMapView& view) {
  ApplyScreenColor(chipSet, view.Screen);
  ForEachCell(map, view, [&](int x, int y, int lower, int upper) {
    if (lower >= 0 && chipSet.IsStarTile(lower))
      chipSet.DrawTile(board, x, y, 16, lower, view.FrameCount);
    if (upper >= 0 && chipSet.IsStarTile(upper))
      chipSet.DrawTile(board, x, y, 16, upper, view.FrameCount);
  });
}

}  // namespace velkor
