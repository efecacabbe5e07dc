/*
 * Checks that catalog records keep their content when written to bytes or JSON and read back, and
 * pins the defaults and range rules of single record classes. The first tests walk the class list
 * from the test support code, fill a record, save it, load the bytes into a second object and
 * compare the two saves. The tests after them set up one record by hand and look at its fields,
 * its exact bytes or its chunk ids. Comparing saved bytes rather than fields lets the same loop
 * serve every listed class.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "data/CatalogJson.h"
#include "data/LD_Animation.h"
#include "data/LD_Animation2.h"
#include "data/LD_Battle.h"
#include "data/LD_ChipSet.h"
#include "data/LD_Item.h"
#include "data/LD_MonGroup.h"
#include "data/LD_Monster.h"
#include "data/LD_Player.h"
#include "data/LD_Sound.h"
#include "data/LD_System.h"
#include "data/LD_Vocabulary.h"
#include "support/CatalogPopulate.h"

namespace velkor {
namespace {

using test::Bytes;
using test::Hex;

// Chunk ids present at the top level of a record's bytes.
std::vector<int> TopLevelChunks(const std::vector<uint8_t>& bytes) {
  std::vector<int> ids;
  TCatalogReader r(bytes.data(), bytes.size());
  // A record is a run of id, length and payload closed by id 0, so the zero must end the walk
  // before a length is read.
  for (;;) {
    int id = r.ReadBer();
    if (!id) break;
    ids.push_back(id);
    // The payload is stepped over whole, so ids nested inside a chunk are not collected.
    r.Skip(r.ReadBer64());
  }
  return ids;
}

bool Has(const std::vector<int>& ids, int id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

TEST(Records, EveryClassRoundTripsItsBytesAndItsJson) {
  for (const test::RecordClass& c : test::AllRecordClasses()) {
    auto record = c.make();
    test::Populate(*record);
    std::vector<uint8_t> first = record->SaveToBytes();
    auto back = c.make();
    back->LoadFromBytes(first);
    EXPECT_EQ(back->SaveToBytes(), first) << c.name;

    auto fromJson = c.make();
    // The JSON is made from the record that was itself read from bytes, so one comparison covers
    // the chain from bytes to record to JSON to record.
    RecordFromJson(*fromJson, RecordToJson(*back, 1252), 1252);
    EXPECT_EQ(fromJson->SaveToBytes(), first) << c.name;

    // A cleared record differs from the populated one, so the fields were really set.
    auto cleared = c.make();
    EXPECT_NE(cleared->SaveToBytes(), first) << c.name;
  }
}

TEST(Records, ClearedRecordsReadBackAsCleared) {
  for (const test::RecordClass& c : test::AllRecordClasses()) {
    auto record = c.make();
    auto bytes = record->SaveToBytes();
    auto back = c.make();
    // The target starts out populated, so the load has to reset fields whose chunks are absent
    // from the bytes. With a fresh target, stale values could not show up.
    test::Populate(*back);
    back->LoadFromBytes(bytes);
    EXPECT_EQ(back->SaveToBytes(), bytes) << c.name;
  }
}

TEST(Records, JsonRejectsUnknownFieldsAndWrongTypes) {
  TLcfMusic music;
  EXPECT_THROW(RecordFromJson(music, {{"Volum", 3}}, 1252), std::runtime_error);
  EXPECT_THROW(RecordFromJson(music, {{"Volume", "loud"}}, 1252), std::runtime_error);
  // The same object is used after two rejected reads. A field the JSON does not name, here
  // FileName, stays at its default.
  RecordFromJson(music, {{"Volume", 30}}, 1252);
  EXPECT_EQ(music.Volume, 30);
  EXPECT_EQ(music.FileName, kSoundOff);
}

TEST(GameText, ConvertsLosslesslyEitherWay) {
  // Each row is checked in both directions. A byte that cannot be decoded becomes U+F700 plus its
  // value, so a lone 0x82 turns into U+F782 and can be turned back into the same byte.
  struct Case {
    std::string bytes;
    int codePage;
    std::string utf8;
  } cases[] = {
      {"Plain", 1252, "Plain"},
      {"caf\xE9", 1252, "caf\xC3\xA9"},
      {"\x81", 1252, "\xEF\x9E\x81"},  // no character in 1252: U+F781
      {"\x82\xA0", 932, "\xE3\x81\x82"},
      {"a\x82", 932, "a\xEF\x9E\x82"},  // a lead byte without its trail byte
      {"\\C[1]", 932, "\\C[1]"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GameTextToUtf8(c.bytes, c.codePage), c.utf8) << c.bytes;
    EXPECT_EQ(Utf8ToGameText(c.utf8, c.codePage), c.bytes) << c.bytes;
  }
  // A character the target code page lacks is an error, not a substitute character, since a
  // substitute could not be converted back.
  EXPECT_THROW(Utf8ToGameText("\xE3\x81\x82", 1252), std::runtime_error);
}

TEST(Music, DefaultIsNameAndTerminator) {
  TLcfMusic music;
  // Chunk 1, length 5, the text, then the closing 0. The name is written even at its default,
  // while Tempo and the other fields at their defaults take no bytes.
  EXPECT_EQ(music.SaveToBytes(), Bytes({1, 5, '(', 'O', 'F', 'F', ')', 0}));
  TLcfSound sound;
  EXPECT_EQ(sound.SaveToBytes(), music.SaveToBytes());
  EXPECT_TRUE(music == TLcfMusic());
  music.Tempo = 90;
  EXPECT_FALSE(music == TLcfMusic());
}

TEST(System, DefaultsAndCountBlockDisagreement) {
  TLcfSystem sys;
  EXPECT_EQ(sys.StartPartyCount(), 1);
  EXPECT_EQ(sys.StartPartyHero(0), 1);
  EXPECT_EQ(sys.EditCounter, 0);
  EXPECT_EQ(sys.Music[kMusicBattle].FileName, kSoundOff);

  // The stored count and the block length may disagree. The usable size is the smaller of the two
  // and not below 0: count 5 with two values gives 2, and count -2 gives 0.
  struct Case {
    int count;
    std::vector<int> values;
    int usable;
  } cases[] = {{3, {4, 5, 6}, 3}, {5, {4, 5}, 2}, {1, {4, 5, 6}, 1}, {-2, {4}, 0}, {0, {}, 0}};
  for (const Case& c : cases) {
    sys.StartParty.Assign(c.values);
    // Count is set after Assign so that the row's number is the one that gets saved.
    sys.StartParty.Count = c.count;
    TLcfSystem back;
    back.LoadFromBytes(sys.SaveToBytes());
    EXPECT_EQ(back.StartPartyCount(), c.usable) << c.count;
    for (int i = 0; i < c.usable; ++i)
      EXPECT_EQ(back.StartPartyHero(i), c.values[i]);
    // The first index past the usable size reads 0 even when the block has a value there: with
    // count 1 and values 4, 5, 6, index 1 gives 0 and not 5.
    EXPECT_EQ(back.StartPartyHero(c.usable), 0);
    EXPECT_EQ(back.StartPartyHero(-1), 0);
  }
}

TEST(Vocabulary, EveryEntryAlwaysWrittenAndGapsSkipped) {
  TLcfVocabulary v;
  v.Text(114) = "New Game";
  v.Shops[1].Words[TLcfVocabularyShop::Sold] = "Thanks";
  // Entry 64 and the Sold word of Shops[1] are one string reached by two routes, so a write
  // through either is seen by the other.
  EXPECT_EQ(v.Text(54 + 10), "Thanks");
  auto ids = TopLevelChunks(v.SaveToBytes());
  for (int gap : {1, 3, 40, 52, 53, 65, 66, 78, 79, 90, 91, 94, 109, 111, 113, 116, 141, 149, 150})
    EXPECT_FALSE(Has(ids, gap)) << gap;
  // None of these entries was set above, yet each has its chunk.
  for (int entry : {2, 11, 35, 41, 77, 80, 89, 95, 153})
    EXPECT_TRUE(Has(ids, entry)) << entry;
  TLcfVocabulary back;
  back.LoadFromBytes(v.SaveToBytes());
  EXPECT_EQ(back.Text(114), "New Game");
  EXPECT_EQ(back.Shops[1].Words[TLcfVocabularyShop::Sold], "Thanks");
  // A gap number reads as empty text instead of failing.
  EXPECT_EQ(back.Text(3), "");
}

TEST(ChipSet, DefaultTablesAreNotWritten) {
  TLcfChipSetItem chips;
  auto ids = TopLevelChunks(chips.SaveToBytes());
  EXPECT_FALSE(Has(ids, 3));
  EXPECT_FALSE(Has(ids, 4));
  EXPECT_FALSE(Has(ids, 5));
  chips.UpperFlags[0] = 15;  // a changed entry 0 alone must survive too
  EXPECT_TRUE(Has(TopLevelChunks(chips.SaveToBytes()), 5));
  // 161 is the last terrain index: the read of 162 below gives 0, which differs from the default 1
  // that entry 0 still holds.
  chips.Terrain[161] = 3;
  chips.UpperFlags[143] = 0;
  ids = TopLevelChunks(chips.SaveToBytes());
  EXPECT_TRUE(Has(ids, 3));
  EXPECT_TRUE(Has(ids, 5));
  TLcfChipSetItem back;
  back.LoadFromBytes(chips.SaveToBytes());
  EXPECT_EQ(back.TerrainOf(161), 3);
  EXPECT_EQ(back.TerrainOf(0), 1);
  EXPECT_EQ(back.TerrainOf(162), 0);
  EXPECT_EQ(back.UpperFlagsOf(0), 15);
  EXPECT_EQ(back.LowerFlagsOf(-1), 0);
}

TEST(Player, MissingCurvesReadZeroAndSetsReadBeyondTheirCount) {
  TLcfPlayerItem hero;
  // Values is indexed from 0, while At takes the level from 1, so this is the value At(0, 1)
  // returns below.
  hero.Traits.Params.Values[0][0] = 50;
  auto bytes = hero.SaveToBytes();
  // Drop chunk 31 (its length is 1188 = 89 24 in BER) from the written record.
  TCatalogWriter w;
  {
    TCatalogReader r(bytes.data(), bytes.size());
    for (;;) {
      int id = r.ReadBer();
      if (!id) break;
      uint64_t n = r.ReadBer64();
      std::vector<uint8_t> payload(n);
      r.ReadBytes(payload.data(), n);
      // The payload is read before this test, so the reader already stands at the next id when the
      // chunk is dropped.
      if (id == 31) continue;
      w.WriteBer(id);
      w.WriteBer64(n);
      w.WriteBytes(payload.data(), n);
    }
    // The loop stopped on the closing 0 without copying it, so it is written here.
    w.WriteByte(0);
  }
  TLcfPlayerItem back;
  back.LoadFromBytes(w.Bytes());
  for (int p = 0; p < 6; ++p)
    for (int level : {1, 50, 99})
      EXPECT_EQ(back.Traits.Params.At(p, level), 0);
  EXPECT_EQ(hero.Traits.Params.At(0, 1), 50);
  EXPECT_EQ(hero.Traits.Params.At(0, 100), 0);
  EXPECT_EQ(hero.Traits.Params.At(6, 1), 0);

  TLcfItemItem item;
  item.Heroes.Set(1, 1);
  // Entries count from 1. Setting entry 3 grows the count to 3 and fills the untouched entry 2
  // with 0.
  item.Heroes.Set(3, 1);
  EXPECT_EQ(item.Heroes.Count, 3);
  EXPECT_EQ(item.Heroes.At(1), 1);
  EXPECT_EQ(item.Heroes.At(2), 0);
  EXPECT_EQ(item.Heroes.At(3), 1);
  // Outside 1..Count the caller's second argument comes back, for index 0 as well as for 4.
  EXPECT_EQ(item.Heroes.At(4, 7), 7);
  EXPECT_EQ(item.Heroes.At(0, 7), 7);
}

TEST(Monster, RanksBeyondTheBlockAndCutWhenWritten) {
  TLcfMonsterItem m;
  // The third argument fills the entries that Set has to create on the way, so entry 1 gets the
  // same rank that is read beyond the block.
  m.ConditionRanks.Set(2, 4, TLcfMonsterItem::kConditionRankBeyond);
  m.ConditionRanks.Set(5, TLcfMonsterItem::kConditionRankBeyond,
                       TLcfMonsterItem::kConditionRankBeyond);
  m.AttributeRanks.Set(1, 0, TLcfMonsterItem::kAttributeRankBeyond);
  EXPECT_EQ(m.ConditionRank(1), 1);
  EXPECT_EQ(m.ConditionRank(2), 4);
  EXPECT_EQ(m.ConditionRank(9), 1);
  EXPECT_EQ(m.AttributeRank(1), 0);
  EXPECT_EQ(m.AttributeRank(2), 2);
  TLcfMonsterItem back;
  back.LoadFromBytes(m.SaveToBytes());
  // The ranks are 1, 4, 1, 1, 1. Rank 1 is what a missing entry reads as, so the last three can go
  // and two remain.
  EXPECT_EQ(back.ConditionRanks.Count, 2);  // trailing default entries cut
  EXPECT_EQ(back.ConditionRank(2), 4);
  EXPECT_EQ(m.ConditionRanks.Count, 5);  // the record itself keeps them

  // With a limit of 1 only entry 1 may be written, and it holds the default, so the cut leaves
  // nothing. The limit is static and shared by all monsters, so it is put back before other tests
  // save.
  TLcfMonsterItem::WriteConditionLimit = 1;
  back.LoadFromBytes(m.SaveToBytes());
  TLcfMonsterItem::WriteConditionLimit = INT32_MAX;
  EXPECT_EQ(back.ConditionRanks.Count, 0);
}

TEST(Animation, KeepsItsBytesUntilChanged) {
  TLcfAnimationItem a;
  EXPECT_EQ(a.FrameCount(), 20);
  // A record whose chunks are out of order would be written in order; the kept bytes win.
  auto bytes = Bytes({2, 1, 'g', 1, 1, 'n', 0});
  TLcfAnimationItem back;
  back.LoadFromBytes(bytes);
  EXPECT_EQ(back.Name, "n");
  EXPECT_EQ(back.SaveToBytes(), bytes);
  // Once marked, the record is encoded from its fields again, which puts chunk 1 ahead of chunk 2.
  back.MarkChanged();
  EXPECT_NE(back.SaveToBytes(), bytes);
}

TEST(Animation2, ClearNamesTheFirstTwelvePoses) {
  TLcfAnimation2Item set;
  ASSERT_EQ(set.Poses.Count(), 32);
  ASSERT_EQ(set.Weapons.Count(), 32);
  EXPECT_EQ(set.Poses.Get(1).Name, "Idle Stance");
  EXPECT_EQ(set.Poses.Get(12).Name, "Item");
  EXPECT_EQ(set.Poses.Get(13).Name, "");
  try {
    // Poses are numbered 1 to 32, so 33 is just past the end, as 0 is just before the start for
    // the weapons below. The exception is caught by hand because its text is checked too.
    set.Poses.Get(33);
    FAIL();
  } catch (const ELcfNotFound& e) {
    EXPECT_STREQ(e.what(), "Event script referenced a battle pose that does not exist.");
  }
  try {
    set.Weapons.Get(0);
    FAIL();
  } catch (const ELcfNotFound& e) {
    EXPECT_STREQ(e.what(), "Event script referenced a weapon animation that does not exist.");
  }
}

TEST(Battle, BothDefeatChunksLoadTheSameField) {
  for (int chunk : {4, 15}) {
    TLcfBattle b;
    // The chunk id under test, length 1, value 1, then the closing 0.
    b.LoadFromBytes(Bytes({chunk, 1, 1, 0}));
    EXPECT_EQ(b.DefeatContinues, 1) << chunk;
  }
  TLcfBattle b;
  EXPECT_EQ(b.Commands.Count(), 1);
  EXPECT_THROW(b.Commands.Get(2), ELcfNotFound);
}

TEST(MonGroup, TriggerWithoutFlagsNeverRunsAndTerrainsDefaultToMet) {
  TLcfMonGroupItem g;
  ASSERT_EQ(g.Pages.Count(), 1);
  EXPECT_FALSE(g.Pages.Get(1).Trigger.AnyActive());
  EXPECT_TRUE(g.MetOnTerrain(3));
  // Writes 0 for terrain 3 and fills the new entries 1 and 2 with 1, so terrain 2 is still met.
  g.Terrains.Set(3, 0, 1);
  EXPECT_FALSE(g.MetOnTerrain(3));
  EXPECT_TRUE(g.MetOnTerrain(2));
  TLcfBattleEventTrigger t;
  t.Flags = TLcfBattleEventTrigger::kCommand;
  TLcfBattleEventTrigger back;
  back.LoadFromBytes(t.SaveToBytes());
  EXPECT_EQ(back.Flags, 0x0200);
  // Chunk 1 holds two bytes, low byte first, so 0x0200 is stored as 00 02.
  EXPECT_EQ(t.SaveToBytes(), Bytes({1, 2, 0x00, 0x02, 0}));
}

}  // namespace
}  // namespace velkor
