// The main menu played end to end on the demo: a new game, the welcome read, then the menu opened
// in the village, Lysa sent to the back row, the order changed so that she leads, the wait
// setting turned on, and the game quit to the title; the screens are checked against pictures
// and the menu and party dumps at the same ticks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ExpectedScreen.h"
#include "support/TempDir.h"

namespace velkor {
namespace {

using testing::ExpectPicture;
using testing::ReadText;

struct Shot {
  int tick;
  const char* picture;
};

TEST(MenuPlay, TheMenuSendsLysaBackMakesHerLeadWaitsAndQuits) {
  const std::vector<Shot> shots = {
      {330, "menu_commands.png"},      {410, "menu_row.png"},     {465, "menu_order_pick.png"},
      {490, "menu_order_confirm.png"}, {550, "menu_wait_on.png"}, {610, "menu_village_lysa.png"},
      {700, "menu_quit.png"},          {990, "menu_title.png"},
  };
  testing::TempDir out;
  std::string command = std::string(VELKOR_EXE) + " --headless --mute --seed 1 --game " +
                        VELKOR_BINARY_DIR + "/games/demo --new-game --frames 1000 --input " +
                        VELKOR_SOURCE_DIR + "/tests/e2e/input/menu_play.txt";
  for (const Shot& s : shots) {
    const std::string tick = std::to_string(s.tick);
    command += " --screenshot " + tick + ":" + out.dir() + tick + ".png --dump-state " + tick +
               ":" + out.dir() + tick + ".json";
  }
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  auto at = [&](int tick) {
    return nlohmann::json::parse(ReadText(out.dir() + std::to_string(tick) + ".json"));
  };
  auto rows = [](const nlohmann::json& s) {
    std::vector<std::pair<int, int>> r;
    for (const nlohmann::json& row : s["menu"]["party"]["rows"])
      r.emplace_back(row["hero"].get<int>(), row["Row"].get<int>());
    return r;
  };
  using Rows = std::vector<std::pair<int, int>>;
  // The menu over the village: Aren and Lysa, both in the front row.
  nlohmann::json s = at(330);
  EXPECT_EQ(s["system"]["Scene"], 1);
  EXPECT_EQ(s["menu"]["SubScreen"], 0);
  EXPECT_EQ(rows(s), (Rows{{1, 0}, {2, 0}}));
  EXPECT_EQ(s["party"]["figure"]["graphic"]["index"], 0);  // Aren's sprite
  // Row on Lysa: she steps back.
  EXPECT_EQ(rows(at(410)), (Rows{{1, 0}, {2, 1}}));
  // The order screen after picking Lysa, then with both picked and the confirmation open.
  s = at(465);
  EXPECT_EQ(s["menu"]["SubScreen"], 9);
  EXPECT_EQ(s["menu"]["order"]["PickCount"], 1);
  EXPECT_EQ(at(490)["menu"]["order"]["PickCount"], 2);
  // Confirmed: Lysa leads, keeping her back row; then the wait setting is on.
  s = at(550);
  EXPECT_EQ(s["party"]["members"], (std::vector<int>{2, 1}));
  EXPECT_EQ(rows(s), (Rows{{2, 1}, {1, 0}}));
  EXPECT_EQ(s["menu"]["AtbWait"], true);
  // Back on the map, Lysa's sprite walks the village.
  s = at(610);
  EXPECT_EQ(s["system"]["Scene"], 0);
  EXPECT_EQ(s["party"]["figure"]["graphic"]["name"], "Heroes");
  EXPECT_EQ(s["party"]["figure"]["graphic"]["index"], 1);
  // The quit question, and after yes the title, with a game that starts afresh.
  EXPECT_EQ(at(700)["menu"]["SubScreen"], 7);
  s = at(990);
  EXPECT_EQ(s["system"]["Scene"], 6);
  EXPECT_EQ(s["title"]["cursor"], 0);
  for (const Shot& shot : shots)
    ExpectPicture(out.dir() + std::to_string(shot.tick) + ".png", shot.picture);
}

}  // namespace
}  // namespace velkor
