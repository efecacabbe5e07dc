// Databases of the older layout: how it is told from the current one, its 50-level hero curves,
// one-byte battle event trigger flags and extra vocabulary entries, read from bytes put together
// here by hand and written back in the same layout.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "data/GameData.h"
#include "data/GameJson.h"
#include "support/CatalogPopulate.h"
#include "support/GameBuilder.h"

namespace velkor {
namespace {

using test::Ber;
using test::Bytes;
using test::Cat;
using test::Header;

std::vector<uint8_t> Section(const std::vector<uint8_t>& file, int id) {
  for (auto& [sid, bytes] : test::FileSections(file))
    if (sid == id) return bytes;
  ADD_FAILURE() << "no section " << id;
  return {};
}

// The top-level chunks of a record's bytes by id.
std::map<int, std::vector<uint8_t>> Chunks(const std::vector<uint8_t>& bytes, size_t from = 0) {
  std::map<int, std::vector<uint8_t>> out;
  for (auto& [id, payload] : test::RecordChunks(bytes, from))
    out[id] = std::move(payload);
  return out;
}

// The record of the first item of a list's bytes.
std::map<int, std::vector<uint8_t>> FirstItem(const std::vector<uint8_t>& list) {
  TCatalogReader r(list.data(), list.size());
  r.ReadBer();  // count
  r.ReadBer();  // item id
  return Chunks(list, r.Position());
}

int U16(const std::vector<uint8_t>& bytes, size_t index) {
  return bytes[index * 2] | bytes[index * 2 + 1] << 8;
}

// A section: id, length, payload.
std::vector<uint8_t> SectionBytes(int id, const std::vector<uint8_t>& payload) {
  return Cat({Ber(id), Ber(payload.size()), payload});
}

// A chunk: id, length, payload.
std::vector<uint8_t> Chunk(int id, const std::vector<uint8_t>& payload) {
  return Cat({Ber(id), Ber(payload.size()), payload});
}

std::vector<uint8_t> Text(const std::string& s) {
  return std::vector<uint8_t>(s.begin(), s.end());
}

TEST(OlderLayout, ToldByTheSectionsOfTheCurrentLayout) {
  auto heroes = SectionBytes(11, Bytes({1, 1, 0}));
  struct Case {
    const char* what;
    std::vector<uint8_t> sections;
    TDataLayout layout;
  } cases[] = {
      {"no sections at all", {}, TDataLayout::Current},
      {"heroes only", heroes, TDataLayout::Older},
      {"job classes", Cat({heroes, SectionBytes(30, Bytes({0}))}), TDataLayout::Current},
      {"battle pose sets", Cat({heroes, SectionBytes(32, Bytes({0}))}), TDataLayout::Current},
      {"battle settings with commands", Cat({heroes, SectionBytes(29, Bytes({10, 1, 0, 0}))}),
       TDataLayout::Current},
      {"battle settings without commands", Cat({heroes, SectionBytes(29, Bytes({2, 1, 1, 0}))}),
       TDataLayout::Older},
  };
  for (const Case& c : cases) {
    auto file = Cat({Header(kDataBaseHeader), c.sections});
    EXPECT_EQ(TLcfDataBase::DetectLayout(file), c.layout) << c.what;
    TLcfDataBase db;
    db.LoadFromBytes(file, "Velkor.ldb");
    EXPECT_EQ(db.Layout, c.layout) << c.what;
  }
}

// An older-layout database put together byte by byte: a hero with a 600-byte curves chunk and
// no final level, a monster group whose page has a one-byte trigger flag, the vocabulary's
// battle lines, an unknown section and battle settings without a command list.
std::vector<uint8_t> OlderFile() {
  std::vector<uint8_t> curves(600, 0);
  auto put = [&](int param, int level, int value) {
    size_t at = (static_cast<size_t>(param) * 50 + static_cast<size_t>(level - 1)) * 2;
    curves[at] = static_cast<uint8_t>(value);
    curves[at + 1] = static_cast<uint8_t>(value >> 8);
  };
  put(0, 1, 41);    // max HP at level 1
  put(0, 50, 999);  // max HP at level 50
  put(5, 50, 321);  // agility at level 50
  auto hero = Cat({Chunk(1, Text("Old")), Chunk(31, curves), Bytes({0})});
  auto capped = Cat({Chunk(1, Text("Capped")), Chunk(8, Bytes({99})), Bytes({0})});
  auto heroes = Cat({Bytes({2, 1}), hero, Bytes({2}), capped});
  auto trigger = Cat({Chunk(1, Bytes({0x05})), Chunk(2, Bytes({7})), Bytes({0})});
  auto page = Cat({Chunk(2, trigger), Bytes({0})});
  auto group = Cat({Chunk(1, Text("Slimes")), Chunk(11, Cat({Bytes({1, 1}), page})), Bytes({0})});
  auto groups = Cat({Bytes({1, 1}), group});
  auto vocabulary = Cat({Chunk(1, Text(" emerges!")), Chunk(2, Text("First strike!")),
                         Chunk(3, Text("escaped.")), Bytes({0})});
  return Cat({Header(kDataBaseHeader), SectionBytes(11, heroes), SectionBytes(15, groups),
              SectionBytes(21, vocabulary), SectionBytes(26, Bytes({0xAB, 0xCD})),
              SectionBytes(29, Bytes({2, 1, 1, 0}))});
}

void ExpectOlderValues(TLcfDataBase& db) {
  ASSERT_EQ(db.Layout, TDataLayout::Older);
  const TLcfPlayerItem& hero = db.Player.Get(1);
  EXPECT_EQ(hero.Name, "Old");
  EXPECT_EQ(hero.Traits.Params.At(0, 1), 41);
  EXPECT_EQ(hero.Traits.Params.At(0, 50), 999);
  EXPECT_EQ(hero.Traits.Params.At(5, 50), 321);
  EXPECT_EQ(hero.Traits.Params.At(5, 49), 0);
  EXPECT_EQ(hero.Traits.Params.At(0, 51), 0);  // beyond the older layout's levels
  EXPECT_EQ(hero.Traits.Params.At(1, 1), 0);   // the next curve starts at byte 100
  EXPECT_EQ(hero.FinalLevel, 50);              // not stated: the older layout's maximum
  EXPECT_EQ(db.Player.Get(2).FinalLevel, 50);  // stated 99: kept at most 50
  const TLcfBattleEventTrigger& t = db.MonGroup.Get(1).Pages.Get(1).Trigger;
  EXPECT_EQ(t.Flags, TLcfBattleEventTrigger::kSwitchA | TLcfBattleEventTrigger::kVariable);
  EXPECT_EQ(t.SwitchA, 7);
  EXPECT_EQ(db.Vocabulary.Text(TLcfVocabulary::kMonsterEmerges), " emerges!");
  EXPECT_EQ(db.Vocabulary.Text(2), "First strike!");
  EXPECT_EQ(db.Vocabulary.Text(TLcfVocabulary::kEscapeSuccess), "escaped.");
}

TEST(OlderLayout, ReadsItsCurvesFlagsAndBattleLines) {
  TLcfDataBase db;
  db.LoadFromBytes(OlderFile(), "Velkor.ldb");
  ExpectOlderValues(db);
  // The battle settings of that layout are not the current record: kept as they are.
  EXPECT_EQ(db.Battle.Placement, 0);
}

TEST(OlderLayout, WritesBackInItsOwnLayout) {
  TLcfDataBase db;
  db.LoadFromBytes(OlderFile(), "Velkor.ldb");
  auto written = db.SaveToBytes();
  std::vector<int> ids;
  for (auto& [id, bytes] : test::FileSections(written))
    ids.push_back(id);
  // No job classes, battle pose sets or current battle settings; the unknown section and the
  // older battle settings in their places.
  EXPECT_EQ(ids,
            (std::vector<int>{11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 29}));
  EXPECT_EQ(Section(written, 26), Bytes({0xAB, 0xCD}));
  EXPECT_EQ(Section(written, 29), Bytes({2, 1, 1, 0}));
  auto hero = FirstItem(Section(written, 11));
  ASSERT_EQ(hero[31].size(), 600u);
  EXPECT_EQ(U16(hero[31], 0), 41);
  EXPECT_EQ(U16(hero[31], 49), 999);
  EXPECT_EQ(U16(hero[31], 5 * 50 + 49), 321);
  EXPECT_FALSE(hero.count(8));  // 50, the older layout's default
  auto group = FirstItem(Section(written, 15));
  auto page = FirstItem(group[11]);
  EXPECT_EQ(Chunks(page[2])[1], Bytes({0x05}));
  auto vocabulary = Chunks(Section(written, 21));
  EXPECT_EQ(vocabulary[1], Text(" emerges!"));
  EXPECT_EQ(vocabulary[3], Text("escaped."));

  TLcfDataBase back;
  back.LoadFromBytes(written, "Velkor.ldb");
  ExpectOlderValues(back);
  EXPECT_EQ(back.SaveToBytes(), written);
}

TEST(OlderLayout, SurvivesJson) {
  TLcfDataBase db;
  db.LoadFromBytes(OlderFile(), "Velkor.ldb");
  nlohmann::ordered_json json = DataBaseToJson(db, 1252);
  EXPECT_EQ(json["Layout"], "older");
  EXPECT_FALSE(json.contains("job classes"));
  EXPECT_FALSE(json.contains("battle settings"));
  EXPECT_EQ(json["heroes"][0]["Params"].size(), 6u * 99u);  // the curves as the runtime has them
  TLcfDataBase back;
  DataBaseFromJson(back, json, 1252);
  EXPECT_EQ(back.SaveToBytes(), db.SaveToBytes());
  EXPECT_THROW(DataBaseFromJson(back, {{"Layout", "oldest"}}, 1252), std::runtime_error);
  EXPECT_THROW(DataBaseFromJson(back, {{"Layout", "older"}, {"job classes", json["heroes"]}}, 1252),
               std::runtime_error);
}

// Heroes that did not come from the file's bytes (the new database's hero when the file has no
// hero section, a hero from JSON) are written with their final level kept at 50 too, so the
// written file reads back to the same bytes (a fuzzer found the new-database hero written as 99
// once, then read back as 50).
TEST(OlderLayout, HeroesNotReadFromItsBytesKeepTheLevelLimit) {
  // Only an unknown section: no hero list, no current-layout section.
  auto file = Cat({Header(kDataBaseHeader), SectionBytes(3, Bytes({0x01, 0x02}))});
  TLcfDataBase db;
  db.LoadFromBytes(file, "Velkor.ldb");
  ASSERT_EQ(db.Layout, TDataLayout::Older);
  auto first = db.SaveToBytes();
  TLcfDataBase back;
  back.LoadFromBytes(first, "again.ldb");
  EXPECT_EQ(back.SaveToBytes(), first);

  nlohmann::ordered_json json = DataBaseToJson(db, 1252);
  json["heroes"] = {{{"Id", 1}, {"FinalLevel", 99}}};
  TLcfDataBase fromJson;
  DataBaseFromJson(fromJson, json, 1252);
  auto written = fromJson.SaveToBytes();
  auto hero = FirstItem(Section(written, 11));
  EXPECT_FALSE(hero.count(8));  // 50, the older layout's default and its highest level
  TLcfDataBase again;
  again.LoadFromBytes(written, "again.ldb");
  EXPECT_EQ(again.SaveToBytes(), written);
}

// The test builder writes a game in the older layout; the file is then read by hand.
TEST(OlderLayout, BuilderGameOfTheOlderLayout) {
  testing::GameBuilder game;
  TLcfDataBase& db = game.DataBase();
  db.Layout = TDataLayout::Older;
  TLcfPlayerItem& hero = db.Player.Get(1);
  for (int p = 0; p < 6; ++p)
    for (int level = 1; level <= 99; ++level)
      hero.Traits.Params.Values[p][level - 1] = static_cast<uint16_t>(1000 * p + level);
  hero.FinalLevel = 40;
  db.MonGroup.Get(1).Pages.Get(1).Trigger.Flags = TLcfBattleEventTrigger::kTurn;
  db.Vocabulary.Text(TLcfVocabulary::kMonsterEmerges) = " appears!";
  std::string dir = game.Write();

  auto file = ReadDataFile(dir + kDataBaseFile);
  auto chunks = FirstItem(Section(file, 11));
  ASSERT_EQ(chunks[31].size(), 600u);
  // Max SP (curve 1) at level 50 is the 100th value: 1000 + 50.
  EXPECT_EQ(U16(chunks[31], 99), 1050);
  EXPECT_EQ(U16(chunks[31], 5 * 50), 5001);
  EXPECT_EQ(chunks[8], Bytes({40}));
  auto page = FirstItem(FirstItem(Section(file, 15))[11]);
  EXPECT_EQ(Chunks(page[2])[1], Bytes({0x08}));

  TLcfDataBase back;
  back.LoadFromFile(dir + kDataBaseFile);
  EXPECT_EQ(back.Layout, TDataLayout::Older);
  EXPECT_EQ(back.Player.Get(1).Traits.Params.At(1, 50), 1050);
  EXPECT_EQ(back.Player.Get(1).Traits.Params.At(1, 51), 0);
  EXPECT_EQ(back.Player.Get(1).FinalLevel, 40);
  EXPECT_EQ(back.MonGroup.Get(1).Pages.Get(1).Trigger.Flags, TLcfBattleEventTrigger::kTurn);
  EXPECT_EQ(back.Vocabulary.Text(TLcfVocabulary::kMonsterEmerges), " appears!");

#ifdef VELKOR_FORGE_EXE
  std::string out = (game.Path() / "check.txt").string();
  std::system((std::string(VELKOR_FORGE_EXE) + " check " + dir + " >" + out).c_str());
  std::ifstream in(out);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("layout"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("older"), std::string::npos) << text.str();
#endif
}

}  // namespace
}  // namespace velkor
