// Plays the runtime headless as a player would run it, with scripted input, and compares the
// screenshots with the expected pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "graphics/ImageFile.h"
#include "graphics/OrvaneBitmap.h"
#include "support/TempDir.h"

namespace velkor {
namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(HeadlessRun, ScriptedWalkMatchesTheExpectedPictures) {
  testing::TempDir out;
  std::string src = VELKOR_SOURCE_DIR;
  std::string command =
      std::string(VELKOR_EXE) + " --headless --game " + std::string(VELKOR_BINARY_DIR) +
      "/games/demo --test-scene input --seed 3 --frames 220 --input " + src +
      "/tests/e2e/input/walk.txt --screenshot 120:" + out.dir() +
      "120.png --screenshot 150:" + out.dir() + "150.png --dump-state end:" + out.dir() +
      "end.json --audio-out " + out.dir() + "run.wav";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  for (const char* tick : {"120", "150"}) {
    std::string expected = ReadFile(src + "/tests/e2e/expected/input_walk_" + tick + ".png");
    std::string actual = ReadFile(out.dir() + tick + ".png");
    ASSERT_FALSE(expected.empty());
    if (actual != expected) {
      std::string keep = std::string(VELKOR_BINARY_DIR) + "/input_walk_" + tick + ".actual.png";
      std::filesystem::copy_file(out.dir() + tick + ".png", keep,
                                 std::filesystem::copy_options::overwrite_existing);
      ADD_FAILURE() << "the screen at tick " << tick << " differs; it is kept in " << keep;
    }
  }
  // One tick of sound a frame: 800 stereo 16-bit frames at 48000 a second, after the header.
  EXPECT_EQ(std::filesystem::file_size(out.dir() + "run.wav"), 44u + 220u * 800u * 4u);
  nlohmann::json state = nlohmann::json::parse(ReadFile(out.dir() + "end.json"));
  EXPECT_EQ(state["frame"]["tick"], 220);
  EXPECT_EQ(state["system"]["Scene"], 6);
  EXPECT_EQ(state["frame"]["brightness"], 100);
  // 20 frames of reset, 34 of fading in, 68 inside the hide and show: the rest are passes.
  EXPECT_EQ(state["system"]["FrameCount"], 220 - 20 - 34 - 68 + 1);
}

TEST(HeadlessRun, PathsOnTheCommandLineAreWhereTheUserIs) {
  // The runtime plays from inside the game folder; every path given relative to the folder it
  // was started in must still mean that folder.
  testing::TempDir work;
  std::string src = VELKOR_SOURCE_DIR;
  std::filesystem::copy_file(src + "/tests/e2e/input/walk.txt", work.dir() + "walk.txt");
  std::filesystem::create_directories(work.path() / "shots");
  std::string demo = std::string(VELKOR_BINARY_DIR) + "/games/demo";
  std::string game = std::filesystem::relative(demo, work.path()).string();
  std::string command = "cd " + work.path().string() + " && " + VELKOR_EXE + " --headless --game " +
                        game +
                        " --test-scene input --seed 3 --frames 130 --input walk.txt "
                        "--screenshot 120:shots/120.png --dump-state end:end.json "
                        "--audio-out run.wav";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  EXPECT_EQ(ReadFile(work.dir() + "shots/120.png"),
            ReadFile(src + "/tests/e2e/expected/input_walk_120.png"));
  EXPECT_EQ(nlohmann::json::parse(ReadFile(work.dir() + "end.json"))["frame"]["tick"], 130);
  EXPECT_EQ(std::filesystem::file_size(work.dir() + "run.wav"), 44u + 130u * 800u * 4u);
  for (const char* stray : {"shots", "end.json", "run.wav"})
    EXPECT_FALSE(std::filesystem::exists(demo + "/" + stray)) << stray;
}

TEST(HeadlessRun, TheReadmeExampleWorksAsWritten) {
  // The README's two lines, run in a folder where build/ is the build tree, as in a checkout.
  std::ifstream in(std::string(VELKOR_SOURCE_DIR) + "/README.md");
  std::string line, example;
  while (std::getline(in, line)) {
    if (line.rfind("    printf '", 0) == 0) {
      example = line.substr(4);
      std::getline(in, line);
      example += " && " + line.substr(4);
    }
  }
  ASSERT_NE(example.find("build/velkor --headless"), std::string::npos) << example;
  testing::TempDir work;
  std::filesystem::create_directory_symlink(VELKOR_BINARY_DIR, work.path() / "build");
  std::string command = "cd " + work.path().string() + " && " + example;
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::string shot = example.substr(example.rfind(':') + 1);
  TOrvaneBitmap bitmap;
  LoadImageFile(bitmap, work.dir() + shot);
  EXPECT_EQ(bitmap.Width(), 320);
  EXPECT_EQ(bitmap.Height(), 240);
}

}  // namespace
}  // namespace velkor
