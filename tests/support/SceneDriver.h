// Runs event lines on the game's command table over the script runner's hero world and, when a
// command hands its offer over to a scene, drives that scene frame by frame with scripted keys
// until it hands the game back to the map, where the script goes on.
#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include "interpreter/LGD_Scripter.h"
#include "interpreter/ScriptCommands.h"
#include "menus/LS_Debug.h"
#include "menus/LS_Name.h"
#include "menus/LS_Shop.h"
#include "support/ScriptRunner.h"
#include "support/ShellFixture.h"

namespace velkor::testing {

class SceneDriver : public ShellFixture {
 protected:
  SceneDriver();
  ~SceneDriver() override;

  // Starts the lines (ended by erase event) and runs them until a scene opens or they end.
  void Start(std::vector<TLcfEventScriptLine> lines);
  // Runs the script on while the game is on the map; true when it ended.
  bool Continue();
  // One frame of the open scene with these buttons newly pressed (and repeating).
  void Frame(std::initializer_list<int> buttons = {});
  // Frames until the scene leaves (at most `limit`); then the script goes on.
  void Finish(std::initializer_list<int> buttons = {}, int limit = 100);
  int Scene() const { return runner.system.Scene; }

  ScriptRunner runner;
  TLcfShopScene shop;
  TLcfNameScene names;
  TLcfDebugScene debug;
  TLcfgScripter scripter;

 private:
  std::array<TLcfScene*, 9> savedScenes_;
  TSceneHandOver savedHandOver_;
};

}  // namespace velkor::testing
