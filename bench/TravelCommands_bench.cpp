// The simple commands beside the travel commands: 10000 of memorize location, teleport access
// and encounter rate in one frame of the main interpreter.
#include <benchmark/benchmark.h>

#include <memory>

#include "interpreter/LGD_Scripter.h"
#include "interpreter/ScriptCommands.h"
#include "interpreter/ScriptWorld.h"
#include "world/LGD_Character.h"
#include "world/LGD_Map.h"
#include "world/LGD_System.h"

namespace velkor {
namespace {

class HeroWorld : public TEmptyScriptWorld {
 public:
  TLcfgCharacter hero{0};
  TLcfgSystem* system = nullptr;
  TLcfgCharacter* Hero() override { return &hero; }
  int32_t Variable(int id) const override { return system->GetVariable(id); }
  void SetVariable(int id, int32_t value) override { system->SetVariable(id, value); }
};

// A loop of the three commands with no wait, so the pass limit ends the frame at 10000.
TScriptPtr SimpleLoop() {
  auto s = std::make_shared<TLcfEventScriptList>();
  s->Append({12210, 0, "", {}});
  for (int i = 0; i < 33; ++i) {
    s->Append({10820, 1, "", {1, 2, 3}});
    s->Append({11820, 1, "", {i % 2}});
    s->Append({11740, 1, "", {i + 10}});
  }
  s->Append({22210, 0, "", {}});
  s->Append({});
  return s;
}

void BM_TenThousandSimpleCommandsInAFrame(benchmark::State& state) {
  HeroWorld world;
  TLcfgSystem system;
  TLcfgMap map;
  world.system = &system;
  world.hero.SetPosition(1, 4, 5);
  ScriptWorld = &world;
  GameSystem = &system;
  GameMap = &map;
  TLcfgScripter s;
  s.SetCommands(&GameScriptCommands());
  s.StartScript(SimpleLoop(), 1);
  for (auto _ : state) {
    s.Update();
    benchmark::DoNotOptimize(s.CommandsLastFrame());
  }
  state.counters["commands"] = s.CommandsLastFrame();
  GameMap = nullptr;
  GameSystem = nullptr;
  ScriptWorld = nullptr;
}
BENCHMARK(BM_TenThousandSimpleCommandsInAFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velkor
