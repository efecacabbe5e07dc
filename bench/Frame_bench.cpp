// Headless frame-loop throughput: ticks per second with an empty scene and with a full-screen
// cross-fade running all the time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "data/SampleData.h"
#include "platform/HeadlessPlatform.h"
#include "shell/GameMain.h"
#include "shell/OrvaneDraw.h"
#include "shell/Settings.h"

namespace velkor {
namespace {

class GameFolder {
 public:
  GameFolder() {
    path_ = std::filesystem::temp_directory_path() / "velkor-bench-game";
    std::filesystem::create_directories(path_);
    std::ofstream(path_ / "Velkor.ini") << "[Velkor]\nFullPackageFlag=1\n";
    WriteDemoGame(path_.string());
    GameDir = path_.string() + "/";
  }
  ~GameFolder() { std::filesystem::remove_all(path_); }

 private:
  std::filesystem::path path_;
};

// Paints a full-screen picture and cross-fades to it again and again.
class CrossFadeScene : public TLcfScene {
 public:
  void Update() override { ShowScene(0); }
  void Draw() override {
    TOrvaneBoard& board = GameDraw->Board();
    flip_ = !flip_;
    board.FillRect(board.BoundsRect(), flip_ ? 255 : 0, 128, flip_ ? 0 : 255);
  }

 private:
  bool flip_ = false;
};

void RunTicks(benchmark::State& state, bool crossFade) {
  GameFolder folder;
  const uint64_t ticks = 20000;
  for (auto _ : state) {
    platform::HeadlessPlatform platform;
    TStartupOptions options;
    options.headless = true;
    options.frames = ticks;
    options.seed = 1;
    // Only the ticks are timed, not the start-up (the SoundFont alone takes a while to load).
    std::chrono::steady_clock::time_point start, end;
    int rc = RunVelkor(options, platform, [&](TFormLcfGameMain& form) {
      if (crossFade) form.SetScene(6, std::make_unique<CrossFadeScene>());
      GameDraw->OnTick = [&, player = GameDraw->OnTick](uint64_t tick) {
        if (tick == 0) start = std::chrono::steady_clock::now();
        if (tick == ticks) end = std::chrono::steady_clock::now();
        player(tick);
      };
    });
    if (rc != 0) state.SkipWithError("the run failed");
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * ticks));
}

void BM_EmptySceneTicks(benchmark::State& state) {
  RunTicks(state, false);
}
void BM_CrossFadeTicks(benchmark::State& state) {
  RunTicks(state, true);
}

BENCHMARK(BM_EmptySceneTicks)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_CrossFadeTicks)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
}  // namespace velkor
