// Record and replay of whole runs of the demo: a replay reproduces the recorded run's state at
// every tick, also when the recorded machine was slow and lost the focus; recordings of other
// data are refused, damaged ones end early with a warning, and bug reports replay.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "graphics/FileBytes.h"
#include "platform/HeadlessPlatform.h"
#include "shell/GameMain.h"
#include "shell/Settings.h"
#include "support/TempDir.h"

namespace velkor {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int rc = -1;
  std::string err;  // standard error
};

// A dump without the lines that name folders: a replay plays on copies of the saves elsewhere.
std::string Comparable(const std::string& path) {
  std::istringstream in(testing::ReadText(path));
  std::string out, line;
  while (std::getline(in, line))
    if (line.find("\"folder\":") == std::string::npos &&
        line.find("\"gameFolder\":") == std::string::npos &&
        line.find("\"file\":") == std::string::npos)
      out += line + "\n";
  return out;
}

// The first line where two texts differ, for the failure message.
std::string FirstDifference(const std::string& a, const std::string& b) {
  std::istringstream x(a), y(b);
  std::string la, lb;
  for (int n = 1;; ++n) {
    const bool ga = static_cast<bool>(std::getline(x, la)),
               gb = static_cast<bool>(std::getline(y, lb));
    if (!ga && !gb) return "";
    if (la != lb || ga != gb) return "line " + std::to_string(n) + ": " + la + " | " + lb;
  }
}

// A seeded random walk through the demo's village (the map scene until the field plays): arrows
// held for a few ticks, the decision key (which talks and goes on in messages), and now and then
// the menu opened, moved in and left.
std::string RandomWalk(uint32_t seed, uint64_t ticks) {
  std::mt19937 random(seed);
  static const char* const kArrows[] = {"Up", "Down", "Left", "Right"};
  std::ostringstream out;
  for (uint64_t t = 150; t < ticks;) {
    const uint32_t r = random() % 16;
    if (r < 10) {
      const uint32_t hold = 4 + random() % 30;
      out << t << ' ' << kArrows[random() % 4] << ' ' << hold << '\n';
      t += hold + 1;
    } else if (r < 14) {
      out << t << " Return\n";
      t += 8;
    } else {
      out << t << " Escape\n" << t + 20 << " Down\n" << t + 30 << " Return\n";
      out << t + 50 << " Escape\n" << t + 60 << " Escape\n";
      t += 70;
    }
  }
  return out.str();
}

class Replay : public ::testing::Test {
 protected:
  Replay() {
    game = work.path() / "demo";
    fs::copy(std::string(VELKOR_BINARY_DIR) + "/games/demo", game, fs::copy_options::recursive);
    for (const auto& entry : fs::directory_iterator(game))
      if (entry.path().extension() == ".lsd") fs::remove(entry.path());
  }
  std::string Dir() const { return game.string() + "/"; }
  std::string Out() const { return out.dir(); }

  Outcome Velkor(const std::string& args, const fs::path& gameFolder = {}) {
    const fs::path folder = gameFolder.empty() ? game : gameFolder;
    const std::string command = "env XDG_STATE_HOME=" + out.dir() +
                                "state VELKOR_CONFIG_FILE=" + out.dir() + "user.ini timeout 280 " +
                                VELKOR_EXE + " --headless --mute --game " + folder.string() + " " +
                                args + " 2>" + out.dir() + "stderr.txt";
    Outcome run;
    const int status = std::system(command.c_str());
    run.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = testing::ReadText(out.dir() + "stderr.txt");
    return run;
  }

  // --dump-state options for the ticks, into files PREFIX_TICK.json.
  std::string Dumps(const std::string& prefix, const std::vector<uint64_t>& ticks) {
    std::string args;
    for (uint64_t t : ticks)
      args += " --dump-state " + std::to_string(t) + ":" + Out() + prefix + "_" +
              std::to_string(t) + ".json";
    return args;
  }

