// The text drawer and the windows: a 40-character line with warm glyph masks, a character's
// first drawing (mask not cached), a frame of an open message window with four lines, a face
// and the gold window, and opening a full-screen list window of 12 rows.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "data/GameData.h"
#include "data/LD_DataBase.h"
#include "graphics/GR_System.h"
#include "graphics/GameWindows.h"
#include "graphics/MessageWindow.h"
#include "graphics/OrvaneBoard.h"
#include "kit/DemoCharacters.h"
#include "kit/DemoSystem.h"
#include "platform/FontGlyphs.h"
#include "platform/HeadlessPlatform.h"
#include "shell/MultiInput.h"
#include "shell/Settings.h"
#include "world/LGD_System.h"

namespace {

using namespace velkor;

void CopyArt(const kit::IndexedImage& art, TOrvaneSheet& sheet) {
  sheet.SetSize(art.Width(), art.Height());
  for (int y = 0; y < art.Height(); ++y)
    for (int x = 0; x < art.Width(); ++x)
      sheet.ScanLine(y)[x] = art.At(x, y);
  for (int i = 0; i < 256; ++i)
    sheet.SetPaletteEntry(i, art.Palette()[i].r, art.Palette()[i].g, art.Palette()[i].b);
  sheet.UpdatePalette();
}

// The runtime's globals as the windows need them, with the demo's system graphic.
struct Runtime {
  platform::HeadlessPlatform platform;
  TMultiInput input{platform};
  std::unique_ptr<TLcfDataBase> db = std::make_unique<TLcfDataBase>();
  TLcfgSystem system;
  TOrvaneBoard board{320, 240};

  Runtime() {
    DataBase = db.get();
    db->Vocabulary.Text(95).assign(1, 'G');
    GameInput = &input;
    GameSystem = &system;
    system.Graphic = std::make_unique<TLcfSystemGraphic>();
    CopyArt(kit::DrawDemoSystem(), system.Graphic->SystemSheet);
    GameCodePage = 1252;
  }
  ~Runtime() {
    GameSystem = nullptr;
    GameInput = nullptr;
    DataBase = nullptr;
  }
};

const char* const kLine40 = "The quick brown fox jumps over a lazy do";

void BM_DrawText40WarmMasks(benchmark::State& state) {
  Runtime rt;
  GameCodePage = static_cast<int>(state.range(0));
  // 40 single-byte characters, or 20 double-byte ones in 932.
  std::string line = kLine40;
  if (GameCodePage == 932) {
    line.clear();
    for (int i = 0; i < 20; ++i) {
      line.push_back('\x82');
      line.push_back(static_cast<char>(0xA0 + i));
    }
  }
  TOrvaneSheet sheet;
  sheet.SetSize(320, 16);
  rt.system.Graphic->DrawText(sheet, 0, 0, line, 0);  // the masks come into the cache
  for (auto _ : state)
    benchmark::DoNotOptimize(rt.system.Graphic->DrawText(sheet, 0, 0, line, 0));
}
BENCHMARK(BM_DrawText40WarmMasks)->Arg(1252)->Arg(932)->Unit(benchmark::kMicrosecond);

void BM_DrawTextFirstOfACharacter(benchmark::State& state) {
  Runtime rt;
  GameCodePage = 932;
  TOrvaneSheet sheet;
  sheet.SetSize(320, 16);
  int code = 0;
  for (auto _ : state) {
    if (code % 400 == 0) {
      state.PauseTiming();
      platform::SetFontFolder("");                              // a fresh cache
      rt.system.Graphic->DrawText(sheet, 0, 0, "\x88\x9F", 0);  // faces opened
      state.ResumeTiming();
    }
    // Kanji from 0x88A0 on, each met for the first time.
    const int c = 0x88A0 + code % 400 / 94 * 0x100 + code % 94;
    const char bytes[2] = {static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)};
    benchmark::DoNotOptimize(rt.system.Graphic->DrawText(sheet, 0, 0, {bytes, 2}, 0));
    ++code;
  }
}
BENCHMARK(BM_DrawTextFirstOfACharacter)->Unit(benchmark::kMicrosecond);

void BM_MessageWindowFrame(benchmark::State& state) {
  Runtime rt;
  rt.system.Scene = 0;
  rt.system.FaceName = "Faces";
  rt.system.FaceAllowed = 1;
  CopyArt(kit::DrawFaceSet(kit::DemoHeroLooks()), rt.system.FaceSheet);
  rt.system.FaceSheet.Transparent = true;
  TLcfMessageWindow w;
  w.Shown = true;
  w.Begin();
  for (const char* line : {"\\$Aren: So this is Velkor, the last", "village before the Hollow",
                           "Cave. The elder will know more", "about it. Let us find him."})
    w.AddLine(line);
  for (int i = 0; i < 200; ++i)
    w.Update();  // typed and waiting for a key, the gold window open
  for (auto _ : state) {
    w.Update();
    w.Draw(rt.board);
  }
  state.SetLabel(w.Typing() || !w.GoldWindow.IsReady() ? "not settled" : "typed, gold shown");
}
BENCHMARK(BM_MessageWindowFrame)->Unit(benchmark::kMicrosecond);

class TextList : public TLcfWindow {
 public:
  void DrawItem(int x, int y, int index) override {
    DrawText(x, y, kLine40 + index, index % 4, false);
  }
};

void BM_OpenFullScreenList(benchmark::State& state) {
  Runtime rt;
  rt.system.Scene = 1;
  TextList list;
  list.Open(0, 0, 320, 12 * 16 + 16, false);
  for (auto _ : state) {
    list.Open(0, 0, 320, 12 * 16 + 16, false);
    benchmark::DoNotOptimize(list.WindowSheet.Pixel(20, 20));
  }
  state.SetLabel(std::to_string(list.PageRows) + " rows");
}
BENCHMARK(BM_OpenFullScreenList)->Unit(benchmark::kMicrosecond);

}  // namespace
