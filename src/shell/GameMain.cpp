/*
 * Starts the program, builds the game's objects, runs the frame loop and takes everything down
 * again. The outer RunVelkor settles command line, game folder and platform; the inner one adds
 * session, plug-ins and form and turns exceptions into an exit status. The form owns the game
 * objects and publishes them through global pointers such as GameSystem, which scenes, scripts and
 * state dumps use. FormCreate must come first, then FormShow, then GameDraw->Run, which plays
 * through OrvaneDrawMain. There system_->Scene picks the scene to update and draw in each pass,
 * and a scene hands over by changing that number.
 */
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
#include "battle/LS_Battle.h"
#include "data/CatalogFiles.h"
#include "data/CatalogJson.h"
#include "data/GameData.h"
#include "data/LD_DataBase.h"
#include "graphics/GR_System.h"
#include "graphics/LGD_Panorama.h"
#include "graphics/LGD_Picture.h"
#include "graphics/LGD_Screen.h"
#include "graphics/LGD_ScreenAnimation.h"
#include "graphics/MessageDump.h"
#include "graphics/MessageWindow.h"
#include "interpreter/GameScriptWorld.h"
#include "interpreter/LGD_Scripter.h"
#include "interpreter/ScriptCommands.h"
#include "interpreter/ScripterDump.h"
#include "menus/LS_Debug.h"
#include "menus/LS_Menu.h"
#include "menus/LS_Name.h"
#include "menus/LS_Shop.h"
#include "menus/SceneDump.h"
#include "menus/SceneHandOver.h"
#include "platform/FileWrites.h"
#include "platform/FontGlyphs.h"
#include "platform/HeadlessPlatform.h"
#include "pluginhost/Hooks.h"
#include "pluginhost/PluginHost.h"
#include "save/GameSections.h"
#include "save/LGD_SaveData.h"
#include "save/LS_SaveFile.h"
#include "save/SaveDump.h"
#include "save/SaveSlots.h"
#include "shell/BugReport.h"
#include "shell/DisplayText.h"
#include "shell/Errors.h"
#include "shell/FileKind.h"
#include "shell/HeadlessPlayer.h"
#include "shell/IniFile.h"
#include "shell/LS_GameOver.h"
#include "shell/LS_Title.h"
#include "shell/MissingScenes.h"
#include "shell/MoviePlayer.h"
#include "shell/MultiInput.h"
#include "shell/OrvaneDraw.h"
#include "shell/PlaySession.h"
#include "shell/Random.h"
#include "shell/Settings.h"
#include "shell/StateDump.h"
#include "shell/StringTable.h"
#include "shell/TestScenes.h"
#include "world/LGD_CommonEvent.h"
#include "world/LGD_Event.h"
#include "world/LGD_Map.h"
#include "world/LGD_Party.h"
#include "world/LGD_PartyInfo.h"
#include "world/LGD_Ship.h"
#include "world/LGD_System.h"
#include "world/LGD_Teleport.h"
#include "world/LS_Field.h"
#include "world/PartyState.h"
#include "world/VehicleDump.h"
#include "world/WorldDump.h"

