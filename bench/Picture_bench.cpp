// Pictures and panorama: the per-tick update and the drawing of all 2000 picture slots, empty
// and with ten busy 96×96 pictures, and a panorama drawn under every cell of the screen.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "graphics/ImageWriters.h"
#include "graphics/LGD_Panorama.h"
#include "graphics/LGD_Picture.h"
#include "graphics/OrvaneBoard.h"
#include "shell/AssetFinder.h"
#include "shell/Settings.h"

namespace velkor {
namespace {

// A game folder with "Picture/Busy" (96×96) and "Panorama/Sky" (320×240), both patterned.
class ImageFolder {
 public:
  ImageFolder() {
    dir_ = std::filesystem::temp_directory_path() /
           ("velkor-picture-bench-" + std::to_string(getpid()));
    Write("Picture/Busy.png", 96, 96);
    Write("Panorama/Sky.png", 320, 240);
    std::filesystem::create_directories(dir_ / "rtp");
    savedGameDir_ = GameDir;
    GameDir = dir_.string() + "/";
    setenv("VELKOR_RUNTIME_PACKAGE", (dir_ / "rtp").c_str(), 1);
    ClearAssetCache();
  }
  ~ImageFolder() {
    GameDir = savedGameDir_;
    unsetenv("VELKOR_RUNTIME_PACKAGE");
    ClearAssetCache();
    std::filesystem::remove_all(dir_);
  }

 private:
  void Write(const std::string& relative, int w, int h) {
    TOrvaneBitmap b;
    b.SetFormat(w, h, 8);
    for (int i = 0; i < 256; ++i)
      b.Palette[static_cast<size_t>(i)] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                                           static_cast<uint8_t>(i * 7), 0};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        b.ScanLine(y)[x] = static_cast<uint8_t>((x * 3 + y * 5) % 256);
    std::filesystem::path path = dir_ / relative;
    std::filesystem::create_directories(path.parent_path());
    const std::vector<uint8_t> png = WritePng(b);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }

  std::filesystem::path dir_;
  std::string savedGameDir_;
};

void BM_EmptySlotsUpdateAndDraw(benchmark::State& state) {
  TLcfgPicture pictures;
  TOrvaneBoard board(320, 240);
  for (auto _ : state) {
    pictures.UpdateAll();
    pictures.DrawAll(board, {});
    benchmark::DoNotOptimize(board.Pixels());
  }
}
BENCHMARK(BM_EmptySlotsUpdateAndDraw)->Unit(benchmark::kMicrosecond);

// Ten pictures, translucent, rotating (ids 1..5) or waving (6..10), over a screen with a flash;
// the arguments: magnification in percent and whether the transparent colour splits each into
// two halves drawn one over the other.
void BM_TenBusyPicturesUpdateAndDraw(benchmark::State& state) {
  const int magnify = static_cast<int>(state.range(0));
  const bool halves = state.range(1) != 0;
  ImageFolder folder;
  TLcfgPicture pictures;
  for (int id = 1; id <= 10; ++id) {
    TPictureParams p;
    p.X = 30 * id;
    p.Y = 60 + 12 * id;
    p.Magnify = magnify;
    p.TopTransparency = 30;
    p.BottomTransparency = 60;
    p.Red = 120;
    p.Effect = id <= 5 ? 1 : 2;
    p.EffectPower = 6;
    pictures.Show(id, "Busy", false, halves, p);
    p.X += 40;
    pictures.Move(id, p, 1 << 30);  // moving all the time
  }
  TOrvaneBoard board(320, 240);
  TPictureScreen screen;
  screen.Flash = {31, 31, 31, 8};
  for (auto _ : state) {
    pictures.UpdateAll();
    pictures.DrawAll(board, screen);
    benchmark::DoNotOptimize(board.Pixels());
  }
}
BENCHMARK(BM_TenBusyPicturesUpdateAndDraw)
    ->Unit(benchmark::kMicrosecond)
    ->Args({100, 0})
    ->Args({150, 0})
    ->Args({150, 1});

// The panorama under all 22 × 17 cells of the map's grid, at an offset and a shake.
void BM_FullScreenPanorama(benchmark::State& state) {
  ImageFolder folder;
  TLcfgPanorama panorama;
  TPanoramaSettings s;
  s.Name = "Sky";
  s.Enabled = s.LoopX = s.LoopY = true;
  panorama.Set(s);
  panorama.LoadImage();
  panorama.SetOffsetX(12345);
  TOrvaneBoard board(320, 240);
  for (auto _ : state) {
    for (int row = -1; row < 16; ++row)
      for (int col = -1; col < 21; ++col)
        panorama.DrawCell(board, 16 * col - 5, 16 * row - 3, 0, 2);
    benchmark::DoNotOptimize(board.Pixels());
  }
}
BENCHMARK(BM_FullScreenPanorama)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velkor
