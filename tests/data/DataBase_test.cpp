/*
 * Checks the game database, its JSON form and the loading of a whole game at start-up. Databases
 * are filled by code or assembled from raw sections, written out, read back through Load or the
 * JSON functions, and compared as saved bytes, so a field lost on the way shows without being
 * named. The last test works through the globals MapTree, CurrentMap and DataBase, which must
 * point at live objects before the loaders run.
 */
#include <gtest/gtest.h>

#include <memory>

#include "data/GameData.h"
#include "data/GameJson.h"
#include "data/LD_DataBase.h"
#include "data/SampleData.h"
#include "support/CatalogPopulate.h"

namespace velkor {
namespace {

using test::Ber;
using test::Bytes;
using test::Cat;
using test::Header;

std::unique_ptr<TLcfDataBase> Load(const std::vector<uint8_t>& bytes) {
  auto db = std::make_unique<TLcfDataBase>();
  db->LoadFromBytes(bytes, "Velkor.ldb");
  return db;
}

TEST(DataBase, AbsentSectionsKeepTheirDefaults) {
  // A header with no sections behind it, so what is read below comes from defaults.
  auto db = Load(Header(kDataBaseHeader));
  EXPECT_EQ(db->System.StartPartyCount(), 1);
  EXPECT_EQ(db->System.StartPartyHero(0), 1);
  EXPECT_EQ(db->System.EditCounter, 0);
  for (const TLcfMusic& m : db->System.Music)
    EXPECT_EQ(m.FileName, kSoundOff);
  for (int id : TLcfDataBase::SectionIds()) {
    // Sections that are not lists give null here and are passed over. A list that was not in the
    // file holds one record, not none.
    if (TCatalog* list = db->SectionList(id)) {
      EXPECT_EQ(list->Count(), 1) << id;
    }
  }
}

TEST(DataBase, UnknownSectionsAreSkipped) {
  TLcfSwitch names;
  names.SetCount(2);
  auto list = names.SaveToBytes();
  // Section 33 with three bytes, then section 23 with the switch list. The reader must use the
  // stated length 3 to step over the first, or it would take 1, 2, 3 for the next section.
  auto bytes = Cat({Header(kDataBaseHeader), Ber(33), Ber(3), Bytes({1, 2, 3}), Ber(23),
                    Ber(list.size()), list});
  std::vector<TSectionReport> report;
  TLcfDataBase db;
  db.LoadFromBytes(bytes, "Velkor.ldb", &report);
  EXPECT_EQ(db.Switch.Count(), 2);
  // The report has an entry for the skipped section too, in file order.
  ASSERT_EQ(report.size(), 2u);
  EXPECT_EQ(report[0].id, 33);
  EXPECT_EQ(report[1].records, 2);
}

TEST(DataBase, LookupsFailWithTheirKindsMessage) {
  TLcfDataBase db;
  // Ids count from 1: 0 and -1 fall below the range, and 2 lies just past the single record of a
  // new list.
  struct Case {
    std::function<void()> lookup;
    const char* message;
  } cases[] = {
      {[&] { db.Player.Get(0); }, "Event script referenced a hero that does not exist."},
      {[&] { db.Skill.Get(2); }, "Event script referenced a skill that does not exist."},
      {[&] { db.Item.Get(-1); }, "Event script referenced an item that does not exist."},
      {[&] { db.Monster.Get(2); }, "Event script referenced a monster that does not exist."},
      {[&] { db.MonGroup.Get(2); }, "Event script referenced a monster group that does not exist."},
      {[&] { db.Ground.Get(2); }, "Event script referenced terrain that does not exist."},
      {[&] { db.Attrib.Get(2); }, "Event script referenced an attribute that does not exist."},
      {[&] { db.Status.Get(2); }, "Event script referenced a condition that does not exist."},
      {[&] { db.Animation.Get(2); },
       "Event script referenced a battle animation that does not exist."},
      {[&] { db.ChipSet.Get(2); }, "Event script referenced a tileset that does not exist."},
      {[&] { db.Switch.Get(2); }, "Event script referenced a switch that does not exist."},
      {[&] { db.Variable.Get(2); }, "Event script referenced a variable that does not exist."},
      {[&] { db.CommonEvent.Get(2); },
       "Event script referenced a common event that does not exist."},
      {[&] { db.Job.Get(2); }, "Event script referenced a job class that does not exist."},
      {[&] { db.Battle.Commands.Get(2); },
       "Event script referenced a battle command that does not exist."},
      {[&] { db.Animation2.Get(2); },
       "Event script referenced a battle animation that does not exist."},
  };
  for (const Case& c : cases) {
    try {
      c.lookup();
      // Reached only when the lookup returned instead of throwing.
      ADD_FAILURE() << c.message;
    } catch (const ELcfNotFound& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  EXPECT_EQ(db.Player.Get(1).Id(), 1);
}

TEST(DataBase, GeneratedDatabaseRoundTrips) {
  auto db = std::make_unique<TLcfDataBase>();
  MakeLargeDataBase(*db, 60, 5, 30);
  auto first = db->SaveToBytes();
  auto back = Load(first);
  EXPECT_EQ(back->SaveToBytes(), first);
  EXPECT_EQ(back->Skill.Count(), 60);
  // One line more than the 30 asked for.
  EXPECT_EQ(back->CommonEvent.Get(5).Script.Count(), 31);
  EXPECT_EQ(back->System.EditCounter, 17);  // writing does not count as an edit
}

TEST(GameJson, WholeFilesSurviveJsonBothWays) {
  auto db = std::make_unique<TLcfDataBase>();
  MakeLargeDataBase(*db, 20, 3, 10);
  // The literal is split because a hex escape takes in every hex digit after it, and the c of
  // "che" is one.
  db->Skill.Get(3).Name =
      "Fl\xE8"
      "che \x81";  // a byte without a character in 1252
  auto back = std::make_unique<TLcfDataBase>();
  // Goes through dump and parse, so the JSON must survive as text and not just as an object in
  // memory.
  DataBaseFromJson(*back, nlohmann::ordered_json::parse(DataBaseToJson(*db, 1252).dump()), 1252);
  EXPECT_EQ(back->SaveToBytes(), db->SaveToBytes());

  TLcfMapTree tree, treeBack;
  MakeLargeMapTree(tree, 9);
  MapTreeFromJson(treeBack, MapTreeToJson(tree, 1252), 1252);
  EXPECT_EQ(SaveMapTreeBytes(treeBack), SaveMapTreeBytes(tree));

  auto map = std::make_unique<TLcfMap>();
  auto mapBack = std::make_unique<TLcfMap>();
  MakeLargeMap(*map, 7, 3, 4);
  MapFromJson(*mapBack, MapToJson(*map, 1252), 1252);
  EXPECT_EQ(SaveMapBytes(*mapBack), SaveMapBytes(*map));

  // An unknown key is refused, so a misspelt section name cannot pass unnoticed.
  EXPECT_THROW(DataBaseFromJson(*back, {{"herose", nlohmann::ordered_json::array()}}, 1252),
               std::runtime_error);
  auto broken = MapToJson(*map, 1252);
  // One cell fewer than the map's size needs; the layer must be refused, not filled up.
  broken["Map"]["LowerLayer"].erase(0);
  EXPECT_THROW(MapFromJson(*mapBack, broken, 1252), std::runtime_error);
}

TEST(DataBase, ExplicitSaveCountsTheEdit) {
  TLcfDataBase db;
  std::string path = ::testing::TempDir() + "/Velkor.ldb";
  // Each save to a file adds one to the counter, so two saves give 2. SaveToBytes leaves it alone.
  db.SaveToFile(path);
  db.SaveToFile(path);
  auto back = std::make_unique<TLcfDataBase>();
  back->LoadFromFile(path);
  EXPECT_EQ(back->System.EditCounter, 2);
}

TEST(DataBase, EmptySectionsStayEmptyAndTheTilesetFallbackSaysSo) {
  TLcfDataBase db;
  // The empty list has to be written out, since an absent section would come back with one record.
  db.ChipSet.Clear();
  auto back = Load(db.SaveToBytes());
  EXPECT_EQ(back->ChipSet.Count(), 0);
  TLcfMap map;
  map.ChipSetId = 3;
  // The fallback is tileset 1; with no tilesets at all there is nothing to fall back to.
  EXPECT_THROW(back->ChipSetForMap(map), ELcfNotFound);
  back->ChipSet.SetCount(1);
  EXPECT_EQ(back->ChipSetForMap(map).Id(), 1);  // a tileset that does not exist: tileset 1
  back->ChipSet.SetCount(3);
  EXPECT_EQ(back->ChipSetForMap(map).Id(), 3);
}

TEST(GameData, StartUpLoadsTheDemoGame) {
  std::string dir = ::testing::TempDir() + "/velkor-demo-test";
  WriteDemoGame(dir);
  TLcfMapTree tree;
  TLcfMap map;
  TLcfDataBase db;
  // The loaders take only a folder and fill the objects these globals point at.
  MapTree = &tree;
  CurrentMap = &map;
  DataBase = &db;
  LoadMapTree(dir);
  LoadDataBase(dir);
  // The tree has to be loaded first, as it names the map the game starts on.
  LoadCurrentMap(dir, tree.StartPosition.MapId(0));
  EXPECT_EQ(tree.Entry(1).Name, "Meadow");
  EXPECT_EQ(db.Player.Get(1).Name, "Aren");
  EXPECT_EQ(map.Id(), 1);
  EXPECT_EQ(map.Events.Get(1).Pages.Get(1).Script.Line(0)->Text, "Welcome to Velkor.");
  EXPECT_THROW(LoadCurrentMap(dir, 2), EFileOpenError);
  EXPECT_THROW(LoadDataBase(dir + "/nowhere"), EFileOpenError);
  // The objects are locals of this test, so the globals must not keep pointing at them.
  MapTree = nullptr;
  CurrentMap = nullptr;
  DataBase = nullptr;
}

}  // namespace
}  // namespace velkor