namespace velkor {

namespace fs = std::filesystem;

namespace {

// An empty path stays empty, so that "no folder" does not turn into the root folder "/". Callers
// rely on the slash: files are found by appending a name directly to GameDir.
std::string WithSlash(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

// With the error code a path that cannot be examined gives false instead of an exception.
bool IsFolder(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

// Each running parallel interpreter: the map events' by id, then the common events'.
void DumpParallel(nlohmann::json& j) {
  // The pointers refer to interpreters inside the live map and common events, so the list is used
  // up before this function returns and is not kept.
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

// The callbacks look up the global pointers when a dump is taken, not when they are registered, so
// a scene exchanged later through SetScene is the one that gets dumped. A section added here needs
// its name in UnregisterShellState too.
void RegisterShellState() {
  RegisterStateSection("frame", [](nlohmann::json& j) {
    j["tick"] = GameDraw->Ticks();
    j["frameBase"] = GameDraw->FrameBase();
    j["frameIndex"] = GameDraw->FrameIndex();
    j["framePeriod"] = GameDraw->FramePeriod();
    j["frameRate"] = GameDraw->FrameRate();
    j["maxLag"] = GameDraw->MaxLag();
    j["lag"] = GameDraw->LastFrameLag();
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
  RegisterStateSection("field", [](nlohmann::json& j) {
    if (GameField) GameField->WriteState(j);
  });
  RegisterStateSection("vehicles", [](nlohmann::json& j) { DumpVehicles(j); });
  RegisterStateSection("teleports", [](nlohmann::json& j) { DumpTeleports(j); });
  RegisterStateSection("battleSetup", [](nlohmann::json& j) {
    if (GameField) DumpBattleSetup(GameField->Battle, j);
  });
  RegisterStateSection("shop", [](nlohmann::json& j) {
    // The slot may hold some other kind of scene, or none; the cast then gives null and nothing is
    // added to the section.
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
  RegisterStateSection("random", [](nlohmann::json& j) {
    j["next"] = PeekRandom();
    j["effectNext"] = PeekEffectRandom();
  });
  RegisterStateSection("movie", [](nlohmann::json& j) {
    const TMovieRecord& m = LastMovie();
    j = {{"name", m.name},     {"path", m.path},     {"left", m.left},       {"top", m.top},
         {"width", m.width},   {"height", m.height}, {"outcome", m.outcome}, {"reason", m.reason},
         {"frames", m.frames}, {"ticks", m.ticks}};
  });
}

// Must name the same sections as RegisterShellState. Most callbacks there use globals such as
// GameSystem without a null check, so a section left registered after FormDestroy would read
// through a null pointer at the next dump.
void UnregisterShellState() {
  for (const char* name :
       {"frame",    "system",      "screen",   "pictures", "map",       "panorama",    "events",
        "battlers", "interpreter", "parallel", "message",  "field",     "shop",        "nameEntry",
        "debug",    "input",       "movie",    "vehicles", "teleports", "battleSetup", "random"})
    UnregisterStateSection(name);
}

// The unhandled-error path: out of full screen, a box with the game title, then the end. The
// message may carry names in the game's code page; the window system and the terminal get
// UTF-8.
int ReportFatal(platform::Platform* platform, const std::string& caption,
                const std::string& message) {
  // The text goes to standard error before the window is touched, so it is out even if the message
  // box cannot be shown.
  const std::string text = DisplayText(message, GameCodePage);
  std::fprintf(stderr, "velkor: %s\n", text.c_str());
  // A box could stay hidden behind a full-screen picture. A failure of the switch itself is
  // swallowed, since it would otherwise replace the error being reported.
  if (GameDraw && GameDraw->ScreenMode() == TScreenMode::smFullScreen) {
    try {
      GameDraw->SetScreenMode(TScreenMode::smWindow);
    } catch (...) {
    }
  }
  if (platform)
    platform->ShowMessageBox(text, caption, platform::MessageBoxKind::Ok,
                             platform::MessageBoxIcon::Error);
  // Callers return this value as the exit status of the run.
  return 1;
}

// A SoundFont named by the user that does not exist is a mistake worth a word: the music then
// comes from another SoundFont, or is not heard at all.
void WarnOfMissingSoundFont() {
  // The candidates are tried in order, the settings key before the environment variable, with one
  // warning for each unusable name up to the first usable one. If the key names a missing file and
  // the variable a good one, there is one warning, and the loop stops at the variable.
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
  // An empty setting means that no folder was named; it is treated as a proper folder here to keep
  // the warning quiet.
  std::string folder = FontFolderSetting();
  TFileKind kind = folder.empty() ? TFileKind::Folder : KindOfFile(folder);
  if (kind != TFileKind::Folder)
    std::fprintf(stderr, "velkor: warning: the font folder %s %s\n", folder.c_str(),
                 kind == TFileKind::Missing ? "does not exist" : "is not a folder");
  // The setting is passed on as it is, even after a warning or when it is empty.
  platform::SetFontFolder(folder);
}

// The number of window sessions whose recordings are kept.
constexpr size_t kKeptSessions = 5;

// Window sessions are recorded unless the player's settings say Record=0 in section [Velkor].
bool RecordingSessions() {
  // The comparison is exact, so "0", "off" and "no" turn recording off, while any other text, "No"
  // or an empty value included, leaves it on.
  const std::string value = ReadUserSetting("Velkor", "Record");
  return value != "0" && value != "off" && value != "no";
}

// Why the folder is no game folder, or empty when it holds a data file (in any letter case).
std::string NoGameIn(const std::string& dir) {
  std::error_code ec;
  if (fs::exists(FindDataFile(dir, kDataBaseFile), ec)) return "";
  // The slash at the end is dropped for display, so "/games/demo/" is shown as "/games/demo"; the
  // size test keeps the root folder "/" from becoming an empty name.
  std::string shown = dir.size() > 1 && dir.back() == '/' ? dir.substr(0, dir.size() - 1) : dir;
  // A folder holding the game's description instead of its built data is a likely mix-up, so the
  // message tells the user how to get from one to the other.
  if (KindOfFile(FindDataFile(dir, "database.json")) == TFileKind::Regular)
    return "No game was found in " + shown +
           ": it holds a game description (database.json), not a game. Build the game with "
           "\"velkor-forge build " +
           shown + " OUT\" and play it with \"velkor --game OUT\".";
  return "No game was found in " + shown + ": it holds no " + kDataBaseFile + ".";
}

}  // namespace

// Builds nothing yet. The work is split between FormCreate and FormShow so that RunVelkor can
// attach its tick and report-key callbacks to GameDraw after the first and before the second.
TFormLcfGameMain::TFormLcfGameMain(platform::Platform& platform, const TStartupOptions& options)
    : platform_(platform), options_(options) {}

// Covers the ways out of RunVelkor that do not call FormDestroy themselves, such as an abort or an
// error. After a normal run this is the second call, which finds the pointers empty and the
// sections already unregistered.
TFormLcfGameMain::~TFormLcfGameMain() {
  FormDestroy();
}

// Sets up what is needed before game data is read: the drawing object, the play modes taken from
// the command words, the screen mode and the caption. RunVelkor reads the title right afterwards
// for its message boxes.
void TFormLcfGameMain::FormCreate() {
  draw_ = std::make_unique<TOrvaneDraw>(platform_);
  GameDraw = draw_.get();
  // This is how the frame loop gets started: GameDraw->Run is called by RunVelkor, and
  // OrvaneDrawMain is reached through this callback.
  draw_->OnMain = [this] { OrvaneDrawMain(); };
  draw_->SetFrameRate(60);
  draw_->SetMaxLag(20);
  draw_->SetScreenZoom(true);
  draw_->UseMovie = true;

  // The words "BattleTest", "HideTitle" and "Window" in places 1 to 3 set both BattleTestMode and
  // TestPlayMode, clear NormalPlayMode and ShowTitle, and open a window. A battle test counts as a
  // test play, so code that asks for TestPlayMode covers both.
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
  // GameDir ends in a slash, and the filename of a path like "/games/demo/" is empty. Without the
  // slash it is "demo".
  std::string dir = GameDir.substr(0, GameDir.size() - 1);
  GameFolderName = fs::path(dir).filename().string();
}

// Creates the game's objects in order of dependence: settings and audio, input, map tree and
// database, the runtime state, and finally the scenes that work on that state. Several objects
// keep raw pointers to earlier ones, so an object may move up only if what it refers to still
// comes before it, and FormDestroy has to mirror the change.
void TFormLcfGameMain::FormShow() {
  UseFontFolder();
  if (!options_.mute) WarnOfMissingSoundFont();
  TAudioConfig audio;
  audio.mute = options_.mute;
  UseMovie = !options_.skipMovies;
  ClearMovieRecord();
  // Without a setting the volume is 100; values outside the range are pulled to its ends, so 150
  // becomes 100 and -5 becomes 0.
  audio.volume =
      std::clamp(TIniFile(UserSettingsPath()).ReadInteger("Velkor", "Volume", 100), 0, 100);
  audio.headless = options_.headless;
  audio.outputPath = options_.audioOut;
  SetAudioConfig(audio);
  MelornCreate();
  MelornInitMidi();
  MelornInitWave();
  // What counts is whether a seed was given, so 0 is a usable seed. Otherwise the clock, cut down
  // to 32 bits, makes the random numbers differ from run to run.
  SeedRandom(options_.seed ? *options_.seed
                           : static_cast<uint32_t>(
                                 std::chrono::system_clock::now().time_since_epoch().count()));
  input_ = std::make_unique<TMultiInput>(platform_);
  GameInput = input_.get();
  draw_->OnInputEvent = [this](const platform::Event& e) { input_->HandleEvent(e); };
  mapTree_ = std::make_unique<TLcfMapTree>();
  // The global is set before LoadMapTree, which is given just the folder and no object to fill.
  // The same order holds for the database below.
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
  // The screen keeps the address of a list inside dataBase_, so the database has to outlive it.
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
  saveData_ = std::make_unique<TLcfgSaveData>();
  GameSaveData = saveData_.get();
  // A section consists of its id, the live record, a way to reset it, a maker of scratch records
  // and a step to run after loading. The record is passed as a raw pointer, which is why
  // FormDestroy frees saveData_ before system_ and screen_.
  saveData_->AddSection({101, system_.get(), [this] { system_->Reset(); },
                         [] { return std::make_unique<TLcfgSystem>(); },
                         [this] { system_->AfterLoad(); }});
  saveData_->AddSection({102, screen_.get(), [this] { screen_->Reset(); },
                         [] { return std::make_unique<TLcfgScreen>(); },
                         [this] { screen_->AfterLoad(); }});
  messagePool_ = std::make_unique<TLcfMessagePool>();
  MessagePool = messagePool_.get();
  // Level-up and skill lines of heroes wait in the pool for the message window.
  HeroMessageLines = [](const std::string& line) {
    if (MessagePool) MessagePool->Add(line);
  };
  message_ = std::make_unique<TLcfMessageWindow>();
  GameMessage = message_.get();
  party_ = std::make_unique<TLcfgPartyState>();
  party_->Reset();
  // Vehicle kinds count from 1. GameShips is indexed by the kind itself, while ships_ starts at 0,
  // so the boat is GameShips[kBoat] and ships_[kBoat - 1].
  for (int kind = TLcfgShip::kBoat; kind <= TLcfgShip::kAirship; ++kind) {
    ships_[static_cast<size_t>(kind - 1)] = std::make_unique<TLcfgShip>(kind);
    GameShips[kind] = ships_[static_cast<size_t>(kind - 1)].get();
    GameShips[kind]->Reset();
  }
  teleport_ = std::make_unique<TLcfgTeleport>();
  GameTeleport = teleport_.get();
  panorama_ = std::make_unique<TLcfgPanorama>();
  GamePanorama = panorama_.get();
  // Comes after the party, vehicles, teleport and panorama objects exist, because the call is
  // handed just the container and the sections need live records to refer to.
  AddGameSections(*saveData_);
  // The index is the value of system_->Scene: 0 field, 1 menu, 2 battle, 3 shop, 4 name entry, 5
  // save files, 6 title, 7 game over, 8 debug. The same numbers are written out in the loop, the
  // reset and the state dumps, so they have to stay in step.
  scenes_[0] = std::make_unique<TLcfFieldScene>();
  scenes_[1] = std::make_unique<TLcfMenuScene>();
  auto saveScene = std::make_unique<TLcfSaveFileScene>();
  saveScene->OnSave = [this](int slot) { return SaveToSlot(slot); };
  // The true tells LoadUsedSlot that the music is fading already, so it does not start a fade of
  // its own.
  saveScene->OnLoad = [this](int slot) { LoadUsedSlot(slot, true); };
  saveScene->OnProblem = [this](const std::string& m) { ShowProblem(m); };
  scenes_[5] = std::move(saveScene);
  auto battle = std::make_unique<TLcfBattleScene>();
  // The field's encounters and battle commands hand their set-up over when the battle starts.
  battle->TakeSetup = [](TBattleSceneSetup& setup) {
    // False means that there is nothing to take over. In a battle test SetupBattleTest has written
    // the scene's set-up itself, and taking one from the field would replace it.
    if (BattleTestMode || !GameField) return false;
    const TBattleSetup& from = GameField->Battle;
    // Starting from a fresh set-up keeps values of the previous battle out of fields that are not
    // assigned below, such as ResultTarget when from.Result is null.
    setup = TBattleSceneSetup{};
    setup.GroupId = from.MonsterGroup;
    setup.BackdropName = from.Background;
    setup.EscapeAllowed = from.EscapeAllowed;
    setup.DefeatBranch = from.DefeatBranch;
    setup.PartyFirstStrike = from.FirstStrike;
    if (from.Result) setup.ResultTarget = TResultTarget(from.Result);
    setup.BackgroundLayout = from.BackgroundLayout;
    setup.Formation = from.Formation;
    setup.TerrainId = from.Terrain;
    setup.StartedByEvent = from.FromEvent;
    setup.ScreenWasDark = from.ScreenWasDark;
    return true;
  };
  scenes_[2] = std::move(battle);
  auto shop = std::make_unique<TLcfShopScene>();
  auto names = std::make_unique<TLcfNameScene>();
  // The raw pointers are taken before the scenes move into scenes_. Moving a unique_ptr changes
  // the owner but not the address, so they stay valid as long as the slots keep these scenes.
  HandScenesOver(shop.get(), names.get());
  scenes_[3] = std::move(shop);
  scenes_[4] = std::move(names);
  scenes_[8] = std::make_unique<TLcfDebugScene>();
  GameHandOver.Save = [] {
    if (TLcfSaveFileScene* save = SaveScene()) save->OpenFromEvent();
  };
  auto title = std::make_unique<TLcfTitleScene>();
  title->OnNewGame = [this] { NewGame(); };
  title->OnContinue = [this] {
    // The save scene is told that it was opened from the title before the scene number changes, so
    // its first update already runs in that mode.
    if (TLcfSaveFileScene* save = SaveScene()) save->OpenFromTitle();
    system_->Scene = 5;
  };
  titleScene_ = title.get();
  scenes_[6] = std::move(title);
  scenes_[7] = std::make_unique<TLcfGameOverScene>();
  // ResetGame calls Reset on the slots without a null check, so a slot nobody filled gets a plain
  // TLcfScene.
  for (auto& scene : scenes_)
    if (!scene) scene = std::make_unique<TLcfScene>();
  if (!options_.testScene.empty()) {
    auto scene = MakeTestScene(options_.testScene);
    if (!scene)
      throw ECommandLineError("there is no test scene \"" + options_.testScene + "\" (see --help)");
    // The test scene takes the title's slot because an ordinary start ends there: ResetGame sets
    // Scene to 6. The assignment destroys the title scene, so titleScene_ must be cleared, and the
    // "title" section then reports nothing.
    scenes_[6] = std::move(scene);
    titleScene_ = nullptr;
  }
  // Filled in after the last exchange above, so the table does not keep the address of a replaced
  // scene.
  for (size_t k = 0; k < scenes_.size(); ++k)
    SceneTable[k] = scenes_[k].get();
  RegisterShellState();
  RegisterStateSection("title", [this](nlohmann::json& j) {
    if (!titleScene_) return;
    j["initialised"] = titleScene_->Initialised;
    j["FirstEntry"] = titleScene_->FirstEntry;
    j["SaveExists"] = titleScene_->SaveExists;
    j["cursor"] = titleScene_->Commands.Index;
    j["logoShown"] = !NormalPlayMode && !TestPlayMode;
  });
  RegisterStateSection("save", [](nlohmann::json& j) { DumpSaveState(GameSaveFolder(), j); });
  // The sections are keyed by their id, so the system state appears under "101" and the screen
  // under "102".
  RegisterStateSection("saveData", [this](nlohmann::json& j) {
    for (const TLcfgSaveData::TSection& s : saveData_->Sections())
      j[std::to_string(s.Id)] = nlohmann::json(RecordToJson(*s.Record, GameCodePage));
  });
  // Tells FormDestroy that the state sections were registered. If FormShow throws earlier, the
  // flag stays false and there is nothing to unregister.
  shown_ = true;
  if (PluginHost) PluginHost->SetMainWindow(true, title_);
  draw_->OnPresent = [] { hooks::DrawScreen(); };
  hooks::InitFinished();
}

// Takes ownership of the scene and destroys the one it replaces; SceneTable must be updated with
// it, or it would point to a freed object. A kind outside the array is ignored, and the scene
// passed in is destroyed.
void TFormLcfGameMain::SetScene(int kind, std::unique_ptr<TLcfScene> scene) {
  if (kind < 0 || kind >= static_cast<int>(scenes_.size())) return;
  scenes_[kind] = std::move(scene);
  SceneTable[kind] = scenes_[kind].get();
}

void TFormLcfGameMain::FormCloseQuery() {
  if (!draw_) return;
  // The drawing hook of the plug-ins is taken off first, so that nothing is drawn over the black
  // frames below.
  draw_->OnPresent = nullptr;
  // Both display buffers end black.
  for (int i = 0; i < 2; ++i) {
    draw_->Board().Clear();
    draw_->PresentFrame();
  }
  MelornRelease();
}

void TFormLcfGameMain::FormDestroy() {
  // Freed in the reverse order of creation, so nothing outlives what it refers to.
  if (shown_) {
    // The sections go before the objects, because their callbacks read the globals and members
    // cleared below.
    UnregisterShellState();
    UnregisterStateSection("title");
    UnregisterStateSection("save");
    UnregisterStateSection("saveData");
  }
  titleScene_ = nullptr;
  shown_ = false;
  // The table and the hand-over callbacks refer to scenes, so both are emptied before the scenes
  // are freed. The same pattern follows below: a global is set to null before its object goes, and
  // code that tests the global does not meet a half-destroyed object.
  SceneTable.fill(nullptr);
  GameHandOver = {};
  for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it)
    it->reset();
  GameMessage = nullptr;
  message_.reset();
  // The callback that feeds the message pool goes before the pool itself.
  HeroMessageLines = nullptr;
  MessagePool = nullptr;
  messagePool_.reset();
  GameSaveData = nullptr;
  // The container holds raw pointers to the records of its sections, so it goes before the state
  // objects that own them.
  saveData_.reset();
  TGameScriptWorld::Uninstall();
  scriptWorld_.reset();
  GameScripter = nullptr;
  scripter_.reset();
  GameCommonEvents = nullptr;
  commonEvents_.reset();
  GamePanorama = nullptr;
  panorama_.reset();
  GameTeleport = nullptr;
  teleport_.reset();
  for (int kind = TLcfgShip::kAirship; kind >= TLcfgShip::kBoat; --kind) {
    GameShips[kind] = nullptr;
    ships_[static_cast<size_t>(kind - 1)].reset();
  }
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

// Brings the game back to its starting point, both at launch and after a reset request: sound off,
// a black picture, state cleared, and then the choice of the first scene. That choice comes last
// because the resets before it also reset the system state, which holds the scene number.
void TFormLcfGameMain::ResetGame() {
  MelornStopMusic();
  MelornStopSound();
  TOrvaneBoard& board = draw_->Board();
  board.Clear();
  board.Brightness = 0;
  draw_->PresentFrame();
  saveData_->ResetAll();
  // Monsters, message window and message pool are not sections of the save container, so ResetAll
  // does not reach them.
  monsters_->Reset();
  message_->Hide();
  messagePool_->Clear();
  for (auto& scene : scenes_)
    scene->Reset();
  // F12 is the key that asks for a reset, so the game does not start again until it has been let
  // go.
  while (platform_.IsKeyDown(platform::Key::F12))
    draw_->WaitFrame();
  // At the 60 frames a second set in FormCreate, 20 frames keep the screen black for a third of a
  // second.
  for (int i = 0; i < 20; ++i)
    draw_->WaitFrame();
  if (BattleTestMode) {
    SetupBattleTest();
  } else if (options_.newGame && !startDone_) {
    // Straight into play, once per process: a reset comes back to the title.
    startDone_ = true;
    system_->Scene = 0;
    NewGame();
  } else if (options_.loadSlot && !startDone_) {
    // Marked before loading, because LoadUsedSlot waits for many frames and a reset can unwind it.
    // The next pass through here then goes to the title instead of loading again.
    startDone_ = true;
    LoadUsedSlot(options_.loadSlot);
  } else {
    system_->Scene = 6;
  }
}

void TFormLcfGameMain::NewGame() {
  saveData_->ResetAll();
  // Map id 0 stands for "no start position". The check comes before the party is placed, so no
  // attempt is made to load map 0.
  if (mapTree_->StartPosition.MapId(0) == 0) throw std::runtime_error(strings::kNoStartPosition);
  // What the save container does not hold starts again as well.
  monsters_->Reset();
  message_->Hide();
  messagePool_->Clear();
  // The party and its vehicles go onto the start map, which loads it with its events and music.
  mapState_->Hero = party_ ? &party_->Figure : nullptr;
  for (size_t k = 0; k < ships_.size(); ++k)
    mapState_->Vehicles[k] = ships_[k].get();
  party_->Figure.MoveToStart();
  mapState_->PreparePanorama();
  system_->Scene = 0;
  // Plug-ins hear of the new game last, when the party stands on its map and the field scene is
  // selected.
  hooks::NewGame();
}

// For failures that play survives, such as a save that could not be written. Unlike ReportFatal it
// returns to the caller and leaves the screen mode alone.
void TFormLcfGameMain::ShowProblem(const std::string& message) {
  const std::string text = DisplayText(message, GameCodePage);
  std::fprintf(stderr, "velkor: %s\n", text.c_str());
  platform_.ShowMessageBox(text, title_, platform::MessageBoxKind::Ok,
                           platform::MessageBoxIcon::Error);
}

bool TFormLcfGameMain::SaveToSlot(int slot) {
  const TSaveWriteResult result = saveData_->SaveGame(
      slot, SaveTimeAt(platform_.LocalClock()), [this](const std::string& m) { ShowProblem(m); });
  if (OnSaveEvent) OnSaveEvent("save");
  return result.Ok;
}

// Fades the music, waits, loads the slot and then enters the field, or goes to the title with a
// message when loading fails. A negative slot can arrive from the command line option, so the
// number is checked before it is used.
void TFormLcfGameMain::LoadUsedSlot(int slot, bool musicFading) {
  if (!musicFading) system_->FadeOutMusic(800);
  // At 60 frames a second 48 frames last 0.8 seconds, as long as a fade of 800 milliseconds, so
  // the music is stopped after it has faded. The 16 frames below add about a quarter of a second
  // of silence.
  for (int i = 0; i < 48; ++i)
    draw_->WaitFrame();
  system_->StopMusic();
  for (int i = 0; i < 16; ++i)
    draw_->WaitFrame();
  std::string error;
  // A slot below 1 does not reach LoadGame, so error is still empty and gets its own text: "The
  // game could not be loaded: no slot is used."
  if (slot < 1 || !saveData_->LoadGame(slot, error)) {
    // Nothing was changed: the player is back on the title and may pick again.
    if (error.empty()) error = "no slot is used";
    // Reasons that are sentences of their own keep their one full stop.
    if (error.back() != '.') error += '.';
    ShowProblem("The game could not be loaded: " + error);
    system_->PlaySystemSound(kSoundBuzzer);
    system_->Scene = 6;
    return;
  }
  // Set after the load, since the system state is itself one of the loaded sections.
  system_->Scene = 0;
  // Works on a copy, so that the fade-in can be set to 0 for this start without changing the music
  // held in the system state.
  TLcfMusic music = system_->CurrentMusic;
  music.FadeIn = 0;
  system_->PlayMusic(music, true);
  mapState_->RefreshPages();
  if (OnSaveEvent) OnSaveEvent("load");
  scenes_[0]->FadeIn(3.0);
}

// Prepares a battle from the command words instead of from the field: it checks the numbers, fills
// the battle scene's set-up, builds the test party and fills the bag. Words 5, 0, 2 and 3 mean
// group 5, backdrop selection 0, formation 2 and terrain 3.
void TFormLcfGameMain::SetupBattleTest() {
  system_->Scene = 2;
  // Words 4 to 7: monster group, backdrop selection, formation, terrain.
  int numbers[4] = {};
  for (size_t n = 4; n <= 7; ++n) {
    const std::string word = options_.Word(n);
    size_t used = 0;
    try {
      // stoi stops at the first character that is no digit and reports how much it read. For "12x"
      // used is 2 while the word has 3 characters, so the check below refuses it, as it does a
      // missing word.
      numbers[n - 4] = std::stoi(word, &used);
    } catch (const std::exception&) {
      used = 0;
    }
    if (word.empty() || used != word.size()) throw std::runtime_error(strings::kNoMonsterGroup);
  }
  if (!BattleScene) return;
  TBattleSceneSetup& setup = BattleScene->Setup;
  setup = TBattleSceneSetup{};
  setup.GroupId = numbers[0];
  setup.Formation = numbers[2] >= 0 && numbers[2] <= 4 ? numbers[2] : 0;
  setup.TerrainId = numbers[3];
  // A terrain number of 0 or less names no terrain and is not looked up; ground is then null and
  // the test backdrop is used.
  const TLcfGroundItem* ground = numbers[3] > 0 ? dataBase_->Ground.FindItem(numbers[3]) : nullptr;
  // The terrain's backdrop needs three things: backdrop selection 0, a database Placement of 1 and
  // a known terrain. With 0 and terrain 3 the backdrop of ground 3 is shown; with selection 1 it
  // is TestBackdrop.
  setup.BackdropName = numbers[1] == 0 && dataBase_->Battle.Placement == 1 && ground
                           ? ground->Backdrop
                           : dataBase_->System.TestBackdrop;
  // The test party: each entry's hero at its level with what it may wear; an entry naming no
  // hero is passed over.
  TLcfgPartyInfo& info = party_->Info;
  // Members are taken from the front until nobody is left, so the test party does not mix with the
  // starting party.
  while (info.MemberCount() > 0)
    info.RemoveMember(info.MemberId(0));
  const TLcfTestPlayer& test = dataBase_->System.TestParty;
  for (int i = 0; i < test.Count() && info.MemberCount() < TLcfgPartyInfo::kMaxMembers; ++i) {
    const TLcfTestPlayerItem& entry = *test.ItemAt(i);
    if (!party_->Heroes.FindItem(entry.HeroId)) continue;
    info.AddMember(entry.HeroId);
    TLcfgPlayerItem& hero = party_->Heroes.Hero(entry.HeroId);
    // At most one of the two lines applies. A hero at level 1 with an entry for 10 is raised by 9;
    // one at level 5 with an entry for 3 is lowered by 2.
    if (entry.Level > hero.Level) hero.RaiseLevel(entry.Level - hero.Level, false);
    if (entry.Level < hero.Level) hero.LowerLevel(hero.Level - entry.Level);
    // The five slots are emptied first, so a slot whose entry is 0 or cannot be worn ends up bare
    // instead of keeping the hero's starting equipment.
    for (int slot = 0; slot < 5; ++slot)
      hero.SetEquipmentRaw(slot, 0);
    for (int slot = 0; slot < 5; ++slot)
      if (entry.Equipment[slot] > 0 && hero.CanEquip(slot, entry.Equipment[slot]))
        hero.Equip(slot, entry.Equipment[slot]);
    // Recovery comes last, when level and equipment are settled.
    hero.FullRecovery();
  }
  // Tops up items that can be used right now to 99: with 3 held, 96 are added. It runs after the
  // party is complete, since the question is put to the party's own record.
  for (int id = 1; id <= dataBase_->Item.Count(); ++id)
    if (info.ItemUsableNow(id)) info.GainItem(id, 99 - info.HeldCount(id));
  system_->PlayMusic(system_->GetMusic(kMusicBattle));
  system_->PlaySystemSound(kSoundBattleStart);
}

// Runs the game one frame at a time. In ordinary play the condition stays true, and the loop ends
// by an exception such as EOrvaneDrawAbort; a battle test leaves it as soon as the scene is no
// longer 2.
void TFormLcfGameMain::OrvaneDrawMain() {
  ResetGame();
  while (!BattleTestMode || system_->Scene == 2) {
    // The number is kept for the whole pass, because Update may change system_->Scene, and the
    // comparison below needs the old value.
    int k = system_->Scene;
    system_->CountFrame();
    input_->UpdateFrame();
    // A scene number past the end of the array gives null; the pass then updates and draws nothing
    // but still waits for its frame.
    TLcfScene* scene = k < static_cast<int>(scenes_.size()) ? scenes_[k].get() : nullptr;
    if (scene) scene->Update();
    hooks::Frame(k);
    if (system_->Scene != k) continue;  // the new scene's first update runs at once
    // When FrameMayDraw refuses, the picture is skipped but not the update or the wait, so game
    // time goes on at its usual pace.
    if (scene && FrameMayDraw()) {
      scene->Draw();
      draw_->PresentFrame();
    }
    draw_->WaitFrame();
  }
  // The test battle is over: the main window closes.
  draw_->Terminate();
}

// Returns the folder with a slash at its end, or an empty string. A folder named by the option has
// no fallback: if it does not exist, the result is empty. Without the option the current folder is
// taken if it holds the database file, then a demo game beside or near the executable.
std::string ResolveGameDir(const std::string& option) {
  std::error_code ec;
  if (!option.empty()) {
    // Made absolute and normalised, so "../demo" given in "/games/x" becomes "/games/demo/" and
    // still holds after the program changes its current folder.
    fs::path path = fs::absolute(option, ec);
    return IsFolder(path.string()) ? WithSlash(path.lexically_normal().string()) : "";
  }
  fs::path cwd = fs::current_path(ec);
  if (!ec && fs::exists(FindDataFile(cwd.string(), kDataBaseFile), ec))
    return WithSlash(cwd.string());
  std::string exe = platform::ExecutableFolder();
  for (const std::string& candidate : {exe + "games/demo", exe + "../share/velkor/games/demo"}) {
    // A candidate just has to be a folder here; whether it holds a game is checked by NoGameIn in
    // the caller.
    if (IsFolder(candidate)) return WithSlash(fs::path(candidate).lexically_normal().string());
  }
  return "";
}

// Plays one session and returns the exit status: 0 after a normal end or a silent abort, 1 after a
// failure, 2 after a mistake on the command line. configure, which may be empty, gets the finished
// form just before the first frame, so a caller can exchange scenes or add callbacks.
int RunVelkor(const TStartupOptions& given, platform::Platform& machine,
              const std::function<void(TFormLcfGameMain&)>& configure) {
  // Stands in for the game's title in message boxes until FormCreate has read the real one.
  std::string caption = strings::kDefaultTitle;
  std::unique_ptr<TPlaySession> session;
  try {
    session = std::make_unique<TPlaySession>(given, machine);
  } catch (const ECommandLineError& e) {
    std::fprintf(stderr, "velkor: %s\n", e.what());
    return 2;
  } catch (const std::exception& e) {
    return ReportFatal(&machine, caption, e.what());
  }
  const TStartupOptions& options = session->Options();
  // The game talks to the session's platform, while machine stays the one passed in; reports use
  // its clock and its message box so that they leave no trace in a recording.
  platform::Platform& platform = session->Platform();
  platform::HeadlessPlatform* headless = session->Headless();
  // A replay may bring another code page than the one given. It has to be in force before the
  // title and the game data are read.
  if (session->Replaying() && options.codePage && options.codePage != given.codePage)
    SetGameCodePage(options.codePage);
  // A report names the folder it was written to; a replay writes none.
  auto report = [&session, &machine](const std::string& error) -> std::string {
    if (session->Replaying() || !session->Writer()) return "";
    const std::string folder = platform::StateFolder();
    if (folder.empty()) return "";
    return WriteBugReport(folder + "reports", machine.LocalClock(), session->Writer(), error);
  };
  // Declared outside the block that holds the form, so it outlives it: the tick and save callbacks
  // keep a raw pointer to the player.
  std::unique_ptr<THeadlessPlayer> player;
  try {
    if (!ReadFullPackageFlag() && GetRuntimePackageDir().empty()) {
      std::fprintf(stderr, "velkor: %s\n", strings::kPackageMissing);
      platform.ShowMessageBox(strings::kPackageMissing, strings::kPackageCaption,
                              platform::MessageBoxKind::Ok, platform::MessageBoxIcon::Error);
      return 1;
    }
    // Plug-ins come first, before any game object exists, and go last.
    TPluginHost plugins;
    TPluginChoices choices;
    choices.pluginDirs = options.pluginDirs;
    choices.disabled = options.noPlugins;
    ReadPluginChoices(choices);
    plugins.Load(choices, GameDir);
    RegisterStateSection("plugins", [&plugins](nlohmann::json& j) { plugins.Dump(j); });
    // Objects are destroyed in reverse order of declaration. The form goes first, then this helper
    // removes the section whose callback refers to plugins, and then the plug-in host itself goes.
    struct TUnregister {
      ~TUnregister() { UnregisterStateSection("plugins"); }
    } unregister;
    plugins.Startup();
    TFormLcfGameMain form(platform, options);
    try {
      form.FormCreate();
      caption = form.Title();
      if (headless) {
        player = std::make_unique<THeadlessPlayer>(*headless, options);
        player->Prepare();
      }
      // The headless player acts between BeginTick and EndTick, so its input falls within the
      // session's tick. player is null in a window session, and the session then brackets the tick
      // alone.
      GameDraw->OnTick = [s = session.get(), p = player.get()](uint64_t tick) {
        s->BeginTick(tick);
        if (p) p->OnTick(tick);
        s->EndTick(tick);
      };
      // Asks the machine itself, not the recorder: writing a report is no part of the game.
      GameDraw->OnReportKey = [&report, &machine, &caption] {
        const std::string folder = report("");
        const std::string text =
            folder.empty() ? std::string("No bug report was written: the session is not recorded.")
                           : "A bug report was written to " + folder + ".";
        std::fprintf(stderr, "velkor: %s\n", text.c_str());
        machine.ShowMessageBox(text, caption, platform::MessageBoxKind::Ok,
                               platform::MessageBoxIcon::Information);
      };
      form.FormShow();
      if (player) {
        // The two are tied in both directions: the player saves through the form, and the form
        // tells the player when a save or load has happened.
        player->Save = [&form](int slot) { form.SaveToSlot(slot); };
        form.OnSaveEvent = [p = player.get()](const std::string& event) { p->SaveEvent(event); };
      }
      if (configure) configure(form);
      GameDraw->Run();
      // The end of the run is a close request too, before the end dump.
      hooks::CloseRequested();
      // Must come before FormDestroy, which unregisters the state sections and frees the objects
      // that the end dump reads.
      if (player) player->Finish(GameDraw->Ticks());
      form.FormCloseQuery();
      form.FormDestroy();
      return 0;
    } catch (const EAbort&) {
      // An abort is a quiet way to stop, so there is no message and the status is 0. The form's
      // destructor does the rest of the clean-up.
      form.FormCloseQuery();
      return 0;
    } catch (const std::bad_alloc&) {
      // bad_alloc is also a std::exception, so it has to be caught ahead of the general handler.
      // It gets a fixed text and no report, unlike the errors handled below.
      return ReportFatal(&platform, caption, strings::kInsufficientMemory);
    } catch (const ECommandLineError& e) {
      // The caller's mistake, not the game's: no box, and the status says so.
      std::fprintf(stderr, "velkor: %s\n", DisplayText(e.what(), GameCodePage).c_str());
      return 2;
    } catch (const std::exception& e) {
      // The form is still alive in this handler, so the report can dump the state and picture of
      // the game as it failed. That is why it is written here and not in the outer handler.
      const std::string folder = report(e.what());
      return ReportFatal(
          &platform, caption,
          folder.empty() ? std::string(e.what())
                         : std::string(e.what()) + "\nA bug report was written to " + folder + ".");
    }
  } catch (const std::exception& e) {
    // Reached by errors outside the inner block, such as those from loading plug-ins. Unwinding
    // has destroyed the form if there was one, so no report is written here.
    return ReportFatal(&platform, caption, e.what());
  }
}

int RunVelkor(int argc, char** argv) {
  TStartupOptions options;
  std::error_code ec;
  // Taken before the program moves into the game folder below, because relative paths on the
  // command line are meant from where the user started it.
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
  // Answered before a game folder is looked for, so the help text can be read from anywhere.
  if (options.help) {
    std::fputs(StartupHelpText().c_str(), stdout);
    return 0;
  }
  // If the starting folder could not be read, the paths are left as they were typed. The step has
  // to precede both ResolveGameDir and the change of folder.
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
    // Set before the session starts, since the title and messages are converted with it.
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
  // Window play records itself, so a bug report can carry the session; the last few are kept.
  if (!options.headless && options.replayFile.empty() && options.recordFile.empty() &&
      RecordingSessions() && !platform::StateFolder().empty())
    options.recordFile = NewSessionRecording(platform::StateFolder() + "reports/sessions",
                                             platform->LocalClock(), kKeptSessions);
  // The platform is owned here and passed by reference, so it outlives the session and the form
  // that use it.
  return RunVelkor(options, *platform);
}

}  // namespace velkor
