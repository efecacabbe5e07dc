// The demo's boat on the village pond, ridden with scripted keys from the bank: boarded, sailed
// two tiles east, left onto the grass again; the airship in the meadow flown a tile and landed.
// The screens while riding against their expected pictures, the party, the vehicles and the
// music from the dumps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "data/GameData.h"
#include "graphics/FileBytes.h"
#include "support/ExpectedScreen.h"
#include "support/TempDir.h"

namespace velkor {
namespace {

using testing::ExpectPicture;
using testing::ReadText;

// The demo with the party starting elsewhere.
std::string DemoStartingAt(const testing::TempDir& out, int map, int x, int y) {
  const std::string dir = out.dir() + "demo/";
  std::filesystem::copy(std::string(VELKOR_BINARY_DIR) + "/games/demo", dir,
                        std::filesystem::copy_options::recursive);
  std::vector<uint8_t> bytes;
  EXPECT_EQ(ReadFileBytes(dir + kMapTreeFile, 1 << 24, bytes), "");
  TLcfMapTree tree;
  LoadMapTreeBytes(tree, bytes, kMapTreeFile);
  tree.StartPosition.Pos[0][0] = map;
  tree.StartPosition.Pos[0][1] = x;
  tree.StartPosition.Pos[0][2] = y;
  WriteDataFile(dir + kMapTreeFile, SaveMapTreeBytes(tree));
  return dir;
}

TEST(DemoVehicles, TheBoatSailsThePondAndLandsThePartyOnTheBank) {
  testing::TempDir out;
  // On the pond's north bank, above the boat.
  const std::string game = DemoStartingAt(out, 1, 5, 12);
  // The welcome's two messages take four presses; then the decision key boards the boat below
  // the party, two steps east, a turn north and the key again to step ashore.
  {
    std::ofstream keys(out.dir() + "keys.txt");
    keys << "150 Return 1\n200 Return 1\n250 Return 1\n300 Return 1\n"
            "340 Return 1\n380 Right 1\n400 Right 1\n440 Up 1\n460 Return 1\n";
  }
  const std::string command = std::string(VELKOR_EXE) + " --headless --mute --seed 1 --game " +
                              game + " --new-game --frames 500 --input " + out.dir() +
                              "keys.txt --screenshot 430:" + out.dir() +
                              "sailing.png --dump-state 430:" + out.dir() +
                              "sailing.json --dump-state end:" + out.dir() + "end.json";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const nlohmann::json sailing = nlohmann::json::parse(ReadText(out.dir() + "sailing.json"));
  const nlohmann::json& f = sailing["party"]["figure"];
  EXPECT_EQ(f["Aboard"], true);
  EXPECT_EQ(f["VehicleKind"], 1);
  EXPECT_EQ(f["X"], 7);
  EXPECT_EQ(f["Y"], 13);
  EXPECT_EQ(sailing["vehicles"][0]["X"], 7);
  // The boat's music is the village tune played faster.
  EXPECT_EQ(sailing["system"]["CurrentMusic"]["FileName"], "Village");
  EXPECT_EQ(sailing["system"]["CurrentMusic"]["Tempo"], 120);
  ExpectPicture(out.dir() + "sailing.png", "demo_boat_sailing.png");

  const nlohmann::json end = nlohmann::json::parse(ReadText(out.dir() + "end.json"));
  const nlohmann::json& ashore = end["party"]["figure"];
  EXPECT_EQ(ashore["Aboard"], false);
  EXPECT_EQ(ashore["VehicleKind"], 0);
  EXPECT_EQ(ashore["X"], 7);
  EXPECT_EQ(ashore["Y"], 12);
  EXPECT_EQ(end["vehicles"][0]["X"], 7);
  EXPECT_EQ(end["vehicles"][0]["Y"], 13);
  EXPECT_EQ(end["system"]["CurrentMusic"]["Tempo"], 100);
}

TEST(DemoVehicles, TheAirshipRisesFromTheMeadowFliesATileAndLands) {
  testing::TempDir out;
  // On the airship's own tile in the meadow.
  const std::string game = DemoStartingAt(out, 2, 4, 16);
  {
    std::ofstream keys(out.dir() + "keys.txt");
    keys << "60 Return 1\n110 Right 1\n150 Return 1\n";
  }
  const std::string command = std::string(VELKOR_EXE) + " --headless --mute --seed 1 --game " +
                              game + " --new-game --frames 220 --input " + out.dir() +
                              "keys.txt --screenshot 130:" + out.dir() +
                              "flying.png --dump-state 130:" + out.dir() +
                              "flying.json --dump-state end:" + out.dir() + "end.json";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const nlohmann::json flying = nlohmann::json::parse(ReadText(out.dir() + "flying.json"));
  EXPECT_EQ(flying["party"]["figure"]["Flying"], true);
  EXPECT_EQ(flying["party"]["figure"]["X"], 5);
  EXPECT_EQ(flying["vehicles"][2]["Rising"], 0);
  EXPECT_EQ(flying["vehicles"][2]["raised"], 16);
  EXPECT_EQ(flying["system"]["CurrentMusic"]["FileName"], "Title");
  ExpectPicture(out.dir() + "flying.png", "demo_airship_flying.png");
  const nlohmann::json end = nlohmann::json::parse(ReadText(out.dir() + "end.json"));
  EXPECT_EQ(end["party"]["figure"]["Flying"], false);
  EXPECT_EQ(end["party"]["figure"]["Facing"], 2);
  EXPECT_EQ(end["vehicles"][2]["X"], 5);
  EXPECT_EQ(end["vehicles"][2]["Y"], 16);
  EXPECT_EQ(end["vehicles"][2]["flying"], false);
}

}  // namespace
}  // namespace velkor
