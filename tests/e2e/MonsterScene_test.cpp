// The hidden monster test scene played headless on the demo: a monster group set up and drawn as
// a battle will, struck by a stand-in hero, checked on screen and in the battlers dump.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "support/ExpectedScreen.h"
#include "support/TempDir.h"

namespace velkor {
namespace {

using testing::ExpectPicture;
using testing::ReadText;

TEST(MonsterScene, TheGolemAndTheBatsTakeTheStandInHerosBlows) {
  testing::TempDir out;
  std::string command = std::string(VELKOR_EXE) + " --headless --game " +
                        std::string(VELKOR_BINARY_DIR) +
                        "/games/demo --test-scene monsters:3 --seed 5 --frames 200 --input " +
                        std::string(VELKOR_SOURCE_DIR) +
                        "/tests/e2e/input/monsters_strikes.txt --dump-state 140:" + out.dir() +
                        "struck.json --dump-state end:" + out.dir() + "end.json";
  for (int tick : {60, 80, 120})
    command +=
        " --screenshot " + std::to_string(tick) + ":" + out.dir() + std::to_string(tick) + ".png";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  nlohmann::json struck = nlohmann::json::parse(ReadText(out.dir() + "struck.json"))["battlers"];
  EXPECT_EQ(struck["GroupId"], 3);
  const nlohmann::json& m = struck["Monsters"];
  ASSERT_EQ(m.size(), 3u);
  // The front-row hero's attack 60 against the Golem's defense 24: (30 - 6) x 125 / 100 = 30;
  // against a Bat's defense 5: (30 - 1) x 125 / 100 = 36, more than its 24 HP.
  EXPECT_EQ(m[0]["Name"], "Golem");
  EXPECT_EQ(m[0]["Hp"], 140 - 30);
  EXPECT_EQ(m[1]["Hp"], 0);
  EXPECT_EQ(m[1]["Conditions"], nlohmann::json({{"1", 1}})) << "fallen";
  EXPECT_EQ(m[1]["IsVisible"], true) << "still fading: 36 frames from tick 110";
  EXPECT_EQ(m[2]["Hp"], 24);
  // The group's own places, half gauges in a normal formation; the dead Bat's gauge is gone.
  EXPECT_EQ(m[0]["X"], 100);
  EXPECT_EQ(m[0]["Y"], 120);
  EXPECT_EQ(m[2]["X"], 160);
  EXPECT_EQ(m[0]["Gauge"], 150000);
  EXPECT_EQ(m[1]["Gauge"], 0);
  EXPECT_EQ(m[0]["Attack"], 28);
  EXPECT_EQ(m[0]["Action"]["Kind"], 4) << "nobody has chosen yet";

  nlohmann::json end = nlohmann::json::parse(ReadText(out.dir() + "end.json"))["battlers"];
  const nlohmann::json& e = end["Monsters"];
  // The Golem above half HP has only its attack; the dead Bat chooses nothing.
  EXPECT_EQ(e[0]["Action"]["Kind"], 0);
  EXPECT_EQ(e[0]["Action"]["Basic"], 0);
  EXPECT_EQ(e[0]["Action"]["TargetMode"], 1);
  EXPECT_EQ(e[1]["Action"]["Kind"], 4);
  EXPECT_EQ(e[1]["IsVisible"], false);
  EXPECT_NE(e[2]["Action"]["Kind"], 4);
  EXPECT_EQ(end["AnimationId"], 1);
  EXPECT_EQ(end["AnimationTarget"], -1);

  ExpectPicture(out.dir() + "60.png", "monsters_golem_bats.png");
  ExpectPicture(out.dir() + "80.png", "monsters_golem_hit.png");
  ExpectPicture(out.dir() + "120.png", "monsters_bat_fading.png");
}

}  // namespace
}  // namespace velkor
