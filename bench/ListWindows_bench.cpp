// The item window opened over 99 stock entries in the menu layout and drawn onto the screen
// board, with the runtime's own glyphs.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "data/GameData.h"
#include "data/LD_DataBase.h"
#include "graphics/GR_System.h"
#include "graphics/ListWindows.h"
#include "graphics/OrvaneBoard.h"
#include "world/LGD_PartyInfo.h"
#include "world/LGD_System.h"

namespace velkor {
namespace {

// The database, system and party are locals that the globals point to while the benchmark runs.
// Opening is inside the loop with drawing, so a pass covers both.
void BM_OpenAndDrawItemWindowOf99(benchmark::State& state) {
  TLcfDataBase db;
  for (int id = 1; id <= 99; ++id) {
    TLcfItemItem& item = *db.Item.ItemById(id);
    // Names and descriptions differ by number, so the entries do not all share one text.
    item.Name = "Item " + std::to_string(id);
    item.Description = "What item " + std::to_string(id) + " does";
  }
  TLcfgSystem system;
  system.Graphic = std::make_unique<TLcfSystemGraphic>();
  system.Graphic->SystemSheet.SetSize(160, 80);
  system.Graphic->SystemSheet.FillRect(system.Graphic->SystemSheet.BoundsRect(), 0);
  system.Scene = 1;
  TLcfgPartyInfo party;
  // The globals are set before the party gains items and the window opens.
  DataBase = &db;
  GameSystem = &system;
  GamePartyInfo = &party;
  for (int id = 1; id <= 99; ++id)
    party.GainItem(id, id);
  TOrvaneBoard board(320, 240);
  TLcfItemWindow window;
  for (auto _ : state) {
    window.Open(0);
    window.Draw(board);
    benchmark::DoNotOptimize(window.ListCount);
  }
  // Reports how many entries the window really listed, which shows whether the set-up filled it.
  state.counters["entries"] = window.ListCount;
  // Cleared before the locals go out of scope, so no global is left pointing at a dead object for
  // the next benchmark.
  GamePartyInfo = nullptr;
  GameSystem = nullptr;
  DataBase = nullptr;
}
BENCHMARK(BM_OpenAndDrawItemWindowOf99)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velkor
