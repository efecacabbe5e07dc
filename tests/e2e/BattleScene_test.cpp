// The demo's test battle played headless: the test party against group 1, the decision key
// pressed every 8 ticks (fight, then attack the first monster), until the battle ends itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "support/ExpectedScreen.h"
#include "support/TempDir.h"

namespace velkor {
namespace {

using testing::ExpectPicture;
using testing::ReadText;

TEST(BattleScene, TheScriptedTestBattleIsWonAndEndsByItself) {
  testing::TempDir out;
  const std::string command =
      std::string(VELKOR_EXE) + " --headless --mute --game " + std::string(VELKOR_BINARY_DIR) +
      "/games/demo --seed 3 --frames 3000 --input " + std::string(VELKOR_SOURCE_DIR) +
      "/tests/e2e/input/battle_return.txt --screenshot 140:" + out.dir() +
      "party.png --screenshot 326:" + out.dir() + "commands.png --screenshot 334:" + out.dir() +
      "target.png --dump-state end:" + out.dir() + "end.json BattleTest HideTitle Window 1 0 0 0";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  ExpectPicture(out.dir() + "party.png", "battle_party_command.png");
  // Aren's gauge filled and the key took him: his commands, then the first Slime as target.
  ExpectPicture(out.dir() + "commands.png", "battle_commands.png");
  ExpectPicture(out.dir() + "target.png", "battle_target.png");

  const nlohmann::json end = nlohmann::json::parse(ReadText(out.dir() + "end.json"));
  EXPECT_LT(end["frame"]["tick"].get<int>(), 3000) << "the battle test ends the run itself";
  EXPECT_EQ(end["battle"]["lastResult"], 0);
  EXPECT_EQ(end["battle"]["battleCount"], 1);
  EXPECT_EQ(end["battle"]["ResultState"], 3);
  const nlohmann::json& party = end["party"];
  // Two Slimes of 5 experience and 8 gold each.
  EXPECT_EQ(party["Gold"], 16);
  ASSERT_EQ(party["heroes"].size(), 2u);
  // Aren enters at level 3 (1500 experience on the demo's curve), Lysa at level 1.
  EXPECT_EQ(party["heroes"][0]["Exp"], 1500 + 10);
  EXPECT_EQ(party["heroes"][1]["Exp"], 10);
  // The test party's stock: 99 of every item usable in battle.
  for (const nlohmann::json& entry : party["stock"])
    EXPECT_EQ(entry["count"], 99) << entry;
}

// A back attack on group 3 (two bats and a golem): after the appearing line and the silent
// wait the party command opens with the heroes on the left, turned to the monsters on the right.
TEST(BattleScene, ABackAttackPutsTheHeroesOnTheLeft) {
  testing::TempDir out;
  const std::string command =
      std::string(VELKOR_EXE) + " --headless --mute --game " + std::string(VELKOR_BINARY_DIR) +
      "/games/demo --seed 3 --frames 260 --screenshot 250:" + out.dir() +
      "back.png --dump-state 250:" + out.dir() + "back.json BattleTest HideTitle Window 3 0 2 0";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  ExpectPicture(out.dir() + "back.png", "battle_back_attack.png");
  const nlohmann::json dump = nlohmann::json::parse(ReadText(out.dir() + "back.json"));
  EXPECT_EQ(dump["battle"]["Formation"], 2);
  EXPECT_EQ(dump["battle"]["State"], 0);
  EXPECT_TRUE(dump["battle"]["windows"]["party"]["Focused"].get<bool>());
}

}  // namespace
}  // namespace velkor
