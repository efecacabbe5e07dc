// Record and replay: what recording costs in a frame (against a 60 Hz frame's 16.7 ms; the
// target is at most 1 %), and how fast a headless replay of the demo runs against real time
// (the target is 100 times or more).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/HeadlessPlatform.h"
#include "shell/GameMain.h"
#include "shell/OrvaneDraw.h"
#include "shell/RecordingPlatform.h"
#include "shell/Settings.h"

namespace velkor {
namespace {

namespace fs = std::filesystem;

constexpr double kFrameMicroseconds = 1e6 / 60;

// The questions a window frame asks the platform: the tick mark, about 17 one-millisecond
// sleeps each with a poll and a clock reading, the lag checks and the focus.
void AskOneFrame(platform::Platform& p, TRecordingPlatform* recorder, uint64_t tick) {
  if (recorder) recorder->BeginTick(tick);
  platform::Event e;
  for (int i = 0; i < 17; ++i) {
    p.Sleep(1);
    p.PollEvent(e);
    p.Milliseconds();
  }
  p.Milliseconds();
  p.Milliseconds();
  p.IsActive();
}

void BM_RecordingOverheadPerFrame(benchmark::State& state) {
  const fs::path path = fs::temp_directory_path() / ("velkor-bench-" + std::to_string(getpid()));
  platform::HeadlessPlatform machine;
  TRecordingWriter writer(path.string(), TRecordingHeader());
  TRecordingPlatform recorder(machine, writer);
  uint64_t tick = 0;
  double recorded = 0, plain = 0;
  for (auto _ : state) {
    auto a = std::chrono::steady_clock::now();
    for (int i = 0; i < 1000; ++i)
      AskOneFrame(recorder, &recorder, tick++);
    auto b = std::chrono::steady_clock::now();
    for (int i = 0; i < 1000; ++i)
      AskOneFrame(machine, nullptr, tick++);
    auto c = std::chrono::steady_clock::now();
    recorded += std::chrono::duration<double, std::micro>(b - a).count() / 1000;
    plain += std::chrono::duration<double, std::micro>(c - b).count() / 1000;
  }
  const double overhead = (recorded - plain) / static_cast<double>(state.iterations());
  state.counters["us_per_frame"] = overhead;
  state.counters["pct_of_frame"] = 100 * overhead / kFrameMicroseconds;
  state.counters["bytes_per_frame"] =
      static_cast<double>(writer.BytesWritten()) / static_cast<double>(tick / 2);
  writer.Close();
  fs::remove(path);
}
BENCHMARK(BM_RecordingOverheadPerFrame)->Unit(benchmark::kMicrosecond);

// The demo's new game walked for a minute of play, recorded once, then replayed headless
// without audio output.
void BM_ReplaySpeed(benchmark::State& state) {
  const fs::path folder =
      fs::temp_directory_path() / ("velkor-bench-replay-" + std::to_string(getpid()));
  // The built demo beside the benchmarks (build/games/demo), on a copy.
  const fs::path demo = fs::path(platform::ExecutableFolder()) / "../games/demo";
  std::error_code ec;
  fs::copy(demo, folder, fs::copy_options::recursive, ec);
  if (ec) {
    state.SkipWithError("no built demo beside the benchmarks");
    return;
  }
  GameDir = folder.string() + "/";
  const uint64_t ticks = 3600;
  std::ofstream(folder / "walk.txt") << "150 Right 40\n200 Down 60\n270 Left 80\n360 Up 40\n"
                                        "420 Return\n600 Right 300\n1000 Down 200\n";
  TStartupOptions record;
  record.headless = true;
  record.mute = true;
  record.newGame = true;
  record.seed = 1;
  record.frames = ticks;
  record.inputFile = (folder / "walk.txt").string();
  record.recordFile = (folder / "walk.vkrec").string();
  platform::HeadlessPlatform recording;
  if (RunVelkor(record, recording) != 0) state.SkipWithError("the recording failed");
  for (auto _ : state) {
    TStartupOptions options;
    options.headless = true;
    options.mute = true;
    options.replayFile = record.recordFile;
    platform::HeadlessPlatform platform;
    std::chrono::steady_clock::time_point start, end;
    int rc = RunVelkor(options, platform, [&](TFormLcfGameMain&) {
      GameDraw->OnTick = [&, next = GameDraw->OnTick](uint64_t tick) {
        if (tick == 0) start = std::chrono::steady_clock::now();
        end = std::chrono::steady_clock::now();
        next(tick);
      };
    });
    if (rc != 0) state.SkipWithError("the replay failed");
    const double seconds = std::chrono::duration<double>(end - start).count();
    state.SetIterationTime(seconds);
    state.counters["x_real_time"] = static_cast<double>(ticks) / 60.0 / seconds;
  }
  fs::remove_all(folder);
}
BENCHMARK(BM_ReplaySpeed)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
}  // namespace velkor
