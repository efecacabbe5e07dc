/*
 * Runs the whole program, first in process through RunVelkor on a headless platform, later as the
 * built executable through a shell. The fixture writes a small demo game; RunVelkor then calls the
 * test's callback before the first frame, where the test swaps scenes, looks at the start-up state
 * or throws. LogScene notes the tick of each call, so the timing tests can compare exact ticks.
 * Mode flags, the code page and the current folder belong to the process, so tests that change
 * them put them back.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "data/GameData.h"
#include "data/SampleData.h"
#include "platform/HeadlessPlatform.h"
#include "shell/Errors.h"
#include "shell/GameMain.h"
#include "shell/OrvaneDraw.h"
#include "shell/Settings.h"
#include "shell/Text.h"
#include "support/TempDir.h"
#include "world/LGD_System.h"

namespace velkor {
namespace {

using testing::TempDir;

// Records what the frame loop does with it.
class LogScene : public TLcfScene {
 public:
  // The log is held by reference and shared by the scenes of a test, which shows their order; it
  // must outlive the run.
  LogScene(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
  void Reset() override {
    TLcfScene::Reset();
    log_.push_back(name_ + ".reset@" + std::to_string(GameDraw->Ticks()));
  }
  void Update() override {
    log_.push_back(name_ + ".update@" + std::to_string(GameDraw->Ticks()));
    // The entry is written first, so a callback that counts entries already sees the current
    // update.
    if (onUpdate) onUpdate();
  }
  void Draw() override { log_.push_back(name_ + ".draw@" + std::to_string(GameDraw->Ticks())); }
  std::function<void()> onUpdate;

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

class Program : public ::testing::Test {
 protected:
  Program() {
    // FullPackageFlag=1 lets the game start without a runtime package; without it the start ends
    // with an error, as the bare game further down shows.
    game.Write("Velkor.ini", "[Velkor]\nGameTitle=Probe\nFullPackageFlag=1\n");
    WriteDemoGame(game.dir());
    GameDir = game.dir();
    setenv("VELKOR_CONFIG_FILE", (game.dir() + "user.ini").c_str(), 1);
    // The small SoundFont keeps the many start-ups of these tests quick.
    setenv("VELKOR_SOUNDFONT", "/usr/share/sounds/sf2/TimGM6mb.sf2", 1);
  }
  ~Program() override {
    unsetenv("VELKOR_CONFIG_FILE");
    unsetenv("VELKOR_SOUNDFONT");
  }

  // The run ends after the given number of frames, and the fixed seed keeps random numbers the
  // same from run to run.
  TStartupOptions Options(std::vector<std::string> words, uint64_t frames) {
    TStartupOptions options;
    options.words = std::move(words);
    options.headless = true;
    options.frames = frames;
    options.seed = 1;
    return options;
  }
  TempDir game;
  platform::HeadlessPlatform platform;
};

TEST_F(Program, ASceneThatHandsOverIsNotDrawnAndTheNextUpdatesAtOnce) {
  std::vector<std::string> log;
  TStartupOptions options = Options({}, 24);
  int rc = RunVelkor(options, platform, [&](TFormLcfGameMain& form) {
    auto title = std::make_unique<LogScene>("title", log);
    auto* t = title.get();
    t->onUpdate = [&log] {
      if (std::count_if(log.begin(), log.end(),
                        [](const std::string& s) { return s.rfind("title.update", 0) == 0; }) == 2)
        GameSystem->Scene = 0;
    };
    // The number is the one GameSystem->Scene selects: the game starts in 6, and setting 0 hands
    // over to the map.
    form.SetScene(6, std::move(title));
    form.SetScene(0, std::make_unique<LogScene>("map", log));
  });
  EXPECT_EQ(rc, 0);
  // The reset routine waits 20 frames, then the title runs; on its second update it hands
  // over to the map, which updates and draws in the same tick.
  std::vector<std::string> expected = {
      "map.reset@0",   "title.reset@0", "title.update@20", "title.draw@20", "title.update@21",
      "map.update@21", "map.draw@21",   "map.update@22",   "map.draw@22",   "map.update@23",
      "map.draw@23",   "map.update@24", "map.draw@24"};
  // No title.draw@21 is expected, because the scene changed during that tick's update. The resets
  // come in scene order, 0 before 6.
  EXPECT_EQ(log, expected);
}

// INT32_MAX + 1 would be undefined for a signed integer, so the step has to wrap without signed
// overflow. The test sets the highest value in the first update and expects INT32_MIN in the
// second and INT32_MIN + 1 in the third.
TEST_F(Program, TheFrameCounterWrapsAround) {
  std::vector<std::string> log;
  std::vector<int32_t> counts;
  int rc = RunVelkor(Options({}, 24), platform, [&](TFormLcfGameMain& form) {
    auto title = std::make_unique<LogScene>("title", log);
    title->onUpdate = [&counts] {
      counts.push_back(GameSystem->FrameCount);
      if (counts.size() == 1) GameSystem->FrameCount = INT32_MAX;
    };
    form.SetScene(6, std::move(title));
  });
  EXPECT_EQ(rc, 0);
  ASSERT_GE(counts.size(), 3u);
  EXPECT_EQ(counts[1], INT32_MIN);
  EXPECT_EQ(counts[2], INT32_MIN + 1);
}

TEST_F(Program, F12ResetsAndAHeldF12DelaysTheTitle) {
  // A hold of 1 gives the title's first update after the reset at tick 122, a hold of 50 at tick
  // 171, both inside the run of 200 frames.
  for (int hold : {1, 50}) {
    SCOPED_TRACE("held " + std::to_string(hold) + " ticks");
    // A script line gives the tick, the key and how many ticks it is held; the line starting with
    // # is a comment.
    std::string script = game.Write("in.txt", "# reset\n100 F12 " + std::to_string(hold) + "\n");
    std::vector<std::string> log;
    TStartupOptions options = Options({}, 200);
    options.inputFile = script;
    platform::HeadlessPlatform fresh;
    int rc = RunVelkor(options, fresh, [&](TFormLcfGameMain& form) {
      form.SetScene(6, std::make_unique<LogScene>("title", log));
    });
    EXPECT_EQ(rc, 0);
    std::vector<std::string> resets, firstUpdates;
    // True from a reset until the next update, so only the first update after each reset is kept.
    bool afterReset = true;
    for (const std::string& entry : log) {
      if (entry.rfind("title.reset", 0) == 0) {
        resets.push_back(entry);
        afterReset = true;
      } else if (entry.rfind("title.update", 0) == 0 && afterReset) {
        firstUpdates.push_back(entry);
        afterReset = false;
      }
    }
    ASSERT_EQ(resets.size(), 2u);
    EXPECT_EQ(resets[1], "title.reset@100");
    ASSERT_EQ(firstUpdates.size(), 2u);
    EXPECT_EQ(firstUpdates[0], "title.update@20");
    // Waits while F12 is down (its release is handled in the wait of tick 100 + hold), then
    // 20 frames more.
    EXPECT_EQ(firstUpdates[1], "title.update@" + std::to_string(100 + hold + 21));
  }
}

// Meaning goes by position, in exact letter case: first TestPlay or BattleTest, then HideTitle,
// then Window, then the numbers of a battle test. "Window" in first place and "testplay" are
// therefore ignored, and empty words hold a place open. BattleTest turns test play on as well.
TEST_F(Program, StartupWordsByPosition) {
  struct Case {
    std::vector<std::string> words;
    bool window;
    bool testPlay, battleTest, showTitle;
    int rc;
    int scene;
  } cases[] = {
      {{}, false, false, false, true, 0, 6},
      {{"TestPlay", "HideTitle", "Window"}, true, true, false, false, 0, 6},
      {{"testplay", "hidetitle", "window"}, false, false, false, true, 0, 6},
      {{"", "", "Window"}, true, false, false, true, 0, 6},
      {{"Window"}, false, false, false, true, 0, 6},
      {{"BattleTest", "", "Window", "1", "0", "0", "1"}, true, true, true, true, 0, 2},
      {{"BattleTest", "", "", "1", "0", "x", "1"}, false, true, true, true, 1, 2},
      {{"BattleTest"}, false, true, true, true, 1, 2},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const auto& w : c.words)
      joined += "[" + w + "]";
    SCOPED_TRACE(joined);
    platform::HeadlessPlatform fresh;
    TStartupOptions options = Options(c.words, 40);
    bool window = false;
    int scene = -1;
    int rc = RunVelkor(options, fresh, [&](TFormLcfGameMain&) {
      window = GameDraw->ScreenMode() == TScreenMode::smWindow;
      // Overwritten at each presented frame, so the last scene shown is what is compared. The 40
      // frames run past the 20-frame wait of the reset.
      GameDraw->OnPresent = [&] { scene = GameSystem->Scene; };
    });
    EXPECT_EQ(rc, c.rc);
    EXPECT_EQ(TestPlayMode, c.testPlay);
    EXPECT_EQ(NormalPlayMode, !c.testPlay);
    EXPECT_EQ(BattleTestMode, c.battleTest);
    EXPECT_EQ(ShowTitle, c.showTitle);
    if (c.rc == 0) {
      EXPECT_EQ(window, c.window);
      EXPECT_EQ(scene, c.scene);
    } else {
      EXPECT_EQ(fresh.lastMessage(),
                "Event script referenced a monster group that does not exist.");
      EXPECT_EQ(fresh.title(), "Probe");
    }
  }
  // The flags outlive RunVelkor, and later tests start from these values.
  BattleTestMode = TestPlayMode = false;
  NormalPlayMode = ShowTitle = true;
}

TEST_F(Program, OnlyCommandLineErrorsEndWithStatusTwo) {
  struct Case {
    const char* what;
    std::function<void()> fail;
    int rc;
    int boxes;
  } cases[] = {
      // A library call that rejects a value is an error of the game like any other.
      {"invalid_argument inside the game", [] { (void)std::stoi("no number"); }, 1, 1},
      {"runtime error", [] { throw std::runtime_error("broken"); }, 1, 1},
      {"command-line error", [] { throw ECommandLineError("bad word"); }, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::HeadlessPlatform fresh;
    TStartupOptions options = Options({}, 30);
    // The callback throws inside RunVelkor, which has to catch it and turn it into a status: 1
    // with a message box for an error of the game, 2 without a box for ECommandLineError.
    // std::stoi throws std::invalid_argument, which must not be taken for a bad command line.
    EXPECT_EQ(RunVelkor(options, fresh, [&](TFormLcfGameMain&) { c.fail(); }), c.rc);
    EXPECT_EQ(fresh.messageBoxes(), c.boxes);
  }
}

TEST_F(Program, CaptionAndMessageBoxesAreUtf8) {
  // "Schön" and "Bäume" in code page 1252: ö is 0xF6, ä is 0xE4.
  game.Write("Velkor.ini", "[Velkor]\nGameTitle=Sch\xF6n\nFullPackageFlag=1\n");
  const int savedCodePage = GameCodePage;
  // The caption and messages are converted from this code page, so it is set before the run: 0xF6
  // becomes C3 B6 and 0xE4 becomes C3 A4.
  GameCodePage = 1252;
  TStartupOptions options = Options({}, 30);
  int rc = RunVelkor(options, platform, [](TFormLcfGameMain&) {
    throw std::runtime_error("missing: CharSet/B\xE4ume8");
  });
  GameCodePage = savedCodePage;
  EXPECT_EQ(rc, 1);
  EXPECT_EQ(platform.title(), "Sch\xC3\xB6n");
  EXPECT_EQ(platform.lastMessage(), "missing: CharSet/B\xC3\xA4ume8");
}

TEST_F(Program, SettingsFileAndDataFilesInAnyLetterCase) {
  // A game copied from a file system that does not care about case.
  std::filesystem::remove(game.path() / "Velkor.ini");
  game.Write("VELKOR.INI", "[Velkor]\nGameTitle=Shouting\nFullPackageFlag=1\n");
  for (const char* name : {"Velkor.ldb", "Velkor.lmt", "Map0001.lmu"})
    std::filesystem::rename(game.path() / name, game.path() / AsciiLower(name));
  std::filesystem::rename(game.path() / "velkor.lmt", game.path() / "VELKOR.LMT");
  EXPECT_EQ(ReadGameTitle(), "Shouting");
  EXPECT_TRUE(ReadFullPackageFlag());
  unsetenv("VELKOR_RUNTIME_PACKAGE");
  int events = -1;
  int rc = RunVelkor(Options({}, 3), platform, [&](TFormLcfGameMain&) {
    LoadCurrentMap(GameDir, 1);
    events = CurrentMap->Events.Count();
  });
  EXPECT_EQ(rc, 0) << platform.lastMessage();
  EXPECT_EQ(platform.title(), "Shouting");
  EXPECT_GT(events, 0);

  // Without --game, the current folder is the game when it holds the data file in any case.
  TempDir here;
  here.Write("velkor.ldb");
  const auto saved = std::filesystem::current_path();
  // The current folder belongs to the whole process, so it is put back right after the call and
  // before the check.
  std::filesystem::current_path(here.path());
  std::string found = ResolveGameDir("");
  std::filesystem::current_path(saved);
  EXPECT_EQ(found, here.dir());
}

TEST(StartupOptions, RelativePathsAreTakenFromTheStartFolder) {
  std::vector<std::string> args = {
      "velkor",       "--headless",      "--game",       "../g",
      "--input",      "in.txt",          "--screenshot", "5:shots/a.png",
      "--dump-state", "end:/tmp/s.json", "--audio-out",  "./out.wav"};
  std::vector<char*> argv;
  // argv points into the strings of args, so args must not change while argv is in use.
  for (std::string& a : args)
    argv.push_back(a.data());
  TStartupOptions options = ParseStartupOptions(static_cast<int>(argv.size()), argv.data());
  // Paths are joined and tidied: ../g from /home/me/work becomes /home/me/g, and ./out.wav loses
  // its dot. The tick in front of a path, as in 5:shots/a.png, has been split off by the parser.
  ResolveOptionPaths(options, "/home/me/work");
  EXPECT_EQ(options.gameDir, "/home/me/g");
  EXPECT_EQ(options.inputFile, "/home/me/work/in.txt");
  EXPECT_EQ(options.screenshots.at(0).path, "/home/me/work/shots/a.png");
  EXPECT_EQ(options.stateDumps.at(0).path, "/tmp/s.json");  // absolute stays
  EXPECT_EQ(options.audioOut, "/home/me/work/out.wav");
}

// The executable itself: exit status and what it says.
struct ExeRun {
  // -1 when the pipe could not be opened or the shell did not exit normally. A run stopped by
  // timeout gives 124, which no case expects.
  int rc;
  std::string output;
};

// Runs velkor with the arguments (stopped after a minute, should it hang); the output holds
// standard output and, unless stdoutOnly, standard error. env goes before the command
// ("-u VAR VAR=value ...").
ExeRun RunExe(const std::string& args, const std::string& env = "", bool stdoutOnly = false) {
  // The parts are joined into one shell line unquoted, so args and env may each hold several
  // words. env changes what the child inherits from the fixture.
  std::string command = "env " + env + " timeout 60 " + std::string(VELKOR_EXE) + " " + args +
                        (stdoutOnly ? " 2>/dev/null" : " 2>&1");
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  char buffer[512];
  while (pipe && fgets(buffer, sizeof buffer, pipe))
    output += buffer;
  int status = pipe ? pclose(pipe) : -1;
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// Each row names the arguments, the expected status and a text the output must contain. The status
// is 0 for a run that ends normally, even with warnings, 1 for a failure of the game or its
// surroundings, and 2 for a command line or input script that cannot be used.
TEST_F(Program, ExitStatusOfTheExecutable) {
  TempDir bare;  // a game without FullPackageFlag and no runtime package anywhere
  bare.Write("Velkor.ini", "[Velkor]\nGameTitle=Bare\n");
  bare.Write("Velkor.ldb");
  TempDir empty, description, broken, fifo;
  empty.Write("Velkor.ini", "[Velkor]\nFullPackageFlag=1\n");
  description.Write("database.json", "{}");
  WriteDemoGame(broken.dir());
  broken.Write("Velkor.ini", "[Velkor]\nFullPackageFlag=1\n");
  // Replaces the demo game's data file with 13 bytes (1 + 10 + 2), so the folder still counts as a
  // game and the start fails on reading Velkor.ldb.
  broken.Write("Velkor.ldb", std::string("\x0bVelkorData\x01\x7f", 13));
  WriteDemoGame(fifo.dir());
  // Opening a FIFO waits for a writer, so the program has to refuse it before opening; otherwise
  // the run would last until the timeout.
  ASSERT_EQ(std::system(("mkfifo " + fifo.dir() + "Velkor.ini").c_str()), 0);
  std::string script = game.Write("bad.txt", "10 Return\nten Return\n");
  std::string config = game.Write("sf.ini", "[Velkor]\nSoundFont=/nonexistent/key.sf2\n");
  std::string gameArg = "--game " + game.path().string();
  std::string run = "--headless --frames 3 " + gameArg;
  // The child inherits this process's environment; a package set there would let the bare game
  // start.
  unsetenv("VELKOR_RUNTIME_PACKAGE");
  struct Case {
    std::string args;
    int rc;
    std::string says;
    std::string env = "";
  } cases[] = {
      {run, 0, ""},
      {"--headless --frames 3 --bogus " + gameArg, 2, "unknown option --bogus"},
      {"--frames 3 " + gameArg, 2, "need --headless"},
      {"--headless --frames x " + gameArg, 2, "--frames takes a number"},
      {"--headless --frames 30 --input " + script + " " + gameArg, 2, "bad.txt:2:"},
      {"--headless --frames 30 --input /nonexistent/in.txt " + gameArg, 2,
       "cannot read the input script /nonexistent/in.txt"},
      {"--headless --frames 30 --test-scene nope " + gameArg, 2, "no test scene \"nope\""},
      {"--headless --game /nonexistent/velkor", 1, "there is no game folder"},
      {"--headless --frames 3 --game " + bare.path().string(), 1,
       "The Quendari Runtime Package is not present or not registered."},
      {"--headless --frames 3 --game " + empty.path().string(), 1,
       "No game was found in " + empty.path().string() + ": it holds no Velkor.ldb."},
      {"--headless --frames 3 --game " + description.path().string(), 1,
       "velkor-forge build " + description.path().string() + " OUT"},
      {"--headless --frames 30 BattleTest " + gameArg, 1, "monster group"},
      // The set-up words must be whole numbers that fit.
      {"--headless --frames 30 BattleTest HideTitle Window x 0 0 0 " + gameArg, 1, "monster group"},
      {"--headless --frames 30 BattleTest HideTitle Window 1x 0 0 0 " + gameArg, 1,
       "monster group"},
      {"--headless --frames 30 BattleTest HideTitle Window 1 0 99999999999 0 " + gameArg, 1,
       "monster group"},
      {"--headless --frames 3 --game " + broken.path().string(), 1, "Velkor.ldb"},
      {"--headless --frames 3 --game " + fifo.path().string(), 1,
       "The settings file " + fifo.dir() + "Velkor.ini is not a regular file"},
      // Files that cannot be written: a missing folder is found at once, a folder in the way
      // of the file when it is written.
      {run + " --screenshot 2:/nonexistent/shot.png", 1, "/nonexistent/shot.png"},
      {run + " --screenshot 2:" + game.path().string(), 1,
       "Cannot write the screenshot " + game.path().string()},
      {run + " --dump-state end:" + game.path().string(), 1,
       "Cannot write the state dump " + game.path().string()},
      {run + " --audio-out /nonexistent/run.wav", 1, "/nonexistent/run.wav"},
      {run + " --screenshot 9:" + game.dir() + "late.png", 0,
       "warning: the run ended at tick 3, before the screenshot " + game.dir() + "late.png"},
      {run + " --dump-state 9:" + game.dir() + "late.json", 0,
       "warning: the run ended at tick 3, before the state dump " + game.dir() + "late.json"},
      {run, 0,
       "warning: the SoundFont /nonexistent/env.sf2 named by VELKOR_SOUNDFONT does not exist",
       "VELKOR_SOUNDFONT=/nonexistent/env.sf2"},
      {run, 0,
       "warning: the SoundFont /nonexistent/key.sf2 named by the SoundFont key of " + config +
           " does not exist; using /usr/share/sounds/sf2/TimGM6mb.sf2",
       "VELKOR_CONFIG_FILE=" + config},
      {run, 0, "warning: the font folder /nonexistent/fonts does not exist",
       "VELKOR_FONT_DIR=/nonexistent/fonts"},
      // No display: SDL would draw into memory, and nobody would see the game.
      {"--window --mute " + gameArg, 1, "--headless",
       "-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen"},
      {"--window --mute " + gameArg, 1, "No display was found", "SDL_VIDEODRIVER=dummy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args + " with " + c.env);
    // Leaks of the system's video libraries are not ours to find here.
    ExeRun run = RunExe(c.args, c.env + " ASAN_OPTIONS=detect_leaks=0");
    EXPECT_EQ(run.rc, c.rc) << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
  }
  EXPECT_FALSE(std::filesystem::exists(game.path() / "late.png"));
}

TEST_F(Program, HelpGoesToStandardOutputAndNamesEveryOptionOfTheReadme) {
  ExeRun help = RunExe("--help", "", true);
  EXPECT_EQ(help.rc, 0);
  // Every option the README gives for the runtime (the part before the authoring kit).
  std::ifstream in(std::string(VELKOR_SOURCE_DIR) + "/README.md");
  std::stringstream readme;
  readme << in.rdbuf();
  std::string text = readme.str();
  text = text.substr(0, text.find("## Authoring kit"));
  std::set<std::string> options;
  // Each pass goes on with the text after the last match, and the set drops options named twice.
  // The pattern wants a letter after the two dashes, so table rules such as ---- do not match.
  for (std::smatch m; std::regex_search(text, m, std::regex("--[a-z][a-z-]+")); text = m.suffix())
    options.insert(m.str());
  // Keeps the loop below from passing on nothing, as when the README could not be read.
  EXPECT_GE(options.size(), 13u);
  EXPECT_TRUE(options.count("--test-scene"));
  for (const std::string& option : options)
    EXPECT_NE(help.output.find("  " + option), std::string::npos) << option;
}

}  // namespace
}  // namespace velkor
