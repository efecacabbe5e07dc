// The hidden lists test scene played headless on the demo: every item in stock and every skill
// known by the first member, shown by the item and skill windows in the menu's and the battle's
// layouts, against expected screens.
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

TEST(ListScene, ShowsTheItemAndSkillWindowsInBothLayouts) {
  testing::TempDir out;
  const std::string command =
      std::string(VELKOR_EXE) + " --headless --game " + std::string(VELKOR_BINARY_DIR) +
      "/games/demo --test-scene lists --seed 1 --frames 180 --input " + VELKOR_SOURCE_DIR +
      "/tests/e2e/input/lists.txt --dump-state end:" + out.dir() + "end.json" +
      " --screenshot 50:" + out.dir() + "menu_items.png --screenshot 90:" + out.dir() +
      "menu_skills.png --screenshot 130:" + out.dir() +
      "battle_items.png --screenshot 170:" + out.dir() + "battle_skills.png";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  // The demo's thirteen items are all in stock (counts 1, 2, … by database order), and the
  // first member knows all six skills.
  const nlohmann::json party = nlohmann::json::parse(ReadText(out.dir() + "end.json"))["party"];
  EXPECT_EQ(party["stock"].size(), 13u);
  EXPECT_EQ(party["stock"][1]["count"], 2);
  EXPECT_EQ(party["heroes"][0]["Skills"].size(), 6u);
  for (const char* name : {"menu_items", "menu_skills", "battle_items", "battle_skills"})
    ExpectPicture(out.dir() + name + ".png", std::string("lists_") + name + ".png");
}

}  // namespace
}  // namespace velkor
