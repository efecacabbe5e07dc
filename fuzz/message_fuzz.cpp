// Random bytes as message lines in each of the seven code pages: a selector byte (code page and
// speed), then lines split at newlines. Each line goes through line preparation, a hundred ticks
// of typing with the decision key held down every other tick, and the text drawer on its own.
// No crash, no read past a line (each sits in a buffer of its own size), and no pen beyond
// 6 pixels a byte.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "DemoSystemGraphic.h"
#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "data/GameData.h"
#include "data/LD_DataBase.h"
#include "graphics/GR_System.h"
#include "graphics/MessageWindow.h"
#include "kit/DemoSystem.h"
#include "platform/HeadlessPlatform.h"
#include "shell/MultiInput.h"
#include "shell/Settings.h"
#include "world/LGD_System.h"

namespace {

using namespace velkor;

struct World {
  platform::HeadlessPlatform platform;
  TMultiInput input{platform};
  std::unique_ptr<TLcfDataBase> db = std::make_unique<TLcfDataBase>();
  TLcfgSystem system;
  TLcfMessageWindow window;

  World() {
    DataBase = db.get();
    db->Player.Get(1).Name = "Aren";
    db->Vocabulary.Text(95).assign(1, 'G');
    GameInput = &input;
    GameSystem = &system;
    fuzz::InstallDemoSystemGraphic(system);
    system.Scene = 0;
  }
};

World& TheWorld() {
  static World world;
  return world;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  velkor::fuzz::WriteSeedsIfEmpty(
      argc, argv,
      {{0x32, 'a', '\\', 'C', '[', '2', ']', 'b', '\n', '$', 'A', '$', '$', '\\', '\\', '\\'},
       {0x03, 0x82, 0xE0, 0x82, 0xA0, '\\', 'S', '[', '9', '9', ']', 0x82, '\n', 0x80},
       {0x44, '\\', 'V', '[', '9', '9', '9', '9', '9', '9', '9', '9', '9', '9', '9', ']'},
       {0x15, '\\', 'N', '[', '1', ']', '\\', '.', '\\', '|', '\\', '!', '\\', '^', '\\', '_'},
       {0x06, 0xC4, 0xE3, 0xA1, 0xA2, '\\', '$', 0xFF, '\n', '\n', '\n', '\n', 'x'}});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static constexpr int kPages[] = {1250, 1251, 1252, 932, 936, 949, 950};
  if (size < 1) return 0;
  World& world = TheWorld();
  GameCodePage = kPages[data[0] % 7];
  std::vector<std::vector<char>> lines(1);
  for (size_t i = 1; i < size; ++i) {
    if (data[i] == '\n')
      lines.emplace_back();
    else
      lines.back().push_back(static_cast<char>(data[i]));
  }
  TLcfMessageWindow& w = world.window;
  w.Begin();
  try {
    for (const std::vector<char>& line : lines)
      w.AddLine(std::string_view(line.data(), line.size()));
  } catch (const ELcfNotFound&) {
    return 0;  // a hero that does not exist: the script error, raised as it should be
  }
  w.Speed = data[0] / 7 % 21;
  for (int tick = 0; tick < 100 && w.IsVisible(); ++tick) {
    world.input.Pressed = tick % 2 ? ButtonBit(ibDecision) : 0u;
    w.Update();
    if (w.Typing())
      velkor::fuzz::Check(w.PenX >= 0 &&
                          static_cast<size_t>(w.PenX) <=
                              6 * w.Lines[static_cast<size_t>(w.CurrentLine)].size());
  }
  w.Hide();
  TOrvaneSheet sheet;
  sheet.SetSize(320, 80);
  for (const std::vector<char>& line : lines) {
    const int x = static_cast<int>(data[0]) - 40;
    const int end = world.system.Graphic->DrawText(sheet, x, static_cast<int>(data[0] % 80) - 10,
                                                   std::string_view(line.data(), line.size()), 0);
    velkor::fuzz::Check(end >= x && end - x <= 6 * static_cast<int>(line.size()));
  }
  return 0;
}
