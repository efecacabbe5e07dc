// The runtime with the recorder plug-in, through build/velkor --headless: the hooks fire in
// their order around the title, a new game, saves, loads and closing, and a plug-in that
// answers true everywhere changes nothing a player sees.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/TempDir.h"

namespace velkor {
namespace {

namespace fs = std::filesystem;
using testing::ReadText;
using testing::TempDir;

const std::string kPlugins = std::string(VELKOR_BINARY_DIR) + "/plugins";

// The recorder's lines: each "SLOT t=TICK ARGS [-> ANSWER]".
std::vector<std::string> LogLines(const fs::path& path) {
  std::vector<std::string> lines;
  std::istringstream in(ReadText(path));
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// The lines of one slot.
std::vector<std::string> Slot(const std::vector<std::string>& lines, int slot) {
  std::vector<std::string> found;
  const std::string prefix = std::to_string(slot) + " ";
  for (const std::string& line : lines)
    if (line.rfind(prefix, 0) == 0) found.push_back(line);
  return found;
}

class PluginRun : public ::testing::Test {
 protected:
  PluginRun() {
    // A copy of the demo: saves made in the built demo would change other runs.
    fs::copy(std::string(VELKOR_BINARY_DIR) + "/games/demo", game.path(),
             fs::copy_options::recursive);
    for (const auto& entry : fs::directory_iterator(game.path()))
      if (entry.path().extension() == ".lsd") fs::remove(entry.path());
  }
  // Runs the program on the game; returns its exit status.
  int Run(const std::string& args, bool withRecorder = true) {
    std::string command =
        "env VELKOR_CONFIG_FILE=" + out.dir() + "user.ini XDG_DATA_HOME=" + out.dir() + "data " +
        std::string(VELKOR_EXE) + " --headless --mute --seed 1 --game " + game.dir() + " " + args +
        (withRecorder ? " --plugin-dir " + kPlugins : "") + " 2>" + out.dir() + "stderr.txt";
    return std::system(command.c_str()) == 0 ? 0 : 1;
  }
  void Settings(const std::string& recorder) {
    std::ofstream(game.dir() + "Plexor.ini") << "[Recorder]\nLog=" << out.dir() << "rec.log\n"
                                             << recorder;
  }
  nlohmann::json Dump(const std::string& name) {
    return nlohmann::json::parse(std::ifstream(out.dir() + name));
  }
  TempDir game, out;
};

TEST_F(PluginRun, TheHooksFireInOrderAroundTheTitleAndANewGame) {
  Settings("");
  std::ofstream(out.dir() + "in.txt") << "300 Return\n";
  ASSERT_EQ(Run("--frames 900 --input " + out.dir() + "in.txt --dump-state end:" + out.dir() +
                "end.json --screenshot 800:" + out.dir() + "with.png"),
            0);
  const std::vector<std::string> log = LogLines(out.dir() + "rec.log");
  ASSERT_GT(log.size(), 10u);
  // Slot 0 before any game object: no stores, no heroes, no window. Slot 1 with all of them.
  EXPECT_EQ(log[0], "0 t=0 name=recorder switches=0 variables=0 heroes=0 window=0");
  EXPECT_EQ(log[1].rfind("1 t=0 ", 0), 0u) << log[1];
  EXPECT_NE(log[1].find("heroes=2 window=1 title=\"Velkor Demo\""), std::string::npos) << log[1];
  // The title's entry, then its frames; the new game, then the field's frames.
  const std::vector<std::string> title = Slot(log, 2), newGame = Slot(log, 3);
  ASSERT_EQ(title.size(), 1u);
  ASSERT_EQ(newGame.size(), 1u);
  auto at = [&](const std::string& line) { return std::find(log.begin(), log.end(), line); };
  EXPECT_LT(at(title[0]), at(newGame[0]));
  EXPECT_NE(std::find_if(at(title[0]), at(newGame[0]),
                         [](const std::string& l) {
                           return l.rfind("7 ", 0) == 0 && l.find("scene=6") != std::string::npos;
                         }),
            at(newGame[0]));
  // The frame of the decision is the title's; the next one the field's.
  const auto afterNew = at(newGame[0]);
  const auto firstField =
      std::find_if(afterNew, log.end(), [](const std::string& l) { return l.rfind("7 ", 0) == 0; });
  ASSERT_NE(firstField, log.end());
  EXPECT_NE(firstField->find("scene=6"), std::string::npos) << *firstField;
  EXPECT_NE(std::find_if(firstField + 1, log.end(),
                         [](const std::string& l) { return l.rfind("7 ", 0) == 0; })
                ->find("scene=0"),
            std::string::npos);
  // One slot-7 call after every scene update since the new game reset the frame counter, and
  // one for the title's update that started it.
  const nlohmann::json end = Dump("end.json");
  long long framesSinceNew = std::count_if(
      afterNew, log.end(), [](const std::string& l) { return l.rfind("7 ", 0) == 0; });
  EXPECT_EQ(framesSinceNew, end["system"]["FrameCount"].get<long long>() + 1);
  // The Welcome's comment and its two continuation lines reach slot 13 once, joined.
  const std::vector<std::string> comments = Slot(log, 13);
  ASSERT_EQ(comments.size(), 1u);
  EXPECT_NE(comments[0].find("text=\"The opening plays first; then the two\\ntravellers speak, "
                             "and switch 3 turns\\nthis event to its quiet second page.\" "
                             "next=10120 event=1 page=1 line=1"),
            std::string::npos)
      << comments[0];
  // The close at the end of the run, once, and nothing after it.
  ASSERT_EQ(Slot(log, 6).size(), 1u);
  EXPECT_EQ(log.back(), "6 t=900");
  // The dump's own section: the folder, the request and its source, the counts.
  const nlohmann::json& plugins = end["plugins"];
  ASSERT_EQ(plugins["plugins"].size(), 1u);
  EXPECT_EQ(plugins["plugins"][0]["status"], "loaded");
  EXPECT_EQ(plugins["plugins"][0]["source"], "Plexor.ini");
  EXPECT_EQ(plugins["plugins"][0]["calls"]["13"], 1);
  EXPECT_EQ(plugins["plugins"][0]["state"]["calls"]["12"], plugins["plugins"][0]["calls"]["12"]);
  EXPECT_EQ(plugins["folders"][0]["origin"], "--plugin-dir");
  EXPECT_EQ(plugins["speedFactor"], 100);

  // The same run without the plug-in: the same screen and the same state but for the plug-ins
  // (and the folder the saves would go to, which is the same game folder).
  fs::copy_file(out.dir() + "with.png", out.dir() + "kept.png");
  fs::remove(game.dir() + "Plexor.ini");
  ASSERT_EQ(Run("--frames 900 --input " + out.dir() + "in.txt --dump-state end:" + out.dir() +
                    "plain.json --screenshot 800:" + out.dir() + "plain.png",
                false),
            0);
  EXPECT_EQ(ReadText(out.dir() + "kept.png"), ReadText(out.dir() + "plain.png"));
  nlohmann::json with = end, plain = Dump("plain.json");
  with.erase("plugins");
  plain.erase("plugins");
  for (const auto& [name, section] : with.items())
    EXPECT_EQ(section, plain[name]) << name;
}

TEST_F(PluginRun, AResetBringsTheTitleBackAndItsEntryIsToldAgain) {
  Settings("");
  std::ofstream(out.dir() + "in.txt") << "100 F12\n";
  ASSERT_EQ(Run("--new-game --frames 400 --input " + out.dir() + "in.txt"), 0);
  const std::vector<std::string> log = LogLines(out.dir() + "rec.log");
  const std::vector<std::string> newGame = Slot(log, 3), title = Slot(log, 2);
  ASSERT_EQ(newGame.size(), 1u);
  ASSERT_EQ(title.size(), 1u);
  // The game first, the title's first entry after the reset; start-up is not told again.
  auto at = [&](const std::string& line) { return std::find(log.begin(), log.end(), line); };
  EXPECT_LT(at(newGame[0]), at(title[0]));
  EXPECT_EQ(Slot(log, 0).size(), 1u);
  EXPECT_EQ(Slot(log, 1).size(), 1u);
  const auto titleFrames = std::count_if(at(title[0]), log.end(), [](const std::string& l) {
    return l.rfind("7 ", 0) == 0 && l.find("scene=6") != std::string::npos;
  });
  EXPECT_GT(titleFrames, 0);
}

TEST_F(PluginRun, SavesAndLoadsCarryTheirSlotAndAFailedSaveIsNotReported) {
  Settings("");
  ASSERT_EQ(Run("--new-game --frames 120 --save 60:3"), 0);
  EXPECT_EQ(Slot(LogLines(out.dir() + "rec.log"), 5), (std::vector<std::string>{"5 t=60 slot=3"}));
  EXPECT_TRUE(Slot(LogLines(out.dir() + "rec.log"), 3).size() == 1);
  ASSERT_EQ(Run("--load 3 --frames 120"), 0);
  const std::vector<std::string> loaded = Slot(LogLines(out.dir() + "rec.log"), 4);
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_NE(loaded[0].find(" slot=3"), std::string::npos);
  // A save whose file cannot be written: slot 7's file is a folder.
  fs::create_directory(game.dir() + "Save07.lsd");
  ASSERT_EQ(Run("--new-game --frames 120 --save 60:7 --answer yes"), 0);
  EXPECT_TRUE(Slot(LogLines(out.dir() + "rec.log"), 5).empty());
}

TEST_F(PluginRun, TheErrorBoxsNoClosesTheGameAndExitIsToldOnce) {
  // At the Welcome's first message (line index 6) the recorder opens the error box; No ends
  // the run.
  Settings("ErrorBox=10110\n");
  ASSERT_EQ(Run("--new-game --frames 600 --answer no --dump-state end:" + out.dir() + "end.json"),
            0);
  const std::vector<std::string> log = LogLines(out.dir() + "rec.log");
  const std::vector<std::string> exits = Slot(log, 6);
  ASSERT_EQ(exits.size(), 1u);
  // Told at once; the frame of the answer is the last one.
  const std::string tick = exits[0].substr(2);
  EXPECT_EQ(log.back().substr(log.back().find(' ') + 1, tick.size()), tick) << log.back();
  const nlohmann::json end = Dump("end.json");
  EXPECT_LT(end["frame"]["tick"].get<int>(), 600);
  EXPECT_EQ(end["plugins"]["closeRequested"], true);
  EXPECT_NE(ReadText(out.dir() + "stderr.txt")
                .find("[Plexor] An error has occured:\nRecorder stop\n...at map event 1, page 1, "
                      "line 7.\nContinue game? -> no"),
            std::string::npos)
      << ReadText(out.dir() + "stderr.txt");
}

TEST_F(PluginRun, ARefusedPluginIsOneLineAndTheGameRunsOn) {
  Settings("");
  std::ofstream(game.dir() + "Missing.dll") << "x";
  ASSERT_EQ(Run("--new-game --frames 60 --dump-state end:" + out.dir() + "end.json"), 0);
  const std::string err = ReadText(out.dir() + "stderr.txt");
  EXPECT_NE(err.find("velkor: plug-in Missing (Missing.dll): not installed\n"), std::string::npos)
      << err;
  const nlohmann::json end = Dump("end.json");
  EXPECT_EQ(end["plugins"]["plugins"][1]["status"], "not installed");
  EXPECT_EQ(end["frame"]["tick"], 60);
  // --no-plugins: nothing loads, the requests are still shown.
  ASSERT_EQ(Run("--no-plugins --new-game --frames 30 --dump-state end:" + out.dir() + "off.json"),
            0);
  const nlohmann::json off = Dump("off.json");
  EXPECT_EQ(off["plugins"]["plugins"][0]["status"], "disabled");
  EXPECT_EQ(off["plugins"]["plugins"][1]["status"], "disabled");
}

TEST_F(PluginRun, VelkorsOwnFolderIsSearchedAndForgeCheckListsThePlugins) {
  Settings("");
  std::ofstream(game.dir() + "Missing.dll") << "x";
  // Without --plugin-dir the runtime's own build/plugins beside build/velkor holds it.
  ASSERT_EQ(Run("--new-game --frames 10 --dump-state end:" + out.dir() + "end.json", false), 0);
  const nlohmann::json end = Dump("end.json");
  EXPECT_EQ(end["plugins"]["plugins"][0]["status"], "loaded");
  EXPECT_EQ(end["plugins"]["plugins"][0]["file"],
            fs::canonical(kPlugins + "/recorder.so").string());
#ifdef VELKOR_FORGE_EXE
  const std::string command =
      "env VELKOR_CONFIG_FILE=" + out.dir() + "user.ini XDG_DATA_HOME=" + out.dir() + "data " +
      std::string(VELKOR_FORGE_EXE) + " check " + game.dir() + " > " + out.dir() + "check.txt";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string check = ReadText(out.dir() + "check.txt");
  EXPECT_NE(check.find("plug-ins\n  Recorder (Plexor.ini): installed: " +
                       fs::canonical(kPlugins + "/recorder.so").string() +
                       "\n  Missing (Missing.dll): not installed\n"),
            std::string::npos)
      << check;
#endif
}

}  // namespace
}  // namespace velkor
