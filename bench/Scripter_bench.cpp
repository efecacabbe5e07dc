// The interpreters: 10000 simple commands in one frame, 100 parallel interpreters of 100
// commands, 1000 nested calls of one common event, and 100 frames of 200 lines saved and read.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "interpreter/LGD_Scripter.h"
#include "interpreter/ScriptCommands.h"
#include "interpreter/ScriptWorld.h"

namespace velkor {
namespace {

// Common event 1 calls itself; any other id is missing.
class BenchWorld : public TEmptyScriptWorld {
 public:
  TScriptPtr common;
  TScriptPtr CommonEventScript(int32_t id) override {
    return id == 1 ? common : TEmptyScriptWorld::CommonEventScript(id);
  }
};

// A probe (a command number with a handler that counts), used in place of real commands.
constexpr int32_t kProbe = 9001;

struct Bench {
  BenchWorld world;
  TScriptCommandTable table = GameScriptCommands();
  int64_t probes = 0;
  Bench() {
    ScriptWorld = &world;
    table.Register(kProbe, [this](TLcfgBaseScripter&, TLcfgScriptData&,
                                  const TLcfEventScriptLine&) { ++probes; });
  }
  ~Bench() { ScriptWorld = nullptr; }
};

// A loop of probes and comments with no wait in it.
TScriptPtr ProbeLoop(int body) {
  auto s = std::make_shared<TLcfEventScriptList>();
  s->Append({12210, 0, "", {}});
  for (int i = 0; i < body; ++i)
    s->Append(i % 2 ? TLcfEventScriptLine{12410, 1, "note", {}}
                    : TLcfEventScriptLine{kProbe, 1, "", {i}});
  s->Append({22210, 0, "", {}});
  s->Append({});
  return s;
}

void BM_TenThousandCommandsInAFrame(benchmark::State& state) {
  Bench b;
  TLcfgScripter s;
  s.SetCommands(&b.table);
  s.StartScript(ProbeLoop(20), 1);
  for (auto _ : state) {
    s.Update();
    benchmark::DoNotOptimize(s.CommandsLastFrame());
  }
  state.counters["commands"] = s.CommandsLastFrame();
}
BENCHMARK(BM_TenThousandCommandsInAFrame)->Unit(benchmark::kMicrosecond);

void BM_HundredParallelInterpreters(benchmark::State& state) {
  Bench b;
  // 99 probes and the end line: a parallel script runs one pass, 100 commands, a frame.
  auto script = std::make_shared<TLcfEventScriptList>();
  for (int i = 0; i < 99; ++i)
    script->Append({kProbe, 0, "", {i}});
  script->Append({});
  std::vector<TLcfgRegularScripter> parallel(100);
  for (TLcfgRegularScripter& p : parallel) {
    p.SetCommands(&b.table);
    p.StartScript(script, 0);
  }
  int64_t commands = 0;
  for (auto _ : state) {
    for (TLcfgRegularScripter& p : parallel) {
      p.UpdateParallel();
      commands += p.CommandsLastFrame();
    }
  }
  state.counters["commands/frame"] =
      benchmark::Counter(static_cast<double>(commands) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_HundredParallelInterpreters)->Unit(benchmark::kMicrosecond);

void BM_ThousandNestedCalls(benchmark::State& state) {
  Bench b;
  b.world.common = std::make_shared<TLcfEventScriptList>();
  for (int i = 0; i < 199; ++i)
    b.world.common->Append({kProbe, 0, "", {i}});
  b.world.common->Line(0)->Code = 1005;
  b.world.common->Line(0)->Args = {1};
  TLcfgScripter s;
  s.SetCommands(&b.table);
  for (auto _ : state) {
    s.StartScript(b.world.common, -1);
    for (int call = 0; call < 999; ++call)
      s.ExecuteCommand();
    benchmark::DoNotOptimize(s.Frames.Count());
  }
}
BENCHMARK(BM_ThousandNestedCalls)->Unit(benchmark::kMicrosecond);

void BM_HundredFramesSavedAndRead(benchmark::State& state) {
  Bench b;
  TLcfgScripter s;
  for (int f = 0; f < 100; ++f) {
    auto script = std::make_shared<TLcfEventScriptList>();
    // As scripts are: every fifth line a message text, the others commands of a few integers.
    for (int i = 0; i < 199; ++i)
      script->Append(i % 5 ? TLcfEventScriptLine{10310 + i % 3 * 100, i % 4, "", {0, i % 50, 1}}
                           : TLcfEventScriptLine{10110, i % 4, "Welcome, traveller!", {}});
    script->Append({});
    s.PushFrame(script, f + 1).BranchStates = {255, 1, 0, 2};
  }
  TLcfgScripter back;
  size_t bytes = 0;
  for (auto _ : state) {
    std::vector<uint8_t> data = s.SaveToBytes();
    back.LoadFromBytes(data);
    bytes += data.size();
    benchmark::DoNotOptimize(back.Frames.Count());
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_HundredFramesSavedAndRead)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velkor
