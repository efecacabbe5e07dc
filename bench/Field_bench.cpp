// One field frame (update and drawing) of the demo's village after a new game: 40 characters
// that walk about, two pictures, rain and the arrival's message open.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "data/CatalogFiles.h"
#include "data/GameData.h"
#include "data/LD_Map.h"
#include "graphics/FileBytes.h"
#include "graphics/LGD_Picture.h"
#include "graphics/LGD_Screen.h"
#include "graphics/MessageWindow.h"
#include "platform/HeadlessPlatform.h"
#include "shell/GameMain.h"
#include "shell/OrvaneDraw.h"
#include "shell/Settings.h"
#include "world/LGD_Map.h"
#include "world/LS_Field.h"

namespace velkor {
namespace {

// A copy of the built demo whose village has walkers added up to 40 characters.
class CrowdedDemo {
 public:
  CrowdedDemo() {
    path_ = std::filesystem::temp_directory_path() / "velkor-bench-field";
    std::filesystem::remove_all(path_);
    std::filesystem::copy(std::string(VELKOR_BINARY_DIR) + "/games/demo", path_,
                          std::filesystem::copy_options::recursive);
    const std::string file = (path_ / MapFileName(1)).string();
    std::vector<uint8_t> bytes;
    ReadFileBytes(file, 1 << 24, bytes);
    TLcfMap map;
    LoadMapBytes(map, 1, bytes, file);
    // The hero is one character; the rest are townsfolk walking at random on the plaza's rows.
    for (int k = map.Events.Count(); k < 39; ++k) {
      TLcfEventItem& e = *map.Events.AddItem();
      e.Name = "Walker";
      e.X = 2 + k % 26;
      e.Y = 9 + k % 2;
      TLcfEventPageItem& page = *e.Pages.ItemById(1);
      page.CharName = "Townsfolk";
      page.CharIndex = k % 8;
      page.MoveType = 1;
      page.MoveFrequency = 6;
      page.Layer = 1;
    }
    WriteDataFile(file, SaveMapBytes(map));
    GameDir = path_.string() + "/";
  }
  ~CrowdedDemo() { std::filesystem::remove_all(path_); }

 private:
  std::filesystem::path path_;
};

void BM_FieldFrameOfTheVillage(benchmark::State& state) {
  CrowdedDemo demo;
  platform::HeadlessPlatform platform;
  TStartupOptions options;
  options.headless = true;
  options.mute = true;
  options.newGame = true;
  options.seed = 1;
  options.frames = 200;
  bool measured = false;
  RunVelkor(options, platform, [&](TFormLcfGameMain&) {
    GameDraw->OnTick = [&, player = GameDraw->OnTick](uint64_t tick) {
      // The arrival's first message is open from tick 168 until a key closes it.
      if (tick == 190 && !measured) {
        measured = true;
        TPictureParams p;
        p.X = 100;
        p.Y = 80;
        GamePicture->Show(1001, "Banner", false, true, p);
        p.X = 220;
        GamePicture->Show(1002, "Crest", false, true, p);
        GameScreen->SetWeather(1, 2);
        for (auto _ : state) {
          GameField->Update();
          GameField->Draw();
        }
        state.counters["characters"] = GameMap->CharacterCount();
        state.counters["message"] = GameMessage->IsVisible() ? 1 : 0;
      }
      player(tick);
    };
  });
}
BENCHMARK(BM_FieldFrameOfTheVillage)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velkor
