// Chunks and sections the reader does not know survive every way through the tools: bytes to
// records and back, a game folder to its description and back, a description to a game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/GameData.h"
#include "data/GameJson.h"
#include "data/JsonRead.h"
#include "kit/GameDescription.h"
#include "support/CatalogPopulate.h"
#include "support/GameBuilder.h"
#include "support/TempDir.h"

namespace velkor {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

using testing::ReadText;

// Keeps the order of the list and any repeated id, so comparing the result also checks the order
// in which chunks were written.
std::vector<int> Ids(const test::ChunkList& list) {
  std::vector<int> ids;
  for (const auto& entry : list)
    ids.push_back(entry.first);
  return ids;
}

TEST(RoundTrip, UnknownChunksOfARecordAreWrittenBackInTheirPlace) {
  // A map with chunk 90 between the events (81) and the edit counter (91), and chunk 200.
  TLcfMap map;
  map.SetSize(1, 1);
  // A counter other than 0 gets chunk 91 written, which gives chunk 90 a known chunk to stand in
  // front of.
  map.EditCounter = 3;
  auto known = map.SaveToBytes();
  auto list = test::RecordChunks(known, 0);
  ASSERT_EQ(list.back().first, 91);
  TCatalogWriter w;
  for (const auto& [id, payload] : list) {
    if (id == 91) {
      w.WriteBer(90);
      w.WriteBer(2);
      w.WriteBytes("\x05\x06", 2);
    }
    w.WriteBer(static_cast<uint32_t>(id));
    w.WriteBer64(payload.size());
    w.WriteBytes(payload.data(), payload.size());
  }
  // The id 200 takes two BER bytes, 81 48: 1 * 128 + 72. Then come length 1 and the payload 07.
  w.WriteBytes("\x81\x48\x01\x07", 4);  // chunk 200, one byte
  // The chunk list does not include the closing 0, so it has to be added.
  w.WriteByte(0);
  TLcfMap back;
  back.LoadFromBytes(w.Bytes());
  ASSERT_EQ(back.OtherChunks.size(), 2u);
  EXPECT_EQ(back.OtherChunks[0].id, 90u);
  EXPECT_EQ(back.OtherChunks[0].bytes, Bytes({5, 6}));
  // Equal bytes show that chunk 90 went back between 81 and 91, not to the end with chunk 200.
  EXPECT_EQ(back.SaveToBytes(), w.Bytes());
  // Clear drops the unknown chunks too, so a reused record does not carry them into its next save.
  back.Clear();
  EXPECT_TRUE(back.OtherChunks.empty());
}

// A game whose files hold chunks and sections no field describes, made with the test builder.
void AddUnknowns(testing::GameBuilder& game) {
  TLcfDataBase& db = game.DataBase();
  // The ids fall between known sections (31 lies between 30 and 32) and past the last one (40).
  // Section 27 has no content and must still be written.
  db.OtherSections = {{26, {1, 2, 3}}, {27, {}}, {28, {9}}, {31, {0xFF, 0}}, {40, {4}}};
  db.Player.Get(1).OtherChunks = {{99, {0xAB, 0xCD}}};
  db.Vocabulary.OtherChunks = {{1000, {'x'}}};
  db.System.OtherChunks = {{83, {7}}};
  game.MapTree().ItemById(1)->OtherChunks = {{8, {5}}};
  game.MapTree().StartPosition.OtherChunks = {{50, {6}}};
  TLcfMap& map = game.Map(1);
  map.OtherChunks = {{90, {1, 2, 3, 4, 5}}};
  game.AddEvent(1, 2, 3, {});
  map.Events.Get(1).Pages.Get(1).OtherChunks = {{60, {0}}};
}

TEST(RoundTrip, GameToDescriptionAndBackKeepsEveryChunk) {
  testing::GameBuilder game;
  AddUnknowns(game);
  std::string dir = game.Write();
  // A file that is no game data, which the dump and the build both have to carry along.
  std::ofstream(game.Path() / ".editor-state") << "kept";

  // The unknown sections in id order among the known ones, the map's chunk 90 after its events.
  auto db = ReadDataFile(dir + kDataBaseFile);
  std::vector<int> sections = Ids(test::FileSections(db));
  EXPECT_EQ(sections, (std::vector<int>{11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
                                        23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 40}));
  auto map = ReadDataFile(dir + MapFileName(1));
  // The map's chunks start after the header text and the one byte in front of it that holds its
  // length.
  std::vector<int> mapChunks = Ids(test::RecordChunks(map, std::string(kMapUnitHeader).size() + 1));
  ASSERT_GE(mapChunks.size(), 2u);
  // No chunk 91 is written for this map, so the unknown chunk 90 comes last, straight after the
  // events.
  EXPECT_EQ(mapChunks[mapChunks.size() - 2], 81);
  EXPECT_EQ(mapChunks.back(), 90);

  testing::TempDir work;
  fs::path src = work.path() / "src", out = work.path() / "out";
  kit::DumpGame(dir, src.string());
  EXPECT_EQ(ReadText(src / ".editor-state"), "kept");
  EXPECT_NE(ReadText(src / "database.json").find("\"OtherSections\": [[26,\"010203\"],[27,\"\"]"),
            std::string::npos);
  EXPECT_NE(ReadText(src / "maps" / "0001.json").find("\"OtherChunks\": [[90,\"0102030405\"]]"),
            std::string::npos);
  kit::BuildGame(src.string(), out.string());
  // The files are compared inside EXPECT_TRUE, so a mismatch reports the file name and does not
  // print both contents.
  for (std::string name : {kDataBaseFile, kMapTreeFile, "Map0001.lmu", ".editor-state"})
    EXPECT_TRUE(ReadText(out / name) == ReadText(fs::path(dir) / name)) << name;
}

TEST(RoundTrip, DescriptionWithUnknownChunksAndSections) {
  testing::TempDir dir;
  // The hex digits come in mixed case and one payload is empty. Both forms must be read.
  dir.Write("src/database.json", R"({
    "heroes": [{"Id": 1, "Name": "A", "OtherChunks": [[99, "abCD"], [2000, ""]]}],
    "OtherSections": [[26, "0102"], [31, "ff"]]})");
  dir.Write("src/maptree.json", R"({"Entries": [{"Id": 1, "OtherChunks": [[8, "05"]]}]})");
  dir.Write("src/maps/0001.json",
            R"({"Map": {"Width": 2, "Height": 1, "OtherChunks": [[90, "0a0b"]]}})");
  dir.Write("src/.notes", "by hand");
  fs::path out = dir.path() / "out";
  kit::BuildGame((dir.path() / "src").string(), out.string());

