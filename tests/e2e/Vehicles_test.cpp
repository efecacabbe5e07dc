// The party boards, rides and leaves the boat, the ship and the airship, and teleports to
// another map, on small built games played headless with scripted keys; the dump of the party,
// the vehicles, the events and the system state is read back at chosen ticks.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/GameBuilder.h"
#include "support/TempDir.h"

namespace velkor {
namespace {

using testing::GameBuilder;
using testing::ScriptLine;

// Lower tiles: grass, shallow water, deep water, forest; upper: the clear star tile, a plain
// open tile (no star) and a fence open on every side but the bottom.
enum : uint16_t {
  kGrass = 5000,
  kShallow = 5001,
  kDeep = 5002,
  kForest = 5003,
  kClear = 10000,
  kPlain = 10001,
  kFence = 10002
};
enum : int { kGrassTerrain = 1, kShallowTerrain = 2, kDeepTerrain = 3, kForestTerrain = 4 };

struct Place {
  int map, x, y;
};

// Map 1, 20 × 15: grass above row 8, shallow water on row 8, deep water below; the hero starts
// at (5, 7) facing down. Vehicles: boat, ship and airship where the caller puts them (map 0
// keeps one away). The map plays "Meadow"; boat, ship and airship music are "Sail", "Voyage"
// and "Wind".
struct VehicleGame {
  GameBuilder game;
  TLcfMap& map;

  VehicleGame(Place boat, Place ship, Place airship) : map(game.Map(1)) {
    TLcfDataBase& db = game.DataBase();
    TLcfChipSetItem& tiles = *db.ChipSet.ItemById(1);
    const struct {
      uint16_t tile;
      int terrain;
      uint8_t flags;
    } lower[] = {{kGrass, kGrassTerrain, 15},
                 {kShallow, kShallowTerrain, 0},
                 {kDeep, kDeepTerrain, 0},
                 {kForest, kForestTerrain, 15}};
    for (const auto& l : lower) {
      tiles.LowerFlags[l.tile - 5000 + 18] = l.flags;
      tiles.Terrain[l.tile - 5000 + 18] = static_cast<uint16_t>(l.terrain);
    }
    tiles.UpperFlags[0] = 31;
    tiles.UpperFlags[1] = 15;
    tiles.UpperFlags[2] = 14;
    const struct {
      int id;
      uint8_t boat, ship, air, land;
    } terrains[] = {{kGrassTerrain, 0, 0, 1, 1},
                    {kShallowTerrain, 1, 1, 1, 0},
                    {kDeepTerrain, 0, 1, 1, 0},
                    {kForestTerrain, 0, 0, 1, 0}};
    for (const auto& t : terrains) {
      TLcfGroundItem& g = *db.Ground.ItemById(t.id);
      g.Name = "Terrain " + std::to_string(t.id);
      g.BoatPass = t.boat;
      g.ShipPass = t.ship;
      g.AirshipPass = t.air;
      g.AirshipLand = t.land;
      g.EncounterRate = 100;
    }
    db.System.Music[kMusicBoat].FileName = "Sail";
    db.System.Music[kMusicShip].FileName = "Voyage";
    db.System.Music[kMusicAirship].FileName = "Wind";
    for (int y = 0; y < 15; ++y)
      for (int x = 0; x < 20; ++x) {
        Lower(x, y) = y < 8 ? kGrass : y == 8 ? kShallow : kDeep;
        Upper(x, y) = kClear;
      }
    TLcfMapTreeItem& entry = *game.MapTree().ItemById(1);
    entry.MusicMode = kMusicPlay;
    entry.Music.FileName = "Meadow";
    game.StartAt(1, 5, 7);
    TLcfMapStartPosition& start = game.MapTree().StartPosition;
    const Place places[] = {boat, ship, airship};
    for (int v = 0; v < 3; ++v) {
      start.Pos[v + 1][0] = places[v].map;
      start.Pos[v + 1][1] = places[v].x;
      start.Pos[v + 1][2] = places[v].y;
    }
  }

