// What plug-ins cost: a frame of 10000 simple commands with no plug-in and with one that
// implements every callback and only answers true, the switch and variable hooks alone, and
// opening two plug-ins from their files.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "interpreter/LGD_Scripter.h"
#include "interpreter/ScriptCommands.h"
#include "interpreter/ScriptWorld.h"
#include "pluginhost/PluginHost.h"
#include "world/LGD_System.h"

namespace velkor {
namespace {

uint8_t Yes0() {
  return 1;
}
uint8_t YesCommand(VelkorHandle, VelkorHandle, int32_t, int32_t, int32_t, int32_t*) {
  return 1;
}
void Comment(const char*, VelkorHandle, VelkorHandle, int32_t, int32_t, int32_t, int32_t*) {}
uint8_t YesPair(int32_t, int32_t) {
  return 1;
}
void Told(int32_t) {}

// One plug-in built into the program with every slot filled: the calls cost what a loaded
// plug-in's do (an indirect call each), without the file.
void AddAllYes(TPluginHost& host) {
  std::array<void*, VELKOR_SLOT_COUNT> c{};
  for (void*& slot : c)
    slot = reinterpret_cast<void*>(&Yes0);
  c[VELKOR_ON_EVENT_COMMAND] = reinterpret_cast<void*>(&YesCommand);
  c[VELKOR_ON_COMMENT] = reinterpret_cast<void*>(&Comment);
  c[VELKOR_ON_SET_VARIABLE] = c[VELKOR_ON_SET_SWITCH] = reinterpret_cast<void*>(&YesPair);
  c[VELKOR_ON_GET_VARIABLE] = c[VELKOR_ON_GET_SWITCH] = reinterpret_cast<void*>(&Told);
  host.AddBuiltIn("AllYes", c);
}

// 10000 commands a frame: a loop of variable additions, which read and write variable 1.
void BM_CommandsInAFrameWithPlugins(benchmark::State& state) {
  TEmptyScriptWorld world;
  ScriptWorld = &world;
  TLcfgSystem system;
  TLcfgSystem* saved = GameSystem;
  GameSystem = &system;
  TPluginHost host;
  if (state.range(0)) AddAllYes(host);
  auto script = std::make_shared<TLcfEventScriptList>();
  script->Append({12210, 0, "", {}});
  for (int i = 0; i < 8; ++i)
    script->Append({10220, 1, "", {0, 1, 0, 1, 0, 1}});
  script->Append({22210, 0, "", {}});
  script->Append({});
  TLcfgScripter s;
  s.SetCommands(&GameScriptCommands());
  s.StartScript(script, 1);
  for (auto _ : state) {
    s.Update();
    benchmark::DoNotOptimize(s.CommandsLastFrame());
  }
  state.counters["commands"] = s.CommandsLastFrame();
  GameSystem = saved;
  ScriptWorld = nullptr;
}
BENCHMARK(BM_CommandsInAFrameWithPlugins)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Opening the recorder and the all-yes plug-in from the build's plug-in folder.
void BM_LoadTwoPlugins(benchmark::State& state) {
  namespace fs = std::filesystem;
  const std::string folder = fs::path(VELKOR_BENCH_PLUGINS).string();
  std::error_code ec;
  if (!fs::exists(folder + "/recorder.so", ec) || !fs::exists(folder + "/allyes.so", ec)) {
    state.SkipWithError("the test plug-ins are not built");
    return;
  }
  TPluginChoices choices;
  choices.pluginDirs = {folder};
  choices.always = {"recorder", "allyes"};
  // An empty game folder of its own: the requests come from Always alone.
  const fs::path game =
      fs::temp_directory_path() / ("velkor-bench-plugins-" + std::to_string(::getpid()));
  fs::create_directories(game, ec);
  for (auto _ : state) {
    TPluginHost host;
    host.Load(choices, game.string() + "/");
    benchmark::DoNotOptimize(host.Records().size());
  }
  fs::remove_all(game, ec);
}
BENCHMARK(BM_LoadTwoPlugins)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velkor
