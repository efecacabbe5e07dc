// A shop frame in the goods list with four members and a weapon's trial marks, and a page turn
// of the debug scene over 5000 named switches, on the headless display.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "data/GameData.h"
#include "data/LD_DataBase.h"
#include "graphics/GR_System.h"
#include "menus/LS_Debug.h"
#include "menus/LS_Shop.h"
#include "platform/HeadlessPlatform.h"
#include "shell/MultiInput.h"
#include "shell/OrvaneDraw.h"
#include "world/LGD_PartyInfo.h"
#include "world/LGD_System.h"
#include "world/PartyState.h"

namespace velkor {
namespace {

// Times two menu scenes in a hand-built world, with no game loop running. The world fills a
// database, then publishes it with the drawing, input and system objects through global pointers,
// and nulls those pointers when destroyed, so two worlds must not overlap. Each benchmark declares
// its world before its scene, so the scene is destroyed while the globals still point at live
// objects.
class SceneWorld {
 public:
  SceneWorld() : draw_(platform_), input_(platform_) {
    for (int id = 1; id <= 4; ++id)
      db_.Player.ItemById(id)->Name = "Hero " + std::to_string(id);
    for (int id = 1; id <= 8; ++id) {
      TLcfItemItem& item = *db_.Item.ItemById(id);
      item.Name = "Blade " + std::to_string(id);
      item.Description = "A blade";
      item.Type = 1;
      item.Attack = id;
      item.Price = 10 * id;
      for (int hero = 1; hero <= 4; ++hero)
        item.Heroes.Set(hero, 1);
    }
    db_.System.StartParty.Assign({1, 2, 3, 4});
    for (int id = 1; id <= 5000; ++id) {
      db_.Switch.ItemById(id)->Name = "Switch " + std::to_string(id);
      db_.Variable.ItemById(id)->Name = "Variable " + std::to_string(id);
    }
    DataBase = &db_;
    GameDraw = &draw_;
    GameInput = &input_;
    GameSystem = &system_;
    system_.Reset();
    system_.Graphic = std::make_unique<TLcfSystemGraphic>();
    system_.Graphic->SystemSheet.SetSize(160, 80);
    system_.Graphic->SystemSheet.FillRect(system_.Graphic->SystemSheet.BoundsRect(), 0);
    party_ = std::make_unique<TLcfgPartyState>();
    party_->Reset();
    // Covers any of the goods, whose prices run from 10 to 80.
    GamePartyInfo->Gold = 5000;
  }
  ~SceneWorld() {
    // Released by hand while the globals still point at live objects; left to member destruction,
    // it would go only after they are null.
    party_.reset();
    GameSystem = nullptr;
    GameInput = nullptr;
    GameDraw = nullptr;
    DataBase = nullptr;
  }
  TMultiInput& Input() { return input_; }

 private:
  TLcfDataBase db_;
  // Must stay declared before draw_ and input_, which are constructed from it, since members are
  // built in declaration order.
  platform::HeadlessPlatform platform_;
  TOrvaneDraw draw_;
  TMultiInput input_;
  TLcfgSystem system_;
  std::unique_ptr<TLcfgPartyState> party_;
};

void BM_ShopFrameWithFourMembersMarks(benchmark::State& state) {
  SceneWorld world;
  TLcfShopScene shop;
  shop.ShopKind = 1;
  shop.Goods = {1, 2, 3, 4, 5, 6, 7, 8};
  shop.Update();  // entry
  for (auto _ : state) {
    ++GameSystem->FrameCount;
    shop.Update();
    shop.Draw();
    benchmark::DoNotOptimize(shop.Marks[3]);
  }
  state.counters["members"] = GamePartyInfo->MemberCount();
}
BENCHMARK(BM_ShopFrameWithFourMembersMarks)->Unit(benchmark::kMicrosecond);

void BM_DebugPageTurnOver5000Switches(benchmark::State& state) {
  SceneWorld world;
  // This global outlives the scene, so it is reset here and again at the end to give each run the
  // same start.
  DebugMemory = TDebugMemory{};
  TLcfDebugScene debug;
  debug.Update();  // entry
  // Set once and held: nothing in the loop polls the input, so each update sees the same right
  // press.
  world.Input().Repeated = ButtonBit(ibRight);
  for (auto _ : state) {
    debug.Update();
    benchmark::DoNotOptimize(DebugMemory.SwitchGroup);
  }
  world.Input().Repeated = 0;
  DebugMemory = TDebugMemory{};
}
BENCHMARK(BM_DebugPageTurnOver5000Switches)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velkor
