// The state commands: 10000 variable commands in one frame (each refreshing the pages once, here
// a counting stand-in for the map's pages), and one switch command over a range of 10000 ids.
#include <benchmark/benchmark.h>

#include <memory>

#include "interpreter/LGD_Scripter.h"
#include "interpreter/ScriptCommands.h"
#include "interpreter/ScriptWorld.h"
#include "world/LGD_System.h"

namespace velkor {
namespace {

class CountingWorld : public TEmptyScriptWorld {
 public:
  int64_t refreshes = 0;
  void RefreshPages() override { ++refreshes; }
};

struct Bench {
  CountingWorld world;
  TLcfgSystem system;
  Bench() {
    ScriptWorld = &world;
    GameSystem = &system;
  }
  ~Bench() {
    GameSystem = nullptr;
    ScriptWorld = nullptr;
  }
};

// A loop of variable commands: variable i mod 50 + 1 plus variable 51, with no wait in it, so
// the interpreter's pass limit ends the frame at 10000 commands.
TScriptPtr VariableLoop() {
  auto s = std::make_shared<TLcfEventScriptList>();
  s->Append({12210, 0, "", {}});
  for (int i = 0; i < 99; ++i)
    s->Append({10220, 1, "", {0, i % 50 + 1, 0, 1, 1, 51, 0}});
  s->Append({22210, 0, "", {}});
  s->Append({});
  return s;
}

void BM_TenThousandVariableCommandsInAFrame(benchmark::State& state) {
  Bench b;
  b.system.SetVariable(51, 3);
  TLcfgScripter s;
  s.SetCommands(&GameScriptCommands());
  s.StartScript(VariableLoop(), 1);
  for (auto _ : state) {
    s.Update();
    benchmark::DoNotOptimize(s.CommandsLastFrame());
  }
  state.counters["commands"] = s.CommandsLastFrame();
}
BENCHMARK(BM_TenThousandVariableCommandsInAFrame)->Unit(benchmark::kMicrosecond);

void BM_SwitchRangeOfTenThousand(benchmark::State& state) {
  Bench b;
  const TScriptCommand* toggle = GameScriptCommands().Find(10210);
  const TLcfEventScriptLine line{10210, 0, "", {1, 1, 10000, 2}};
  TLcfgScripter s;
  TLcfgScriptData frame;
  for (auto _ : state) {
    (*toggle)(s, frame, line);
    benchmark::DoNotOptimize(b.system.GetSwitch(10000));
  }
}
BENCHMARK(BM_SwitchRangeOfTenThousand)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velkor
