#include "shell/GameMain.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <new>
#include <stdexcept>

#include "audio/AudioOptions.h"
#include "audio/FluidSynthOutput.h"
#include "audio/Melorn.h"
#include "battle/BattlerDump.h"
#include "battle/LGD_Monster.h"
#include "battle/LGD_Player.h"
#include "data/CatalogFiles.h"
#include "data/GameData.h"
#include "graphics/GR_System.h"
#include "graphics/LGD_Panorama.h"
#include "graphics/LGD_Picture.h"
#include "graphics/LGD_Screen.h"
#include "graphics/LGD_ScreenAnimation.h"
#include "graphics/MessageDump.h"
#include "graphics/MessageWindow.h"
#include "interpreter/GameScriptWorld.h"
#include "interpreter/LGD_Scripter.h"
#include "interpreter/ScripterDump.h"
#include "menus/LS_Debug.h"
#include "menus/LS_Name.h"
#include "menus/LS_Shop.h"
#include "menus/SceneDump.h"
#include "platform/FileWrites.h"
#include "platform/FontGlyphs.h"
#include "platform/HeadlessPlatform.h"
#include "shell/DisplayText.h"
#include "shell/Errors.h"
#include "shell/FileKind.h"
#include "shell/HeadlessPlayer.h"
#include "shell/IniFile.h"
#include "shell/MultiInput.h"
#include "shell/OrvaneDraw.h"
#include "shell/Random.h"
#include "shell/Settings.h"
#include "shell/StateDump.h"
#include "shell/StringTable.h"
#include "shell/TestScenes.h"
#include "world/LGD_CommonEvent.h"
#include "world/LGD_Event.h"
#include "world/LGD_Map.h"
#include "world/LGD_System.h"
#include "world/MenuStandIn.h"
#include "world/PartyState.h"
#include "world/WorldDump.h"

