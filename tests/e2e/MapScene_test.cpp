// The hidden map test scene played headless: the demo's maps drawn and scrolled as the field
// will, and the screen effects on their digits, checked in the state dump and on screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "data/GameData.h"
#include "graphics/FileBytes.h"
#include "graphics/ImageWriters.h"
#include "support/ExpectedScreen.h"
#include "support/GameBuilder.h"
#include "support/TempDir.h"
#include "world/LGD_Map.h"

namespace velkor {
namespace {

using testing::ExpectPicture;
using testing::ReadText;

// Plays the scene for `frames` ticks with screenshots at the ticks given (TICK.png in out) and
// answers the state at the end; the demo unless another game folder is given.
// States at the dump ticks are in out as state-TICK.json.
nlohmann::json RunMapScene(const testing::TempDir& out, const std::string& input,
                           std::initializer_list<int> shotTicks, int frames,
                           std::initializer_list<int> dumpTicks = {}, int seed = 5,
                           const std::string& game = std::string(VELKOR_BINARY_DIR) +
                                                     "/games/demo") {
  std::string src = VELKOR_SOURCE_DIR;
  std::string command = std::string(VELKOR_EXE) + " --headless --game " + game +
                        " --test-scene map --seed " + std::to_string(seed) + " --frames " +
                        std::to_string(frames) + " --input " + src + "/tests/e2e/input/" + input +
                        " --dump-state end:" + out.dir() + "end.json";
  for (int tick : dumpTicks)
    command += " --dump-state " + std::to_string(tick) + ":" + out.dir() + "state-" +
               std::to_string(tick) + ".json";
  for (int tick : shotTicks)
    command +=
        " --screenshot " + std::to_string(tick) + ":" + out.dir() + std::to_string(tick) + ".png";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return nlohmann::json::parse(ReadText(out.dir() + "end.json"));
}

// The demo with a quiet village start: the Welcome plays the Opening and turns its switch on, but
// says nothing, so runs about walking and effects are not held by its messages (its own run below
// plays it whole). Answers the game folder.
std::string QuietVillage(const testing::TempDir& out) {
  const std::string dir = out.dir() + "quiet/";
  std::filesystem::copy(std::string(VELKOR_BINARY_DIR) + "/games/demo", dir,
                        std::filesystem::copy_options::recursive);
  std::vector<uint8_t> bytes;
  EXPECT_EQ(ReadFileBytes(dir + MapFileName(1), 1 << 24, bytes), "");
  TLcfMap map;
  LoadMapBytes(map, 1, bytes, MapFileName(1));
  bool found = false;
  for (int i = 0; i < map.Events.Count(); ++i) {
    TLcfEventItem& event = *map.Events.ItemAt(i);
    if (event.Name != "Welcome") continue;
    TLcfEventScriptList& script = event.Pages.ItemById(1)->Script;
    std::vector<TLcfEventScriptLine> kept;
    for (const TLcfEventScriptLine& line : script.Lines())
      if (line.Code != 10110 && line.Code != 20110 && line.Code != 10120 && line.Code != 10130)
        kept.push_back(line);
    script.Clear();
    for (TLcfEventScriptLine& line : kept)
      script.Append(std::move(line));
    found = true;
  }
  EXPECT_TRUE(found) << "the demo's village has no Welcome event";
  WriteDataFile(dir + MapFileName(1), SaveMapBytes(map));
  return dir;
}

TEST(MapScene, ScrollsTheVillageAndRunsTheEffectsOnTheirDigits) {
  testing::TempDir out;
  nlohmann::json state = RunMapScene(out, "map_effects.txt", {230}, 240, {}, 5, QuietVillage(out));
  const nlohmann::json& map = state["map"];
  EXPECT_EQ(map["id"], 1);
  EXPECT_EQ(map["width"], 30);
  EXPECT_EQ(map["tilesetImage"], "World");
  // The party starts on (13, 11) at walking speed 4, 8 frames a step; right held 10 frames
  // steps to (14, 11), where (15, 11) refuses the next step; down held 10 frames steps to
  // (14, 12) in frames 120..127 and begins the step to (14, 13) on frame 128.
  // The view follows: 14 × 256 − 2304 = 1280, and 13 × 256 − 1792 = 1536 stops at the bottom
  // edge 20 × 256 − 15 × 256 = 1280.
  EXPECT_EQ(state["testScene"]["hero"]["x"], 14);
  EXPECT_EQ(state["testScene"]["hero"]["y"], 13);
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

TEST(MapScene, TheKeypadPlusWalksTheTreeToTheLoopingIsland) {
  testing::TempDir out;
  // The village's start view after the fade-in and 48 ticks later (water and animated tiles
  // moving, the Opening's pictures above them), the cave on two frames of its animated tiles, the
  // island repeated.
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

TEST(MapScene, TheHeroWalksThroughBramblesOntoTheSpringAndIntoTheLockedDoor) {
  testing::TempDir out;
  // Aren starts with the 48 HP of his level-1 curve on (13, 11). The steps of 8 frames from
  // tick 120 enter (14, 13) … (19, 13): the brambles of (16, 13) and (17, 13) on ticks 136 and
  // 144, one HP each, with the red flash (under the Opening's banner and crest); the spring of (19,
  // 13) on tick 160 heals 5, up to 48.
  nlohmann::json state = RunMapScene(out, "hero_walk.txt", {139}, 150, {}, 5, QuietVillage(out));
  const nlohmann::json& walked = state["party"];
  EXPECT_EQ(walked["members"], nlohmann::json({1, 2}));
  EXPECT_EQ(walked["heroes"][0]["MaxHp"], 48);
  EXPECT_EQ(walked["heroes"][0]["Hp"], 46);
  EXPECT_EQ(walked["figure"]["X"], 17);
  EXPECT_EQ(walked["figure"]["Y"], 13);
  ExpectPicture(out.dir() + "139.png", "map_hero_brambles.png");

  state = RunMapScene(out, "hero_walk.txt", {300}, 300, {}, 5, out.dir() + "quiet/");
  const nlohmann::json& party = state["party"];
  EXPECT_EQ(party["heroes"][0]["Hp"], 48);
  // Up from (19, 13) to the road at (19, 9), east to (22, 9), up to (22, 7) below the door:
  // 2 + 6 + 4 + 3 + 2 steps.
  EXPECT_EQ(party["figure"]["X"], 22);
  EXPECT_EQ(party["figure"]["Y"], 7);
  EXPECT_EQ(party["figure"]["Facing"], 0);
  EXPECT_EQ(party["StepCount"], 17);
  EXPECT_EQ(party["figure"]["graphic"]["name"], "Heroes");
  // The view stopped at the east edge (30 − 20 tiles) and follows up to the top.
  EXPECT_EQ(state["map"]["scrollX"], 2560);
  EXPECT_EQ(state["map"]["scrollY"], 0);
  // Up held against the door from tick 252 starts it once: its message holds the party until
  // the decision key reads it.
  EXPECT_EQ(state["testScene"]["starts"]["10"]["count"], 1);
  EXPECT_EQ(state["field"]["message"]["visible"], false);
  // The cancel key on tick 290 asked for the menu, which stays open over the map's place.
  EXPECT_EQ(party["figure"]["MenuRequested"], false);
  EXPECT_EQ(state["system"]["Scene"], 1);
  EXPECT_EQ(state["menu"]["Initialised"], true);
  EXPECT_EQ(state["menu"]["commands"][7]["label"], "Wait: Off");
  ExpectPicture(out.dir() + "300.png", "map_hero_door.png");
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

TEST(MapScene, TheVillageLivesAndTheMerchantTalksAcrossTheCounter) {
  testing::TempDir out;
  RunMapScene(out, "map_village_walk.txt", {340}, 700, {60, 300, 700}, 5, QuietVillage(out));
  std::vector<nlohmann::json> states;
  for (int tick : {60, 300, 700})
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
  EXPECT_EQ(scene["starts"]["16"]["count"], 1);
  EXPECT_EQ(scene["starts"]["5"]["count"], 1);
  EXPECT_GE(scene["starts"]["5"]["lastTick"], 220);
  EXPECT_LE(scene["starts"]["5"]["lastTick"], 222);
  // The interpreters ran: the main one is idle between starts, the village has no parallel
  // page running.
  const nlohmann::json& main = states[2]["interpreter"];
  EXPECT_EQ(main["frames"], nlohmann::json::array());
  EXPECT_EQ(main["waits"]["WaitFrames"], 0);
  EXPECT_EQ(states[2]["parallel"], nlohmann::json::object());
  // The shop was left from its first menu: the merchant's line for nothing traded.
  ExpectPicture(out.dir() + "340.png", "map_village_lives.png");
}

// The village's Welcome event calls the Opening (common event 1) as its first line: the banner
// slides in with a wait while the crest spins, the crest stops upright, the banner waves, the
// tone shifts and comes back, the cloud drifts across in a loop of three moves, a jump passes over
// a label, and common event 2 takes the banner up again and erases the three. It is a parallel
// event, so the party could walk meanwhile, until Aren speaks. Afterwards the field's sky loops and
// drifts by itself.
TEST(MapScene, TheWelcomePlaysTheOpeningOverTheVillage) {
  testing::TempDir out;
  nlohmann::json state =
      RunMapScene(out, "map_opening.txt", {100, 119, 140, 185}, 260, {119, 140, 185, 200, 250});
  auto at = [&](int tick) {
    return nlohmann::json::parse(ReadText(out.dir() + "state-" + std::to_string(tick) + ".json"));
  };
  auto frameIds = [](const nlohmann::json& s) {
    std::vector<int> ids;
    for (const nlohmann::json& f : s["parallel"]["event 1"]["frames"])
      ids.push_back(f["EventId"]);
    return ids;
  };
  auto picture = [](const nlohmann::json& s, int id) {
    for (const nlohmann::json& p : s["pictures"])
      if (p["id"] == id) return p;
    return nlohmann::json();
  };
  // The map's tone shifts warm (the pictures keep theirs) and goes back while the cloud drifts.
  const nlohmann::json warm = at(119)["screen"];
  EXPECT_EQ(warm["ToneRed"], 115);
  EXPECT_EQ(warm["ToneGreen"], 95);
  EXPECT_EQ(warm["ToneBlue"], 75);
  // Waving banner, upright crest and drifting cloud, inside the Opening's loop.
  nlohmann::json loop = at(140);
  EXPECT_EQ(loop["screen"]["ToneRed"], 100);
  EXPECT_EQ(frameIds(loop), (std::vector<int>{1, -1}));
  EXPECT_EQ(picture(loop, 1)["Effect"], 2);
  EXPECT_DOUBLE_EQ(picture(loop, 1)["Y"].get<double>(), 36);
  EXPECT_DOUBLE_EQ(picture(loop, 2)["Angle"].get<double>(), 0);
  EXPECT_DOUBLE_EQ(picture(loop, 2)["EffectPower"].get<double>(), 0);
  EXPECT_EQ(picture(loop, 3)["ScrollWithMap"], true);
  EXPECT_EQ(picture(loop, 3)["topOpacity"], 178);  // transparency 30: 255 − 76.5, to even
  EXPECT_EQ(picture(loop, 3)["bottomOpacity"], 102);
  // Inside the call of common event 2: the Welcome, the Opening, the ending, waiting for the
  // banner to leave before the erase (line 1) is due. The jump passed over the second crest.
  nlohmann::json inner = at(185);
  EXPECT_EQ(frameIds(inner), (std::vector<int>{1, -1, -2}));
  EXPECT_EQ(inner["parallel"]["event 1"]["frames"][2]["codeDue"], 11130);
  EXPECT_GT(inner["parallel"]["event 1"]["waits"]["WaitFrames"], 0);
  EXPECT_EQ(inner["pictures"].size(), 3u);
  EXPECT_DOUBLE_EQ(picture(inner, 2)["X"].get<double>(), 160);
  // Over: nothing left on the screen; the Welcome has shown Aren's line and waits for it to be
  // read before its next line (index 8, the options for Lysa's, after the comment's three
  // lines).
  nlohmann::json over = at(200);
  EXPECT_EQ(over["pictures"], nlohmann::json::array());
  EXPECT_EQ(frameIds(over), (std::vector<int>{1}));
  EXPECT_EQ(over["parallel"]["event 1"]["frames"][0]["LineIndex"], 8);
  EXPECT_EQ(over["parallel"]["event 1"]["waits"]["WaitMessage"], true);
  // On the field from tick 230 the sky moves 3² = 9 thirty-seconds of a pixel a tick.
  const nlohmann::json& panorama = state["panorama"];
  EXPECT_EQ(state["map"]["id"], 2);
  EXPECT_EQ(panorama["Name"], "Sky");
  EXPECT_EQ(panorama["LoopX"], true);
  EXPECT_EQ(panorama["AutoX"], true);
  EXPECT_EQ(panorama["SpeedX"], -3);
  EXPECT_EQ(panorama["OffsetX"].get<int>() - at(250)["panorama"]["OffsetX"].get<int>(), 90);
  ExpectPicture(out.dir() + "100.png", "map_opening_slide.png");
  ExpectPicture(out.dir() + "119.png", "map_opening_tone.png");
  ExpectPicture(out.dir() + "140.png", "map_opening_cloud.png");
  ExpectPicture(out.dir() + "185.png", "map_opening_ending.png");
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
  std::ofstream(dir + "Panorama/Bands.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(WritePng(bands).data()),
             static_cast<std::streamsize>(WritePng(bands).size()));

  testing::TempDir out;
  nlohmann::json state = RunMapScene(out, "panorama_scroll.txt", {60, 100, 160}, 160, {}, 5, dir);
  const nlohmann::json& panorama = state["panorama"];
  EXPECT_EQ(panorama["Name"], "Bands");
  EXPECT_EQ(panorama["Width"], 64);
  EXPECT_EQ(panorama["Height"], 48);
  // Placed at the view: (15 − 9) × 256 = 1536 and (10 − 7) × 256 = 768, in 1/32 pixel. The
  // scene runs 160 − 20 − 34 + 1 = 107 frames (the ticks less the reset and the fade-in, as
  // the village counts them); the first enters the map, the other 106 drift it by 16 each. The
  // arrows walk the stand-in right and down; the view follows it a tile (256) a tile, and so does
  // the panorama.
  const nlohmann::json& hero = state["testScene"]["hero"];
  const int dx = hero["x"].get<int>() - 15, dy = hero["y"].get<int>() - 10;
  EXPECT_GT(dx, 0);
  EXPECT_GT(dy, 0);
  EXPECT_EQ(panorama["OffsetX"], (1536 + 106 * 16 + dx * 256) % 2048);
  EXPECT_EQ(panorama["OffsetY"], 768 + dy * 256);
  ExpectPicture(out.dir() + "60.png", "panorama_start.png");
  ExpectPicture(out.dir() + "100.png", "panorama_drifted.png");
  ExpectPicture(out.dir() + "160.png", "panorama_scrolled.png");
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
// A new game that starts in the depths, by their stairs up: each seed digs its own cave and
// the party stands on floor beside the stairs; the same seed gives the same picture, byte for
// byte.
TEST(MapScene, ANewGameInTheDepthsDigsTheCaveOfItsSeed) {
  testing::TempDir game;
  std::filesystem::copy(std::string(VELKOR_BINARY_DIR) + "/games/demo", game.path(),
                        std::filesystem::copy_options::recursive);
  std::vector<uint8_t> bytes;
  ASSERT_EQ(ReadFileBytes(game.dir() + kMapTreeFile, 1 << 20, bytes), "");
  TLcfMapTree tree;
  LoadMapTreeBytes(tree, bytes, kMapTreeFile);
  tree.StartPosition.Pos[0][0] = 5;
  tree.StartPosition.Pos[0][1] = 4;
  tree.StartPosition.Pos[0][2] = 5;
  WriteDataFile(game.dir() + kMapTreeFile, SaveMapTreeBytes(tree));
  std::map<int, std::string> shots, hashes;
  for (int seed : {1, 2, 1}) {
    SCOPED_TRACE(seed);
    testing::TempDir out;
    const std::string command = std::string(VELKOR_EXE) + " --headless --mute --game " +
                                game.dir() + " --new-game --seed " + std::to_string(seed) +
                                " --frames 90 --screenshot 90:" + out.dir() +
                                "cave.png --dump-state end:" + out.dir() + "end.json";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const nlohmann::json state = nlohmann::json::parse(ReadText(out.dir() + "end.json"));
    ASSERT_EQ(state["map"]["id"], 5);
    const nlohmann::json& g = state["map"]["generator"];
    EXPECT_EQ(g["party"], nlohmann::json({4, 5}));
    EXPECT_EQ(state["party"]["figure"]["X"], 4);
    EXPECT_EQ(state["party"]["figure"]["Y"], 5);
    const std::string shot = ReadText(out.dir() + "cave.png");
    const std::string hash = g["lowerHash"].get<std::string>() + g["upperHash"].get<std::string>();
    if (shots.count(seed)) {
      EXPECT_EQ(shot, shots[seed]);
      EXPECT_EQ(hash, hashes[seed]);
      continue;
    }
    shots[seed] = shot;
    hashes[seed] = hash;
    ExpectPicture(out.dir() + "cave.png", "newgame_depths_seed" + std::to_string(seed) + ".png");
  }
  EXPECT_NE(hashes[1], hashes[2]);
}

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
