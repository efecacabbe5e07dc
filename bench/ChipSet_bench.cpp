// The tile map: both drawing passes over a full view, and loading and analysing a tileset.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/LD_ChipSet.h"
#include "data/LD_Map.h"
#include "graphics/GR_ChipSet.h"
#include "graphics/ImageWriters.h"
#include "graphics/OrvaneBitmap.h"
#include "kit/DemoTileset.h"
#include "shell/AssetFinder.h"
#include "shell/Settings.h"

namespace {

using namespace velkor;

// The demo's tileset: real tiles, with the transparent pixels upper tiles have.
TOrvaneBitmap DemoTilesetBitmap() {
  const kit::IndexedImage image = kit::DrawDemoTileset();
  TOrvaneBitmap b;
  b.SetFormat(image.Width(), image.Height(), 8);
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x)
      b.ScanLine(y)[x] = image.At(x, y);
  for (int i = 0; i < 256; ++i) {
    const kit::Rgb c = image.Palette()[i];
    b.Palette[i] = {c.r, c.g, c.b, 0};
  }
  return b;
}

// A view of autotiles whose quarters come from four places (shapes 1..45), water and animated
// tiles among them, under an upper layer with a tile in every cell.
void BM_MapBothPasses(benchmark::State& state) {
  TLcfChipSetItem record(1);
  TLcfChipSetGraphic chipSet;
  chipSet.SetChipSet(&record);
  chipSet.Sheet.LoadFromBitmap(DemoTilesetBitmap());
  chipSet.Analyse();
  chipSet.SetTransparent(true);
  std::vector<int> upper;
  for (int n = 1; n < 144; ++n)
    if (!chipSet.UpperTile(n).Clear) upper.push_back(10000 + n);
  TLcfMap map;
  map.SetSize(40, 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      const int shape = 1 + (x + 3 * y) % 45;
      const int kind = (x * 7 + y) % 16;
      const int lower = kind < 12   ? 4000 + 50 * kind + shape
                        : kind < 14 ? shape
                                    : 3000 + 50 * (kind - 14);
      map.LowerLayer.SetTile(x, y, static_cast<uint16_t>(lower));
      map.UpperLayer.SetTile(x, y, static_cast<uint16_t>(upper[(x * 5 + y * 3) % upper.size()]));
    }
  record.UpperFlags[upper[0] - 10000] |= kPassStar;  // some tiles wait for the second pass
  TLayerTiles tiles(map.LowerLayer, map.UpperLayer);
  TOrvaneBoard board(320, 240);
  TMapView view;
  view.ScrollX = 5 * 256 + 7 * 16;  // cells split by the view's edges
  view.ScrollY = 3 * 256 + 9 * 16;
  for (auto _ : state) {
    ++view.FrameCount;
    DrawMapFirstPass(board, chipSet, tiles, view);
    DrawMapStarPass(board, chipSet, tiles, view);
    benchmark::DoNotOptimize(board.Pixels());
  }
}
BENCHMARK(BM_MapBothPasses)->Unit(benchmark::kMicrosecond);

// Loading an image by name from a game folder and analysing it; two names take turns, as the
// same name is not loaded again.
void BM_TilesetLoadAndAnalysis(benchmark::State& state) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("velkor-chipset-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "ChipSet");
  std::filesystem::create_directories(dir / "rtp");
  const std::vector<uint8_t> png = WritePng(DemoTilesetBitmap());
  for (const char* name : {"A", "B"}) {
    std::ofstream out(dir / "ChipSet" / (std::string(name) + ".png"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  const std::string savedGameDir = GameDir;
  GameDir = dir.string() + "/";
  setenv("VELKOR_RUNTIME_PACKAGE", (dir / "rtp").c_str(), 1);
  ClearAssetCache();
  TLcfChipSetGraphic chipSet;
  bool second = false;
  for (auto _ : state) {
    chipSet.LoadImage(second ? "B" : "A");
    second = !second;
    benchmark::DoNotOptimize(chipSet.Tile(18).Solid);
  }
  GameDir = savedGameDir;
  unsetenv("VELKOR_RUNTIME_PACKAGE");
  ClearAssetCache();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_TilesetLoadAndAnalysis)->Unit(benchmark::kMillisecond);

}  // namespace
