#include "world/LGD_Map.h"

#include <algorithm>

#include "data/GameData.h"
#include "data/LD_DataBase.h"
#include "data/LD_Map.h"
#include "graphics/LGD_Panorama.h"
#include "graphics/LGD_Picture.h"
#include "shell/FloorDivision.h"

namespace velkor {

TLcfgMap* GameMap = nullptr;

namespace {

int32_t PlaceOnAxis(int64_t value, int tiles, bool loops, int view) {
  const int64_t size = int64_t{tiles} * 256;
  if (loops) return size > 0 ? static_cast<int32_t>(FloorMod(value, size)) : 0;
  // A map narrower than the view has no range to scroll in (the clamp bounds would cross).
  if (size <= view) return 0;
  return static_cast<int32_t>(std::clamp<int64_t>(value, 0, size - view));
}

}  // namespace

void TLcfgMap::DescribeFields(TCatalogFields& f) {
  f.Int(1, "ScrollX", ScrollX, 0);
  f.Int(2, "ScrollY", ScrollY, 0);
}

// Scroll type 1 wraps vertically, 2 horizontally, 3 both.
bool TLcfgMap::LoopsH() const {
  return Unit && (Unit->ScrollType == 2 || Unit->ScrollType == 3);
}
bool TLcfgMap::LoopsV() const {
  return Unit && (Unit->ScrollType == 1 || Unit->ScrollType == 3);
}
int TLcfgMap::Width() const {
  return Unit ? std::max(Unit->Width, 0) : 0;
}
int TLcfgMap::Height() const {
  return Unit ? std::max(Unit->Height, 0) : 0;
}

void TLcfgMap::SetScrollX(int64_t value) {
  ScrollX = PlaceOnAxis(value, Width(), LoopsH(), kViewWidth);
}

void TLcfgMap::SetScrollY(int64_t value) {
  ScrollY = PlaceOnAxis(value, Height(), LoopsV(), kViewHeight);
}

bool TLcfgMap::Shift(int64_t dx, int64_t dy) {
  const int32_t oldX = ScrollX, oldY = ScrollY;
  SetScrollX(ScrollX + dx);
  SetScrollY(ScrollY + dy);
  if (ScrollX == oldX && ScrollY == oldY) return false;
  // On a looping axis the difference of the positions jumps at the wrap; the shift asked
  // for is what the view moved by. On a clamped one only the part that happened counts.
  const int64_t movedX = LoopsH() ? dx : int64_t{ScrollX} - oldX;
  const int64_t movedY = LoopsV() ? dy : int64_t{ScrollY} - oldY;
  if (OnViewShift) OnViewShift(static_cast<int>(movedX), static_cast<int>(movedY));
  if (GamePicture) GamePicture->ScrollAll(static_cast<int>(movedX), static_cast<int>(movedY));
  if (GamePanorama)
    GamePanorama->ScrollWithMap(static_cast<int>(movedX), static_cast<int>(movedY), ScrollX,
                                ScrollY);
  return true;
}

bool TLcfgMap::ScrollDown(int d) {
  return Shift(0, d);
}
bool TLcfgMap::ScrollLeft(int d) {
  return Shift(-int64_t{d}, 0);
}
bool TLcfgMap::ScrollRight(int d) {
  return Shift(d, 0);
}
bool TLcfgMap::ScrollUp(int d) {
  return Shift(0, -int64_t{d});
}

bool TLcfgMap::OnMap(int x, int y) const {
  return (LoopsH() || (x >= 0 && x < Width())) && (LoopsV() || (y >= 0 && y < Height()));
}

int TLcfgMap::WrapX(int x) const {
  return LoopsH() && Width() > 0 ? static_cast<int>(FloorMod(x, Width())) : x;
}

int TLcfgMap::WrapY(int y) const {
  return LoopsV() && Height() > 0 ? static_cast<int>(FloorMod(y, Height())) : y;
}

int TLcfgMap::LowerTileAt(int x, int y) const {
  return Unit ? Unit->LowerLayer.TileAt(x, y) : -1;
}

int TLcfgMap::UpperTileAt(int x, int y) const {
  return Unit ? Unit->UpperLayer.TileAt(x, y) : -1;
}

void TLcfgMap::PrepareGraphics() {
  if (!Unit || !DataBase) return;
  const TLcfChipSetItem& tileset = DataBase->ChipSetForMap(*Unit);
  tilesetId_ = tileset.Id();
  if (imageLoaded_ && tileset.ChipName == tilesetImage_) return;
  tilesetImage_ = tileset.ChipName;
  imageLoaded_ = true;
  if (LoadTilesetImage) LoadTilesetImage(tilesetImage_);
}

TPanoramaSettings TLcfgMap::PanoramaSettings() const {
  TPanoramaSettings s;
  if (!Unit) return s;
  s.Name = Unit->PanoramaName;
  s.Enabled = Unit->PanoramaEnabled != 0;
  s.LoopX = Unit->PanoramaLoopH != 0;
  s.LoopY = Unit->PanoramaLoopV != 0;
  s.AutoX = Unit->PanoramaAutoScrollH != 0;
  s.AutoY = Unit->PanoramaAutoScrollV != 0;
  s.SpeedX = Unit->PanoramaSpeedH;
  s.SpeedY = Unit->PanoramaSpeedV;
  s.MapLoopsX = LoopsH();
  s.MapLoopsY = LoopsV();
  // The map's own panorama is opaque and follows the view.
  s.Transparent = false;
  s.FollowMap = true;
  s.MapWidth = Width();
  s.MapHeight = Height();
  return s;
}

void TLcfgMap::PreparePanorama() {
  if (!GamePanorama) return;
  GamePanorama->Reset();
  GamePanorama->Set(PanoramaSettings());
  GamePanorama->LoadImage();
  GamePanorama->PlaceAt(ScrollX, ScrollY);
}

}  // namespace velkor