  // Two dumps hold the same state (named by their files in the output folder). Compared as
  // text with the first differing line shown: the dumps are too long for a full diff.
  void ExpectSameDump(const std::string& a, const std::string& b) {
    const std::string x = Comparable(Out() + a), y = Comparable(Out() + b);
    ASSERT_FALSE(x.empty()) << a;
    EXPECT_TRUE(x == y) << a << " and " << b << " differ at " << FirstDifference(x, y);
  }
  void ExpectSameDumps(const std::string& a, const std::string& b,
                       const std::vector<uint64_t>& ticks) {
    for (uint64_t t : ticks)
      ExpectSameDump(a + "_" + std::to_string(t) + ".json", b + "_" + std::to_string(t) + ".json");
  }

  testing::TempDir work, out;
  fs::path game;
};

// The walk's state is compared at 20 ticks, two in each tenth of the run (a dump is slow to
// write, so the tenths run side by side).
class ReplayedWalk : public Replay, public ::testing::WithParamInterface<int> {};

TEST_P(ReplayedWalk, AReplayReproducesARecordedWalkThroughTheDemoAtEveryTick) {
  std::ofstream(Out() + "walk.txt") << RandomWalk(31, 500);
  std::vector<uint64_t> ticks;
  for (uint64_t t = 25 + 50 * static_cast<uint64_t>(GetParam()); ticks.size() < 2; t += 25)
    ticks.push_back(t);
  Outcome recorded = Velkor("--new-game --seed 5 --frames 520 --save 300:2 --input " + Out() +
                            "walk.txt --record " + Out() + "walk.vkrec" + Dumps("a", ticks) +
                            " --dump-state save:" + Out() + "a_save.json");
  ASSERT_EQ(recorded.rc, 0) << recorded.err;
  ASSERT_TRUE(fs::exists(Dir() + "Save02.lsd"));
  const auto stamp = fs::last_write_time(Dir() + "Save02.lsd");
  // The replay is given nothing but the recording: start-up, seed, input and save come from it.
  Outcome replayed = Velkor("--replay " + Out() + "walk.vkrec" + Dumps("b", ticks) +
                            " --dump-state save:" + Out() + "b_save.json");
  ASSERT_EQ(replayed.rc, 0) << replayed.err;
  EXPECT_NE(replayed.err.find("ended at tick 520"), std::string::npos) << replayed.err;
  ExpectSameDumps("a", "b", ticks);
  ExpectSameDump("a_save.json", "b_save.json");
  // The walk went somewhere: the state changed between the first and the last dump.
  EXPECT_FALSE(Comparable(Out() + "a_" + std::to_string(ticks.front()) + ".json") ==
               Comparable(Out() + "a_" + std::to_string(ticks.back()) + ".json"));
  // The player's saves were left alone: the replay saved into copies.
  EXPECT_EQ(fs::last_write_time(Dir() + "Save02.lsd"), stamp);
}

INSTANTIATE_TEST_SUITE_P(Tenths, ReplayedWalk, ::testing::Range(0, 10));

TEST_F(Replay, ARecordingOfOtherDataIsRefusedUnlessForced) {
  ASSERT_EQ(Velkor("--new-game --seed 2 --frames 200 --record " + Out() + "r.vkrec").rc, 0);
  // Another folder name: another game.
  const fs::path other = work.path() / "other";
  fs::copy(game, other, fs::copy_options::recursive);
  Outcome run = Velkor("--replay " + Out() + "r.vkrec", other);
  EXPECT_EQ(run.rc, 2);
  EXPECT_NE(run.err.find("is refused: it was made with the game \"demo\", not \"other\""),
            std::string::npos)
      << run.err;
  // The same name with a changed map: other data.
  std::vector<uint8_t> map;
  ASSERT_EQ(ReadFileBytes(Dir() + "Map0001.lmu", 1 << 24, map), "");
  map.back() ^= 1;
  ASSERT_TRUE(WriteFileBytes(Dir() + "Map0001.lmu", map));
  run = Velkor("--replay " + Out() + "r.vkrec");
  EXPECT_EQ(run.rc, 2);
  EXPECT_NE(run.err.find("the data files of \"demo\" have changed since it was made"),
            std::string::npos)
      << run.err;
  // --force plays it, with a warning.
  run = Velkor("--force --replay " + Out() + "r.vkrec");
  EXPECT_NE(run.err.find("warning: " + Out() + "r.vkrec: the data files of \"demo\" have changed"),
            std::string::npos)
      << run.err;
  // Neither a missing file nor a file of another kind is a recording.
  run = Velkor("--replay " + Out() + "missing.vkrec");
  EXPECT_EQ(run.rc, 2);
  EXPECT_NE(run.err.find("cannot read the recording"), std::string::npos) << run.err;
  run = Velkor("--replay " + Dir() + "Map0001.lmu");
  EXPECT_EQ(run.rc, 2);
  EXPECT_NE(run.err.find("cannot be replayed: this is not a Velkor recording at byte"),
            std::string::npos)
      << run.err;
}

