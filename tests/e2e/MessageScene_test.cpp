// The hidden messages test scene played headless on the demo: its conversations typed in the
// message window with faces, positions, choices, the gold window and a number field, checked
// in the state dump and against expected screens.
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

TEST(MessageScene, PlaysTheStartMapsConversations) {
  testing::TempDir out;
  const std::string command =
      std::string(VELKOR_EXE) + " --headless --game " + std::string(VELKOR_BINARY_DIR) +
      "/games/demo --test-scene messages --seed 1 --frames 1520 --input " + VELKOR_SOURCE_DIR +
      "/tests/e2e/input/messages.txt --dump-state 220:" + out.dir() + "elder.json" +
      " --dump-state 1218:" + out.dir() + "bard.json --dump-state end:" + out.dir() + "end.json" +
      " --screenshot 145:" + out.dir() + "lysa.png --screenshot 220:" + out.dir() +
      "typing.png --screenshot 255:" + out.dir() + "choice.png --screenshot 1218:" + out.dir() +
      "gold.png --screenshot 1466:" + out.dir() + "number.png";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  // The elder halfway through his second line: a plain line, so the pen is 6 a byte; his two
  // choices follow in the same window, at the bottom, his face on the left.
  const nlohmann::json elder = nlohmann::json::parse(ReadText(out.dir() + "elder.json"))["message"];
  EXPECT_TRUE(elder["visible"]);
  EXPECT_EQ(elder["Position"], 2);
  EXPECT_EQ(elder["Y"], 160);
  EXPECT_EQ(elder["CurrentLine"], 1);
  EXPECT_GT(elder["LinePos"], 0);
  EXPECT_EQ(elder["PenX"], 6 * elder["LinePos"].get<int>());
  EXPECT_EQ(elder["choices"], 2);
  EXPECT_EQ(elder["lines"][1], "Have you come about the cave?");
  EXPECT_EQ(elder["lines"][3], "  Not now.");
  EXPECT_EQ(elder["face"]["index"], 2);
  EXPECT_EQ(elder["face"]["right"], false);
  EXPECT_EQ(elder["poolCount"], 0);

  // The bard's four lines typed, the hero's name and the variable expanded when the lines were
  // added, the gold window open in the top corner above the message.
  const nlohmann::json bard = nlohmann::json::parse(ReadText(out.dir() + "bard.json"))["message"];
  EXPECT_EQ(bard["CurrentLine"], 4);
  EXPECT_EQ(bard["lines"][1], "Well met, \\C[1]Aren\\C[0]! Your purse:\\$\\!");
  EXPECT_EQ(bard["lines"][2], "A song of $A love, $C joy: 0 sung.");
  EXPECT_EQ(bard["lines"][3], "Back\\\\slash, $$5,\x01half\x01space.");
  EXPECT_EQ(bard["Speed"], 1);  // back from 6 at the end of the first line
  EXPECT_EQ(bard["goldWindow"]["visible"], true);
  EXPECT_EQ(bard["goldWindow"]["X"], 232);
  EXPECT_EQ(bard["goldWindow"]["Y"], 0);
  EXPECT_EQ(bard["face"]["index"], 8);

  // 1, 2, 3 turned into the bard's number field went into variable 2, which his last line
  // shows.
  const nlohmann::json end = nlohmann::json::parse(ReadText(out.dir() + "end.json"));
  EXPECT_EQ(end["system"]["variables"]["values"]["2"], 123);
  EXPECT_EQ(end["message"]["lines"], nlohmann::json::array({"123 coins! You are too kind."}));

  ExpectPicture(out.dir() + "lysa.png", "messages_lysa_arrow.png");
  ExpectPicture(out.dir() + "typing.png", "messages_elder_typing.png");
  ExpectPicture(out.dir() + "choice.png", "messages_elder_choice.png");
  ExpectPicture(out.dir() + "gold.png", "messages_bard_gold.png");
  ExpectPicture(out.dir() + "number.png", "messages_bard_number.png");
}

}  // namespace
}  // namespace velkor
