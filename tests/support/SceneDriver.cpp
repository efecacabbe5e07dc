/*
 * Alternates between the scripter and the scenes: commands run while the scene number is 0, and
 * once it changes, Frame updates that scene from the table until the number is 0 again and the
 * script resumes. The scene table and the hand-over are replaced for the driver's lifetime and put
 * back by the destructor.
 */
#include "support/SceneDriver.h"

#include <stdexcept>

#include "graphics/GR_System.h"
#include "interpreter/ScriptCommands.h"
#include "menus/SceneHandOver.h"
#include "support/WindowFixture.h"

namespace velkor::testing {

SceneDriver::SceneDriver() : savedScenes_(SceneTable), savedHandOver_(GameHandOver) {
  runner.system.Graphic = std::make_unique<TLcfSystemGraphic>();
  CraftSystemSheet(runner.system.Graphic->SystemSheet);
  runner.system.Graphic->GlyphSource = &FakeGlyphs::Mask;
  // Slots left null make Frame throw for a scene the driver does not provide.
  SceneTable.fill(nullptr);
  SceneTable[3] = &shop;
  SceneTable[4] = &names;
  SceneTable[8] = &debug;
  HandScenesOver(&shop, &names);
}

SceneDriver::~SceneDriver() {
  GameHandOver = savedHandOver_;
  SceneTable = savedScenes_;
}

void SceneDriver::Start(std::vector<TLcfEventScriptLine> lines) {
  auto script = std::make_shared<TLcfEventScriptList>();
  for (TLcfEventScriptLine& line : lines)
    script->Append(std::move(line));
  script->Append(Cmd(12320, {}));
  script->Append(Cmd(0, {}));
  scripter.StartScript(script, 1);
  Continue();
}

bool SceneDriver::Continue() {
  for (int step = 0; scripter.IsRunning() && Scene() == 0; ++step) {
    if (step > 100000) throw std::runtime_error("script did not end");
    scripter.ExecuteCommand();
  }
  return !scripter.IsRunning();
}

void SceneDriver::Frame(std::initializer_list<int> buttons) {
  uint32_t bits = 0;
  for (int b : buttons)
    bits |= ButtonBit(b);
  input->Pressed = input->Repeated = input->Held = bits;
  const int scene = Scene();
  if (scene < 0 || scene >= 9 || !SceneTable[static_cast<size_t>(scene)])
    throw std::runtime_error("no scene to drive");
  SceneTable[static_cast<size_t>(scene)]->Update();
  // Cleared straight after the update, so the script that resumes below sees no button down.
  input->Pressed = input->Repeated = input->Held = 0;
  if (Scene() == 0) Continue();
}

void SceneDriver::Finish(std::initializer_list<int> buttons, int limit) {
  // Frame resumes the script as soon as a scene closes, so a second scene opened by the next
  // commands is driven on under the same limit.
  for (int i = 0; i < limit && Scene() != 0; ++i)
    Frame(buttons);
  if (Scene() != 0) throw std::runtime_error("the scene did not leave");
}

}  // namespace velkor::testing