TEST_F(Replay, ACutOrDamagedRecordingEndsAtItsLastWholeTickWithAWarning) {
  std::ofstream(Out() + "walk.txt") << RandomWalk(7, 600);
  ASSERT_EQ(Velkor("--test-scene map --seed 3 --frames 600 --input " + Out() +
                   "walk.txt --record " + Out() + "r.vkrec")
                .rc,
            0);
  std::vector<uint8_t> bytes;
  ASSERT_EQ(ReadFileBytes(Out() + "r.vkrec", 1 << 24, bytes), "");
  // Cut at two thirds: the replay ends where the last whole tick ends and matches the recorded
  // run up to there.
  std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() * 2 / 3));
  ASSERT_TRUE(WriteFileBytes(Out() + "cut.vkrec", cut));
  Outcome run =
      Velkor("--replay " + Out() + "cut.vkrec --dump-state end:" + Out() + "cut_end.json");
  ASSERT_EQ(run.rc, 0) << run.err;
  EXPECT_NE(run.err.find("warning: " + Out() +
                         "cut.vkrec: the recording ends without its end mark (it was cut off); "
                         "the replay ends at tick "),
            std::string::npos)
      << run.err;
  const std::string end = testing::ReadText(Out() + "cut_end.json");
  const size_t at = end.find("\"tick\": ");
  ASSERT_NE(at, std::string::npos);
  const uint64_t tick = std::stoull(end.substr(at + 8));
  EXPECT_GT(tick, 200u);
  EXPECT_LT(tick, 600u);
  ASSERT_EQ(Velkor("--test-scene map --seed 3 --frames " + std::to_string(tick) + " --input " +
                   Out() + "walk.txt --dump-state end:" + Out() + "full_end.json")
                .rc,
            0);
  ExpectSameDump("cut_end.json", "full_end.json");

  // Bytes no answer starts with, at half-way: a warning naming the place, then the same end.
  std::vector<uint8_t> damaged = bytes;
  std::fill(damaged.begin() + static_cast<long>(bytes.size() / 2),
            damaged.begin() + static_cast<long>(bytes.size() / 2) + 16, 0x7F);
  ASSERT_TRUE(WriteFileBytes(Out() + "damaged.vkrec", damaged));
  run = Velkor("--replay " + Out() + "damaged.vkrec");
  EXPECT_EQ(run.rc, 0) << run.err;
  EXPECT_NE(run.err.find(" at byte "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("; the replay ends at tick "), std::string::npos) << run.err;
}

TEST_F(Replay, CtrlF12WritesABugReportThatReplays) {
  std::ofstream(Out() + "keys.txt") << "200 Left Ctrl 5\n202 F12\n";
  Outcome run = Velkor("--new-game --seed 4 --frames 300 --input " + Out() + "keys.txt --record " +
                       Out() + "r.vkrec");
  ASSERT_EQ(run.rc, 0) << run.err;
  // The key wrote a report and did not reset: the run went on to its last tick.
  const size_t at =
      run.err.find("A bug report was written to " + Out() + "state/velkor/reports/report-");
  ASSERT_NE(at, std::string::npos) << run.err;
  const std::string folder = run.err.substr(at + 28, run.err.find(".\n", at) - (at + 28));
  for (const char* file : {"recording", "state.json", "screen.png", "version.txt"})
    EXPECT_TRUE(fs::exists(folder + "/" + file)) << file;
  EXPECT_EQ(testing::ReadText(folder + "/version.txt"), "Velkor 0.1\n");
  EXPECT_NE(testing::ReadText(folder + "/state.json").find("\"tick\": 202"), std::string::npos);
  // The report's recording plays up to the key and ends with the tick it was pressed in.
  run = Velkor("--replay " + folder + "/recording --dump-state 202:" + Out() + "b_202.json");
  EXPECT_EQ(run.rc, 0) << run.err;
  EXPECT_NE(run.err.find("ended at tick 203"), std::string::npos) << run.err;
  ASSERT_EQ(
      Velkor("--new-game --seed 4 --frames 300 --input " + Out() + "keys.txt" + Dumps("a", {202}))
          .rc,
      0);
  ExpectSameDump("a_202.json", "b_202.json");
}

