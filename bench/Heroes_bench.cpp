// Heroes and the party: the party entering another map of 500 × 500 tiles with 1000 events
// (map file read, events created, the map tree's settings applied), one frame of the standing
// hero on such a map, and experience from level 1 to 99 through 50 learning entries.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "data/CatalogFiles.h"
#include "data/GameData.h"
#include "data/LD_DataBase.h"
#include "data/LD_Map.h"
#include "data/LD_MapTree.h"
#include "data/SampleData.h"
#include "shell/Settings.h"
#include "world/LGD_Map.h"
#include "world/LGD_System.h"
#include "world/PartyState.h"

namespace {

using namespace velkor;

// A game folder with maps 1 and 2 of 500 × 500 with 1000 events each (or another number),
// installed as the game.
class BigWorld {
 public:
  explicit BigWorld(int events = 1000)
      : dir_(std::filesystem::temp_directory_path() / "velkor_heroes_bench") {
    std::filesystem::create_directories(dir_);
    MakeDemoDataBase(db_);
    MakeLargeMapTree(tree_, 2);
    for (int id = 1; id <= 2; ++id) {
      TLcfMap map;
      MakeLargeMap(map, 500, 500, events);
      map.SetId(id);
      WriteDataFile((dir_ / MapFileName(id)).string(), SaveMapBytes(map));
    }
    WriteDataFile((dir_ / kDataBaseFile).string(), db_.SaveToBytes());
    GameDir = dir_.string() + "/";
    DataBase = &db_;
    MapTree = &tree_;
    CurrentMap = &unit_;
    GameSystem = &system_;
    system_.Reset();
    GameMap = &map_;
    party_ = std::make_unique<TLcfgPartyState>();
    party_->Reset();
    map_.Hero = GameParty;
  }
  ~BigWorld() {
    party_.reset();
    GameMap = nullptr;
    GameSystem = nullptr;
    CurrentMap = nullptr;
    MapTree = nullptr;
    DataBase = nullptr;
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  TLcfgPartyState& Party() { return *party_; }
  TLcfgMap& Map() { return map_; }

 private:
  std::filesystem::path dir_;
  TLcfDataBase db_;
  TLcfMapTree tree_;
  TLcfMap unit_;
  TLcfgSystem system_;
  TLcfgMap map_;
  std::unique_ptr<TLcfgPartyState> party_;
};

void BM_PartyEntersAnotherLargeMap(benchmark::State& state) {
  BigWorld world;
  TLcfgParty& hero = world.Party().Figure;
  int next = 1;
  for (auto _ : state) {
    hero.SetPosition(next, 250, 250);
    next = 3 - next;
    benchmark::DoNotOptimize(world.Map().Events.Count());
  }
}
BENCHMARK(BM_PartyEntersAnotherLargeMap)->Unit(benchmark::kMillisecond);

// The map loading alone, for comparison: the file read and the events created.
void BM_LoadLargeMapAlone(benchmark::State& state) {
  BigWorld world;
  TLcfgParty& hero = world.Party().Figure;
  int next = 1;
  for (auto _ : state) {
    hero.MapId = next;
    world.Map().LoadMap(true);
    next = 3 - next;
    benchmark::DoNotOptimize(world.Map().Events.Count());
  }
}
BENCHMARK(BM_LoadLargeMapAlone)->Unit(benchmark::kMillisecond);

// The argument is the number of events on the map: the hero's decision looks for a pending
// start among them every frame.
void BM_StandingHeroFrame(benchmark::State& state) {
  BigWorld world(static_cast<int>(state.range(0)));
  TLcfgParty& hero = world.Party().Figure;
  hero.SetPosition(1, 250, 250);
  for (auto _ : state) {
    hero.UpdatedThisFrame = 0;
    hero.Update();
    benchmark::DoNotOptimize(hero.AnimCount);
  }
}
BENCHMARK(BM_StandingHeroFrame)->Arg(0)->Arg(100)->Arg(1000)->Unit(benchmark::kNanosecond);

void BM_GainExpFromLevel1To99(benchmark::State& state) {
  TLcfDataBase db;
  for (int id = 1; id <= 50; ++id)
    db.Skill.ItemById(id)->Name = "Skill";
  TLcfPlayerItem& record = *db.Player.ItemById(1);
  record.Skills.Clear();
  for (int i = 1; i <= 50; ++i) {
    TLcfPlayerLearningItem& entry = *record.Skills.ItemById(i);
    entry.Level = 2 * i - 1;
    entry.SkillId = i;
  }
  DataBase = &db;
  TLcfgPlayer heroes;
  heroes.Reset();
  TLcfgPlayerItem& hero = heroes.Hero(1);
  for (auto _ : state) {
    hero.Level = 1;
    hero.Exp = 0;
    hero.Skills.clear();
    hero.GainExp(9999999, false);
    benchmark::DoNotOptimize(hero.Level);
  }
  DataBase = nullptr;
}
BENCHMARK(BM_GainExpFromLevel1To99)->Unit(benchmark::kMicrosecond);

}  // namespace