  uint16_t& Lower(int x, int y) { return map.LowerLayer.Tiles()[static_cast<size_t>(y * 20 + x)]; }
  uint16_t& Upper(int x, int y) { return map.UpperLayer.Tiles()[static_cast<size_t>(y * 20 + x)]; }
};

// Plays the game from a new game with the keys ("TICK Key TICKS" lines) for `frames` ticks;
// answers the dumps by tick (-1 the end).
std::map<int, nlohmann::json> Play(GameBuilder& game, const std::string& keys, int frames,
                                   const std::vector<int>& ticks = {}) {
  const std::string dir = game.Write();
  testing::TempDir out;
  {
    std::ofstream input(out.dir() + "keys.txt");
    input << keys;
  }
  std::string command = std::string(VELKOR_EXE) + " --headless --mute --seed 1 --game " + dir +
                        " --new-game --frames " + std::to_string(frames) + " --input " + out.dir() +
                        "keys.txt --dump-state end:" + out.dir() + "end.json";
  for (int tick : ticks)
    command +=
        " --dump-state " + std::to_string(tick) + ":" + out.dir() + std::to_string(tick) + ".json";
  command += " 2>" + out.dir() + "err.txt";
  const int raw = std::system(command.c_str());
  std::ifstream err(out.dir() + "err.txt");
  const std::string errors{std::istreambuf_iterator<char>(err), {}};
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << errors;
  std::map<int, nlohmann::json> dumps;
  const auto read = [&](int key, const std::string& path) {
    std::ifstream in(path);
    if (in) dumps[key] = nlohmann::json::parse(in);
  };
  read(-1, out.dir() + "end.json");
  for (int tick : ticks)
    read(tick, out.dir() + std::to_string(tick) + ".json");
  return dumps;
}

const nlohmann::json& Figure(const nlohmann::json& state) {
  return state["party"]["figure"];
}

// The field fades in over its first frames, which take no keys: the scripts begin at tick 60.
TEST(Vehicles, TheDecisionKeyBoardsTheBoatInFrontAndRidesItFacingLeft) {
  VehicleGame g({1, 5, 8}, {0, 0, 0}, {0, 0, 0});
  // The hero faces down at the boat; the boarding step at speed 4 takes 8 frames.
  const auto dumps = Play(g.game, "60 Return 1\n", 66, {66});
  ASSERT_TRUE(dumps.count(66));
  const nlohmann::json& during = Figure(dumps.at(66));
  EXPECT_EQ(during["Boarding"], true);
  EXPECT_EQ(during["Aboard"], false);
  EXPECT_EQ(during["VehicleKind"], 1);
  EXPECT_EQ(dumps.at(66)["system"]["CurrentMusic"]["FileName"], "Sail");
  const auto after = Play(g.game, "60 Return 1\n", 90);
  ASSERT_TRUE(after.count(-1));
  const nlohmann::json& f = Figure(after.at(-1));
  EXPECT_EQ(f["Aboard"], true);
  EXPECT_EQ(f["Boarding"], false);
  EXPECT_EQ(f["VehicleKind"], 1);
  EXPECT_EQ(f["X"], 5);
  EXPECT_EQ(f["Y"], 8);
  EXPECT_EQ(f["Facing"], 3);
  EXPECT_EQ(f["SavedSpeed"], 4);
  // The boat goes along under the hero.
  const nlohmann::json& boat = after.at(-1)["vehicles"][0];
  EXPECT_EQ(boat["X"], 5);
  EXPECT_EQ(boat["Y"], 8);
  EXPECT_EQ(boat["onHeroMap"], true);
  EXPECT_EQ(after.at(-1)["system"]["VehicleMapMusic"]["FileName"], "Meadow");
}

TEST(Vehicles, BoatAndShipSailOnlyWhereTheirTerrainAndAStarredUpperTileAllow) {
  struct Case {
    const char* what;
    bool ship;
    const char* keys;
    int x, y;
  } cases[] = {
      // Right along the shallow row: a plain upper tile at (7, 8) stops both vehicles.
      {"boat right to the plain tile", false, "60 Return 1\n80 Right 60\n", 6, 8},
      {"ship right to the plain tile", true, "60 Return 1\n80 Right 60\n", 6, 8},
      // Down into deep water: the boat stays, the ship goes on to the bottom row.
      {"boat down into deep water", false, "60 Return 1\n80 Down 90\n", 5, 8},
      {"ship down into deep water", true, "60 Return 1\n80 Down 90\n", 5, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VehicleGame g(c.ship ? Place{0, 0, 0} : Place{1, 5, 8},
                  c.ship ? Place{1, 5, 8} : Place{0, 0, 0}, {0, 0, 0});
    g.Upper(7, 8) = kPlain;
    const auto dumps = Play(g.game, c.keys, 190);
    ASSERT_TRUE(dumps.count(-1));
    const nlohmann::json& f = Figure(dumps.at(-1));
    EXPECT_EQ(f["VehicleKind"], c.ship ? 2 : 1);
    EXPECT_EQ(f["X"], c.x);
    EXPECT_EQ(f["Y"], c.y);
  }
}

TEST(Vehicles, LeavingStepsOntoLandOpenFromTheHerosSideAndTheMapMusicComesBack) {
  struct Case {
    const char* what;
    bool fence, event;
    bool left;
  } cases[] = {
      {"open grass", false, false, true},
      // A fence open everywhere but its bottom side, which faces the hero.
      {"fenced bottom side", true, false, false},
      // An event on the hero's level stands there: the key goes on to it and starts it.
      {"an event in the way", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VehicleGame g({1, 5, 8}, {0, 0, 0}, {0, 0, 0});
    if (c.fence) g.Upper(6, 7) = kFence;
    if (c.event) {
      // Switch 4 on, started by the decision key.
      TLcfEventItem& e = g.game.AddEvent(1, 6, 7, {{10210, 0, "", {0, 4, 4, 0}}}, 0);
      e.Pages.ItemAt(0)->Layer = 1;
    }
    // Board down, sail one tile right, turn up (the boat cannot go onto grass), press again.
    const auto dumps = Play(g.game, "60 Return 1\n80 Right 1\n100 Up 1\n120 Return 1\n", 170);
    ASSERT_TRUE(dumps.count(-1));
    const nlohmann::json& f = Figure(dumps.at(-1));
    const nlohmann::json& sys = dumps.at(-1)["system"];
    const nlohmann::json& boat = dumps.at(-1)["vehicles"][0];
    EXPECT_EQ(boat["X"], 6);
    EXPECT_EQ(boat["Y"], 8);
    if (c.left) {
      EXPECT_EQ(f["Aboard"], false);
      EXPECT_EQ(f["Leaving"], false);
      EXPECT_EQ(f["VehicleKind"], 0);
      EXPECT_EQ(f["X"], 6);
      EXPECT_EQ(f["Y"], 7);
      EXPECT_EQ(f["MoveSpeed"], 4);
      EXPECT_EQ(sys["CurrentMusic"]["FileName"], "Meadow");
      // The boat stays where it was left, turned left.
      EXPECT_EQ(boat["MoveDirection"], 3);
    } else {
      EXPECT_EQ(f["Aboard"], true);
      EXPECT_EQ(f["X"], 6);
      EXPECT_EQ(f["Y"], 8);
      EXPECT_EQ(f["Facing"], 0);
      EXPECT_EQ(sys["CurrentMusic"]["FileName"], "Sail");
    }
    const nlohmann::json on = c.event ? nlohmann::json::array({4}) : nlohmann::json::array();
    EXPECT_EQ(sys["switches"]["on"], on);
  }
}

TEST(Vehicles, TheAirshipLandsOnlyWhereTheTerrainAllowsAndNoEventStands) {
  struct Case {
    const char* what;
    bool forest, event;
    bool landed;
  } cases[] = {
      {"grass", false, false, true},
      {"forest", true, false, false},
      {"an event on grass", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VehicleGame g({0, 0, 0}, {0, 0, 0}, {1, 5, 5});
    g.game.StartAt(1, 5, 5);
    if (c.forest) g.Lower(6, 5) = kForest;
    if (c.event) g.game.AddEvent(1, 6, 5, {{10110, 0, "Below", {}}}, 0).Pages.ItemAt(0)->Layer = 0;
    // A touch event the airship flies over: switch 5 would turn on.
    g.game.AddEvent(1, 7, 5, {{10210, 0, "", {0, 5, 5, 0}}}, 1).Pages.ItemAt(0)->Layer = 0;
    // Up, two tiles right over the touch event, one back, then down.
    // Landing starts at tick 140 and ends 32 frames on; a bounce rises for 32 more.
    const auto dumps =
        Play(g.game, "60 Return 1\n100 Right 1\n110 Right 1\n120 Left 1\n140 Return 1\n", 230);
    ASSERT_TRUE(dumps.count(-1));
    const nlohmann::json& end = dumps.at(-1);
    const nlohmann::json& f = Figure(end);
    const nlohmann::json& airship = end["vehicles"][2];
    EXPECT_EQ(airship["X"], 6);
    EXPECT_EQ(airship["Y"], 5);
    EXPECT_EQ(f["X"], 6);
    EXPECT_EQ(end["system"]["switches"]["on"], nlohmann::json::array());
    if (c.landed) {
      EXPECT_EQ(f["Aboard"], false);
      EXPECT_EQ(f["VehicleKind"], 0);
      EXPECT_EQ(f["Flying"], false);
      EXPECT_EQ(f["Facing"], 2);
      EXPECT_EQ(f["MoveSpeed"], 4);
      EXPECT_EQ(airship["flying"], false);
      EXPECT_EQ(airship["MoveDirection"], 3);
      EXPECT_EQ(end["system"]["CurrentMusic"]["FileName"], "Meadow");
    } else {
      EXPECT_EQ(f["Aboard"], true);
      EXPECT_EQ(f["VehicleKind"], 3);
      EXPECT_EQ(f["Flying"], true);
      EXPECT_EQ(airship["Landing"], 0);
      EXPECT_EQ(airship["Rising"], 0);
      EXPECT_EQ(airship["raised"], 16);
    }
  }
}

// The fade-in and the teleport's erase and show transitions all take frames of the run.
constexpr int kTransferFrames = 150;

// Map 2 with its event 1 standing at (8, 8), a page that needs the decision key.
void AddSecondMap(GameBuilder& game) {
  game.Map(2);
  game.AddEvent(2, 8, 8, {{10110, 0, "Here", {}}}, 0);
}

const nlohmann::json& FirstEvent(const nlohmann::json& state) {
  return state["events"][0];
}

TEST(Travel, TheMainInterpreterTeleportsInsideTheCommandAndLosesItsMapEvent) {
  VehicleGame g({0, 0, 0}, {0, 0, 0}, {0, 0, 0});
  AddSecondMap(g.game);
  // Erasing "this event" after the teleport finds no event: map 2's event 1 stays.
  g.game.AddEvent(1, 0, 0, {{10810, 0, "", {2, 3, 4, 2}}, {12320, 0, "", {}}}, 3);
  const auto dumps = Play(g.game, "", kTransferFrames);
  ASSERT_TRUE(dumps.count(-1));
  const nlohmann::json& end = dumps.at(-1);
  EXPECT_EQ(Figure(end)["MapId"], 2);
  EXPECT_EQ(Figure(end)["X"], 3);
  EXPECT_EQ(Figure(end)["Y"], 4);
  EXPECT_EQ(Figure(end)["Facing"], 1);
  ASSERT_EQ(end["events"].size(), 1u);
  EXPECT_EQ(FirstEvent(end)["active"], true);
  EXPECT_EQ(end["field"]["transfer"]["pending"], false);
}

TEST(Travel, AParallelTeleportWaitsForTheRestOfTheFieldUpdate) {
  VehicleGame g({0, 0, 0}, {0, 0, 0}, {0, 0, 0});
  AddSecondMap(g.game);
  g.game.AddEvent(1, 0, 0, {{10810, 0, "", {2, 3, 4, 0}}, {12320, 0, "", {}}}, 4);
  // Later in the list: it still runs on map 1 in the frame of the teleport.
  g.game.AddEvent(1, 1, 0, {{10220, 0, "", {0, 2, 2, 0, 0, 7}}, {12320, 0, "", {}}}, 4);
  const auto dumps = Play(g.game, "", kTransferFrames);
  ASSERT_TRUE(dumps.count(-1));
  const nlohmann::json& end = dumps.at(-1);
  EXPECT_EQ(Figure(end)["MapId"], 2);
  EXPECT_EQ(end["system"]["variables"]["values"]["2"], 7);
  EXPECT_EQ(FirstEvent(end)["active"], true);
}

TEST(Travel, MovingTheRiddenBoatToAnotherMapIsATransfer) {
  VehicleGame g({1, 5, 8}, {0, 0, 0}, {0, 0, 0});
  AddSecondMap(g.game);
  g.game.AddEvent(1, 0, 0,
                  {{10840, 0, "", {}}, {10850, 0, "", {0, 0, 2, 4, 6, 0}}, {12320, 0, "", {}}}, 3);
  const auto dumps = Play(g.game, "", kTransferFrames);
  ASSERT_TRUE(dumps.count(-1));
  const nlohmann::json& end = dumps.at(-1);
  EXPECT_EQ(Figure(end)["MapId"], 2);
  EXPECT_EQ(Figure(end)["X"], 4);
  EXPECT_EQ(Figure(end)["Y"], 6);
  EXPECT_EQ(Figure(end)["Aboard"], true);
  EXPECT_EQ(end["vehicles"][0]["MapId"], 2);
  EXPECT_EQ(end["vehicles"][0]["X"], 4);
  EXPECT_EQ(end["map"]["id"], 2);
  // The script's own event is gone with its map: the erase after it touches nothing.
  EXPECT_EQ(FirstEvent(end)["active"], true);
}

}  // namespace
}  // namespace velkor
