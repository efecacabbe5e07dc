// The hidden map test scene played headless: the demo's maps drawn and scrolled as the field
// will, and the screen effects on their digits, checked in the state dump and on screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

#include "graphics/ImageWriters.h"
#include "support/GameBuilder.h"
#include "support/TempDir.h"

namespace velkor {
namespace {

using testing::ReadText;

// Plays the scene for `frames` ticks with screenshots at the ticks given (TICK.png in out) and
// answers the state at the end; the demo unless another game folder is given.
nlohmann::json RunMapScene(const testing::TempDir& out, const std::string& input,
                           std::initializer_list<int> shotTicks, int frames,
                           const std::string& game = std::string(VELKOR_BINARY_DIR) +
                                                     "/games/demo") {
  std::string src = VELKOR_SOURCE_DIR;
  std::string command = std::string(VELKOR_EXE) + " --headless --game " + game +
                        " --test-scene map --seed 5 --frames " + std::to_string(frames) +
                        " --input " + src + "/tests/e2e/input/" + input +
                        " --dump-state end:" + out.dir() + "end.json";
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

// The demo's pictures above the village: the banner slides in and waves, the crest spins, the
// cloud drifts half see-through with its lower half fainter; stopped, the crest turns upright
// and the wave fades. On the field only picture 1001, the cloud, is left, and the sky drifts.
TEST(MapScene, PicturesShowAboveTheMapAndOnlyTheHighOnesStayAcrossMaps) {
  testing::TempDir out;
  nlohmann::json state = RunMapScene(out, "map_pictures.txt", {100, 210, 240}, 240);
  const nlohmann::json& pictures = state["pictures"];
  ASSERT_EQ(pictures.size(), 1u);
  const nlohmann::json& cloud = pictures[0];
  EXPECT_EQ(cloud["id"], 1001);
  EXPECT_EQ(cloud["Name"], "Cloud");
  EXPECT_EQ(cloud["ScrollWithMap"], true);
  // From 40 to 280 over 240 ticks, a pixel a tick: after n updates X = 40 + n with 240 − n left
  // (the map change sets the view without scrolling it, so the cloud does not move with it).
  EXPECT_DOUBLE_EQ(cloud["X"].get<double>(), 40 + 240 - cloud["MoveFrames"].get<double>());
  EXPECT_EQ(cloud["topOpacity"], 178);  // transparency 30: 255 − 76.5, to even
  EXPECT_EQ(cloud["bottomOpacity"], 102);
  const nlohmann::json& panorama = state["panorama"];
  EXPECT_EQ(panorama["Name"], "Sky");
  EXPECT_EQ(panorama["LoopX"], true);
  EXPECT_EQ(panorama["AutoX"], true);
  EXPECT_EQ(panorama["SpeedX"], -3);
  ExpectPicture(out.dir() + "100.png", "map_pictures_shown.png");
  ExpectPicture(out.dir() + "210.png", "map_pictures_stopped.png");
  ExpectPicture(out.dir() + "240.png", "map_pictures_field.png");
}

// A game of its own whose start map is an island of grass in an open sky: the panorama, 64 × 48
// of eight coloured bands, loops both ways and drifts by itself; the view scrolls it on.
TEST(MapScene, AScrollingPanoramaShowsThroughTheOpenSky) {
  testing::GameBuilder game;
  TLcfMap& map = game.Map(1);
  map.SetSize(30, 20);
  std::vector<uint16_t>& lower = map.LowerLayer.Tiles();
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x)
      // Plain tile 100 of the demo's tileset is blank: the sky shows through it.
      lower[static_cast<size_t>(y * 30 + x)] =
          x >= 9 && x < 21 && y >= 6 && y < 14 ? (x == 15 ? 5003 : 5000) : 5100;
  map.PanoramaEnabled = 1;
  map.PanoramaName = "Bands";
  map.PanoramaLoopH = map.PanoramaLoopV = 1;
  map.PanoramaAutoScrollH = 1;
  map.PanoramaSpeedH = -4;  // 16/32 pixel a tick
  game.StartAt(1, 15, 10);
  std::string dir = game.Write();
  TOrvaneBitmap bands;
  bands.SetFormat(64, 48, 8);
  for (int i = 0; i < 8; ++i)
    bands.Palette[static_cast<size_t>(i + 1)] = {static_cast<uint8_t>(40 + 24 * i),
                                                 static_cast<uint8_t>(200 - 16 * i), 230, 0};
  bands.Palette[9] = {20, 30, 90, 0};
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x)
      bands.ScanLine(y)[x] = static_cast<uint8_t>(y % 24 == 0 || x % 32 == 0 ? 9 : 1 + x / 8);
  std::filesystem::create_directories(dir + "Panorama");
  std::filesystem::create_directories(dir + "ChipSet");
  std::ofstream(dir + "Panorama/Bands.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(WritePng(bands).data()),
             static_cast<std::streamsize>(WritePng(bands).size()));
  std::filesystem::copy_file(std::string(VELKOR_BINARY_DIR) + "/games/demo/ChipSet/World.png",
                             dir + "ChipSet/World.png");

  testing::TempDir out;
  nlohmann::json state = RunMapScene(out, "panorama_scroll.txt", {60, 100, 160}, 160, dir);
  const nlohmann::json& panorama = state["panorama"];
  EXPECT_EQ(panorama["Name"], "Bands");
  EXPECT_EQ(panorama["Width"], 64);
  EXPECT_EQ(panorama["Height"], 48);
  // Placed at the view: (15 − 9) × 256 = 1536 and (10 − 7) × 256 = 768, in 1/32 pixel. The
  // scene runs 160 − 20 − 34 + 1 = 107 frames (the ticks less the reset and the fade-in, as
  // the village counts them); the first enters the map, the other 106 drift it by 16 each. The
  // view went 20 pixels (320) right and 10 (160) down, the panorama the same in 1/32 pixel.
  EXPECT_EQ(panorama["OffsetX"], (1536 + 106 * 16 + 320) % 2048);
  EXPECT_EQ(panorama["OffsetY"], 768 + 160);
  ExpectPicture(out.dir() + "60.png", "panorama_start.png");
  ExpectPicture(out.dir() + "100.png", "panorama_drifted.png");
  ExpectPicture(out.dir() + "160.png", "panorama_scrolled.png");
}

}  // namespace
}  // namespace velkor
