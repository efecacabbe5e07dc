// The battle scene: one gauge-phase frame (the shared update and the whole screen: backdrop,
// eight monsters, four heroes, the status rows with their gauges and the command list) on the
// demo's database, in layouts 0 and 1.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "battle/LGD_Monster.h"
#include "battle/LS_Battle.h"
#include "data/GameData.h"
#include "data/LD_DataBase.h"
#include "data/SampleData.h"
#include "graphics/GR_System.h"
#include "kit/DemoSystem.h"
#include "platform/HeadlessPlatform.h"
#include "shell/MultiInput.h"
#include "shell/OrvaneDraw.h"
#include "shell/Random.h"
#include "shell/Settings.h"
#include "world/LGD_System.h"
#include "world/PartyState.h"

namespace {

using namespace velkor;

// The index is (7x + 13y) mod 200 plus 1, so it stays within 1 to 200 and index 0 never occurs: x
// 5, y 13 gives 204, wraps to 4 and is stored as 5.
void Pattern(TOrvaneSheet& sheet, int width, int height, bool transparent) {
  sheet.SetSize(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      sheet.ScanLine(y)[x] = static_cast<uint8_t>((x * 7 + y * 13) % 200 + 1);
  for (int i = 0; i < 256; ++i)
    sheet.SetPaletteEntry(i, i, 255 - i, (i * 5) & 255);
  sheet.Transparent = transparent;
  sheet.UpdatePalette();
}

// Owns everything the battle reads through global pointers, so only one may live at a time: a
// second would redirect the globals and null them on its way out. The platform is declared first
// because the draw and input members are built from it and must be destroyed before it.
struct BattleRuntime {
  platform::HeadlessPlatform platform;
  TOrvaneDraw draw{platform};
  TMultiInput input{platform};
  std::unique_ptr<TLcfDataBase> db = std::make_unique<TLcfDataBase>();
  TLcfgSystem system;
  std::unique_ptr<TLcfgPartyState> party;
  TLcfgMonster monsters;
  std::unique_ptr<TLcfBattleScene> scene;

  explicit BattleRuntime(int layout) {
    // A fixed seed, set before anything is built, gives each run the same sequence of draws.
    SeedRandom(5);
    MakeDemoDataBase(*db);
    db->Battle.Layout = layout;
    TLcfMonGroupItem& group = *db->MonGroup.ItemById(1);
    group.Members.Clear();
    // Monsters stand 30 pixels apart in x, from 30 to 240, while y cycles through 70, 86, 102 and
    // 118; the sixth (i = 5) is at 180, 86.
    for (int i = 0; i < 8; ++i) {
      TLcfMonGroupMonsterItem& member = *group.Members.AddItem();
      member.MonsterId = 1;
      member.X = 30 + 30 * i;
      member.Y = 70 + 16 * (i % 4);
    }
    // Fills in only the heroes the demo's database lacks, since all four ids join the party below.
    for (int id = 2; id <= 4; ++id)
      if (!db->Player.FindItem(id)) db->Player.ItemById(id)->Name = "Hero " + std::to_string(id);
    DataBase = db.get();
    GameCodePage = 1252;
    draw.SetFrameRate(60);
    GameDraw = &draw;
    GameInput = &input;
    GameSystem = &system;
    GameMonsters = &monsters;
    system.Reset();
    system.Scene = 2;
    system.Graphic = std::make_unique<TLcfSystemGraphic>();
    const kit::IndexedImage art = kit::DrawDemoSystem();
    TOrvaneSheet& sheet = system.Graphic->SystemSheet;
    sheet.SetSize(art.Width(), art.Height());
    for (int y = 0; y < art.Height(); ++y)
      for (int x = 0; x < art.Width(); ++x)
        sheet.ScanLine(y)[x] = art.At(x, y);
    party = std::make_unique<TLcfgPartyState>();
    party->Reset();
    for (int id = 1; id <= 4; ++id)
      party->Info.AddMember(id);
    scene = std::make_unique<TLcfBattleScene>();
    // The start sequence's waits only update.
    scene->NestedFrame = [this] { scene->CommonUpdate(); };
    // The group and the nested-frame callback must both be in place before the start sequence
    // runs.
    scene->Setup.GroupId = 1;
    scene->StartSequence();
    Pattern(scene->BackdropSheet, 320, 240, false);
    // The pictures are filled in after the start sequence, when the monster list is populated.
    for (int i = 0; i < monsters.Count(); ++i) {
      TLcfgMonsterItem& m = *monsters.ItemAt(i);
      Pattern(m.Image, 48, 48, true);
      // Copying before mirroring leaves the original picture unflipped.
      m.MirroredImage.CopyFrom(m.Image);
      m.MirroredImage.Mirror();
    }
    scene->EnterGaugePhase();
    scene->PreviewCommands();
    draw.Board().Brightness = 100;
  }
  // The scene and then the party go first, while the globals they may use still point at live
  // objects.
  ~BattleRuntime() {
    scene.reset();
    party.reset();
    GameMonsters = nullptr;
    GameSystem = nullptr;
    GameInput = nullptr;
    GameDraw = nullptr;
    DataBase = nullptr;
  }
};

// Gauges are emptied now and then so that nobody becomes ready and the frame stays a
// gauge-phase frame.
void BM_BattleGaugeFrame(benchmark::State& state) {
  BattleRuntime rt(static_cast<int>(state.range(0)));
  int frame = 0;
  for (auto _ : state) {
    // The post-increment makes the reset fall on frames 0, 50, 100 and so on, including the first;
    // its small cost is part of the measured time.
    if (frame++ % 50 == 0) {
      for (int i = 0; i < rt.party->Info.MemberCount(); ++i)
        rt.party->Info.Member(i)->Gauge = 0;
      for (int i = 0; i < rt.monsters.Count(); ++i)
        rt.monsters.ItemAt(i)->Gauge = 0;
    }
    rt.scene->CommonUpdate();
    rt.scene->Draw();
    benchmark::DoNotOptimize(rt.draw.Board().Pixels());
  }
}
// The argument becomes the database's battle layout.
BENCHMARK(BM_BattleGaugeFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
