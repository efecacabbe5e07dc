// A new game on game folders made by the test helper: the starting party as the database lists
// it, heroes at their initial state, the party and the vehicles at their start positions, and
// the save of it holding every section; a game without a start position ends with its error.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>

#include "data/CatalogFiles.h"
#include "graphics/FileBytes.h"
#include "save/SaveFile.h"
#include "support/GameBuilder.h"
#include "support/TempDir.h"

namespace velkor {
namespace {

using testing::GameBuilder;

struct TRunResult {
  int status = 0;
  nlohmann::json state;
  std::string stderrText;
};

TRunResult NewGame(GameBuilder& game, const std::string& extra = "") {
  const std::string dir = game.Write();
  testing::TempDir out;
  TRunResult run;
  const std::string command = std::string(VELKOR_EXE) + " --headless --mute --seed 1 --game " +
                              dir + " --new-game --frames 30 " + extra +
                              " --dump-state end:" + out.dir() + "end.json 2>" + out.dir() +
                              "err.txt";
  const int raw = std::system(command.c_str());
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream in(out.dir() + "end.json");
  if (in) run.state = nlohmann::json::parse(in);
  std::ifstream err(out.dir() + "err.txt");
  run.stderrText.assign(std::istreambuf_iterator<char>(err), {});
  return run;
}

// Heroes 1..n, hero k starting at level k.
void AddHeroes(GameBuilder& game, int n) {
  for (int id = 1; id <= n; ++id) {
    TLcfPlayerItem& hero = *game.DataBase().Player.ItemById(id);
    hero.Name = "Hero " + std::to_string(id);
    hero.InitialLevel = id;
    hero.FinalLevel = 99;
  }
}

TEST(NewGame, TheStartingPartyIsTheDatabasesAsFarAsItHoldsHeroes) {
  struct Case {
    const char* what;
    std::vector<int> start;
    std::vector<int> members;
  } cases[] = {
      {"hero 2 twice", {2, 2}, {2}},
      {"six heroes", {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4}},
      {"an unknown hero", {3, 77, 1}, {3, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameBuilder game;
    AddHeroes(game, 6);
    game.DataBase().System.StartParty.Assign(c.start);
    TRunResult run = NewGame(game);
    ASSERT_EQ(run.status, 0) << run.stderrText;
    EXPECT_EQ(run.state["party"]["members"], c.members);
    // Every hero at its initial level, member or not.
    const nlohmann::json& heroes = run.state["party"]["heroes"];
    ASSERT_EQ(heroes.size(), 6u);
    EXPECT_EQ(heroes[4]["Level"], 5);
  }
}

TEST(NewGame, PartyAndVehiclesStandAtTheirStartPositions) {
  GameBuilder game;
  AddHeroes(game, 1);
  game.DataBase().System.StartParty.Assign({1});
  game.Map(2, 30, 20);
  game.StartAt(2, 13, 11);
  TLcfMapStartPosition& start = game.MapTree().StartPosition;
  const int vehicles[3][3] = {{1, 4, 5}, {2, 6, 7}, {1, 8, 9}};
  for (int v = 0; v < 3; ++v)
    for (int c = 0; c < 3; ++c)
      start.Pos[v + 1][c] = vehicles[v][c];
  TRunResult run = NewGame(game);
  ASSERT_EQ(run.status, 0) << run.stderrText;
  const nlohmann::json& figure = run.state["party"]["figure"];
  EXPECT_EQ(figure["MapId"], 2);
  EXPECT_EQ(figure["X"], 13);
  EXPECT_EQ(figure["Y"], 11);
  EXPECT_EQ(run.state["system"]["Scene"], 0);
  const nlohmann::json& saved = run.state["saveData"];
  for (int v = 0; v < 3; ++v) {
    SCOPED_TRACE(v + 1);
    const nlohmann::json& ship = saved[std::to_string(105 + v)];
    EXPECT_EQ(ship["VehicleKind"], v + 1);
    EXPECT_EQ(ship["MapId"], vehicles[v][0]);
    EXPECT_EQ(ship["X"], vehicles[v][1]);
    EXPECT_EQ(ship["Y"], vehicles[v][2]);
    EXPECT_EQ(ship["MoveSpeed"], v == 2 ? 5 : 4);
    EXPECT_EQ(ship["MoveDirection"], 3);  // left
  }
  // The escape target always exists, empty.
  ASSERT_EQ(saved["110"]["Items"].size(), 1u);
}

TEST(NewGame, WithoutAStartPositionTheGameEndsWithItsError) {
  GameBuilder game;
  game.StartAt(0, 0, 0);
  TRunResult run = NewGame(game);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.stderrText.find("You must set a starting party position."), std::string::npos)
      << run.stderrText;
}

TEST(NewGame, ItsSaveHoldsEverySectionOnceInOrderWithTheLeaderInTheHeader) {
  GameBuilder game;
  AddHeroes(game, 2);
  game.DataBase().System.StartParty.Assign({2, 1});
  TRunResult run = NewGame(game, "--save 25:1");
  ASSERT_EQ(run.status, 0) << run.stderrText;
  std::vector<uint8_t> bytes;
  ASSERT_EQ(ReadFileBytes(game.Path().string() + "/Save01.lsd", 1 << 20, bytes), "");
  TCatalogReader r(bytes.data(), bytes.size(), "Save01.lsd");
  ReadHeader(r, kSaveFileHeader);
  std::vector<int> ids;
  std::vector<uint8_t> header;
  while (!r.AtLimit()) {
    ids.push_back(static_cast<int>(r.ReadBer64()));
    const uint64_t length = r.ReadBer64();
    if (ids.back() == 100) header = r.Slice(r.Position(), r.Position() + length);
    r.Skip(length);
  }
  std::vector<int> expected;
  for (int id = 100; id <= 114; ++id)
    expected.push_back(id);
  EXPECT_EQ(ids, expected);
  // Section 100 by hand: chunk 1 the save time (8 bytes), then the leader, hero 2: chunk 11
  // its name (6 bytes), chunk 12 its level 2 (one byte); the record ends with chunk 0.
  ASSERT_GE(header.size(), 10u);
  EXPECT_EQ(header[0], 1);
  EXPECT_EQ(header[1], 8);
  const std::vector<uint8_t> leader = {11, 6, 'H', 'e', 'r', 'o', ' ', '2', 12, 1, 2};
  EXPECT_NE(std::search(header.begin(), header.end(), leader.begin(), leader.end()), header.end());
  EXPECT_EQ(header.back(), 0);  // the record's end
}

// A save file as its sections, so that a test can change one and write the file again.
using TSections = std::vector<std::pair<int, std::vector<uint8_t>>>;

TSections SplitSave(const std::vector<uint8_t>& bytes) {
  TCatalogReader r(bytes.data(), bytes.size(), "Save01.lsd");
  ReadHeader(r, kSaveFileHeader);
  TSections sections;
  while (!r.AtLimit()) {
    const int id = static_cast<int>(r.ReadBer64());
    const uint64_t length = r.ReadBer64();
    sections.emplace_back(id, r.Slice(r.Position(), r.Position() + length));
    r.Skip(length);
  }
  return sections;
}

std::vector<uint8_t> JoinSave(const TSections& sections) {
  TCatalogWriter w;
  w.WriteString(kSaveFileHeader);
  for (const auto& [id, payload] : sections) {
    w.WriteBer(static_cast<uint32_t>(id));
    w.WriteBer(static_cast<uint32_t>(payload.size()));
    std::vector<uint8_t>& out = w.Bytes();
    out.insert(out.end(), payload.begin(), payload.end());
  }
  return std::move(w.Bytes());
}

std::vector<uint8_t> Ber(uint32_t value) {
  TCatalogWriter w;
  w.WriteBer(value);
  return w.Bytes();
}

// A chunk: id, length, data.
std::vector<uint8_t> Chunk(uint32_t id, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> out = Ber(id);
  const std::vector<uint8_t> length = Ber(static_cast<uint32_t>(data.size()));
  out.insert(out.end(), length.begin(), length.end());
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

// A record's payload with chunks added before its end mark: a chunk read later wins.
void AddChunks(std::vector<uint8_t>& record, const std::vector<std::vector<uint8_t>>& chunks) {
  ASSERT_FALSE(record.empty());
  ASSERT_EQ(record.back(), 0);
  record.pop_back();
  for (const auto& c : chunks)
    record.insert(record.end(), c.begin(), c.end());
  record.push_back(0);
}

std::vector<uint8_t> Words(const std::vector<uint16_t>& values) {
  std::vector<uint8_t> out;
  for (uint16_t v : values) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
  }
  return out;
}

TEST(NewGame, HostileValuesInASaveAreDroppedOrBroughtIntoRange) {
  GameBuilder game;
  AddHeroes(game, 2);
  game.DataBase().System.StartParty.Assign({2, 1});
  game.AddEvent(1, 3, 4, {{10110, 0, "Hello.", {}}});
  ASSERT_EQ(NewGame(game, "--save 25:1").status, 0);
  const std::string file = game.Path().string() + "/Save01.lsd";
  std::vector<uint8_t> made;
  ASSERT_EQ(ReadFileBytes(file, 1 << 20, made), "");
  struct Case {
    const char* what;
    int section;
    std::vector<std::vector<uint8_t>> chunks;  // added to the section's record
    std::vector<uint8_t> payload;              // or the section's whole payload
    std::function<void(const nlohmann::json&)> expect;
  } cases[] = {
      {"member count 9",
       109,
       {Chunk(1, Ber(9)), Chunk(2, Words({1, 2, 1, 2, 1, 2, 1, 2, 1}))},
       {},
       [](const nlohmann::json& s) {
         EXPECT_EQ(s["party"]["members"], (std::vector<int>{1, 2}));
       }},
      {"party member 999",
       109,
       {Chunk(1, Ber(2)), Chunk(2, Words({999, 2}))},
       {},
       [](const nlohmann::json& s) { EXPECT_EQ(s["party"]["members"], (std::vector<int>{2})); }},
      {"speed 0",
       104,
       {Chunk(37, Ber(0))},
       {},
       [](const nlohmann::json& s) { EXPECT_EQ(s["saveData"]["104"]["MoveSpeed"], 1); }},
      {"speed 99",
       104,
       {Chunk(37, Ber(99))},
       {},
       [](const nlohmann::json& s) { EXPECT_EQ(s["saveData"]["104"]["MoveSpeed"], 6); }},
      {"weather strength 5",
       102,
       {Chunk(49, Ber(5))},
       {},
       [](const nlohmann::json& s) { EXPECT_EQ(s["saveData"]["102"]["WeatherStrength"], 2); }},
      // One picture, id 5000, with an empty record.
      {"picture 5000",
       103,
       {},
       {1, 0xA7, 0x08, 0},
       [](const nlohmann::json& s) {
         const nlohmann::json& items = s["saveData"]["103"]["Items"];
         ASSERT_FALSE(items.empty());
         EXPECT_LE(items.back()["Id"].get<int>(), 2000);
       }},
      // The map state's events: only event 50, which the map does not have.
      {"an event state without a map event",
       111,
       {Chunk(11, {1, 50, 0})},
       {},
       [](const nlohmann::json& s) {
         std::vector<int> ids;
         for (const auto& e : s["saveData"]["111"]["Events"])
           ids.push_back(e["Id"].get<int>());
         EXPECT_EQ(ids, (std::vector<int>{1}));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TSections sections = SplitSave(made);
    for (auto& [id, payload] : sections) {
      if (id != c.section) continue;
      if (c.payload.empty())
        AddChunks(payload, c.chunks);
      else
        payload = c.payload;
    }
    ASSERT_TRUE(WriteFileBytes(file, JoinSave(sections)));
    testing::TempDir out;
    const std::string command = std::string(VELKOR_EXE) + " --headless --mute --seed 1 --game " +
                                game.Path().string() +
                                " --load 1 --frames 120 --dump-state load:" + out.dir() +
                                "load.json 2>" + out.dir() + "err.txt";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(out.dir() + "load.json");
    ASSERT_TRUE(in.good());
    const nlohmann::json state = nlohmann::json::parse(in);
    EXPECT_EQ(state["system"]["Scene"], 0);
    c.expect(state);
  }
}

// A plain record's chunks by id (the last of an id wins), read up to its end mark.
std::map<uint32_t, std::vector<uint8_t>> ChunksOf(const std::vector<uint8_t>& record) {
  TCatalogReader r(record.data(), record.size(), "record");
  std::map<uint32_t, std::vector<uint8_t>> chunks;
  while (!r.AtLimit()) {
    const uint32_t id = static_cast<uint32_t>(r.ReadBer64());
    if (id == 0) break;
    const uint64_t length = r.ReadBer64();
    chunks[id] = r.Slice(r.Position(), r.Position() + length);
    r.Skip(length);
  }
  return chunks;
}

// The whole save of a small new game, byte for byte, against a file kept with the tests; the
// parts that a reader of the format relies on most are checked by hand as well.
TEST(NewGame, ASmallNewGameSavesItsGoldenBytes) {
  GameBuilder game;
  AddHeroes(game, 2);
  game.DataBase().System.StartParty.Assign({2, 1});
  TRunResult run = NewGame(game, "--save 25:1");
  ASSERT_EQ(run.status, 0) << run.stderrText;
  std::vector<uint8_t> bytes, golden;
  ASSERT_EQ(ReadFileBytes(game.Path().string() + "/Save01.lsd", 1 << 20, bytes), "");
  const std::string goldenFile = std::string(VELKOR_SOURCE_DIR) + "/tests/e2e/expected/newgame.lsd";
  ReadFileBytes(goldenFile, 1 << 20, golden);
  if (bytes != golden) {
    const std::string keep = std::string(VELKOR_BINARY_DIR) + "/newgame.lsd.actual";
    WriteFileBytes(keep, bytes);
    ADD_FAILURE() << "the save differs from " << goldenFile << "; it is kept in " << keep;
  }
  std::map<int, std::vector<uint8_t>> sections;
  for (auto& [id, payload] : SplitSave(bytes))
    sections[id] = payload;
  // Section 100: the save time, a day count from 30 December 1899: 2001-01-01 is day 36892,
  // and 25 ticks of the virtual clock are a fraction of a second more.
  auto header = ChunksOf(sections[100]);
  ASSERT_EQ(header[1].size(), 8u);
  double time = 0;
  std::memcpy(&time, header[1].data(), 8);
  EXPECT_NEAR(time, 36892.0, 1.0 / 86400);
  EXPECT_GT(time, 36892.0);
  EXPECT_EQ(header[11], (std::vector<uint8_t>{'H', 'e', 'r', 'o', ' ', '2'}));
  EXPECT_EQ(header[12], (std::vector<uint8_t>{2}));
  // Section 101's one-byte blocks: the scene, the field's 0, and the six transitions, each 255
  // (the database's own).
  auto system = ChunksOf(sections[101]);
  EXPECT_EQ(system[1], (std::vector<uint8_t>{0}));
  for (uint32_t id = 111; id <= 116; ++id)
    EXPECT_EQ(system[id], (std::vector<uint8_t>{255})) << "chunk " << id;
  // Section 109: member count 2 and stock count 0 are written though they are plain values;
  // the members as 16-bit words, hero 2 first.
  auto party = ChunksOf(sections[109]);
  EXPECT_EQ(party[1], (std::vector<uint8_t>{2}));
  EXPECT_EQ(party[2], (std::vector<uint8_t>{2, 0, 1, 0}));
  EXPECT_EQ(party[11], (std::vector<uint8_t>{0}));
  // Sections 105–107: the boat, the ship and the airship name their kind, 1, 2 and 3.
  for (int kind = 1; kind <= 3; ++kind)
    EXPECT_EQ(ChunksOf(sections[104 + kind])[101],
              (std::vector<uint8_t>{static_cast<uint8_t>(kind)}))
        << "section " << 104 + kind;
}

// A party on no map, or on one the game does not have, cannot be entered: the load is refused
// before the game is replaced, and the player stays on the title.
TEST(NewGame, ASaveWithThePartyOnNoMapIsRefused) {
  GameBuilder game;
  AddHeroes(game, 1);
  ASSERT_EQ(NewGame(game, "--save 25:1").status, 0);
  const std::string file = game.Path().string() + "/Save01.lsd";
  std::vector<uint8_t> made;
  ASSERT_EQ(ReadFileBytes(file, 1 << 20, made), "");
  for (int mapId : {0, 7}) {
    SCOPED_TRACE(mapId);
    TSections sections = SplitSave(made);
    for (auto& [id, payload] : sections)
      if (id == 104) AddChunks(payload, {Chunk(11, Ber(static_cast<uint32_t>(mapId)))});
    ASSERT_TRUE(WriteFileBytes(file, JoinSave(sections)));
    testing::TempDir out;
    const std::string command = std::string(VELKOR_EXE) + " --headless --mute --seed 1 --game " +
                                game.Path().string() +
                                " --load 1 --frames 200 --dump-state end:" + out.dir() +
                                "end.json 2>" + out.dir() + "err.txt";
    const int status = std::system(command.c_str());
    std::ifstream err(out.dir() + "err.txt");
    const std::string text{std::istreambuf_iterator<char>(err), {}};
    ASSERT_EQ(status, 0) << command << "\n" << text;
    std::ifstream in(out.dir() + "end.json");
    ASSERT_TRUE(in.good());
    EXPECT_EQ(nlohmann::json::parse(in)["system"]["Scene"], 6);
    EXPECT_NE(text.find("The game could not be loaded: "), std::string::npos) << text;
    EXPECT_NE(text.find(mapId == 0 ? "Event script referenced a map that does not exist."
                                   : "the party's map Map0007.lmu is not in the game folder"),
              std::string::npos)
        << text;
  }
}

}  // namespace
}  // namespace velkor