  auto db = ReadDataFile((out / kDataBaseFile).string());
  auto sections = test::FileSections(db);
  // Only the unknown sections named in the description appear: 26 and 31 are there, 27 and 28 are
  // not.
  EXPECT_EQ(Ids(sections), (std::vector<int>{11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                                             21, 22, 23, 24, 25, 26, 29, 30, 31, 32}));
  // Sections 11 to 25 take indexes 0 to 14, so 26 is at 15. After it come 29, 30 and 31, which
  // puts 31 at 18.
  EXPECT_EQ(sections[15].second, Bytes({1, 2}));
  EXPECT_EQ(sections[18].second, Bytes({0xFF}));
  // The hero: count 1, id 1, then its chunks, the unknown ones last by id.
  auto hero = test::RecordChunks(sections[0].second, 2);
  ASSERT_GE(hero.size(), 2u);
  EXPECT_EQ(hero[hero.size() - 2], (std::pair<int, std::vector<uint8_t>>{99, {0xAB, 0xCD}}));
  EXPECT_EQ(hero.back(), (std::pair<int, std::vector<uint8_t>>{2000, {}}));
  TLcfMap map;
  LoadMapBytes(map, 1, ReadDataFile((out / "Map0001.lmu").string()), "Map0001.lmu");
  ASSERT_EQ(map.OtherChunks.size(), 1u);
  EXPECT_EQ(map.OtherChunks[0].bytes, Bytes({10, 11}));
  EXPECT_EQ(ReadText(out / ".notes"), "by hand");

