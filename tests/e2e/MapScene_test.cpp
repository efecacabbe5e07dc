// The hidden map test scene played headless: the demo's maps drawn and scrolled as the field
// will, and the screen effects on their digits, checked in the state dump and on screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "data/GameData.h"
#include "support/TempDir.h"
#include "world/LGD_Map.h"

namespace velkor {
namespace {

using testing::ReadText;

// Plays the scene for `frames` ticks with screenshots at the ticks given (TICK.png in out) and
// answers the state at the end.
// States at the dump ticks are in out as state-TICK.json.
nlohmann::json RunMapScene(const testing::TempDir& out, const std::string& input,
                           std::initializer_list<int> shotTicks, int frames,
                           std::initializer_list<int> dumpTicks = {}, int seed = 5) {
  std::string src = VELKOR_SOURCE_DIR;
  std::string command = std::string(VELKOR_EXE) + " --headless --game " +
                        std::string(VELKOR_BINARY_DIR) + "/games/demo --test-scene map --seed " +
                        std::to_string(seed) + " --frames " + std::to_string(frames) + " --input " +
                        src + "/tests/e2e/input/" + input + " --dump-state end:" + out.dir() +
                        "end.json";
  for (int tick : dumpTicks)
    command += " --dump-state " + std::to_string(tick) + ":" + out.dir() + "state-" +
               std::to_string(tick) + ".json";
  for (int tick : shotTicks)
    command +=
        " --screenshot " + std::to_string(tick) + ":" + out.dir() + std::to_string(tick) + ".png";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return nlohmann::json::parse(ReadText(out.dir() + "end.json"));
}

// The screenshot must be the expected picture; a differing one is kept for inspection.
void ExpectPicture(const std::string& actual, const std::string& name) {
  std::string expected = ReadText(std::string(VELKOR_SOURCE_DIR) + "/tests/e2e/expected/" + name);
  ASSERT_FALSE(expected.empty()) << name;
  if (ReadText(actual) == expected) return;
  std::string keep = std::string(VELKOR_BINARY_DIR) + "/" + name + ".actual.png";
  std::filesystem::copy_file(actual, keep, std::filesystem::copy_options::overwrite_existing);
  ADD_FAILURE() << "the screen differs from " << name << "; it is kept in " << keep;
}

TEST(MapScene, ScrollsTheVillageAndRunsTheEffectsOnTheirDigits) {
  testing::TempDir out;
  nlohmann::json state = RunMapScene(out, "map_effects.txt", {230}, 240);
  const nlohmann::json& map = state["map"];
  EXPECT_EQ(map["id"], 1);
  EXPECT_EQ(map["width"], 30);
  EXPECT_EQ(map["tilesetImage"], "World");
  // The stand-in starts on (13, 11); right held 10 frames begins a step to (14, 11), which ends
  // on its own; down then steps to (14, 12). The view follows: 14 × 256 − 2304 = 1280 and
  // 12 × 256 − 1792 = 1280, which is also the bottom edge 20 × 256 − 15 × 256.
  EXPECT_EQ(state["testScene"]["hero"]["x"], 14);
  EXPECT_EQ(state["testScene"]["hero"]["y"], 12);
  EXPECT_EQ(map["scrollX"], 1280);
  EXPECT_EQ(map["scrollY"], 1280);
  const nlohmann::json& screen = state["screen"];
  EXPECT_EQ(screen["WeatherKind"], 1);  // rain, pressed three times: strength 0, 1, 2
  EXPECT_EQ(screen["WeatherStrength"], 2);
  EXPECT_GT(screen["liveParticles"], 0);
  EXPECT_EQ(screen["ToneRed"], 60);
  EXPECT_EQ(screen["ToneGreen"], 60);
  EXPECT_EQ(screen["ToneBlue"], 110);
  EXPECT_EQ(screen["ToneGray"], 100);
  EXPECT_EQ(screen["ShakeStrength"], 5);
  EXPECT_EQ(screen["ShakeSpeed"], 5);
  EXPECT_EQ(screen["AnimationId"], 1);
  EXPECT_EQ(screen["AnimationWholeScreen"], 0);
  // The effects live in the screen state: the system state is the new game's, its frame counter
  // counting the 240 ticks less the 20 of the reset and the 34 of the fade-in, from 1; only the
  // lamplighter's route has set a switch (5, the lamps).
  const nlohmann::json& system = state["system"];
  EXPECT_EQ(system["FrameCount"], 240 - 20 - 34 + 1);
  EXPECT_EQ(system["switches"]["count"], 5);
  EXPECT_EQ(system["TransitionOverrides"], nlohmann::json::array({255, 255, 255, 255, 255, 255}));
  ExpectPicture(out.dir() + "230.png", "map_village_effects.png");
}

TEST(MapScene, TheCancelKeyWalksTheTreeToTheLoopingIsland) {
  testing::TempDir out;
  // The village's start view after the fade-in and 48 ticks later (water and animated tiles
  // moving), the cave on two frames of its animated tiles, the island repeated.
  nlohmann::json state = RunMapScene(out, "map_tour.txt", {60, 108, 140, 146, 200}, 200);
  const nlohmann::json& map = state["map"];
  // Tree order 1, 2, 3, 4: three presses from the village reach the island.
  EXPECT_EQ(map["id"], 4);
  EXPECT_EQ(map["width"], 18);
  EXPECT_EQ(map["height"], 13);
  EXPECT_EQ(map["scrollType"], 3);
  // The stand-in on the middle tile (9, 6): 9 × 256 − 2304 = 0 and 6 × 256 − 1792 = −256,
  // wrapped on the looping axis to 13 × 256 − 256 = 3072.
  EXPECT_EQ(map["scrollX"], 0);
  EXPECT_EQ(map["scrollY"], 3072);
  ExpectPicture(out.dir() + "60.png", "map_village_start.png");
  ExpectPicture(out.dir() + "108.png", "map_village_48_later.png");
  ExpectPicture(out.dir() + "140.png", "map_cave_a.png");
  ExpectPicture(out.dir() + "146.png", "map_cave_b.png");
  ExpectPicture(out.dir() + "200.png", "map_island.png");
}

// The built demo's village with its tileset, for asking which tiles pass.
struct Village {
  Village() {
    const std::string dir = std::string(VELKOR_BINARY_DIR) + "/games/demo/";
    TLcfDataBase* saved = DataBase;
    DataBase = &db;
    LoadDataBase(dir);
    const std::string bytes = ReadText(dir + MapFileName(1));
    LoadMapBytes(unit, 1, std::vector<uint8_t>(bytes.begin(), bytes.end()), MapFileName(1));
    map.Unit = &unit;
    map.PrepareGraphics();
    DataBase = saved;
  }
  TLcfDataBase db;
  TLcfMap unit;
  TLcfgMap map;
};

const nlohmann::json& EventNamed(const nlohmann::json& state, const std::string& name) {
  for (const nlohmann::json& e : state["events"])
    if (e["name"] == name) return e;
  static const nlohmann::json none;
  ADD_FAILURE() << "no event " << name;
  return none;
}

TEST(MapScene, TheVillageLivesAndTheStandInTalksAcrossTheCounter) {
  testing::TempDir out;
  RunMapScene(out, "map_village_walk.txt", {300}, 600, {60, 300, 600});
  std::vector<nlohmann::json> states;
  for (int tick : {60, 300, 600})
    states.push_back(
        nlohmann::json::parse(ReadText(out.dir() + "state-" + std::to_string(tick) + ".json")));
  // The farmer's round: along row 12 from column 2 to 9, down column 9 to row 15, a jump over
  // the pond's corner to (9, 17), back along row 17 and up column 2.
  std::set<std::pair<int, int>> round;
  for (int x = 2; x <= 9; ++x)
    round.insert({x, 12}), round.insert({x, 17});
  for (int y = 13; y <= 16; ++y)
    round.insert({2, y});
  for (int y = 13; y <= 15; ++y)
    round.insert({9, y});
  Village village;
  std::set<int> guardX, dancerFacing;
  for (const nlohmann::json& s : states) {
    const nlohmann::json& guard = EventNamed(s, "Guard");
    EXPECT_EQ(guard["y"], 11);
    guardX.insert(guard["x"].get<int>());
    const nlohmann::json& farmer = EventNamed(s, "Farmer");
    EXPECT_TRUE(round.count({farmer["x"].get<int>(), farmer["y"].get<int>()}))
        << farmer["x"] << "," << farmer["y"];
    dancerFacing.insert(EventNamed(s, "Dancer")["Facing"].get<int>());
    // Everybody on the hero's level stands on a passable tile, each on a tile of their own.
    std::set<std::pair<int, int>> taken;
    for (const nlohmann::json& e : s["events"]) {
      if (e["layer"] != 1 || e["page"] == 0) continue;
      const int x = e["x"], y = e["y"];
      EXPECT_TRUE(taken.insert({x, y}).second) << e["name"] << " shares " << x << "," << y;
      if (e["moveType"] != 0) {
        EXPECT_TRUE(village.map.Passable(x, y, e["id"], 4)) << e["name"] << " " << x << "," << y;
      }
    }
  }
  EXPECT_GT(guardX.size(), 1u);
  EXPECT_GT(dancerFacing.size(), 1u);
  // The lamplighter's route lights the lamp and puts it out again.
  EXPECT_EQ(EventNamed(states[1], "Lamp")["page"], 2);
  EXPECT_EQ(EventNamed(states[2], "Lamp")["page"], 1);
  // Blocked by the dancer, the decision key starts her; from (12, 9) facing up, across the
  // counter on (12, 8), the merchant on (12, 7).
  const nlohmann::json& scene = states[2]["testScene"];
  EXPECT_EQ(scene["hero"]["x"], 12);
  EXPECT_EQ(scene["hero"]["y"], 9);
  EXPECT_EQ(scene["starts"]["15"]["count"], 1);
  EXPECT_EQ(scene["starts"]["5"]["count"], 1);
  EXPECT_GE(scene["starts"]["5"]["lastTick"], 190);
  EXPECT_LE(scene["starts"]["5"]["lastTick"], 192);
  ExpectPicture(out.dir() + "300.png", "map_village_lives.png");
}

#ifdef VELKOR_FORGE_EXE
// The forge's output line for a generated picture of the depths.
std::string ForgeGenerate(const testing::TempDir& out, const std::string& args,
                          const std::string& png) {
  const std::string command = std::string(VELKOR_FORGE_EXE) + " generate " +
                              std::string(VELKOR_BINARY_DIR) + "/games/demo/Map0005.lmu " +
                              out.dir() + png + " " + args + " > " + out.dir() + "forge.txt 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << command << "\n"
                                             << ReadText(out.dir() + "forge.txt");
  return ReadText(out.dir() + "forge.txt");
}

// The depths (map 5) are generated on entry from one seed the game draws: the game's seed fixes
// the cave, another seed gives another, and velkor-forge generate given the dump's seed and
// party prints the runtime's layer hashes.
TEST(MapScene, TheDepthsAreACaveOfTheGameSeedAndTheForgeDrawsTheSame) {
  std::map<int, nlohmann::json> generated;
  std::map<int, std::string> shots;
  for (int seed : {1, 2, 1}) {
    testing::TempDir out;
    nlohmann::json state = RunMapScene(out, "map_depths.txt", {200}, 200, {}, seed);
    const nlohmann::json& map = state["map"];
    ASSERT_EQ(map["id"], 5);
    const nlohmann::json& g = map["generator"];
    EXPECT_EQ(g["enabled"], true);
    EXPECT_EQ(g["mode"], 1);
    // The stand-in is put on the middle tile, which generation makes floor.
    EXPECT_EQ(g["party"], nlohmann::json({20, 15}));
    const std::string shot = ReadText(out.dir() + "200.png");
    if (generated.count(seed)) {
      EXPECT_EQ(g, generated[seed]) << "seed " << seed;
      EXPECT_EQ(shot, shots[seed]) << "seed " << seed;
      continue;
    }
    generated[seed] = g;
    shots[seed] = shot;
    ExpectPicture(out.dir() + "200.png", "map_depths_seed" + std::to_string(seed) + ".png");
    const std::string line = ForgeGenerate(
        out, "--seed " + std::to_string(g["seed"].get<uint32_t>()) + " --party 20,15", "forge.png");
    EXPECT_NE(line.find("lower " + g["lowerHash"].get<std::string>()), std::string::npos) << line;
    EXPECT_NE(line.find("upper " + g["upperHash"].get<std::string>()), std::string::npos) << line;
    EXPECT_NE(line.find(std::to_string(g["floorCells"].get<int>()) + " floor cells"),
              std::string::npos)
        << line;
  }
  EXPECT_NE(generated[1]["lowerHash"], generated[2]["lowerHash"]);
}

// The forge's pictures of the depths for its own seeds 1 and 2, the party arriving beside the
// stairs up: two different caves.
TEST(MapScene, TheForgeDrawsTheDepthsForASeed) {
  for (int seed : {1, 2}) {
    testing::TempDir out;
    const std::string name = "forge_depths_seed" + std::to_string(seed) + ".png";
    const std::string line =
        ForgeGenerate(out, "--seed " + std::to_string(seed) + " --party 4,5", name);
    EXPECT_EQ(line.rfind("map 5, 40 x 30, mode 1, seed " + std::to_string(seed) + ", 8 points", 0),
              0u)
        << line;
    ExpectPicture(out.dir() + name, name);
  }
}
#endif

}  // namespace
}  // namespace velkor
