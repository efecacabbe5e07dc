// A save of a heavy state (5000 switches and 5000 variables) written into a slot (encoded,
// written, flushed to the disk and renamed), loaded back (checked on scratch records, then
// read), and the 15 slot headers looked at as the title and the save screen do.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "save/LGD_SaveData.h"
#include "save/SaveSlots.h"
#include "save/SaveWrite.h"
#include "shell/Settings.h"
#include "world/LGD_System.h"

namespace {

using namespace velkor;

struct HeavySave {
  HeavySave() {
    folder = std::filesystem::temp_directory_path() /
             ("velkor-save-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    GameDir = folder.string() + "/";
    ExeReadOnly = false;
    GameSystem = &system;
    for (int id = 1; id <= 5000; ++id) {
      system.SetSwitch(id, id % 3 == 0);
      system.SetVariable(id, id * 7919 - 1000000);
    }
    data.AddSection({101,
                     &system,
                     [this] { system.Reset(); },
                     [] { return std::make_unique<TLcfgSystem>(); },
                     {}});
  }
  ~HeavySave() {
    GameSystem = nullptr;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  std::filesystem::path folder;
  TLcfgSystem system;
  TLcfgSaveData data;
};

void BM_SaveWrite(benchmark::State& state) {
  HeavySave heavy;
  for (auto _ : state) {
    TSaveWriteResult r = heavy.data.SaveGame(1, 36892.5, {});
    benchmark::DoNotOptimize(r.Ok);
  }
}
BENCHMARK(BM_SaveWrite)->Unit(benchmark::kMicrosecond);

void BM_SaveLoad(benchmark::State& state) {
  HeavySave heavy;
  heavy.data.SaveGame(1, 36892.5, {});
  std::string error;
  for (auto _ : state) {
    bool ok = heavy.data.LoadGame(1, error);
    benchmark::DoNotOptimize(ok);
  }
}
BENCHMARK(BM_SaveLoad)->Unit(benchmark::kMicrosecond);

void BM_SaveHeaderScan(benchmark::State& state) {
  HeavySave heavy;
  for (int slot = 1; slot <= kSaveSlots; ++slot)
    heavy.data.SaveGame(slot, 36892.5 + slot, {});
  for (auto _ : state)
    benchmark::DoNotOptimize(NewestSlot(GameSaveFolder()));
}
BENCHMARK(BM_SaveHeaderScan)->Unit(benchmark::kMicrosecond);

}  // namespace
