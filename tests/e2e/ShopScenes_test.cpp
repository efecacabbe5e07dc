// The demo played headless through its shops, its village register and test play's debug
// screen: what the party pays and gets, the names the register keeps, the switches and
// variables edited, and the screens on the way against expected images.
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "support/ExpectedScreen.h"
#include "support/TempDir.h"

namespace velkor {
namespace {

using testing::ExpectPicture;
using testing::ReadText;

// Plays the demo with an input file; `start` is how the run begins (a new game, a test scene).
// Answers the state dumped at each tick; screenshots go to TICK.png in `out`.
std::map<int, nlohmann::json> Play(const testing::TempDir& out, const std::string& start,
                                   const std::string& input, int frames,
                                   std::initializer_list<int> dumps,
                                   std::initializer_list<int> shots) {
  std::string command = std::string(VELKOR_EXE) + " --headless --mute --seed 1 --game " +
                        VELKOR_BINARY_DIR + "/games/demo " + start + " --frames " +
                        std::to_string(frames) + " --input " + VELKOR_SOURCE_DIR +
                        "/tests/e2e/input/" + input;
  for (int tick : dumps)
    command += " --dump-state " + std::to_string(tick) + ":" + out.dir() + "state-" +
               std::to_string(tick) + ".json";
  for (int tick : shots)
    command +=
        " --screenshot " + std::to_string(tick) + ":" + out.dir() + std::to_string(tick) + ".png";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::map<int, nlohmann::json> states;
  for (int tick : dumps)
    states[tick] =
        nlohmann::json::parse(ReadText(out.dir() + "state-" + std::to_string(tick) + ".json"));
  return states;
}

nlohmann::json Stock(int potions, int hats = 0) {
  nlohmann::json stock = nlohmann::json::array();
  if (potions) stock.push_back({{"count", potions}, {"id", 1}, {"uses", 0}});
  if (hats) stock.push_back({{"count", hats}, {"id", 13}, {"uses", 0}});
  return stock;
}

TEST(ShopScenes, TheVillageShopsTradeAndTheRegisterRenamesHeroes) {
  testing::TempDir out;
  auto s = Play(out, "--new-game", "shops_trades.txt", 2660,
                {650, 670, 810, 960, 1195, 1280, 1310, 2100, 2150, 2540, 2640},
                {650, 1195, 1280, 2100, 2150, 2540});
  // The Merchant: kind 0, style 0, his face on the left (text from x 80, 38 bytes). Two Potions
  // at 30 G: 200 G buy at most 6, the quantity window asks 60 G.
  const nlohmann::json& asking = s[650]["shop"];
  EXPECT_EQ(asking["Kind"], 0);
  EXPECT_EQ(asking["TextLeft"], 80);
  EXPECT_EQ(asking["TextLength"], 38);
  EXPECT_EQ(asking["NumberWindow"]["Count"], 2);
  EXPECT_EQ(asking["NumberWindow"]["MaxCount"], 6);
  EXPECT_EQ(asking["NumberWindow"]["Total"], 60);
  EXPECT_EQ(s[670]["party"]["Gold"], 140);
  EXPECT_EQ(s[670]["party"]["stock"], Stock(2));
  EXPECT_EQ(s[670]["shop"]["ResultWritten"], 0);
  // One sold for half of 30.
  EXPECT_EQ(s[810]["party"]["Gold"], 155);
  EXPECT_EQ(s[810]["party"]["stock"], Stock(1));
  // Something was traded: his thanks, and the trades counter.
  EXPECT_EQ(s[960]["system"]["Scene"], 0);
  EXPECT_EQ(s[960]["message"]["lines"], nlohmann::json({"Thank you kindly!"}));
  EXPECT_EQ(s[960]["system"]["variables"]["values"]["3"], 1);
  // The Weaponsmith sells only, in the second vocabulary, without a face (text from x 8, 50
  // bytes). Against the starting gear (Aren: Short Sword 8, Lysa: no sword), the Wooden Sword
  // (4) is weaker for Aren and Lysa may not take it: grey.
  const nlohmann::json& smith = s[1195]["shop"];
  EXPECT_EQ(smith["Kind"], 1);
  EXPECT_EQ(smith["Style"], 1);
  EXPECT_EQ(smith["TextLeft"], 8);
  EXPECT_EQ(smith["TextLength"], 50);
  EXPECT_EQ(smith["Line"], "Pick what you like.");
  EXPECT_EQ(smith["Members"][0], nlohmann::json({{"Grey", false}, {"Mark", 2}}));
  EXPECT_EQ(smith["Members"][1], nlohmann::json({{"Grey", true}, {"Mark", -1}}));
  // The Straw Hat (defence 2): stronger for bare-headed Aren, the same as Lysa's Leather Cap.
  const nlohmann::json& hat = s[1280]["shop"];
  EXPECT_EQ(hat["NumberWindow"]["ItemId"], 13);
  EXPECT_EQ(hat["Members"][0], nlohmann::json({{"Grey", false}, {"Mark", 0}}));
  EXPECT_EQ(hat["Members"][1], nlohmann::json({{"Grey", false}, {"Mark", 1}}));
  EXPECT_EQ(s[1310]["party"]["Gold"], 135);
  EXPECT_EQ(s[1310]["party"]["stock"], Stock(1, 1));
  // The register: Aren's name cancelled away and "Kip" typed, the cursor sent to Done.
  const nlohmann::json& typed = s[2100]["nameEntry"];
  EXPECT_EQ(typed["HeroId"], 1);
  EXPECT_EQ(typed["Page"], 0);
  EXPECT_EQ(typed["Name"], "Kip");
  EXPECT_EQ(typed["NameHex"], "4b6970");
  EXPECT_EQ(typed["Column"], 8);
  EXPECT_EQ(typed["Row"], 8);
  EXPECT_EQ(s[2150]["party"]["heroes"][0]["Name"], "Kip");
  EXPECT_EQ(s[2150]["message"]["lines"], nlohmann::json({"\"Kip. Written in my best hand.\""}));
  EXPECT_EQ(s[2150]["system"]["variables"]["values"]["4"], 1);
  // Lysa starts empty on the symbols page; Done on nothing brings her name back, Done again
  // keeps it.
  const nlohmann::json& empty = s[2540]["nameEntry"];
  EXPECT_EQ(empty["HeroId"], 2);
  EXPECT_EQ(empty["Page"], 1);
  EXPECT_EQ(empty["Name"], "");
  EXPECT_EQ(empty["Column"], 8);
  EXPECT_EQ(empty["Row"], 8);
  EXPECT_EQ(s[2640]["party"]["heroes"][1]["Name"], "Lysa");
  EXPECT_EQ(s[2640]["message"]["lines"], nlohmann::json({"\"Lysa. What a curious name!\""}));
  EXPECT_EQ(s[2640]["system"]["variables"]["values"]["4"], 2);
  ExpectPicture(out.dir() + "650.png", "shop_merchant_quantity.png");
  ExpectPicture(out.dir() + "1195.png", "shop_smith_marks.png");
  ExpectPicture(out.dir() + "1280.png", "shop_smith_quantity.png");
  ExpectPicture(out.dir() + "2100.png", "name_letters_done.png");
  ExpectPicture(out.dir() + "2150.png", "name_scribe_line.png");
  ExpectPicture(out.dir() + "2540.png", "name_symbols_done.png");
}

TEST(ShopScenes, ThePedlarAtTheCaveMouthOnlyBuys) {
  testing::TempDir out;
  auto s = Play(out, "--test-scene map", "shops_pedlar.txt", 480, {470}, {470});
  // Kind 2 opens on the sell list; style 2's words; his face on the right (text from x 8, 38
  // bytes).
  const nlohmann::json& shop = s[470]["shop"];
  EXPECT_EQ(s[470]["system"]["Scene"], 3);
  EXPECT_EQ(shop["Kind"], 2);
  EXPECT_EQ(shop["Style"], 2);
  EXPECT_EQ(shop["State"], 4);
  EXPECT_EQ(shop["TextLeft"], 8);
  EXPECT_EQ(shop["TextLength"], 38);
  EXPECT_EQ(shop["Line"], "Which item will you sell?");
  ExpectPicture(out.dir() + "470.png", "shop_pedlar_sell.png");
}

TEST(ShopScenes, F9InTestPlayFlipsSwitchesAndEditsVariables) {
  testing::TempDir out;
  auto s = Play(out, "TestPlay --new-game", "debug_testplay.txt", 900, {545, 810, 900}, {545, 810});
  // Switch 1 flipped on, switch 5 off; the list cursor on row 5.
  EXPECT_EQ(s[545]["system"]["Scene"], 8);
  EXPECT_EQ(s[545]["system"]["switches"]["on"], nlohmann::json({1, 3}));
  EXPECT_EQ(s[545]["debug"]["ListIndex"], 4);
  // The editor on variable 1: 0 → 2 → 42 → -42.
  const nlohmann::json& editor = s[810]["debug"]["Editor"];
  EXPECT_EQ(s[810]["debug"]["DebugMode"], 1);
  EXPECT_EQ(editor["Shown"], true);
  EXPECT_EQ(editor["Text"], "-0000042");
  EXPECT_EQ(editor["Index"], 0);
  // Back on the map with both changes, and the lamp's page follows its switch.
  const nlohmann::json& back = s[900];
  EXPECT_EQ(back["system"]["Scene"], 0);
  EXPECT_EQ(back["system"]["variables"]["values"]["1"], -42);
  EXPECT_EQ(back["system"]["switches"]["on"], nlohmann::json({1, 3}));
  int lampPage = -1;
  for (const nlohmann::json& e : back["events"])
    if (e["name"] == "Lamp") lampPage = e["page"];
  EXPECT_EQ(lampPage, 1);
  EXPECT_EQ(s[545]["debug"]["sounds"].front(), 1);  // the decision into the list
  ExpectPicture(out.dir() + "545.png", "debug_switches.png");
  ExpectPicture(out.dir() + "810.png", "debug_editor.png");
}

TEST(ShopScenes, F9OutsideTestPlayDoesNothing) {
  testing::TempDir out;
  auto s = Play(out, "--new-game", "debug_testplay.txt", 560, {545}, {});
  EXPECT_EQ(s[545]["system"]["Scene"], 0);
  EXPECT_EQ(s[545]["debug"]["Initialised"], false);
  EXPECT_EQ(s[545]["debug"]["sounds"], nlohmann::json::array());
  EXPECT_EQ(s[545]["system"]["switches"]["on"].front(), 3);  // switch 1 stays off
}

}  // namespace
}  // namespace velkor
