// TLcfgPanorama: the background image seen through the map's transparent lower tiles (and the
// battle's background layers), with its scroll offsets and its own and the map's scrolling.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "data/Catalog.h"
#include "graphics/GR_ChipSet.h"
#include "graphics/OrvaneBoard.h"
#include "graphics/OrvaneSheet.h"

namespace velkor {

class TOrvaneBoard;

// Everything Set stores.
struct TPanoramaSettings {
  std::string Name;
  bool Enabled = false;
  bool LoopX = false, LoopY = false;  // it repeats and scrolls on this axis
  bool AutoX = false, AutoY = false;  // it scrolls by itself
  bool MapLoopsX = false, MapLoopsY = false;
  bool Transparent = false;
  bool FollowMap = false;  // without looping, it follows the map in proportion
  int SpeedX = 0, SpeedY = 0;
  int MapWidth = 0, MapHeight = 0;  // tiles
};

// The state is rebuilt from the map's settings whenever a map is entered or a save is read, so
// its record holds no chunks of its own.
class TLcfgPanorama : public TCatalogBaseItem {
 public:
  // The repeated margin at the right and the bottom of the sheet, one map cell.
  static constexpr int kMargin = 16;
  // An opaque panorama up to this many sheet pixels is kept in board colours as well, so each
  // cell is a plain copy (one screen's worth of cells is drawn every frame).
  static constexpr int64_t kColourCacheLimit = 1 << 20;
  // Speeds beyond this scroll more than any image per tick.
  static constexpr int kSpeedLimit = 1 << 15;

  TLcfgPanorama() = default;
  TLcfgPanorama(const TLcfgPanorama&) = delete;
  TLcfgPanorama& operator=(const TLcfgPanorama&) = delete;

  // Offsets in 1/32 pixel, within 0 .. 32 × size − 1.
  int32_t OffsetX = 0, OffsetY = 0;
  int Width = 0, Height = 0;  // the image, pixels
  TPanoramaSettings Settings;

  void DescribeFields(TCatalogFields&) override {}
  // New game: no panorama.
  void Reset();

  void Set(const TPanoramaSettings& settings);
  // From folder "Panorama" (errors raised), or the 16×16 black image without a name; an
  // empty sheet while not Enabled. Then FitToMap.
  void LoadImage();
  // The same from folder "Frame", for battle background layers.
  void LoadFrame(const std::string& name);

  void SetOffsetX(int64_t v);
  void SetOffsetY(int64_t v);

  // The map view's position, in 1/16 pixel, that the non-looping panorama follows. PlaceAt
  // also puts a looping axis's offset there, as on entering a map.
  void SetView(int64_t viewX, int64_t viewY);
  void PlaceAt(int64_t viewX, int64_t viewY);
  // The view moved by (dx, dy) 1/16 pixel to (viewX, viewY): a looping axis's offset moves by
  // the same number of 1/32 pixels (half the map's speed), the other axes follow the map.
  void ScrollWithMap(int dx, int dy, int64_t viewX, int64_t viewY);
  void FitToMap();

  // Once per tick: the automatic scroll.
  void Update();

  // Draws the 16×16 piece under the screen cell at (x, y).
  void DrawCell(TOrvaneBoard& board, int x, int y, int shakeY, int shakeX);

  TOrvaneSheet& Sheet() { return sheet_; }
  const TOrvaneSheet& Sheet() const { return sheet_; }
  int64_t ViewX() const { return viewX_; }
  int64_t ViewY() const { return viewY_; }

  void WriteState(nlohmann::json& out) const;

 private:
  void LoadFrom(const std::string& folder, const std::string& name);
  void FitAxis(bool horizontal);
  // The sheet in the board's colours, up to date with the sheet's colour table; false when the
  // sheet is drawn as it is (transparent, translucent or too large to keep twice).
  bool PrepareColours(const TOrvaneBoard& board);

  TOrvaneSheet sheet_;
  TOrvaneBoard colours_;
  std::array<uint16_t, 256> coloursFrom_{};  // the colour table colours_ was made with
  bool coloursValid_ = false;
  std::string loadedFrom_;  // the folder of the image in the sheet, for the dump
  int64_t viewX_ = 0, viewY_ = 0;
};

// The panorama as the first tile pass draws it under the cells that show it, at the screen's
// shake; the sheet takes the screen's tone and flash first.
class TPanoramaUnderlay : public TMapUnderlay {
 public:
  TPanoramaUnderlay(TLcfgPanorama& panorama, const TMapView& view);
  void DrawCell(TOrvaneBoard& board, int x, int y) override;

 private:
  TLcfgPanorama& panorama_;
  int shakeX_, shakeY_;
};

extern TLcfgPanorama* GamePanorama;

}  // namespace velkor
