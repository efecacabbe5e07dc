// The demo played from its title as a player would, headless with scripted keys: a walk through
// the village (the arrival, the well, the elder, the inn, a battle in the south meadow) and a
// party that drinks from the well until it falls, which ends on the game-over screen.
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

class DemoPlaythrough : public ::testing::Test {
 protected:
  DemoPlaythrough() {
    // A copy of the demo, so that no save of another run lights continue up.
    std::filesystem::copy(std::string(VELKOR_BINARY_DIR) + "/games/demo", game.path(),
                          std::filesystem::copy_options::recursive);
    for (const auto& entry : std::filesystem::directory_iterator(game.path()))
      if (entry.path().extension() == ".lsd") std::filesystem::remove(entry.path());
  }

  // Plays the input script for `frames` ticks with a state dump (TICK.json) and a screenshot
  // (TICK.png) at each tick given; answers the exit status.
  int Play(const std::string& input, int frames, std::initializer_list<int> dumps,
           std::initializer_list<int> shots) {
    std::string command = std::string(VELKOR_EXE) + " --headless --mute --seed 1 --game " +
                          game.dir() + " --frames " + std::to_string(frames) + " --input " +
                          VELKOR_SOURCE_DIR + "/tests/e2e/input/" + input;
    for (int tick : dumps)
      command += " --dump-state " + std::to_string(tick) + ":" + out.dir() + std::to_string(tick) +
                 ".json";
    for (int tick : shots)
      command +=
          " --screenshot " + std::to_string(tick) + ":" + out.dir() + std::to_string(tick) + ".png";
    command += " 2>" + out.dir() + "stderr.txt";
    return std::system(command.c_str());
  }
  nlohmann::json State(int tick) const {
    return nlohmann::json::parse(ReadText(out.dir() + std::to_string(tick) + ".json"));
  }
  std::string Shot(int tick) const { return out.dir() + std::to_string(tick) + ".png"; }

  testing::TempDir game, out;
};

// The heroes' hit points, in party order.
std::vector<int> PartyHp(const nlohmann::json& state) {
  std::vector<int> hp;
  for (int id : state["party"]["members"])
    for (const nlohmann::json& hero : state["party"]["heroes"])
      if (hero["Id"] == id) hp.push_back(hero["Hp"].get<int>());
  return hp;
}

TEST_F(DemoPlaythrough, TheVillageFromTheArrivalToABattleInTheMeadow) {
  ASSERT_EQ(Play("playthrough_village.txt", 2700, {584, 906, 1106, 1306, 1667, 1772, 2172, 2683},
                 {1106, 1667, 2172, 2611}),
            0);
  const nlohmann::json arrival = State(584);
  EXPECT_EQ(arrival["field"]["message"]["lines"][0], "Aren: So this is Velkor, the last");
  EXPECT_EQ(arrival["party"]["Gold"], 0);
  // One drink from the well; the arrival gave the party 200 G for the road.
  const nlohmann::json drunk = State(906);
  EXPECT_EQ(PartyHp(drunk), (std::vector<int>{28, 12}));
  EXPECT_EQ(drunk["party"]["Gold"], 200);
  // The elder's two lines and his two answers share one window, the cursor on the first.
  const nlohmann::json elder = State(1106);
  EXPECT_EQ(elder["field"]["hero"]["x"], 7);
  EXPECT_EQ(elder["field"]["hero"]["y"], 8);
  EXPECT_EQ(elder["field"]["message"]["lines"],
            nlohmann::json::array({"Welcome, travellers. I am the elder.",
                                   "Have you come about the cave?", "  Tell us about the cave.",
                                   "  Not now."}));
  ExpectPicture(Shot(1106), "playthrough_elder_choice.png");
  EXPECT_EQ(State(1306)["field"]["message"]["visible"], false);
  // The inn's offer: its greeting with the price, and stay and decline; then the stay takes
  // the 10 G and heals both.
  const nlohmann::json offer = State(1667);
  EXPECT_EQ(offer["field"]["hero"]["x"], 21);
  EXPECT_EQ(offer["field"]["hero"]["y"], 8);
  EXPECT_EQ(offer["field"]["message"]["lines"].size(), 4u);
  ExpectPicture(Shot(1667), "playthrough_inn_offer.png");
  const nlohmann::json rested = State(1772);
  EXPECT_EQ(rested["party"]["Gold"], 190);
  EXPECT_EQ(PartyHp(rested), (std::vector<int>{48, 32}));
  EXPECT_EQ(State(2172)["field"]["message"]["lines"],
            nlohmann::json::array({"Good morning! You look well rested."}));
  ExpectPicture(Shot(2172), "playthrough_inn_morning.png");
  // In the meadow the slimes came: the screen flashed for the battle, and the battle scene
  // is up with the party standing where it met them, its step count started anew.
  ExpectPicture(Shot(2611), "playthrough_battle_flash.png");
  const nlohmann::json after = State(2683);
  EXPECT_EQ(after["system"]["Scene"], 2);
  EXPECT_EQ(after["field"]["hero"]["x"], 14);
  EXPECT_EQ(after["field"]["hero"]["y"], 17);
  EXPECT_EQ(after["field"]["hero"]["EncounterTotal"], 0);
}

TEST_F(DemoPlaythrough, DrinkingFromTheWellUntilThePartyFallsEndsTheGame) {
  ASSERT_EQ(Play("playthrough_well.txt", 1400, {584, 760, 906, 1071, 1300}, {760, 1300}), 0);
  // New Game put the party on the village's start, where the arrival talks.
  const nlohmann::json arrival = State(584);
  EXPECT_EQ(arrival["system"]["Scene"], 0);
  EXPECT_EQ(arrival["field"]["mapId"], 1);
  EXPECT_EQ(arrival["field"]["hero"]["x"], 13);
  EXPECT_EQ(arrival["field"]["hero"]["y"], 11);
  EXPECT_EQ(arrival["field"]["message"]["lines"][0], "Aren: So this is Velkor, the last");
  EXPECT_EQ(PartyHp(arrival), (std::vector<int>{48, 32}));
  // The question and its two answers share one window: one line and two options fit in four.
  const nlohmann::json question = State(760);
  EXPECT_EQ(question["field"]["message"]["lines"],
            nlohmann::json::array(
                {"The well water is dark and murky.", "  Drink from it.", "  Leave it."}));
  EXPECT_EQ(question["field"]["message"]["choiceCursor"], 0);
  ExpectPicture(Shot(760), "playthrough_well_question.png");
  // 20 HP each drink: Lysa falls at the second, Aren at the third.
  EXPECT_EQ(PartyHp(State(906)), (std::vector<int>{28, 12}));
  EXPECT_EQ(PartyHp(State(1071)), (std::vector<int>{8, 0}));
  const nlohmann::json over = State(1300);
  EXPECT_EQ(over["system"]["Scene"], 7);
  EXPECT_EQ(PartyHp(over), (std::vector<int>{0, 0}));
  EXPECT_EQ(over["field"]["message"]["visible"], false);
  ExpectPicture(Shot(1300), "playthrough_game_over.png");
}

}  // namespace
}  // namespace velkor
