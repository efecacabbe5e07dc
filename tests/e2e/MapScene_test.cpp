// The hidden map test scene played headless: the demo's maps drawn and scrolled as the field
// will, and the screen effects on their digits, checked in the state dump and on screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

#include "support/ExpectedScreens.h"
#include "support/TempDir.h"

namespace velkor {
namespace {

using testing::ExpectPicture;
using testing::ReadText;

// Plays the scene for `frames` ticks with screenshots at the ticks given (TICK.png in out) and
// answers the state at the end.
nlohmann::json RunMapScene(const testing::TempDir& out, const std::string& input,
                           std::initializer_list<int> shotTicks, int frames) {
  std::string src = VELKOR_SOURCE_DIR;
  std::string command =
      std::string(VELKOR_EXE) + " --headless --game " + std::string(VELKOR_BINARY_DIR) +
      "/games/demo --test-scene map --seed 5 --frames " + std::to_string(frames) + " --input " +
      src + "/tests/e2e/input/" + input + " --dump-state end:" + out.dir() + "end.json";
  for (int tick : shotTicks)
    command +=
        " --screenshot " + std::to_string(tick) + ":" + out.dir() + std::to_string(tick) + ".png";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return nlohmann::json::parse(ReadText(out.dir() + "end.json"));
}

TEST(MapScene, ScrollsTheVillageAndRunsTheEffectsOnTheirDigits) {
  testing::TempDir out;
  nlohmann::json state = RunMapScene(out, "map_effects.txt", {230}, 240);
  const nlohmann::json& map = state["map"];
  EXPECT_EQ(map["id"], 1);
  EXPECT_EQ(map["width"], 30);
  EXPECT_EQ(map["tilesetImage"], "World");
  // Start (13, 11): 13 × 256 − 2304 = 1024 and 11 × 256 − 1792 = 1024; then ten frames right at
  // a pixel (16) each: 1184; ten frames down at four pixels: 1024 + 640, held at the bottom edge
  // 20 × 256 − 15 × 256 = 1280.
  EXPECT_EQ(map["scrollX"], 1184);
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
  // counting the 240 ticks less the 20 of the reset and the 34 of the fade-in, from 1.
  const nlohmann::json& system = state["system"];
  EXPECT_EQ(system["FrameCount"], 240 - 20 - 34 + 1);
  EXPECT_EQ(system["switches"]["count"], 0);
  EXPECT_EQ(system["TransitionOverrides"], nlohmann::json::array({255, 255, 255, 255, 255, 255}));
  ExpectPicture(out.dir() + "230.png", "map_village_effects.png");
}

TEST(MapScene, TheDecisionKeyWalksTheTreeToTheLoopingIsland) {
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
  // Centred: 18 × 128 − 2560 = −256 and 13 × 128 − 1920 = −256, wrapped on both looping axes to
  // 18 × 256 − 256 = 4352 and 13 × 256 − 256 = 3072.
  EXPECT_EQ(map["scrollX"], 4352);
  EXPECT_EQ(map["scrollY"], 3072);
  ExpectPicture(out.dir() + "60.png", "map_village_start.png");
  ExpectPicture(out.dir() + "108.png", "map_village_48_later.png");
  ExpectPicture(out.dir() + "140.png", "map_cave_a.png");
  ExpectPicture(out.dir() + "146.png", "map_cave_b.png");
  ExpectPicture(out.dir() + "200.png", "map_island.png");
}

}  // namespace
}  // namespace velkor
