// Saving and loading a heavy game: 5000 switches and variables each, 50 pictures, 500 map events
// whose parallel pages are three frames deep in 200-line scripts, 200 stock entries and 50
// heroes. The game runs headless until the state is built; then the slot is written (encoded,
// written, flushed to the disk and renamed) and read back (checked on scratch records, then
// loaded), and the 15 slot headers are looked at as the title and the save screen do.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/LD_DataBase.h"
#include "graphics/ImageWriters.h"
#include "graphics/LGD_Picture.h"
#include "graphics/OrvaneBitmap.h"
#include "platform/HeadlessPlatform.h"
#include "save/LGD_SaveData.h"
#include "save/SaveSlots.h"
#include "shell/GameMain.h"
#include "shell/OrvaneDraw.h"
#include "shell/Settings.h"
#include "support/GameBuilder.h"
#include "world/LGD_PartyInfo.h"
#include "world/LGD_System.h"

namespace velkor {
namespace {

using testing::GameBuilder;
using testing::ScriptLine;

constexpr int kScriptLines = 200;
constexpr int kEvents = 500;

// A 200-line script whose first line is `first`; the rest are switch lines it never reaches.
std::vector<ScriptLine> DeepScript(ScriptLine first) {
  std::vector<ScriptLine> lines = {first};
  for (int i = 1; i < kScriptLines - 1; ++i)
    lines.push_back({10210, 0, "", {0, i, i, 0}});
  return lines;
}

// The heavy game's folder: its events park in a long wait two calls deep.
struct HeavyGame {
  HeavyGame() {
    TLcfDataBase& db = game.DataBase();
    for (int id = 1; id <= 50; ++id) {
      TLcfPlayerItem& hero = *db.Player.ItemById(id);
      if (hero.Name.empty()) hero.Name = "Hero " + std::to_string(id);
      hero.InitialLevel = 1 + id % 20;
      hero.FinalLevel = 99;
    }
    db.System.StartParty.Assign({1, 2, 3, 4});
    for (int id = 1; id <= 200; ++id) {
      TLcfItemItem& item = *db.Item.ItemById(id);
      if (item.Name.empty()) item.Name = "Item " + std::to_string(id);
    }
    // Common event 1 calls common event 2, which waits 1000 seconds on its first line.
    game.AddCommonEvent(1, DeepScript({12330, 0, "", {0, 2, 0}}));
    game.AddCommonEvent(2, DeepScript({11410, 0, "", {10000}}));
    TLcfMap& map = game.Map(1, 40, 30);
    map.SetSize(40, 30);
    for (int i = 0; i < kEvents; ++i)
      game.AddEvent(1, i % 40, i / 40, DeepScript({12330, 0, "", {0, 1, 0}}), 4);
    game.StartAt(1, 20, 29);
    dir = game.Write();
    TOrvaneBitmap dot;
    dot.SetFormat(8, 8, 8);
    std::filesystem::create_directories(dir + "Picture");
    const std::vector<uint8_t> png = WritePng(dot);
    FILE* f = std::fopen((dir + "Picture/Dot.png").c_str(), "wb");
    std::fwrite(png.data(), 1, png.size(), f);
    std::fclose(f);
  }
  GameBuilder game;
  std::string dir;
};

// Plays the heavy game and, once its events are parked, builds the rest of the state and calls
// `measure` inside the running game.
void WithHeavyState(benchmark::State& state, const std::function<void()>& measure) {
  HeavyGame heavy;
  GameDir = heavy.dir;
  platform::HeadlessPlatform platform;
  TStartupOptions options;
  options.headless = true;
  options.mute = true;
  options.newGame = true;
  options.frames = 40;
  options.seed = 1;
  bool measured = false;
  int rc = RunVelkor(options, platform, [&](TFormLcfGameMain&) {
    GameDraw->OnTick = [&, player = GameDraw->OnTick](uint64_t tick) {
      player(tick);
      if (tick != 30) return;
      for (int id = 1; id <= 5000; ++id) {
        GameSystem->SetSwitch(id, id % 3 == 0);
        GameSystem->SetVariable(id, id * 7919 - 1000000);
      }
      for (int id = 1; id <= 50; ++id) {
        TPictureParams p;
        p.X = id * 6;
        p.Y = id * 4;
        GamePicture->Show(id, "Dot", false, true, p);
      }
      for (int id = 1; id <= 200; ++id)
        GamePartyInfo->GainItem(id, id % 99 + 1);
      measure();
      measured = true;
    };
  });
  if (rc != 0 || !measured) state.SkipWithError("the heavy game did not run");
}

void BM_SaveWrite(benchmark::State& state) {
  WithHeavyState(state, [&] {
    for (auto _ : state) {
      TSaveWriteResult r = GameSaveData->SaveGame(1, 36892.5, {});
      benchmark::DoNotOptimize(r.Ok);
    }
    state.counters["bytes"] = static_cast<double>(GameSaveData->Encode(36892.5).size());
  });
}
BENCHMARK(BM_SaveWrite)->Unit(benchmark::kMicrosecond);

void BM_SaveLoad(benchmark::State& state) {
  WithHeavyState(state, [&] {
    GameSaveData->SaveGame(1, 36892.5, {});
    std::string error;
    for (auto _ : state) {
      bool ok = GameSaveData->LoadGame(1, error);
      if (!ok) state.SkipWithError(error.c_str());
      benchmark::DoNotOptimize(ok);
    }
  });
}
BENCHMARK(BM_SaveLoad)->Unit(benchmark::kMicrosecond);

void BM_SaveHeaderScan(benchmark::State& state) {
  WithHeavyState(state, [&] {
    for (int slot = 1; slot <= kSaveSlots; ++slot)
      GameSaveData->SaveGame(slot, 36892.5 + slot, {});
    for (auto _ : state)
      benchmark::DoNotOptimize(NewestSlot(GameSaveFolder()));
  });
}
BENCHMARK(BM_SaveHeaderScan)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velkor