namespace velkor {

namespace fs = std::filesystem;

namespace {

std::string WithSlash(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

bool IsFolder(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

// Each running parallel interpreter: the map events' by id, then the common events'.
void DumpParallel(nlohmann::json& j) {
  std::vector<std::pair<std::string, const TLcfgBaseScripter*>> running;
  for (int i = 0; i < GameMap->Events.Count(); ++i) {
    const TLcfgEventItem& e = *GameMap->Events.ItemAt(i);
    running.emplace_back("event " + std::to_string(e.Id()), &e.ParallelScript);
  }
  for (int i = 0; i < GameCommonEvents->Count(); ++i) {
    const TLcfgCommonEventItem& c = *GameCommonEvents->ItemAt(i);
    running.emplace_back("common event " + std::to_string(c.Id()), &c.ParallelScript);
  }
  DumpParallelScripters(running, j);
}

void RegisterShellState() {
  RegisterStateSection("frame", [](nlohmann::json& j) {
    j["tick"] = GameDraw->Ticks();
    j["frameBase"] = GameDraw->FrameBase();
    j["frameIndex"] = GameDraw->FrameIndex();
    j["framePeriod"] = GameDraw->FramePeriod();
    j["frameRate"] = GameDraw->FrameRate();
    j["maxLag"] = GameDraw->MaxLag();
    j["lag"] = GameDraw->FrameLag();
    j["brightness"] = GameDraw->Board().Brightness;
    j["screenMode"] = GameDraw->ScreenMode() == TScreenMode::smWindow ? "window" : "fullscreen";
    j["screenZoom"] = GameDraw->ScreenZoom();
  });
  RegisterStateSection("system", [](nlohmann::json& j) { DumpSystemState(*GameSystem, j); });
  RegisterStateSection("screen", [](nlohmann::json& j) { GameScreen->WriteState(j); });
  RegisterStateSection("pictures", [](nlohmann::json& j) { GamePicture->WriteState(j); });
  RegisterStateSection("map", [](nlohmann::json& j) { DumpMapState(*GameMap, j); });
  RegisterStateSection("events", [](nlohmann::json& j) { DumpEventStates(*GameMap, j); });
  RegisterStateSection("battlers",
                       [](nlohmann::json& j) { DumpBattlers(*GameMonsters, BattleParty, j); });
  RegisterStateSection("interpreter", [](nlohmann::json& j) { DumpScripter(*GameScripter, j); });
  RegisterStateSection("parallel", [](nlohmann::json& j) { DumpParallel(j); });
  RegisterStateSection("message",
                       [](nlohmann::json& j) { DumpMessageState(*GameMessage, *MessagePool, j); });
  RegisterStateSection("panorama", [](nlohmann::json& j) { GamePanorama->WriteState(j); });
  RegisterStateSection("shop", [](nlohmann::json& j) {
    if (auto* s = dynamic_cast<TLcfShopScene*>(SceneTable[3])) DumpShopScene(*s, j);
  });
  RegisterStateSection("nameEntry", [](nlohmann::json& j) {
    if (auto* s = dynamic_cast<TLcfNameScene*>(SceneTable[4])) DumpNameScene(*s, j);
  });
  RegisterStateSection("debug", [](nlohmann::json& j) {
    if (auto* s = dynamic_cast<TLcfDebugScene*>(SceneTable[8])) DumpDebugScene(*s, j);
  });
  RegisterStateSection("input", [](nlohmann::json& j) {
    j["held"] = GameInput->Held;
    j["pressed"] = GameInput->Pressed;
    j["repeated"] = GameInput->Repeated;
    j["direction"] = GameInput->Direction;
  });
}

void UnregisterShellState() {
  for (const char* name :
       {"frame", "system", "screen", "pictures", "map", "panorama", "events", "battlers",
        "interpreter", "parallel", "message", "shop", "nameEntry", "debug", "input"})
    UnregisterStateSection(name);
}

// The unhandled-error path: out of full screen, a box with the game title, then the end. The
// message may carry names in the game's code page; the window system and the terminal get
// UTF-8.
int ReportFatal(platform::Platform* platform, const std::string& caption,
                const std::string& message) {
  const std::string text = DisplayText(message, GameCodePage);
  std::fprintf(stderr, "velkor: %s\n", text.c_str());
  if (GameDraw && GameDraw->ScreenMode() == TScreenMode::smFullScreen) {
    try {
      GameDraw->SetScreenMode(TScreenMode::smWindow);
    } catch (...) {
    }
  }
  if (platform)
    platform->ShowMessageBox(text, caption, platform::MessageBoxKind::Ok,
                             platform::MessageBoxIcon::Error);
  return 1;
}

// A SoundFont named by the user that does not exist is a mistake worth a word: the music then
// comes from another SoundFont, or is not heard at all.
void WarnOfMissingSoundFont() {
  std::string configured = ReadUserSetting("Velkor", "SoundFont");
  const char* env = std::getenv("VELKOR_SOUNDFONT");
  std::vector<std::pair<std::string, std::string>> named;  // path, who named it
  if (!configured.empty())
    named.emplace_back(configured, "the SoundFont key of " + UserSettingsPath());
  if (env && *env) named.emplace_back(env, "VELKOR_SOUNDFONT");
  for (const auto& [path, source] : named) {
    TFileKind kind = KindOfFile(path);
    if (kind == TFileKind::Regular) return;  // the first usable one is taken
    std::string used = FindSoundFont(configured);
    std::fprintf(stderr, "velkor: warning: the SoundFont %s named by %s %s; %s\n", path.c_str(),
                 source.c_str(), kind == TFileKind::Missing ? "does not exist" : "is not a file",
                 used.empty() ? "MIDI music is not heard" : ("using " + used).c_str());
  }
}

// The font folder the user names is searched before the system's fonts; one that is not a
// folder is a mistake worth a word.
void UseFontFolder() {
  std::string folder = FontFolderSetting();
  TFileKind kind = folder.empty() ? TFileKind::Folder : KindOfFile(folder);
  if (kind != TFileKind::Folder)
    std::fprintf(stderr, "velkor: warning: the font folder %s %s\n", folder.c_str(),
                 kind == TFileKind::Missing ? "does not exist" : "is not a folder");
  platform::SetFontFolder(folder);
}

// Why the folder is no game folder, or empty when it holds a data file (in any letter case).
std::string NoGameIn(const std::string& dir) {
  std::error_code ec;
  if (fs::exists(FindDataFile(dir, kDataBaseFile), ec)) return "";
  std::string shown = dir.size() > 1 && dir.back() == '/' ? dir.substr(0, dir.size() - 1) : dir;
  if (KindOfFile(FindDataFile(dir, "database.json")) == TFileKind::Regular)
    return "No game was found in " + shown +
           ": it holds a game description (database.json), not a game. Build the game with "
           "\"velkor-forge build " +
           shown + " OUT\" and play it with \"velkor --game OUT\".";
  return "No game was found in " + shown + ": it holds no " + kDataBaseFile + ".";
}

}  // namespace

TFormLcfGameMain::TFormLcfGameMain(platform::Platform& platform, const TStartupOptions& options)
    : platform_(platform), options_(options) {}

TFormLcfGameMain::~TFormLcfGameMain() {
  FormDestroy();
}

void TFormLcfGameMain::FormCreate() {
  draw_ = std::make_unique<TOrvaneDraw>(platform_);
  GameDraw = draw_.get();
  draw_->OnMain = [this] { OrvaneDrawMain(); };
  draw_->SetFrameRate(60);
  draw_->SetMaxLag(20);
  draw_->SetScreenZoom(true);
  draw_->UseMovie = true;

  BattleTestMode = options_.Word(1) == "BattleTest";
  TestPlayMode = BattleTestMode || options_.Word(1) == "TestPlay";
  NormalPlayMode = !TestPlayMode;
  ShowTitle = options_.Word(2) != "HideTitle";
  bool window = options_.Word(3) == "Window" || options_.window;
  draw_->SetScreenMode(window ? TScreenMode::smWindow : TScreenMode::smFullScreen);
  // Saves go elsewhere when the game folder cannot take them (installed read-only, on a
  // read-only medium, owned by someone else).
  ExeReadOnly = !platform::FolderIsWritable(GameDir);

  // The caption goes to the window system, which takes UTF-8.
  title_ = DisplayText(ReadGameTitle(), GameCodePage);
  draw_->Initialise(title_);
  std::string dir = GameDir.substr(0, GameDir.size() - 1);
  GameFolderName = fs::path(dir).filename().string();
}

void TFormLcfGameMain::FormShow() {
  UseFontFolder();
  if (!options_.mute) WarnOfMissingSoundFont();
  TAudioConfig audio;
  audio.mute = options_.mute;
  audio.volume =
      std::clamp(TIniFile(UserSettingsPath()).ReadInteger("Velkor", "Volume", 100), 0, 100);
  audio.headless = options_.headless;
  audio.outputPath = options_.audioOut;
  SetAudioConfig(audio);
  MelornCreate();
  MelornInitMidi();
  MelornInitWave();
  SeedRandom(options_.seed ? *options_.seed
                           : static_cast<uint32_t>(
                                 std::chrono::system_clock::now().time_since_epoch().count()));
  input_ = std::make_unique<TMultiInput>(platform_);
  GameInput = input_.get();
  draw_->OnInputEvent = [this](const platform::Event& e) { input_->HandleEvent(e); };
  mapTree_ = std::make_unique<TLcfMapTree>();
  MapTree = mapTree_.get();
  currentMap_ = std::make_unique<TLcfMap>();
  CurrentMap = currentMap_.get();
  LoadMapTree(GameDir);
  dataBase_ = std::make_unique<TLcfDataBase>();
  DataBase = dataBase_.get();
  LoadDataBase(GameDir);
  // The save-data container creates every runtime state object here (for now the system
  // and map states), then come the message pool and the message window.
  system_ = std::make_unique<TLcfgSystem>();
  GameSystem = system_.get();
  system_->Graphic = std::make_unique<TLcfSystemGraphic>();
  system_->Reset();
  monsters_ = std::make_unique<TLcfgMonster>();
  GameMonsters = monsters_.get();
  screen_ = std::make_unique<TLcfgScreen>();
  GameScreen = screen_.get();
  screen_->SetAnimations(&dataBase_->Animation);
  screen_->SetAnimationPlayer(std::make_unique<TScreenAnimationGraphic>());
  screen_->Reset();
  pictures_ = std::make_unique<TLcfgPicture>();
  GamePicture = pictures_.get();
  mapState_ = std::make_unique<TLcfgMap>();
  mapState_->Unit = CurrentMap;
  GameMap = mapState_.get();
  commonEvents_ = std::make_unique<TLcfgCommonEvent>();
  commonEvents_->Rebuild();
  GameCommonEvents = commonEvents_.get();
  scripter_ = std::make_unique<TLcfgScripter>();
  GameScripter = scripter_.get();
  scriptWorld_ = std::make_unique<TGameScriptWorld>();
  scriptWorld_->Install();
  messagePool_ = std::make_unique<TLcfMessagePool>();
  MessagePool = messagePool_.get();
  // Level-up and skill lines of heroes wait in the pool for the message window.
  HeroMessageLines = [](const std::string& line) {
    if (MessagePool) MessagePool->Add(line);
  };
  message_ = std::make_unique<TLcfMessageWindow>();
  GameMessage = message_.get();
  panorama_ = std::make_unique<TLcfgPanorama>();
  GamePanorama = panorama_.get();
  party_ = std::make_unique<TLcfgPartyState>();
  party_->Reset();
  scenes_[1] = std::make_unique<TMenuStandIn>();
  scenes_[3] = std::make_unique<TLcfShopScene>();
  scenes_[4] = std::make_unique<TLcfNameScene>();
  scenes_[8] = std::make_unique<TLcfDebugScene>();
  for (auto& scene : scenes_)
    if (!scene) scene = std::make_unique<TLcfScene>();
  if (!options_.testScene.empty()) {
    auto scene = MakeTestScene(options_.testScene);
    if (!scene)
      throw ECommandLineError("there is no test scene \"" + options_.testScene + "\" (see --help)");
    scenes_[6] = std::move(scene);
  }
  for (size_t k = 0; k < scenes_.size(); ++k)
    SceneTable[k] = scenes_[k].get();
  RegisterShellState();
  shown_ = true;
}

void TFormLcfGameMain::SetScene(int kind, std::unique_ptr<TLcfScene> scene) {
  if (kind < 0 || kind >= static_cast<int>(scenes_.size())) return;
  scenes_[kind] = std::move(scene);
  SceneTable[kind] = scenes_[kind].get();
}

void TFormLcfGameMain::FormCloseQuery() {
  if (!draw_) return;
  // Both display buffers end black.
  for (int i = 0; i < 2; ++i) {
    draw_->Board().Clear();
    draw_->PresentFrame();
  }
  MelornRelease();
}

void TFormLcfGameMain::FormDestroy() {
  // Freed in the reverse order of creation, so nothing outlives what it refers to.
  if (shown_) UnregisterShellState();
  shown_ = false;
  SceneTable.fill(nullptr);
  for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it)
    it->reset();
  GameMessage = nullptr;
  message_.reset();
  HeroMessageLines = nullptr;
  MessagePool = nullptr;
  messagePool_.reset();
  TGameScriptWorld::Uninstall();
  scriptWorld_.reset();
  GameScripter = nullptr;
  scripter_.reset();
  GameCommonEvents = nullptr;
  commonEvents_.reset();
  GamePanorama = nullptr;
  panorama_.reset();
  party_.reset();
  GameMap = nullptr;
  mapState_.reset();
  GamePicture = nullptr;
  pictures_.reset();
  GameScreen = nullptr;
  screen_.reset();
  GameMonsters = nullptr;
  monsters_.reset();
  GameSystem = nullptr;
  system_.reset();
  DataBase = nullptr;
  dataBase_.reset();
  CurrentMap = nullptr;
  currentMap_.reset();
  MapTree = nullptr;
  mapTree_.reset();
  GameInput = nullptr;
  input_.reset();
  GameDraw = nullptr;
  draw_.reset();
  MelornRelease();
  AudioFinish();
}

void TFormLcfGameMain::ResetGame() {
  MelornStopMusic();
  MelornStopSound();
  TOrvaneBoard& board = draw_->Board();
  board.Clear();
  board.Brightness = 0;
  draw_->PresentFrame();
  system_->Reset();
  monsters_->Reset();
  screen_->Reset();
  message_->Hide();
  messagePool_->Clear();
  pictures_->Reset();
  panorama_->Reset();
  party_->Reset();
  for (auto& scene : scenes_)
    scene->Reset();
  while (platform_.IsKeyDown(platform::Key::F12))
    draw_->WaitFrame();
  for (int i = 0; i < 20; ++i)
    draw_->WaitFrame();
  if (BattleTestMode)
    SetupBattleTest();
  else
    system_->Scene = 6;
}

void TFormLcfGameMain::SetupBattleTest() {
  system_->Scene = 2;
  // Words 4 to 7: monster group, backdrop selection, formation, terrain.
  for (size_t n = 4; n <= 7; ++n) {
    const std::string word = options_.Word(n);
    size_t used = 0;
    try {
      (void)std::stoi(word, &used);
    } catch (const std::exception&) {
      used = 0;
    }
    if (word.empty() || used != word.size()) throw std::runtime_error(strings::kNoMonsterGroup);
  }
  // The battle set-up, the test party and its items arrive with the battle scene.
}

void TFormLcfGameMain::OrvaneDrawMain() {
  ResetGame();
  while (!BattleTestMode || system_->Scene == 2) {
    int k = system_->Scene;
    system_->CountFrame();
    input_->UpdateFrame();
    TLcfScene* scene = k < static_cast<int>(scenes_.size()) ? scenes_[k].get() : nullptr;
    if (scene) scene->Update();
    if (system_->Scene != k) continue;  // the new scene's first update runs at once
    if (scene && FrameMayDraw()) {
      scene->Draw();
      draw_->PresentFrame();
    }
    draw_->WaitFrame();
  }
  // The test battle is over: the main window closes.
  draw_->Terminate();
}

std::string ResolveGameDir(const std::string& option) {
  std::error_code ec;
  if (!option.empty()) {
    fs::path path = fs::absolute(option, ec);
    return IsFolder(path.string()) ? WithSlash(path.lexically_normal().string()) : "";
  }
  fs::path cwd = fs::current_path(ec);
  if (!ec && fs::exists(FindDataFile(cwd.string(), kDataBaseFile), ec))
    return WithSlash(cwd.string());
  std::string exe = platform::ExecutableFolder();
  for (const std::string& candidate : {exe + "games/demo", exe + "../share/velkor/games/demo"}) {
    if (IsFolder(candidate)) return WithSlash(fs::path(candidate).lexically_normal().string());
  }
  return "";
}

int RunVelkor(const TStartupOptions& options, platform::Platform& platform,
              const std::function<void(TFormLcfGameMain&)>& configure) {
  std::string caption = strings::kDefaultTitle;
  auto* headless = dynamic_cast<platform::HeadlessPlatform*>(&platform);
  std::unique_ptr<THeadlessPlayer> player;
  try {
    if (!ReadFullPackageFlag() && GetRuntimePackageDir().empty()) {
      std::fprintf(stderr, "velkor: %s\n", strings::kPackageMissing);
      platform.ShowMessageBox(strings::kPackageMissing, strings::kPackageCaption,
                              platform::MessageBoxKind::Ok, platform::MessageBoxIcon::Error);
      return 1;
    }
    TFormLcfGameMain form(platform, options);
    try {
      form.FormCreate();
      caption = form.Title();
      if (headless) {
        player = std::make_unique<THeadlessPlayer>(*headless, options);
        player->Prepare();
        GameDraw->OnTick = [p = player.get()](uint64_t tick) { p->OnTick(tick); };
      }
      form.FormShow();
      if (configure) configure(form);
      GameDraw->Run();
      if (player) player->Finish(GameDraw->Ticks());
      form.FormCloseQuery();
      form.FormDestroy();
      return 0;
    } catch (const EAbort&) {
      form.FormCloseQuery();
      return 0;
    } catch (const std::bad_alloc&) {
      return ReportFatal(&platform, caption, strings::kInsufficientMemory);
    } catch (const ECommandLineError& e) {
      // The caller's mistake, not the game's: no box, and the status says so.
      std::fprintf(stderr, "velkor: %s\n", DisplayText(e.what(), GameCodePage).c_str());
      return 2;
    } catch (const std::exception& e) {
      return ReportFatal(&platform, caption, e.what());
    }
  } catch (const std::exception& e) {
    return ReportFatal(&platform, caption, e.what());
  }
}

int RunVelkor(int argc, char** argv) {
  TStartupOptions options;
  std::error_code ec;
  const fs::path startFolder = fs::current_path(ec);
  try {
    options = ParseStartupOptions(argc, argv);
  } catch (const ECommandLineError& e) {
    std::fprintf(stderr, "velkor: %s\n", e.what());
    return 2;
  } catch (const std::invalid_argument& e) {
    // Nothing but the command line is read here, so a rejected value is a usage error too.
    std::fprintf(stderr, "velkor: %s\n", e.what());
    return 2;
  }
  if (options.help) {
    std::fputs(StartupHelpText().c_str(), stdout);
    return 0;
  }
  if (!ec) ResolveOptionPaths(options, startFolder.string());
  GameDir = ResolveGameDir(options.gameDir);
  if (GameDir.empty()) {
    std::fprintf(stderr, "velkor: %s\n",
                 options.gameDir.empty() ? "no game folder found (use --game DIR)"
                                         : ("there is no game folder " + options.gameDir).c_str());
    return 1;
  }
  if (std::string none = NoGameIn(GameDir); !none.empty()) {
    std::fprintf(stderr, "velkor: %s\n", none.c_str());
    return 1;
  }
  fs::current_path(GameDir, ec);
  if (ec) {
    std::fprintf(stderr, "velkor: cannot enter the game folder %s\n", GameDir.c_str());
    return 1;
  }
  std::unique_ptr<platform::Platform> platform;
  try {
    SetGameCodePage(options.codePage);
    if (options.headless) {
      auto headless = std::make_unique<platform::HeadlessPlatform>();
      headless->SetAnswer(options.answerYes);
      platform = std::move(headless);
    } else {
      platform = platform::CreateSdlPlatform();
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "velkor: %s\n", e.what());
    return 1;
  }
  return RunVelkor(options, *platform);
}

}  // namespace velkor
