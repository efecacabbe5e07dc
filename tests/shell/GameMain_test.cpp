#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "data/SampleData.h"
#include "platform/HeadlessPlatform.h"
#include "shell/GameMain.h"
#include "shell/OrvaneDraw.h"
#include "shell/Settings.h"
#include "support/TempDir.h"
#include "world/LGD_System.h"

namespace velkor {
namespace {

using testing::TempDir;

// Records what the frame loop does with it.
class LogScene : public TLcfScene {
 public:
  LogScene(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
  void Reset() override {
    TLcfScene::Reset();
    log_.push_back(name_ + ".reset@" + std::to_string(GameDraw->Ticks()));
  }
  void Update() override {
    log_.push_back(name_ + ".update@" + std::to_string(GameDraw->Ticks()));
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
  EXPECT_EQ(log, expected);
}

TEST_F(Program, F12ResetsAndAHeldF12DelaysTheTitle) {
  for (int hold : {1, 50}) {
    SCOPED_TRACE("held " + std::to_string(hold) + " ticks");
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
  BattleTestMode = TestPlayMode = false;
  NormalPlayMode = ShowTitle = true;
}

// The executable itself: exit status and what it says.
struct ExeRun {
  int rc;
  std::string output;
};

ExeRun RunExe(const std::string& args) {
  std::string command = std::string(VELKOR_EXE) + " " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  char buffer[512];
  while (pipe && fgets(buffer, sizeof buffer, pipe))
    output += buffer;
  int status = pipe ? pclose(pipe) : -1;
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST_F(Program, ExitStatusOfTheExecutable) {
  TempDir bare;  // a game without FullPackageFlag and no runtime package anywhere
  bare.Write("Velkor.ini", "[Velkor]\nGameTitle=Bare\n");
  TempDir empty, broken;  // complete games by their flag, but without or with broken data
  empty.Write("Velkor.ini", "[Velkor]\nFullPackageFlag=1\n");
  WriteDemoGame(broken.dir());
  broken.Write("Velkor.ini", "[Velkor]\nFullPackageFlag=1\n");
  broken.Write("Velkor.ldb", std::string("\x0bVelkorData\x01\x7f", 13));
  std::string script = game.Write("bad.txt", "10 Return\nten Return\n");
  std::string gameArg = "--game " + game.path().string();
  unsetenv("VELKOR_RUNTIME_PACKAGE");
  struct Case {
    std::string args;
    int rc;
    std::string says;
  } cases[] = {
      {"--help", 0, "--headless"},
      {"--headless --frames 3 " + gameArg, 0, ""},
      {"--headless --frames 3 --bogus " + gameArg, 2, "unknown option --bogus"},
      {"--frames 3 " + gameArg, 2, "need --headless"},
      {"--headless --frames x " + gameArg, 2, "--frames takes a number"},
      {"--headless --game /nonexistent/velkor", 1, "there is no game folder"},
      {"--headless --frames 3 --game " + bare.path().string(), 1,
       "The Quendari Runtime Package is not present or not registered."},
      {"--headless --frames 30 --input " + script + " " + gameArg, 2, "bad.txt:2:"},
      {"--headless --frames 30 --test-scene nope " + gameArg, 1, "no test scene"},
      {"--headless --frames 30 BattleTest " + gameArg, 1, "monster group"},
      {"--headless --frames 3 --game " + empty.path().string(), 1, "Velkor.lmt"},
      {"--headless --frames 3 --game " + broken.path().string(), 1, "Velkor.ldb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    ExeRun run = RunExe(c.args);
    EXPECT_EQ(run.rc, c.rc) << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
  }
}

}  // namespace
}  // namespace velkor
