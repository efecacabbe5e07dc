// The title and game-over scenes on a headless run of a small game: the logo and its waits,
// the window's place, colours and cursor, and what each command leads to.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/CatalogFiles.h"
#include "data/GameData.h"
#include "data/LD_DataBase.h"
#include "data/SampleData.h"
#include "graphics/FileBytes.h"
#include "graphics/GR_System.h"
#include "graphics/LGD_Screen.h"
#include "platform/HeadlessPlatform.h"
#include "platform/Keys.h"
#include "save/LGD_SaveHeader.h"
#include "save/SaveCheck.h"
#include "save/SaveFile.h"
#include "shell/Errors.h"
#include "shell/GameMain.h"
#include "shell/LS_GameOver.h"
#include "shell/LS_Title.h"
#include "shell/OrvaneDraw.h"
#include "shell/Settings.h"
#include "support/ShellFixture.h"
#include "support/TempDir.h"
#include "world/LGD_Character.h"
#include "world/LGD_System.h"

namespace velkor {
namespace {

using testing::TempDir;

TLcfTitleScene* Title() {
  return dynamic_cast<TLcfTitleScene*>(SceneTable[6]);
}

class TitleRun : public ::testing::Test {
 protected:
  TitleRun() {
    game.Write("Velkor.ini", "[Velkor]\nGameTitle=Probe\nFullPackageFlag=1\n");
    WriteDemoGame(game.dir());
    // New Game walks onto the start map, which draws with the built demo's sheets.
    for (const char* folder : {"ChipSet", "CharSet", "FaceSet", "Panorama", "Picture"})
      std::filesystem::copy(std::string(VELKOR_BINARY_DIR) + "/games/demo/" + folder,
                            game.dir() + folder, std::filesystem::copy_options::recursive);
    TLcfDataBase db;
    MakeDemoDataBase(db);
    db.System.Music[kMusicTitle].FileName = "Title";
    WriteDataFile(game.dir() + kDataBaseFile, db.SaveToBytes());
    GameDir = game.dir();
    setenv("VELKOR_CONFIG_FILE", (game.dir() + "user.ini").c_str(), 1);
    setenv("VELKOR_SOUNDFONT", "/usr/share/sounds/sf2/TimGM6mb.sf2", 1);
  }
  ~TitleRun() override {
    unsetenv("VELKOR_CONFIG_FILE");
    unsetenv("VELKOR_SOUNDFONT");
    BattleTestMode = TestPlayMode = false;
    NormalPlayMode = ShowTitle = true;
  }

  // Runs the game headless for frames ticks with the script's keys; watch runs at every
  // presentation.
  int Run(std::vector<std::string> words, uint64_t frames, const std::string& keys,
          const std::function<void()>& watch = {}) {
    TStartupOptions options;
    options.words = std::move(words);
    options.headless = true;
    options.frames = frames;
    options.seed = 1;
    options.mute = true;
    if (!keys.empty()) options.inputFile = game.Write("keys.txt", keys);
    platform::HeadlessPlatform fresh;
    int rc = RunVelkor(options, fresh, [&](TFormLcfGameMain&) {
      GameDraw->OnPresent = [&] {
        if (watch) watch();
      };
    });
    lastMessage = fresh.lastMessage();
    return rc;
  }

  // A used slot in the game folder; broken: a section after the header runs past the end.
  void WriteUsedSlot(int slot, bool broken) {
    TLcfgSaveHeader header;
    header.SaveTime = 36892.5;
    header.LeaderName = "Aren";
    TLcfgSystem system;
    TLcfgScreen screen;
    // The rest of the game's sections as a new game leaves them, the party on map 1.
    std::vector<std::unique_ptr<TCatalogBaseItem>> rest;
    std::vector<TSaveSection> all = {{kSaveHeaderSection, &header}, {101, &system}, {102, &screen}};
    for (int id = 103; id <= kLastSaveSection; ++id) {
      rest.push_back(MakeSaveRecord(id));
      all.push_back({id, rest.back().get()});
    }
    static_cast<TLcfgCharacter&>(*rest[1]).MapId = 1;
    std::vector<uint8_t> bytes =
        broken ? WriteSaveBytes({{kSaveHeaderSection, &header}}) : WriteSaveBytes(all);
    if (broken) bytes.insert(bytes.end(), {101, 50, 1, 2, 3});
    char name[16];
    std::snprintf(name, sizeof name, "Save%.2d.lsd", slot);
    ASSERT_TRUE(WriteFileBytes(game.dir() + name, bytes));
  }

