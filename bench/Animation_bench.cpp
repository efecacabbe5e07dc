#include <benchmark/benchmark.h>

#include <cstdint>

#include "data/LD_Animation.h"
#include "graphics/GR_Animation.h"
#include "graphics/OrvaneBoard.h"

namespace {

using velkor::TLcfAnimationGraphic;
using velkor::TLcfAnimationItem;
using velkor::TOrvaneBoard;

// One frame of eight 96-pixel cells at the argument's scale (150 % is the case that counts; 100 %
// takes the 1:1 path for comparison) and 40 % transparency, each with its own tone, on an image
// of five by five cells about a quarter of it index 0.
void BM_AnimationFrame(benchmark::State& state) {
  TLcfAnimationItem record;
  record.Frames.SetCount(1);
  for (int i = 0; i < 8; ++i) {
    auto& cell = *record.Frames.ItemAt(0)->Cells.AddItem();
    cell.Cell = i * 3;
    cell.X = (i % 4) * 40 - 60;
    cell.Y = (i / 4) * 50 - 25;
    cell.Zoom = static_cast<int>(state.range(0));
    cell.Transparency = 40;
    cell.Red = 100 + i * 10;
  }
  TLcfAnimationGraphic player;
  player.SetAnimation(&record, false, true);
  const int size = TLcfAnimationGraphic::kNormalCell * 5;
  player.NormalSheet.SetSize(size, size);
  uint32_t noise = 7;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      noise = noise * 1103515245 + 12345;
      player.NormalSheet.ScanLine(y)[x] =
          (x / 24 + y / 24) % 4 == 0 ? 0 : static_cast<uint8_t>(noise >> 24);
    }
  for (int i = 0; i < 256; ++i)
    player.NormalSheet.SetPaletteEntry(i, i, 255 - i, i * 7);
  player.NormalSheet.UpdatePalette();
  TOrvaneBoard board(320, 240);
  for (auto _ : state) {
    player.DrawFrame(board, 160, 120, 0, false);
    benchmark::DoNotOptimize(board.Pixels());
  }
  state.SetItemsProcessed(state.iterations() * 8);
}
BENCHMARK(BM_AnimationFrame)->Arg(150)->Arg(100);

}  // namespace
