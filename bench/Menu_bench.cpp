// The main menu: a frame of the command list (nine entries), gold window and party window of
// four with faces; the party window's Build with warm glyph masks; the menu's entry with the
// screen already lit, so its fade-in has nothing to do.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "data/GameData.h"
#include "data/LD_DataBase.h"
#include "data/SampleData.h"
#include "graphics/GR_System.h"
#include "kit/DemoSystem.h"
#include "menus/LS_Menu.h"
#include "platform/HeadlessPlatform.h"
#include "shell/MultiInput.h"
#include "shell/OrvaneDraw.h"
#include "shell/Settings.h"
#include "world/LGD_System.h"
#include "world/PartyState.h"

namespace {

using namespace velkor;

struct MenuRuntime {
  platform::HeadlessPlatform platform;
  TOrvaneDraw draw{platform};
  TMultiInput input{platform};
  std::unique_ptr<TLcfDataBase> db = std::make_unique<TLcfDataBase>();
  TLcfgSystem system;
  std::unique_ptr<TLcfgPartyState> party;
  std::unique_ptr<TLcfMenuScene> menu;

  MenuRuntime() {
    MakeDemoDataBase(*db);
    db->System.MenuCommands.Assign({1, 2, 3, 4, 5, 6, 7, 8});
    DataBase = db.get();
    GameCodePage = 1252;
    draw.SetFrameRate(60);
    GameDraw = &draw;
    GameInput = &input;
    GameSystem = &system;
    system.Reset();
    system.Graphic = std::make_unique<TLcfSystemGraphic>();
    const kit::IndexedImage art = kit::DrawDemoSystem();
    TOrvaneSheet& sheet = system.Graphic->SystemSheet;
    sheet.SetSize(art.Width(), art.Height());
    for (int y = 0; y < art.Height(); ++y)
      for (int x = 0; x < art.Width(); ++x)
        sheet.ScanLine(y)[x] = art.At(x, y);
    // Four heroes whatever the demo's list holds (the missing ones fresh).
    for (int id = 2; id <= 4; ++id)
      if (!db->Player.FindItem(id)) db->Player.ItemById(id)->Name = "Hero " + std::to_string(id);
    party = std::make_unique<TLcfgPartyState>();
    party->Reset();
    for (int id = 1; id <= 4; ++id)
      party->Info.AddMember(id);
    // Faces of 48×48 with a transparent corner, whatever the demo's folders hold.
    for (TOrvaneSheet& face : party->Info.Faces) {
      face.SetSize(48, 48);
      face.FillRect(face.BoundsRect(), 9);
      face.FillRect(TRect::Sized(0, 0, 8, 8), 0);
    }
    menu = std::make_unique<TLcfMenuScene>();
    draw.Board().Brightness = 100;
  }
  ~MenuRuntime() {
    menu.reset();
    party.reset();
    GameSystem = nullptr;
    GameInput = nullptr;
    GameDraw = nullptr;
    DataBase = nullptr;
  }
};

void BM_MenuFrame(benchmark::State& state) {
  MenuRuntime rt;
  rt.menu->Update();
  for (auto _ : state)
    rt.menu->Draw();
  state.counters["members"] = rt.party->Info.MemberCount();
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

void BM_PartyWindowBuild(benchmark::State& state) {
  MenuRuntime rt;
  rt.menu->PartyWindow.Build();  // the glyph masks come into the cache
  for (auto _ : state)
    rt.menu->PartyWindow.Build();
}
BENCHMARK(BM_PartyWindowBuild)->Unit(benchmark::kMicrosecond);

void BM_MenuEnterLit(benchmark::State& state) {
  MenuRuntime rt;
  rt.menu->Enter();
  for (auto _ : state) {
    rt.draw.Board().Brightness = 100;
    rt.menu->Enter();
  }
}
BENCHMARK(BM_MenuEnterLit)->Unit(benchmark::kMicrosecond);

}  // namespace