  TempDir game;
  uint64_t lastTick = 0;
  std::string lastMessage;
};

// The first presentation that shows the title's window fully lit.
struct FirstWindow {
  int64_t tick = -1;
  int y = -1;
  void operator()() {
    TLcfTitleScene* t = Title();
    if (tick < 0 && t && t->Commands.IsVisible() && GameDraw->Board().Brightness == 100) {
      tick = static_cast<int64_t>(GameDraw->Ticks());
      y = t->Commands.Y;
    }
  }
};

TEST_F(TitleRun, TheLogoShowsInNormalPlayOnlyAndAHeldDecisionCutsItsWaitShort) {
  struct Case {
    const char* what;
    std::vector<std::string> words;
    std::string keys;
    int64_t windowTick;
  } cases[] = {
      // 20 frames of reset; the logo: 10 frames, a 10-frame fade-in, 20 frames, 60 frames, a
      // 10-frame fade-out; then the title picture fades in by 3 a frame (34 frames).
      {"normal play", {}, "", 20 + 10 + 10 + 20 + 60 + 10 + 34},
      // Held from the start: the 60-frame wait ends in its first frame.
      {"decision held", {}, "0 Return 100\n", 20 + 10 + 10 + 20 + 10 + 34},
      // Pressed while the wait runs (it starts at tick 60): seen by the snapshot of tick 71,
      // the wait's twelfth frame, which ends it.
      {"decision pressed during the wait", {}, "70 Return 100\n", 20 + 10 + 10 + 20 + 11 + 10 + 34},
      {"test play", {"TestPlay"}, "", 20 + 34},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FirstWindow first;
    ASSERT_EQ(Run(c.words, 300, c.keys, [&] { first(); }), 0);
    EXPECT_EQ(first.tick, c.windowTick);
    EXPECT_EQ(first.y, 148);
    // The logo shows once per process, and not at all in a test play.
    EXPECT_FALSE(NormalPlayMode);
    NormalPlayMode = true;
  }
}

TEST_F(TitleRun, HideTitleShowsTheWindowHigherOnTheBackgroundWithoutMusic) {
  for (bool hide : {false, true}) {
    SCOPED_TRACE(hide ? "HideTitle" : "title shown");
    FirstWindow first;
    std::string music;
    uint16_t corner = 0, background = 0;
    ASSERT_EQ(Run({"TestPlay", hide ? "HideTitle" : ""}, 120, "",
                  [&] {
                    first();
                    if (GameDraw->Ticks() != 100) return;
                    music = GameSystem->CurrentMusic.FileName;
                    corner = GameDraw->Board().Pixel(0, 0);
                    TPaletteEntry b = GameSystem->Graphic->BackgroundColor();
                    background = GameDraw->Board().AdjustedColor(b.Red, b.Green, b.Blue);
                  }),
              0);
    // Without the title the window is set up at once and lit by the fade-in by 20 a frame in
    // its fifth frame; with it, the picture first fades in by 3 (34 frames).
    EXPECT_EQ(first.y, hide ? 88 : 148);
    EXPECT_EQ(first.tick, hide ? 20 + 4 : 20 + 34);
    EXPECT_EQ(music, hide ? kSoundOff : "Title");
    if (hide)
      EXPECT_EQ(corner, background);
    else
      EXPECT_NE(corner, background);  // the title picture's sky
  }
}

// What the title scene shows at one tick.
struct TitleAt {
  uint64_t tick;
  bool seen = false;
  int scene = -1, color = -1, index = -1, openStep = -1;
  bool initialised = false, firstEntry = false, saveExists = false;
  void operator()() {
    TLcfTitleScene* t = Title();
    if (GameDraw->Ticks() != tick || !t) return;
    seen = true;
    scene = GameSystem->Scene;
    color = t->Commands.Colors[1];
    index = t->Commands.Index;
    openStep = t->Commands.OpenStep;
    initialised = t->Initialised;
    firstEntry = t->FirstEntry;
    saveExists = t->SaveExists;
  }
};

TEST_F(TitleRun, ContinueIsGreyWithoutASaveAndTheTitleStays) {
  // Test play: the window opens at tick 54 and is ready 7 frames later. Down at 70 moves to
  // continue; the decision at 80 gets the buzzer only.
  TitleAt at{95};
  ASSERT_EQ(Run({"TestPlay"}, 100, "70 Down\n80 Return\n", [&] { at(); }), 0);
  ASSERT_TRUE(at.seen);
  EXPECT_EQ(at.scene, 6);
  EXPECT_TRUE(at.initialised);
  EXPECT_TRUE(at.firstEntry);
  EXPECT_FALSE(at.saveExists);
  EXPECT_EQ(at.color, 3);
  EXPECT_EQ(at.index, 1);
}

TEST_F(TitleRun, ContinueLoadsTheNewestSlot) {
  WriteUsedSlot(3, false);
  // Continue chosen at tick 80 (seen at 81): the title leaves (a fade-out of 20 in 5 frames),
  // the music fades for 48 frames and 16 more pass, then the file is read and the map fades in.
  int64_t mapTick = -1;
  bool titleSeen = false;
  ASSERT_EQ(Run({"TestPlay"}, 200, "70 Down\n80 Return\n",
                [&] {
                  titleSeen = titleSeen || GameSystem->Scene == 6;
                  if (titleSeen && mapTick < 0 && GameSystem->Scene == 0)
                    mapTick = static_cast<int64_t>(GameDraw->Ticks());
                }),
            0);
  EXPECT_EQ(mapTick, 81 + 5 + 48 + 16);
}

TEST_F(TitleRun, ASlotThatLooksUsedButFailsToLoadBringsTheTitleBackOnContinue) {
  WriteUsedSlot(3, true);
  // As above, but the file breaks after its header: a box, and the title is entered again at
  // once (tick 150): no logo, no opening, the cursor on continue.
  TitleAt before{75}, after{170};
  ASSERT_EQ(Run({"TestPlay"}, 180, "70 Down\n80 Return\n",
                [&] {
                  before();
                  after();
                }),
            0);
  ASSERT_TRUE(before.seen && after.seen);
  EXPECT_TRUE(before.saveExists);
  EXPECT_EQ(before.color, 0);
  EXPECT_TRUE(before.firstEntry);
  EXPECT_EQ(after.scene, 6);
  EXPECT_TRUE(after.initialised);
  EXPECT_FALSE(after.firstEntry);
  EXPECT_EQ(after.index, 1);
  EXPECT_EQ(after.openStep, 8);
  EXPECT_NE(lastMessage.find("The game could not be loaded: " + game.dir() + "Save03.lsd"),
            std::string::npos)
      << lastMessage;
}

TEST_F(TitleRun, EndGameClosesWithStatusZeroAfterItsFade) {
  // Test play: ready by tick 61. Two downs reach end game; the decision seen at tick 91 fades
  // out by 4 a frame (25 frames), then the next wait ends the run.
  ASSERT_EQ(Run({"TestPlay"}, 1000, "70 Down\n80 Down\n90 Return\n",
                [&] { lastTick = GameDraw->Ticks(); }),
            0);
  EXPECT_EQ(lastTick, 91u + 25u);
}

TEST_F(TitleRun, NewGameLeavesTheTitleForTheMap) {
  int64_t mapTick = -1;
  bool titleSeen = false, firstEntry = true;
  ASSERT_EQ(Run({"TestPlay"}, 400, "90 Return\n",
                [&] {
                  titleSeen = titleSeen || GameSystem->Scene == 6;
                  if (titleSeen && mapTick < 0 && GameSystem->Scene == 0) {
                    mapTick = static_cast<int64_t>(GameDraw->Ticks());
                    firstEntry = Title()->FirstEntry;
                  }
                }),
            0);
  // Seen at 91: a 5-frame fade-out, 48 and 16 frames of waiting, then the map fades in; its
  // first picture is presented by that fade's first frame.
  EXPECT_EQ(mapTick, 91 + 5 + 48 + 16);
  EXPECT_FALSE(firstEntry);
}

TEST_F(TitleRun, NewGameWithoutAStartPositionIsAnError) {
  TLcfMapTree tree;
  MakeDemoMapTree(tree);
  tree.StartPosition.Pos[0][0] = 0;
  WriteDataFile(game.dir() + kMapTreeFile, SaveMapTreeBytes(tree));
  platform::HeadlessPlatform fresh;
  TStartupOptions options;
  options.words = {"TestPlay"};
  options.headless = true;
  options.frames = 400;
  options.mute = true;
  options.inputFile = game.Write("keys.txt", "90 Return\n");
  EXPECT_EQ(RunVelkor(options, fresh), 1);
  EXPECT_EQ(fresh.lastMessage(), "You must set a starting party position.");
}

class GameOverScene : public testing::ShellFixture {
 protected:
  GameOverScene() {
    db.System.GameOverGraphic = "";
    DataBase = &db;
  }
  ~GameOverScene() override { DataBase = nullptr; }
  TLcfDataBase db;
};

TEST_F(GameOverScene, FadesInOverAHundredFramesAndEitherKeyResetsTheGame) {
  for (platform::Key key : {platform::Key::Return, platform::Key::Escape}) {
    SCOPED_TRACE(std::string(platform::KeyName(key)));
    TLcfGameOverScene scene;
    scene.Reset();
    draw->Board().Brightness = 0;
    const uint64_t start = draw->Ticks();
    input->UpdateFrame();
    scene.Update();
    EXPECT_EQ(draw->Ticks() - start, 100u);
    EXPECT_EQ(draw->Board().Brightness, 100);
    // An empty name is no picture: the screen is black.
    EXPECT_EQ(draw->Board().Pixel(160, 120), 0);
    scene.Update();  // nothing pressed: it stays
    EXPECT_TRUE(scene.Initialised);
    PushKey(key, true);
    Pump();
    input->UpdateFrame();
    EXPECT_THROW(scene.Update(), EOrvaneDrawReset);
    EXPECT_EQ(draw->Board().Brightness, 0);
    EXPECT_FALSE(scene.Initialised);
    PushKey(key, false);
    Pump();
    input->UpdateFrame();
  }
}

}  // namespace
}  // namespace velkor
