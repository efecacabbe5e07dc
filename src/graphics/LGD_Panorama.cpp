/*
 * Keeps the picture behind the map: its settings, its scroll offset and an indexed sheet with
 * repeated margins. Settings are stored first, then loading fills the sheet and refits the offset;
 * map scrolling and the per-frame update move the offset, and cell drawing turns it into a source
 * rectangle. Offsets are in 1/32 pixel and wrap at the image size, so a load or a move goes
 * through the same two setters. Opaque sheets of moderate size are drawn from a cached 16-bit
 * copy.
 */
#include "graphics/LGD_Panorama.h"

#include <algorithm>
#include <cstring>

#include <nlohmann/json.hpp>

#include "graphics/OrvaneBoard.h"
#include "graphics/SheetAssets.h"
#include "shell/FloorDivision.h"

namespace velkor {

TLcfgPanorama* GamePanorama = nullptr;

namespace {

// The screen in tiles and pixels, which a non-looping panorama's range leaves out.
constexpr int kScreenTilesX = 20, kScreenTilesY = 15;
constexpr int kScreenWidth = 320, kScreenHeight = 240;

// Brings an offset into 0 up to, but not including, 32 * size. For a 320-pixel image -32 becomes
// 10208, one pixel short of a full turn; without an image the offset is 0.
int32_t WrapOffset(int64_t v, int size) {
  return size > 0 ? static_cast<int32_t>(FloorMod(v, int64_t{32} * size)) : 0;
}

}  // namespace

void TLcfgPanorama::Reset() {
  coloursValid_ = false;
  colours_.SetSize(0, 0);
  OffsetX = OffsetY = 0;
  Width = Height = 0;
  Settings = {};
  sheet_.SetSize(0, 0);
  sheet_.Transparent = false;
  loadedFrom_.clear();
  viewX_ = viewY_ = 0;
}

// Stores settings without touching the picture; a changed name or enabled flag takes effect on the
// image at the next load.
void TLcfgPanorama::Set(const TPanoramaSettings& settings) {
  Settings = settings;
  Settings.SpeedX = std::clamp(Settings.SpeedX, -kSpeedLimit, kSpeedLimit);
  Settings.SpeedY = std::clamp(Settings.SpeedY, -kSpeedLimit, kSpeedLimit);
  Settings.MapWidth = std::max(Settings.MapWidth, 0);
  Settings.MapHeight = std::max(Settings.MapHeight, 0);
  sheet_.Transparent = Settings.Transparent;
}

void TLcfgPanorama::LoadImage() {
  LoadFrom("Panorama", Settings.Name);
}

void TLcfgPanorama::LoadFrame(const std::string& name) {
  LoadFrom("Frame", name);
}

void TLcfgPanorama::LoadFrom(const std::string& folder, const std::string& name) {
  // Cleared before anything can fail and set again only at the end, so an empty folder name marks
  // a disabled or failed load.
  loadedFrom_.clear();
  coloursValid_ = false;
  if (!Settings.Enabled) {
    Width = Height = 0;
    sheet_.SetSize(0, 0);
    OffsetX = OffsetY = 0;
    return;
  }
  if (name.empty()) {
    // Black: the palette of a cleared sheet is all black.
    Width = Height = kMargin;
    sheet_.SetSize(2 * kMargin, 2 * kMargin);
    sheet_.Clear();
  } else {
    TOrvaneSheet image;
    image.AutoSize = true;
    try {
      LoadImageAsset(image, name, folder, true);
    } catch (...) {
      // Leaves an empty panorama before passing the error on; drawing then returns early on the
      // zero size.
      Width = Height = 0;
      sheet_.SetSize(0, 0);
      OffsetX = OffsetY = 0;
      throw;
    }
    Width = image.Width();
    Height = image.Height();
    sheet_.SetSize(Width + kMargin, Height + kMargin);
    // The right margin repeats the first columns and the bottom margin the first rows, so a
    // 16×16 piece starting anywhere in the image reads inside the sheet. An image narrower
    // than the margin repeats as often as it takes.
    for (int y = 0; y < Height; ++y) {
      const uint8_t* from = image.ScanLine(y);
      uint8_t* to = sheet_.ScanLine(y);
      std::memcpy(to, from, static_cast<size_t>(Width));
      for (int x = Width; x < Width + kMargin; ++x)
        to[x] = from[(x - Width) % Width];
    }
    for (int y = Height; y < Height + kMargin; ++y)
      std::memcpy(sheet_.ScanLine(y), sheet_.ScanLine((y - Height) % Height),
                  static_cast<size_t>(Width + kMargin));
    sheet_.Palette = image.Palette;
    sheet_.UpdatePalette();
  }
  loadedFrom_ = folder;
  // The old offset is wrapped to the new size: 12000 on a 320-pixel-wide image becomes 1760. An
  // axis that does not loop is then recomputed from the view.
  SetOffsetX(OffsetX);
  SetOffsetY(OffsetY);
  FitToMap();
}

void TLcfgPanorama::SetOffsetX(int64_t v) {
  OffsetX = WrapOffset(v, Width);
}

void TLcfgPanorama::SetOffsetY(int64_t v) {
  OffsetY = WrapOffset(v, Height);
}

void TLcfgPanorama::SetView(int64_t viewX, int64_t viewY) {
  viewX_ = viewX;
  viewY_ = viewY;
}

void TLcfgPanorama::PlaceAt(int64_t viewX, int64_t viewY) {
  SetView(viewX, viewY);
  // A looping axis takes the view position directly as its offset, whereas a later scroll adds to
  // whatever offset it has reached.
  if (Settings.LoopX) SetOffsetX(viewX);
  if (Settings.LoopY) SetOffsetY(viewY);
  FitToMap();
}

void TLcfgPanorama::ScrollWithMap(int dx, int dy, int64_t viewX, int64_t viewY) {
  SetView(viewX, viewY);
  // An axis without movement is left alone. On a looping axis the step is added, so automatic
  // scrolling done so far is kept.
  if (dx != 0) {
    if (Settings.LoopX)
      SetOffsetX(int64_t{OffsetX} + dx);
    else
      FitAxis(true);
  }
  if (dy != 0) {
    if (Settings.LoopY)
      SetOffsetY(int64_t{OffsetY} + dy);
    else
      FitAxis(false);
  }
}

void TLcfgPanorama::FitToMap() {
  FitAxis(true);
  FitAxis(false);
}

// Spreads the image's spare pixels over the map's scroll range. On a 40-tile-wide map the range is
// 320 pixels, and a 480-pixel image has 160 spare; view 2560 gives 160 * 2560 * 2 / 320 = 2560, or
// 80 pixels, and view 5120 gives all 160. Axes where the panorama or the map loops keep their
// offset.
void TLcfgPanorama::FitAxis(bool horizontal) {
  const bool loops =
      horizontal ? Settings.LoopX || Settings.MapLoopsX : Settings.LoopY || Settings.MapLoopsY;
  if (loops) return;
  const int64_t tiles = horizontal ? Settings.MapWidth : Settings.MapHeight;
  const int64_t range = (tiles - (horizontal ? kScreenTilesX : kScreenTilesY)) * 16;
  const int64_t size = horizontal ? Width : Height;
  const int64_t spare = std::max<int64_t>(0, size - (horizontal ? kScreenWidth : kScreenHeight));
  // Capping at the range keeps a large image from moving faster than the map itself.
  const int64_t c = std::min(range, spare);
  const int64_t view = horizontal ? viewX_ : viewY_;
  // 64 bits: a wide image over a large map overflows 32. The view stays within the map, so the
  // product stays far below the limit.
  const int64_t offset = range != 0 && Settings.FollowMap ? FloorDiv(c * view * 2, range) : 0;
  if (horizontal)
    SetOffsetX(offset);
  else
    SetOffsetY(offset);
}

void TLcfgPanorama::Update() {
  // A negative speed scrolls the image right (the offset grows), a positive one left, by the
  // speed's square in 1/32 pixel.
  auto step = [](int speed) {
    // Squaring loses the sign, so it is put back below: speed -3 adds 9, speed 8 subtracts 64,
    // which is two pixels.
    const int64_t s = int64_t{speed} * speed;
    return speed < 0 ? s : -s;
  };
  if (Settings.LoopX && Settings.AutoX) SetOffsetX(int64_t{OffsetX} + step(Settings.SpeedX));
  if (Settings.LoopY && Settings.AutoY) SetOffsetY(int64_t{OffsetY} + step(Settings.SpeedY));
}

void TLcfgPanorama::DrawCell(TOrvaneBoard& board, int x, int y, int shakeY, int shakeX) {
  if (!Settings.Enabled || Width <= 0 || Height <= 0) return;
  // The offset drops to whole pixels and the sum is wrapped, also when shake makes it negative.
  // With width 320, offset 10208 and x = 16, the column is (319 + 320 + 16) mod 320 = 15. The
  // result stays below the width, so the piece ends within the margin.
  const int64_t sx = FloorMod(int64_t{OffsetX} / 32 + Width + x - shakeX, Width);
  const int64_t sy = FloorMod(int64_t{OffsetY} / 32 + Height + y - shakeY, Height);
  const int left = static_cast<int>(sx), top = static_cast<int>(sy);
  const TRect piece{left, top, left + kMargin, top + kMargin};
  if (PrepareColours(board))
    board.CopyFrom(x, y, colours_, piece);
  else
    board.Draw(x, y, sheet_, piece);
}

// Makes the 16-bit copy current and tells whether it may be used. Transparent, translucent or very
// large sheets are refused and go through the ordinary draw.
bool TLcfgPanorama::PrepareColours(const TOrvaneBoard& board) {
  if (sheet_.Transparent || sheet_.Opacity < 255 ||
      int64_t{sheet_.Width()} * sheet_.Height() > kColourCacheLimit)
    return false;
  // As a draw onto the board would: the sheet first takes the board's brightness.
  if (sheet_.Brightness != board.Brightness) {
    sheet_.Brightness = board.Brightness;
    sheet_.UpdatePalette();
  }
  // Comparing the whole converted palette catches brightness and colour changes alike; a new image
  // clears the flag, since its palette could be the same.
  if (coloursValid_ && coloursFrom_ == sheet_.Palette16) return true;
  colours_.SetSize(sheet_.Width(), sheet_.Height());
  for (int y = 0; y < sheet_.Height(); ++y) {
    const uint8_t* from = sheet_.ScanLine(y);
    uint16_t* to = colours_.ScanLine(y);
    for (int x = 0; x < sheet_.Width(); ++x)
      to[x] = sheet_.Palette16[from[x]];
  }
  coloursFrom_ = sheet_.Palette16;
  coloursValid_ = true;
  return true;
}

// Writes the settings as clamped, with the current size and offsets beside them. The view position
// is not included.
void TLcfgPanorama::WriteState(nlohmann::json& out) const {
  const TPanoramaSettings& s = Settings;
  out = {{"Name", s.Name},
         {"Enabled", s.Enabled},
         {"LoopX", s.LoopX},
         {"LoopY", s.LoopY},
         {"AutoX", s.AutoX},
         {"AutoY", s.AutoY},
         {"MapLoopsX", s.MapLoopsX},
         {"MapLoopsY", s.MapLoopsY},
         {"FollowMap", s.FollowMap},
         {"SpeedX", s.SpeedX},
         {"SpeedY", s.SpeedY},
         {"MapWidth", s.MapWidth},
         {"MapHeight", s.MapHeight},
         {"Width", Width},
         {"Height", Height},
         {"OffsetX", OffsetX},
         {"OffsetY", OffsetY},
         {"Folder", loadedFrom_},
         {"Transparent", sheet_.Transparent}};
}

TPanoramaUnderlay::TPanoramaUnderlay(TLcfgPanorama& panorama, const TMapView& view)
    : panorama_(panorama), shakeX_(view.ShakeX), shakeY_(view.ShakeY) {
  const TScreenColor& c = view.Screen;
  // The screen colour is set on the panorama's sheet once here, before cells are drawn, so the
  // cells that follow share it.
  panorama.Sheet().ScreenColor.SetAll(c.Red, c.Green, c.Blue, c.Gray, c.FlashRed, c.FlashGreen,
                                      c.FlashBlue, c.FlashLevel, true);
}

void TPanoramaUnderlay::DrawCell(TOrvaneBoard& board, int x, int y) {
  // The vertical shake comes before the horizontal one in this call, unlike x and y.
  panorama_.DrawCell(board, x, y, shakeY_, shakeX_);
}

}  // namespace velkor
