// The main block and the main form: start-up, the global game objects, the reset routine,
// the frame loop and the handling of errors nothing else handles.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "interpreter/ScriptCommands.h"
#include "platform/Platform.h"
#include "shell/LS_Base.h"
#include "shell/StartupOptions.h"

namespace velkor {

class TOrvaneDraw;
class TMultiInput;
class TLcfgSystem;
class TLcfgScreen;
class TLcfgPicture;
class TLcfgMap;
class TLcfgPanorama;
class TLcfgPartyState;
class TLcfgShip;
class TLcfgTeleport;
class TLcfMapTree;
class TLcfMap;
class TLcfDataBase;
class TLcfMessageWindow;
class TLcfMessagePool;
class TLcfgCommonEvent;
class TLcfgScripter;
class TGameScriptWorld;
class TLcfgMonster;
class TLcfTitleScene;
class TLcfgSaveData;

class TFormLcfGameMain {
 public:
  TFormLcfGameMain(platform::Platform& platform, const TStartupOptions& options);
  ~TFormLcfGameMain();

  void FormCreate();
  void FormShow();
  void FormCloseQuery();
  void FormDestroy();
  // The game's main routine: the reset routine, then the frame loop.
  void OrvaneDrawMain();
  void ResetGame();
  void SetupBattleTest();
  // Every runtime state object to its new-game state and the party onto its start position.
  void NewGame();
  // A save into the slot as a save command makes it; a failure is shown, false returned and
  // play goes on.
  bool SaveToSlot(int slot);
  // The load of a used slot: the music fades (unless it already does), the file is checked
  // and read, the map fades in. A file that fails is shown and the title comes back.
  void LoadUsedSlot(int slot, bool musicFading = false);

  // Told right after a save was written ("save") or read ("load").
  std::function<void(const std::string& event)> OnSaveEvent;

  // Puts a scene into a slot (tests and the built-in test scenes use it).
  void SetScene(int kind, std::unique_ptr<TLcfScene> scene);
  const std::string& Title() const { return title_; }

 private:
  // A problem play goes on from: a box and standard error.
  void ShowProblem(const std::string& message);

  platform::Platform& platform_;
  const TStartupOptions& options_;
  std::string title_;
  std::unique_ptr<TOrvaneDraw> draw_;
  std::unique_ptr<TMultiInput> input_;
  std::unique_ptr<TLcfMapTree> mapTree_;
  std::unique_ptr<TLcfMap> currentMap_;
  std::unique_ptr<TLcfDataBase> dataBase_;
  std::unique_ptr<TLcfgSystem> system_;
  std::unique_ptr<TLcfgMonster> monsters_;
  std::unique_ptr<TLcfgScreen> screen_;
  std::unique_ptr<TLcfgPicture> pictures_;
  std::unique_ptr<TLcfgMap> mapState_;
  std::unique_ptr<TLcfgCommonEvent> commonEvents_;
  std::unique_ptr<TLcfgScripter> scripter_;
  std::unique_ptr<TGameScriptWorld> scriptWorld_;
  std::unique_ptr<TLcfgSaveData> saveData_;
  std::unique_ptr<TLcfMessagePool> messagePool_;
  std::unique_ptr<TLcfMessageWindow> message_;
  std::unique_ptr<TLcfgPanorama> panorama_;
  std::unique_ptr<TLcfgPartyState> party_;
  std::array<std::unique_ptr<TLcfgShip>, 3> ships_;
  std::unique_ptr<TLcfgTeleport> teleport_;
  std::array<std::unique_ptr<TLcfScene>, 9> scenes_;
  TLcfTitleScene* titleScene_ = nullptr;  // the title in its slot, unless a test scene took it
  bool shown_ = false;
  bool startDone_ = false;  // --new-game or --load has started the first round
};

// Works out the game folder: --game, else the current folder when it holds Velkor.ldb, else
// the bundled demo game beside the executable or in the installed data folder. Empty when
// none exists.
std::string ResolveGameDir(const std::string& option);

// Runs the whole program; returns the process exit status (0 normal close, 1 fatal error,
// 2 bad command line).
int RunVelkor(int argc, char** argv);

// The same with a given platform (tests run the program on a headless one); configure, when
// given, runs after start-up and may put scenes of its own into the slots.
int RunVelkor(const TStartupOptions& options, platform::Platform& platform,
              const std::function<void(TFormLcfGameMain&)>& configure = {});

}  // namespace velkor
