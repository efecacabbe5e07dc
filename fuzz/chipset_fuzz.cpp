// The map drawing on arbitrary layers, tile flags, loop settings, scroll, shake, frame counter
// and screen colour: both passes run without fault, and the only error is the assertion for an
// id the renderer refuses, which the map must then hold.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "data/LD_ChipSet.h"
#include "data/LD_Map.h"
#include "graphics/GR_ChipSet.h"
#include "shell/Errors.h"

using namespace velkor;

namespace {

// Reads the input front to back; past its end every read is 0.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  uint16_t U16() { return static_cast<uint16_t>(Byte() | Byte() << 8); }
  int32_t I32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
      v |= uint32_t{Byte()} << (8 * i);
    int32_t out;
    std::memcpy(&out, &v, sizeof out);
    return out;
  }

 private:
  const uint8_t* data_;
  size_t size_, pos_ = 0;
};

// Mostly ids of the table's ranges, one in eight taken as it is.
uint16_t TileId(uint16_t v) {
  const int n = v >> 3;
  switch (v & 7) {
    case 0:
      return v;
    case 1:
      return static_cast<uint16_t>(n % 3000);
    case 2:
      return static_cast<uint16_t>(3000 + n % 1000);
    case 3:
      return static_cast<uint16_t>(4000 + n % 1000);
    case 4:
      return static_cast<uint16_t>(5000 + n % 144);
    case 5:
      return static_cast<uint16_t>(10000 + n % 144);
    case 6:
      return static_cast<uint16_t>(10000 + n % 10000);
    default:
      return static_cast<uint16_t>(20000 + n);
  }
}

bool Refused(const TLcfMap& map) {
  for (uint16_t id : map.LowerLayer.Tiles())
    if (TLcfChipSetGraphic::Refuses(id, true)) return true;
  for (uint16_t id : map.UpperLayer.Tiles())
    if (TLcfChipSetGraphic::Refuses(id, false)) return true;
  return false;
}

std::vector<uint8_t> Seed(int w, int h, int scrollType, int shake, uint16_t lower, uint16_t upper) {
  std::vector<uint8_t> s = {uint8_t(w), uint8_t(h), uint8_t(scrollType), uint8_t(shake), 0, 1, 1};
  for (int i = 0; i < 16; ++i)
    s.push_back(static_cast<uint8_t>(i * 37));
  for (int i = 0; i < w * h; ++i)
    for (uint16_t id : {uint16_t(lower + 8 * i), uint16_t(upper + 8 * i)}) {
      s.push_back(static_cast<uint8_t>(id));
      s.push_back(static_cast<uint8_t>(id >> 8));
    }
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::WriteSeedsIfEmpty(
      argc, argv, {Seed(24, 18, 0, 3, 3, 5), Seed(5, 4, 3, 250, 1, 6), Seed(12, 9, 1, 0, 4, 2)});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in(data, size);
  const int w = 1 + in.Byte() % 40, h = 1 + in.Byte() % 30;
  auto map = std::make_unique<TLcfMap>();
  map->SetSize(w, h);
  map->ScrollType = in.Byte() % 4;
  map->ApplyScrollType();
  TMapView view;
  view.ShakeX = static_cast<int8_t>(in.Byte());
  const uint8_t options = in.Byte();
  TLcfChipSetItem record(1);
  record.WaterAnimation = in.Byte() % 3;
  record.AnimationSpeed = in.Byte() % 3;
  // Flags for a few lower and upper tiles, star bits among them.
  for (int i = 0; i < 8; ++i) {
    const uint8_t b = in.Byte();
    record.LowerFlags[b % TLcfChipSetItem::kLowerTiles] = in.Byte();
    record.UpperFlags[b % TLcfChipSetItem::kUpperTiles] = b;
  }
  for (int i = 0; i < w * h; ++i) {
    map->LowerLayer.Tiles()[i] = TileId(in.U16());
    map->UpperLayer.Tiles()[i] = TileId(in.U16());
  }
  view.ScrollX = in.I32();
  view.ScrollY = in.I32();
  view.ShakeY = static_cast<int8_t>(in.Byte());
  view.FrameCount = in.I32();
  view.Screen.Red = in.Byte();
  view.Screen.Gray = in.Byte();
  view.Screen.FlashLevel = in.Byte() % 33;
  view.Screen.FlashGreen = in.Byte() % 32;

  static TLcfChipSetGraphic* chipSet = [] {
    auto* c = new TLcfChipSetGraphic;
    // A tileset with transparent holes, so clear, solid and partly open tiles all occur.
    for (int y = 0; y < c->Sheet.Height(); ++y)
      for (int x = 0; x < c->Sheet.Width(); ++x)
        c->Sheet.ScanLine(y)[x] = static_cast<uint8_t>((x / 16 + y / 16) % 5 ? x * 7 + y : 0);
    c->Analyse();
    return c;
  }();
  chipSet->SetChipSet(&record);
  chipSet->SetTransparent(options & 1);
  chipSet->SetTranslucency(options >> 4);
  TLayerTiles tiles(map->LowerLayer, map->UpperLayer);
  TOrvaneBoard board(320, 240);
  bool refused = false;
  try {
    DrawMapFirstPass(board, *chipSet, tiles, view);
    DrawMapStarPass(board, *chipSet, tiles, view);
    // Single tiles at odd sizes and places, as tile characters and tools draw them.
    const int tileSize = (options >> 1) & 7 ? ((options >> 1) & 7) * 5 : 16;
    chipSet->DrawTile(board, view.ShakeX * 3, view.ShakeY * 3, tileSize, map->UpperLayer.Tiles()[0],
                      view.FrameCount);
  } catch (const EAssertionFailed&) {
    refused = true;
  }
  fuzz::Check(!refused || Refused(*map));
  chipSet->SetChipSet(nullptr);
  return 0;
}
