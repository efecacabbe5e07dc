/*
 * Times drawing a paletted sheet onto a 320×240 board in four ways, recomputing a palette, and
 * decoding a PNG. The five sheet benchmarks start from the same generated pixels and then set the
 * drawing options they need. Inputs are built before the timed loop, so set-up cost stays out of
 * the result. The boards are not cleared between passes, so a later pass draws over what the
 * earlier ones left.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "graphics/ImageFile.h"
#include "graphics/ImageWriters.h"
#include "graphics/OrvaneBoard.h"
#include "graphics/OrvaneSheet.h"

namespace {

using velkor::TOrvaneBoard;
using velkor::TOrvaneSheet;

// A 320×240 sheet like a picture or a panorama: about a quarter of it index 0.
void FillScreenSheet(TOrvaneSheet& sheet) {
  sheet.SetSize(320, 240);
  uint32_t noise = 7;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      // The unsigned product wraps at 32 bits. The pixel takes the top byte because the low bits
      // of such a generator repeat after short periods.
      noise = noise * 1103515245 + 12345;
      // Blocks of 40×30 decide where index 0 goes: x = 120, y = 50 gives 3 + 1 = 4, so 0, while x
      // = 100 gives 2 + 1 = 3 and keeps the noise.
      sheet.ScanLine(y)[x] = (x / 40 + y / 30) % 4 == 0 ? 0 : static_cast<uint8_t>(noise >> 24);
    }
  for (int i = 0; i < 256; ++i)
    sheet.SetPaletteEntry(i, i, 255 - i, i * 7);
  sheet.UpdatePalette();
}

void BM_DrawTransparent(benchmark::State& state) {
  TOrvaneSheet sheet;
  FillScreenSheet(sheet);
  sheet.Transparent = true;
  TOrvaneBoard board(320, 240);
  for (auto _ : state) {
    board.Draw(0, 0, sheet, sheet.BoundsRect());
    benchmark::DoNotOptimize(board.Pixels());
  }
  // Items are pixels, 76,800 a pass, so the report gives pixels per second.
  state.SetItemsProcessed(state.iterations() * 320 * 240);
}
BENCHMARK(BM_DrawTransparent);

void BM_DrawOpacity128(benchmark::State& state) {
  TOrvaneSheet sheet;
  FillScreenSheet(sheet);
  sheet.Transparent = true;
  sheet.Opacity = 128;
  TOrvaneBoard board(320, 240);
  for (auto _ : state) {
    board.Draw(0, 0, sheet, sheet.BoundsRect());
    benchmark::DoNotOptimize(board.Pixels());
  }
  state.SetItemsProcessed(state.iterations() * 320 * 240);
}
BENCHMARK(BM_DrawOpacity128);

void BM_StretchTimesTwo(benchmark::State& state) {
  TOrvaneSheet sheet;
  FillScreenSheet(sheet);
  sheet.Transparent = true;
  TOrvaneBoard board(320, 240);
  for (auto _ : state) {
    // The target is 640×480, twice the sheet and centred on the board, so three quarters of it
    // falls outside and has to be clipped.
    board.StretchDraw({-160, -120, 480, 360}, sheet, sheet.BoundsRect());
    benchmark::DoNotOptimize(board.Pixels());
  }
}
BENCHMARK(BM_StretchTimesTwo);

void BM_Rotate(benchmark::State& state) {
  TOrvaneSheet sheet;
  FillScreenSheet(sheet);
  sheet.Transparent = true;
  TOrvaneBoard board(320, 240);
  for (auto _ : state) {
    board.RotateDraw(160, 120, sheet, sheet.BoundsRect(), 160, 120, 21, 1.0);
    benchmark::DoNotOptimize(board.Pixels());
  }
}
BENCHMARK(BM_Rotate);

void BM_UpdatePalette(benchmark::State& state) {
  TOrvaneSheet sheet;
  FillScreenSheet(sheet);
  // Both tones and the brightness are set once, so each pass works from the same inputs.
  sheet.OwnColor.SetAll(120, 80, 100, 60, 31, 10, 0, 12, false);
  sheet.ScreenColor.SetAll(100, 100, 150, 130, 0, 0, 31, 5, false);
  sheet.Brightness = 70;
  for (auto _ : state) {
    sheet.UpdatePalette();
    benchmark::DoNotOptimize(sheet.Palette16.data());
  }
}
BENCHMARK(BM_UpdatePalette);

void BM_DecodePng640x480(benchmark::State& state) {
  velkor::TOrvaneBitmap picture;
  picture.SetFormat(640, 480, 8);
  uint32_t noise = 3;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      noise = noise * 1103515245 + 12345;
      // Areas of flat colour with some noise, as drawn game art is.
      picture.ScanLine(y)[x] = static_cast<uint8_t>((x / 16 + y / 16) * 9 + (noise >> 30));
    }
  // Encoded once, outside the loop: only decoding is timed.
  const std::vector<uint8_t> png =
      velkor::WritePng(picture, {velkor::TPngWriteOptions::kFilterEachRow, 8192, 256});
  velkor::TOrvaneBitmap decoded;
  for (auto _ : state) {
    velkor::DecodeImage(png, decoded);
    benchmark::DoNotOptimize(decoded.ScanLine(0));
  }
  state.SetItemsProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_DecodePng640x480);

}  // namespace
