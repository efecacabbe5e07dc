// The committed recordings of the demo (tests/e2e/recordings, made by scripts/rerecord) replay to
// their committed end states. A change that alters behaviour on purpose re-records them; one that
// does so by accident fails here, and the diff of the dumps shows where.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "support/TempDir.h"

namespace velkor {
namespace {

namespace fs = std::filesystem;

const fs::path kRecordings = fs::path(VELKOR_SOURCE_DIR) / "tests/e2e/recordings";

std::vector<std::string> RecordingNames() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(kRecordings, ec))
    if (entry.path().extension() == ".run") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The dump without the lines that name folders (and absolute paths, which differ between build
// trees), as scripts/rerecord writes it.
std::string WithoutFolders(const std::string& text) {
  std::istringstream in(text);
  std::string out, line;
  while (std::getline(in, line))
    if (line.find("\"folder\":") == std::string::npos &&
        line.find("\"gameFolder\":") == std::string::npos &&
        line.find("\"file\":") == std::string::npos &&
        line.find("\"path\": \"/") == std::string::npos)
      out += line + "\n";
  return out;
}

class Recordings : public ::testing::TestWithParam<std::string> {};

TEST_P(Recordings, ReplayToTheirCommittedEndState) {
  const std::string name = GetParam();
  const fs::path recording = kRecordings / (name + ".vkrec");
  ASSERT_TRUE(fs::exists(recording)) << recording << " is missing: run scripts/rerecord";
  testing::TempDir work;
  // The recording names the game folder "demo".
  fs::copy(std::string(VELKOR_BINARY_DIR) + "/games/demo", work.path() / "demo",
           fs::copy_options::recursive);
  const std::string command =
      "env XDG_STATE_HOME=" + work.dir() + "state VELKOR_CONFIG_FILE=" + work.dir() +
      "user.ini timeout 120 " + VELKOR_EXE + " --headless --mute --game " + work.dir() +
      "demo --replay " + recording.string() + " --dump-state end:" + work.dir() + "end.json 2>" +
      work.dir() + "stderr.txt";
  const int status = std::system(command.c_str());
  const std::string err = testing::ReadText(work.path() / "stderr.txt");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << err << "(a change of the demo's data refuses the recordings: run scripts/rerecord)";
  EXPECT_EQ(err.find("went another way"), std::string::npos) << err;
  const std::string expected = testing::ReadText(kRecordings / (name + ".json"));
  const std::string got = WithoutFolders(testing::ReadText(work.path() / "end.json"));
  ASSERT_FALSE(expected.empty());
  // Compared whole; on a difference the first differing line is named (the dumps are too long
  // for a full diff: run scripts/rerecord and read git's).
  if (got != expected) {
    std::istringstream a(expected), b(got);
    std::string la, lb;
    int line = 1;
    while (std::getline(a, la) && std::getline(b, lb) && la == lb)
      ++line;
    ADD_FAILURE() << name << " ends in another state, from line " << line << ": expected " << la
                  << ", got " << lb;
  }
}

INSTANTIATE_TEST_SUITE_P(Demo, Recordings, ::testing::ValuesIn(RecordingNames()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace velkor