  // A second trip starts from the built game: dumping it and building again must give the same
  // bytes, so nothing shifts from one pass to the next.
  testing::TempDir again;
  kit::DumpGame(out.string(), (again.path() / "src").string());
  kit::BuildGame((again.path() / "src").string(), (again.path() / "out").string());
  for (std::string name : {kDataBaseFile, kMapTreeFile, "Map0001.lmu", ".notes"})
    EXPECT_TRUE(ReadText(again.path() / "out" / name) == ReadText(out / name)) << name;

  // The path in each message leads to the faulty value: /OtherSections/0/1 is the second element,
  // the hex text, of the first pair.
  struct Bad {
    const char* json;
    const char* error;
  } bad[] = {
      {R"({"OtherSections": [[26, "012"]]})", "/OtherSections/0/1: expected an even number"},
      {R"({"OtherSections": [[26, "0g"]]})", "/OtherSections/0/1: expected hex digits"},
      {R"({"OtherSections": [26]})", "/OtherSections/0: expected a chunk as [id"},
      {R"({"heroes": [{"Id": 1, "OtherChunks": [[0, "00"]]}]})",
       "/heroes/0/OtherChunks/0/0: expected an integer in 1.."},
  };
  for (const Bad& b : bad) {
    // Only the database description is replaced. The map tree and map files stay as they were
    // built above, so the error comes from this text.
    dir.Write("src/database.json", b.json);
    try {
      kit::BuildGame((dir.path() / "src").string(), out.string());
      // ADD_FAILURE records the miss and lets the loop go on to the remaining rows.
      ADD_FAILURE() << b.json;
    } catch (const kit::EDescriptionError& e) {
      // The expected text is searched for within the message, which may hold more around it.
      EXPECT_NE(std::string(e.what()).find(b.error), std::string::npos) << e.what();
    }
  }
}

TEST(RoundTrip, MapLayersReadFromTextAsFromValues) {
  struct Case {
    const char* text;
    const char* error;  // nullptr: reads
  } cases[] = {
      {R"({"Map": {"Width": 2, "Height": 1, "LowerLayer": [3, 65535]}})", nullptr},
      {R"({"Map": {"Width": 2, "Height": 1, "LowerLayer": [3]}})",
       "/Map/LowerLayer: an array of 2 tile ids (2 x 1)"},
      {R"({"Map": {"Width": 2, "Height": 1, "UpperLayer": [3, [4]]}})",
       "/Map/UpperLayer/1: an integer in 0..65535"},
      {R"({"Map": {"Width": 2, "Height": 1, "UpperLayer": [-1, 4]}})",
       "/Map/UpperLayer/0: an integer in 0..65535"},
      {R"({"Map": {"Width": 2, "Height": 1, "LowerLayer": 7}})",
       "/Map/LowerLayer: an array of tile ids"},
      {R"({"Map": {"Width": 2, "Height": 1, "LowerLayer": {"a": 1}}})",
       "/Map/LowerLayer: an array of tile ids"},
  };
  for (const Case& c : cases) {
    std::istringstream text(c.text);
    TLcfMap map;
    try {
      MapFromJsonText(map, text, 1252);
      // Reaching this line means the text was read, so a row that expects an error fails here.
      EXPECT_EQ(c.error, nullptr) << c.text;
      EXPECT_EQ(map.LowerLayer.Tiles(), (std::vector<uint16_t>{3, 65535}));
      // The row that reads names no upper layer, so both of its tiles keep the default id 10000.
      EXPECT_EQ(map.UpperLayer.Tiles(), (std::vector<uint16_t>{10000, 10000}));
    } catch (const EJsonError& e) {
      // Has to stop the test on a null, because the next check compares a string with this
      // pointer.
      ASSERT_NE(c.error, nullptr) << c.text;
      EXPECT_EQ(e.Path() + ": " + e.Expected(), c.error);
    }
  }
}

}  // namespace
}  // namespace velkor
