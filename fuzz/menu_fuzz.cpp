// The main menu on an arbitrary database: the input's first bytes give the party's rows, HP
// and conditions and a stream of keys, the rest is the database. The keys drive the menu for
// 3000 ticks, opening it again whenever it is left, until a quit ends the run. The sub-screen
// is always one of the menu's, and the party at the end is a permutation of the one at the
// start.
#include <algorithm>
#include <memory>
#include <vector>

#include "DemoSystemGraphic.h"
#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "battle/LGD_Player.h"
#include "data/GameData.h"
#include "data/LD_DataBase.h"
#include "data/SampleData.h"
#include "kit/DemoSystem.h"
#include "menus/LS_Menu.h"
#include "platform/HeadlessPlatform.h"
#include "save/LS_SaveFile.h"
#include "shell/Errors.h"
#include "shell/MultiInput.h"
#include "shell/OrvaneDraw.h"
#include "shell/Random.h"
#include "world/LGD_System.h"
#include "world/PartyState.h"

using namespace velkor;

namespace {

constexpr int kTicks = 3000;
constexpr size_t kHeader = 8;  // a row, HP and condition byte for up to four, then the key count

struct Shell {
  platform::HeadlessPlatform platform;
  TOrvaneDraw draw{platform};
  TMultiInput input{platform};
  Shell() {
    draw.SetFrameRate(60);
    draw.SetMaxLag(20);
    GameDraw = &draw;
    GameInput = &input;
  }
};

Shell& TheShell() {
  static Shell shell;
  return shell;
}

std::vector<uint8_t> Seed(TLcfDataBase& db, std::vector<uint8_t> header) {
  std::vector<uint8_t> bytes = db.SaveToBytes();
  header.insert(header.end(), bytes.begin(), bytes.end());
  return header;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  auto demo = std::make_unique<TLcfDataBase>();
  MakeDemoDataBase(*demo);
  // Down, decision, cancel and up in turn, then the order screen and the row command.
  fuzz::WriteSeedsIfEmpty(argc, argv,
                          {Seed(*demo, {0x01, 0x10, 0x00, 0x80, 0x12, 0x34, 0x56, 0x78}),
                           Seed(*demo, {0xFF, 0x00, 0xFF, 0x00, 0x41, 0x62, 0x13, 0x24})});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHeader) return 0;
  auto db = std::make_unique<TLcfDataBase>();
  try {
    db->LoadFromBytes(std::vector<uint8_t>(data + kHeader, data + size), "fuzz.ldb");
  } catch (const ECatalogReadError&) {
    return 0;
  }
  Shell& shell = TheShell();
  DataBase = db.get();
  SeedRandom(1);
  TLcfgSystem system;
  GameSystem = &system;
  system.Reset();
  fuzz::InstallDemoSystemGraphic(system);
  const auto saved = SceneTable;
  {
    TLcfgPartyState state;
    state.Reset();
    TLcfgPartyInfo& party = state.Info;
    std::vector<int> start;
    for (int i = 0; i < party.MemberCount(); ++i) {
      TLcfgPlayerItem* hero = party.Member(i);
      const uint8_t b = data[i];
      hero->Row = hero->RequestedRow = b & 1;
      hero->Hp =
          std::min<int>(hero->MaxHp(), (b >> 1) % 4 == 0 ? 0 : hero->MaxHp() * (b >> 3) / 31);
      if (b & 0x80) hero->AddCondition(1 + (b >> 4) % 3);
      start.push_back(party.MemberId(i));
    }
    system.SaveAllowed = data[4] & 1;
    system.AtbWait = (data[4] >> 1) & 1;
    const uint8_t* keys = data + kHeader;
    const size_t keyCount = std::min<size_t>(size - kHeader, 64 + data[5] * 4u);
    {
      TLcfMenuScene menu;
      TLcfSaveFileScene save;
      SceneTable[1] = &menu;
      SceneTable[5] = &save;
      system.Scene = 1;
      static constexpr int kButtons[] = {ibDown, ibUp, ibDecision, ibCancel, ibLeft, ibRight};
      try {
        for (int tick = 0; tick < kTicks; ++tick) {
          const uint8_t k = keyCount ? keys[static_cast<size_t>(tick) % keyCount] : 0;
          uint32_t bits = 0;
          for (int b = 0; b < 6; ++b)
            if (k & (1u << b)) bits |= ButtonBit(kButtons[b]);
          shell.input.Pressed = shell.input.Repeated = shell.input.Held = bits;
          // The save scene answers as its cancel does: back to the menu, which enters again.
          if (system.Scene != 1) system.Scene = 1;
          menu.Update();
          menu.Draw();
          fuzz::Check(menu.SubScreen == 0 || menu.SubScreen == 7 || menu.SubScreen == 9);
        }
      } catch (const EOrvaneDrawReset&) {
      }
      shell.input.Pressed = shell.input.Repeated = shell.input.Held = 0;
      SceneTable = saved;
    }
    std::vector<int> end;
    for (int i = 0; i < party.MemberCount(); ++i)
      end.push_back(party.MemberId(i));
    std::sort(start.begin(), start.end());
    std::sort(end.begin(), end.end());
    fuzz::Check(start == end);
  }
  GameSystem = nullptr;
  DataBase = nullptr;
  return 0;
}
