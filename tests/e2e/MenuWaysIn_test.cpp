// The ways into the main menu on small built games: the cancel key on the map, refused while
// the menu is forbidden, a message is open or an autostart event runs; the open-menu command,
// which opens it even when forbidden and lets its event go on once the menu closes; and a
// reset from inside the order screen, after which the next visit starts on the command list.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdlib>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "support/GameBuilder.h"
#include "support/TempDir.h"

namespace velkor {
namespace {

using testing::GameBuilder;
using testing::ReadText;

// Plays a new game of the built game with the keys given, dumping the state at `tick`.
nlohmann::json Play(GameBuilder& game, const std::string& keys, int tick) {
  const std::string dir = game.Write();
  testing::TempDir out;
  const std::string input = out.Write("keys.txt", keys);
  const std::string command = std::string(VELKOR_EXE) + " --headless --mute --seed 1 --game " +
                              dir + " --new-game --frames " + std::to_string(tick + 1) +
                              " --input " + input + " --dump-state " + std::to_string(tick) + ":" +
                              out.dir() + "state.json 2>" + out.dir() + "err.txt";
  const int raw = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << command << "\n"
                                                       << ReadText(out.dir() + "err.txt");
  return nlohmann::json::parse(ReadText(out.dir() + "state.json"));
}

// Autostart pages end by erasing their event, so they run once.
constexpr int kAutostart = 3;

TEST(MenuWaysIn, TheCancelKeyOpensTheMenuOnlyWhenTheMapLetsIt) {
  struct Case {
    const char* what;
    std::function<void(GameBuilder&)> setUp;
    int scene;  // after the cancel key on tick 30, at tick 70
  } cases[] = {
      {"nothing in the way", [](GameBuilder&) {}, 1},
      {"the menu forbidden",
       [](GameBuilder& g) {
         g.AddEvent(1, 1, 1, {{11960, 0, "", {0}}, {12320, 0, "", {}}}, kAutostart);
       },
       0},
      {"a message open",
       [](GameBuilder& g) {
         g.AddEvent(1, 1, 1, {{10110, 0, "Hello.", {}}}, kAutostart);
       },
       0},
      {"an autostart event waiting",
       [](GameBuilder& g) {
         g.AddEvent(1, 1, 1, {{11410, 0, "", {30}}, {12320, 0, "", {}}}, kAutostart);
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameBuilder game;
    c.setUp(game);
    const nlohmann::json state = Play(game, "30 Escape\n", 70);
    EXPECT_EQ(state["system"]["Scene"], c.scene);
  }
}

TEST(MenuWaysIn, TheOpenMenuCommandOpensItEvenWhenForbiddenAndItsEventGoesOn) {
  GameBuilder game;
  // Forbid the menu, open it, then turn switch 1 on once it is closed again.
  game.AddEvent(
      1, 1, 1,
      {{11960, 0, "", {0}}, {11950, 0, "", {}}, {10210, 0, "", {0, 1, 1, 0}}, {12320, 0, "", {}}},
      kAutostart);
  nlohmann::json open = Play(game, "", 60);
  EXPECT_EQ(open["system"]["Scene"], 1);
  EXPECT_EQ(open["system"]["MenuAllowed"], false);
  EXPECT_EQ(open["system"]["switches"]["on"], nlohmann::json::array());
  nlohmann::json closed = Play(game, "60 Escape\n", 120);
  EXPECT_EQ(closed["system"]["Scene"], 0);
  EXPECT_EQ(closed["system"]["switches"]["on"], nlohmann::json::array({1}));
}

TEST(MenuWaysIn, AResetInsideTheOrderScreenLeavesTheNextVisitOnTheCommandList) {
  GameBuilder game;
  game.DataBase().Player.ItemById(2)->Name = "Second";
  game.DataBase().System.StartParty.Assign({1, 2});
  game.DataBase().System.MenuCommands.Assign({1, 2, 3, 4, 5, 6, 7, 8});
  // The order screen (the seventh entry), one pick, then F12; a new game from the title and
  // the menu again.
  const std::string keys =
      "30 Escape\n90 Up\n96 Up\n102 Up\n108 Return\n130 Return\n150 F12\n700 Return\n"
      "900 Escape\n";
  nlohmann::json order = Play(game, keys, 140);
  EXPECT_EQ(order["menu"]["SubScreen"], 9);
  EXPECT_EQ(order["menu"]["order"]["PickCount"], 1);
  nlohmann::json title = Play(game, keys, 690);
  EXPECT_EQ(title["system"]["Scene"], 6);
  nlohmann::json menu = Play(game, keys, 960);
  EXPECT_EQ(menu["system"]["Scene"], 1);
  EXPECT_EQ(menu["menu"]["SubScreen"], 0);
  EXPECT_EQ(menu["menu"]["commandCursor"], 0);
}

}  // namespace
}  // namespace velkor