TEST_F(Replay, AFatalErrorWritesAReportWhoseRecordingReproducesIt) {
  // A map the new game goes to that cannot be read ends the game with an error.
  std::vector<uint8_t> map;
  ASSERT_EQ(ReadFileBytes(Dir() + "Map0001.lmu", 1 << 24, map), "");
  map.resize(map.size() / 2);
  ASSERT_TRUE(WriteFileBytes(Dir() + "Map0001.lmu", map));
  Outcome run = Velkor("--new-game --seed 4 --frames 300 --record " + Out() + "r.vkrec");
  ASSERT_EQ(run.rc, 1) << run.err;
  const size_t at = run.err.find("A bug report was written to ");
  ASSERT_NE(at, std::string::npos) << run.err;
  const std::string folder = run.err.substr(at + 28, run.err.find(".\n", at) - (at + 28));
  const std::string error = testing::ReadText(folder + "/error.txt");
  ASSERT_FALSE(error.empty());
  run = Velkor("--replay " + folder + "/recording");
  EXPECT_EQ(run.rc, 1);
  EXPECT_NE(run.err.find(error.substr(0, error.size() - 1)), std::string::npos)
      << run.err << "\nexpected: " << error;
  // A replay writes no report of its own.
  EXPECT_EQ(run.err.find("A bug report was written"), std::string::npos) << run.err;
}

// A machine under load: sleeps overrun at random (frames lag, draws are skipped, the clock is
// re-based) and the window loses the focus now and then (the game stands still).
class LoadedMachine : public platform::HeadlessPlatform {
 public:
  explicit LoadedMachine(uint32_t seed) : random_(seed) {}
  void Sleep(int ms) override {
    HeadlessPlatform::Sleep(ms);
    if (random_() % 40 == 0) AdvanceClock(random_() % 400);
  }
  bool IsActive() override { return random_() % 200 != 0; }

 private:
  std::mt19937 random_;
};

TEST_F(Replay, ARunOnABusyMachineReplaysOnTheVirtualClock) {
  GameDir = Dir();
  setenv("VELKOR_CONFIG_FILE", (Out() + "user.ini").c_str(), 1);
  std::ofstream(Out() + "walk.txt") << RandomWalk(11, 600);
  std::vector<uint64_t> ticks;
  for (uint64_t t = 200; t <= 600; t += 200)
    ticks.push_back(t);
  auto dumps = [&](TStartupOptions& o, const std::string& prefix) {
    for (uint64_t t : ticks)
      o.stateDumps.push_back({t, false, "", Out() + prefix + "_" + std::to_string(t) + ".json"});
  };
  TStartupOptions record;
  record.headless = true;
  record.mute = true;
  record.newGame = true;
  record.seed = 9;
  record.frames = 600;
  record.inputFile = Out() + "walk.txt";
  record.recordFile = Out() + "busy.vkrec";
  dumps(record, "a");
  LoadedMachine busy(5);
  ASSERT_EQ(RunVelkor(record, busy), 0);

  TStartupOptions replay;
  replay.headless = true;
  replay.mute = true;
  replay.replayFile = record.recordFile;
  dumps(replay, "b");
  platform::HeadlessPlatform quiet;
  ASSERT_EQ(RunVelkor(replay, quiet), 0);
  ExpectSameDumps("a", "b", ticks);

  // The load showed: the same walk on a quiet machine keeps another frame clock.
  TStartupOptions calm = record;
  calm.recordFile.clear();
  calm.stateDumps = {{600, false, "", Out() + "c_600.json"}};
  platform::HeadlessPlatform other;
  ASSERT_EQ(RunVelkor(calm, other), 0);
  EXPECT_FALSE(Comparable(Out() + "a_600.json") == Comparable(Out() + "c_600.json"));
  unsetenv("VELKOR_CONFIG_FILE");
}

}  // namespace
}  // namespace velkor
