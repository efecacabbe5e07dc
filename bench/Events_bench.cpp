// Map events: one field frame of 1000 random movers and of 1000 standing events, page
// selection over 1000 events, entering a 500×500 map with 1000 events, and both tile passes
// with 40 characters in view.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "data/LD_ChipSet.h"
#include "data/LD_DataBase.h"
#include "data/LD_Map.h"
#include "graphics/GR_CharSet.h"
#include "graphics/GR_ChipSet.h"
#include "graphics/ImageWriters.h"
#include "graphics/OrvaneBitmap.h"
#include "kit/DemoCharacters.h"
#include "kit/DemoTileset.h"
#include "shell/AssetFinder.h"
#include "shell/Random.h"
#include "shell/Settings.h"
#include "world/LGD_Map.h"
#include "world/LGD_MapDrawing.h"
#include "world/LGD_System.h"

namespace {

using namespace velkor;

TOrvaneBitmap BitmapOf(const kit::IndexedImage& image) {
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

// A map of grass with the events placed one per tile from the top left, every one on the
// hero's level, pages given by `page`.
struct EventWorld {
  EventWorld(int width, int height, int events, int pages, int moveType) {
    unit.SetSize(width, height);
    for (uint16_t& t : unit.LowerLayer.Tiles())
      t = 5000;
    db.ChipSet.ItemById(1);
    for (int i = 0; i < events; ++i) {
      TLcfEventItem& e = *unit.Events.ItemById(i + 1);
      // Spread over the map with gaps, so movers have room.
      e.X = (i * 3) % width;
      e.Y = (i * 3) / width * 2 % height;
      for (int p = 1; p <= pages; ++p) {
        TLcfEventPageItem& page = *e.Pages.ItemById(p);
        page.MoveType = static_cast<uint8_t>(moveType);
        page.MoveFrequency = 8;
        page.MoveSpeed = 4;
        page.Layer = 1;
        page.CharName = "Folk";
        page.CharIndex = i % 8;
        if (p > 1) {
          page.Condition.Flags = TLcfEventCondition::kSwitchA;
          page.Condition.SwitchA = p;
        }
      }
    }
    DataBase = &db;
    GameSystem = &system;
    GameMap = &map;
    map.Hero = &hero;
    hero.SetPosition(1, width / 2, height / 2);
  }
  ~EventWorld() {
    GameMap = nullptr;
    GameSystem = nullptr;
    DataBase = nullptr;
  }
  void Frame() {
    for (int i = 0; i < map.CharacterCount(); ++i)
      map.CharacterAt(i)->UpdatedThisFrame = 0;
    for (int i = 0; i < map.CharacterCount(); ++i)
      map.CharacterAt(i)->Update();
  }
  TLcfDataBase db;
  TLcfMap unit;
  TLcfgSystem system;
  TLcfgMap map;
  TLcfgCharacter hero;
};

void BM_FrameOf1000Events(benchmark::State& state) {
  SeedRandom(3);
  EventWorld w(100, 100, 1000, 1, static_cast<int>(state.range(0)));
  w.map.EnterUnit(w.unit, true);
  for (int f = 0; f < 120; ++f)  // past the first waits: steps under way
    w.Frame();
  for (auto _ : state) {
    w.Frame();
    benchmark::DoNotOptimize(w.map.Events.ItemAt(0)->X);
  }
}
// Move type 1 random movers, 0 standing events.
BENCHMARK(BM_FrameOf1000Events)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_RefreshPagesOf1000Events(benchmark::State& state) {
  EventWorld w(100, 100, 1000, 3, 0);
  w.map.EnterUnit(w.unit, true);
  bool on = false;
  for (auto _ : state) {
    // Switch 3 changes every time, so page 3 and page 1 take turns on every event.
    on = !on;
    w.system.SetSwitch(3, on);
    w.map.RefreshPages();
    benchmark::DoNotOptimize(w.map.Events.ItemAt(999)->ActivePageId());
  }
}
BENCHMARK(BM_RefreshPagesOf1000Events)->Unit(benchmark::kMicrosecond);

// Reading the map unit's bytes and entering it: the view, the tileset and 1000 event states.
void BM_LoadMap500x500With1000Events(benchmark::State& state) {
  EventWorld w(500, 500, 1000, 1, 1);
  const std::vector<uint8_t> bytes = SaveMapBytes(w.unit);
  TLcfMap loaded;
  for (auto _ : state) {
    LoadMapBytes(loaded, 1, bytes, "Map0001.lmu");
    w.map.EnterUnit(loaded, true);
    benchmark::DoNotOptimize(w.map.Events.Count());
  }
}
BENCHMARK(BM_LoadMap500x500With1000Events)->Unit(benchmark::kMillisecond);

// A 40 × 30 map of the demo's tiles with townsfolk in view, some on tiles with the star flag
// above them.
void BM_BothPassesWithCharacters(benchmark::State& state) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("velkor-events-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "CharSet");
  std::filesystem::create_directories(dir / "rtp");
  const std::vector<uint8_t> png =
      WritePng(BitmapOf(kit::DrawCharacterSheet(kit::DemoTownsfolkLooks())));
  {
    std::ofstream out(dir / "CharSet" / "Folk.png", std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  const std::string savedGameDir = GameDir;
  GameDir = dir.string() + "/";
  setenv("VELKOR_RUNTIME_PACKAGE", (dir / "rtp").c_str(), 1);
  ClearAssetCache();
  {
    const int characters = static_cast<int>(state.range(0));
    EventWorld w(40, 30, characters, 1, 0);
    for (int i = 0; i < characters; ++i) {
      TLcfEventItem& e = *w.unit.Events.ItemAt(i);
      e.X = 5 + i % 10 * 2;
      e.Y = 3 + i / 10 * 3;
    }
    TLcfChipSetItem& record = *w.db.ChipSet.ItemById(1);
    TLcfChipSetGraphic chipSet;
    TLcfCharSetGraphic charSets;
    charSets.Transparent = true;
    w.map.CharSets = &charSets;
    w.map.TileGraphic = &chipSet;
    w.map.EnterUnit(w.unit, true);
    chipSet.SetChipSet(&record);
    chipSet.Sheet.LoadFromBitmap(BitmapOf(kit::DrawDemoTileset()));
    chipSet.Analyse();
    chipSet.SetTransparent(true);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x)
        w.unit.UpperLayer.SetTile(x, y, static_cast<uint16_t>((x + y) % 5 == 0 ? 10001 : 10000));
    record.UpperFlags[1] |= kPassStar;
    w.map.SetScrollX(3 * 256);
    w.map.SetScrollY(2 * 256);
    TOrvaneBoard board(320, 240);
    TMapView view;
    view.ScrollX = w.map.ScrollX;
    view.ScrollY = w.map.ScrollY;
    TCharacterCanvas canvas;
    canvas.Board = &board;
    canvas.CharSets = &charSets;
    canvas.Tiles = &chipSet;
    for (auto _ : state) {
      ++view.FrameCount;
      canvas.FrameCount = view.FrameCount;
      DrawMapWithCharacters(canvas, chipSet, w.map, view);
      benchmark::DoNotOptimize(board.Pixels());
    }
  }
  GameDir = savedGameDir;
  unsetenv("VELKOR_RUNTIME_PACKAGE");
  ClearAssetCache();
  std::filesystem::remove_all(dir);
}
// With no characters, for the share the tile passes take.
BENCHMARK(BM_BothPassesWithCharacters)->Arg(40)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
