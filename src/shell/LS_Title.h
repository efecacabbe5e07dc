// TLcfTitleScene: where every game starts after a reset: the runtime's logo on the first entry
// of the process, then the game's title picture and music and the window of new game,
// continue and end game.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "graphics/GameWindows.h"
#include "graphics/OrvaneSheet.h"
#include "shell/LS_Base.h"

namespace velkor {

// The title's three commands with their own colours (continue is greyed without a save).
class TLcfTitleCommandWindow : public TLcfWindow {
 public:
  std::array<std::string, 3> Texts;
  std::array<int, 3> Colors{};
  void DrawItem(int x, int y, int index) override;
};

class TLcfTitleScene : public TLcfScene {
 public:
  enum TCommand { cmNewGame = 0, cmContinue = 1, cmEndGame = 2 };

  TLcfTitleScene();

  bool Initialised = false;
  bool FirstEntry = true;  // the first entry after a reset: no title left yet
  bool SaveExists = false;
  TOrvaneSheet Picture;
  TLcfTitleCommandWindow Commands;

  // What the commands start, given by the owner of the game state: a new game (after which
  // the map scene fades in), and the load of the newest slot when one is used.
  std::function<void()> OnNewGame;
  std::function<void()> OnContinue;

  void Reset() override;
  void Update() override;
  void Draw() override;

 private:
  void Enter();
  void ShowLogo();
  void Leave();
};

}  // namespace velkor
