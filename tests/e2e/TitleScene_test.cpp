// The demo's title as the player sees it: the logo, then "Dawn" with its window, continue
// greyed while no slot is used.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "support/ExpectedScreen.h"
#include "support/TempDir.h"

namespace velkor {
namespace {

TEST(TitleScene, TheDemoShowsItsLogoThenItsTitleWithTheWindowOpen) {
  testing::TempDir out, game;
  // A copy of the demo: saves made in the built demo would light continue up.
  std::filesystem::copy(std::string(VELKOR_BINARY_DIR) + "/games/demo", game.path(),
                        std::filesystem::copy_options::recursive);
  for (const auto& entry : std::filesystem::directory_iterator(game.path()))
    if (entry.path().extension() == ".lsd") std::filesystem::remove(entry.path());
  std::string command = std::string(VELKOR_EXE) + " --headless --mute --seed 1 --game " +
                        game.dir() + " --frames 300 --screenshot 60:" + out.dir() +
                        "logo.png --screenshot 280:" + out.dir() +
                        "title.png --dump-state end:" + out.dir() + "end.json";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  testing::ExpectPicture(out.dir() + "logo.png", "title_logo.png");
  testing::ExpectPicture(out.dir() + "title.png", "title_demo.png");
  nlohmann::json state = nlohmann::json::parse(std::ifstream(out.dir() + "end.json"));
  EXPECT_EQ(state["system"]["Scene"], 6);
  EXPECT_EQ(state["title"]["cursor"], 0);
  EXPECT_EQ(state["title"]["FirstEntry"], true);
  EXPECT_EQ(state["title"]["SaveExists"], false);
  // The copy can be written, so it holds its own saves.
  EXPECT_EQ(state["save"]["folder"], game.dir());
  ASSERT_EQ(state["save"]["slots"].size(), 15u);
  EXPECT_EQ(state["save"]["slots"][14]["state"], "empty");
  EXPECT_TRUE(state["save"]["lastWrite"].is_null());
}

}  // namespace
}  // namespace velkor
