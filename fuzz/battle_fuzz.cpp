// Test battles on an arbitrary database: the input's first bytes choose the monster group, the
// formation (also outside 0..4), the screen layout, the gauge wait and how many of the
// database's bytes are read as keys; the rest is the database. The keys drive the battle, nested
// waits included, for 1000 ticks (every fourth one drawn), starting a new battle whenever one ends.
// Every frame no hero is queued twice, the ready list names party positions in order, and HP, SP
// and gauges are in range.
#include <algorithm>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

#include "DemoSystemGraphic.h"
#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "FuzzShell.h"
#include "battle/LGD_Monster.h"
#include "battle/LGD_Player.h"
#include "battle/LS_Battle.h"
#include "data/GameData.h"
#include "data/LD_DataBase.h"
#include "data/SampleData.h"
#include "platform/HeadlessPlatform.h"
#include "shell/Errors.h"
#include "shell/LS_Base.h"
#include "shell/MultiInput.h"
#include "shell/OrvaneDraw.h"
#include "shell/Random.h"
#include "shell/Settings.h"
#include "world/LGD_System.h"
#include "world/PartyState.h"

using namespace velkor;

namespace {

constexpr int kTicks = 1000;
// Past this many frames in one tick's nested waits the keys give way to decision and cancel in
// turn, which end every wait and choice (a held cancel key holds the battle on purpose).
constexpr int kNestedLimit = 2000;
constexpr size_t kHeader = 6;  // group, formation, layout, flags, key count, spare

void CheckBattle(const TLcfBattleScene& scene) {
  const int n = GamePartyInfo->MemberCount();
  std::set<int32_t> heroes;
  for (const TLcfBattleScene::TQueued& q : scene.ActionQueue)
    if (q.hero) fuzz::Check(heroes.insert(q.heroId).second);
  bool ended = false;
  std::set<int32_t> ready;
  for (int32_t r : scene.ReadyHeroes) {
    if (r < 0) {
      ended = true;
      continue;
    }
    fuzz::Check(!ended && r < n && ready.insert(r).second);
  }
  fuzz::Check(scene.ReadyHeroes[TLcfBattleScene::kReadySlots - 1] == -1);
  for (int i = 0; i < n; ++i) {
    const TLcfgPlayerItem& h = *GamePartyInfo->Member(i);
    fuzz::Check(h.Hp >= 0 && h.Hp <= h.MaxHp() && h.Sp >= 0 && h.Sp <= h.MaxSp());
    fuzz::Check(h.Gauge >= 0 && h.Gauge <= GaugeMax);
  }
  for (int i = 0; i < GameMonsters->Count(); ++i) {
    const TLcfgMonsterItem& m = *GameMonsters->ItemAt(i);
    fuzz::Check(m.Hp >= 0 && m.Hp <= m.MaxHp() && m.Sp >= 0 && m.Gauge >= 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  auto demo = std::make_unique<TLcfDataBase>();
  MakeDemoDataBase(*demo);
  fuzz::WriteSeedsIfEmpty(
      argc, argv,
      {fuzz::Seed(*demo, {0, 1, 1, 0, 8, 0}), fuzz::Seed(*demo, {1, 3, 0, 1, 4, 0}),
       fuzz::Seed(*demo, {2, 5, 2, 0, 2, 0})});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHeader) return 0;
  std::unique_ptr<TLcfDataBase> db = fuzz::ReadDataBase(data + kHeader, size - kHeader);
  if (!db) return 0;
  db->Battle.Layout = data[2] % 3;
  fuzz::Shell& shell = fuzz::TheShell();
  DataBase = db.get();
  SeedRandom(1);
  TLcfgSystem system;
  GameSystem = &system;
  system.Reset();
  system.AtbWait = data[3] & 1;
  // Transitions only cost time here.
  for (int slot = 0; slot < kSystemTransitionCount; ++slot)
    system.SetTransition(slot, trInstant);
  fuzz::InstallDemoSystemGraphic(system);
  const bool savedTestMode = BattleTestMode;
  BattleTestMode = true;
  {
    TLcfgPartyState state;
    state.Reset();
    TLcfgMonster monsters;
    GameMonsters = &monsters;
    const uint8_t* keys = data + kHeader;
    const size_t keyCount = std::min<size_t>(size - kHeader, 16 + data[4] * 4u);
    size_t next = 0;
    int nested = 0;
    auto feed = [&] {
      static constexpr int kButtons[] = {ibDown, ibUp, ibDecision, ibCancel, ibLeft, ibRight};
      const uint8_t k = nested >= kNestedLimit ? (nested % 2 ? 0x04 : 0x08)
                        : keyCount             ? keys[next++ % keyCount]
                                               : 0;
      uint32_t bits = 0;
      for (int b = 0; b < 6; ++b)
        if (k & (1u << b)) bits |= ButtonBit(kButtons[b]);
      shell.input.Pressed = shell.input.Repeated = shell.input.Held = bits;
    };
    {
      TLcfBattleScene scene;
      scene.NestedFrame = [&] {
        ++nested;
        feed();
        scene.CommonUpdate();
        CheckBattle(scene);
      };
      try {
        for (int tick = 0; tick < kTicks; ++tick) {
          if (!scene.Started) {
            scene.Setup = TBattleSceneSetup{};
            const int groups = db->MonGroup.Count();
            scene.Setup.GroupId = groups > 0 ? db->MonGroup.ItemAt(data[0] % groups)->Id() : 1;
            scene.Setup.Formation = data[1] % 7 - 1;
            system.Scene = 2;
          }
          nested = 0;
          feed();
          scene.Update();
          CheckBattle(scene);
          if (tick % 4 == 0) scene.Draw();
        }
      } catch (const EOrvaneDrawReset&) {
      } catch (const std::runtime_error&) {
        // Lookup errors of the data (a missing group, skill or command) are clear errors.
      }
      shell.input.Pressed = shell.input.Repeated = shell.input.Held = 0;
    }
    GameMonsters = nullptr;
  }
  BattleTestMode = savedTestMode;
  GameSystem = nullptr;
  DataBase = nullptr;
  return 0;
}
