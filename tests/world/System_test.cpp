/*
 * Checks the system state of a running game: switches and variables that grow on demand, overrides
 * on top of the database's system record, current music, message face, frame counter, save record
 * and dump. Switches and variables are arrays with ids from 1, where only a write may raise the
 * count and reads beyond it give 0. An override equal to the database's value is dropped, so later
 * database changes show through. The fixture installs its own database as the global one before it
 * resets the state, and puts the former one back afterwards.
 */
#include <gtest/gtest.h>

#include <memory>

#include "data/GameData.h"
#include "data/LD_DataBase.h"
#include "support/CatalogPopulate.h"
#include "world/LGD_System.h"
#include "world/WorldDump.h"

namespace velkor {
namespace {

using test::Ber;
using test::Cat;

// A database whose system record the overrides are compared with, installed for one test.
class SystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db_ = std::make_unique<TLcfDataBase>();
    db_->System.Music[kMusicBattle].FileName = "Battle1";
    db_->System.Sounds[kSoundDecision].FileName = "Decide";
    db_->System.Transitions[kTransTeleportHide] = 3;
    db_->System.SystemGraphic = "System";
    db_->System.WindowTiling = 1;
    saved_ = DataBase;
    DataBase = db_.get();
    system_.Reset();
  }
  // Runs even when a check has failed, and before the fixture destroys db_, so the global never
  // keeps pointing to a freed database.
  void TearDown() override { DataBase = saved_; }

  std::unique_ptr<TLcfDataBase> db_;
  TLcfDataBase* saved_ = nullptr;
  TLcfgSystem system_;
};

TEST_F(SystemTest, SwitchReadsOutsideTheCountAreOffAndDoNotGrow) {
  system_.SetSwitch(3, 1);
  // Covers both sides of the valid ids 1 to 3, including the smallest int, for which id − 1 would
  // overflow.
  for (int id : {0, -1, -2147483647 - 1, 4, 1000})
    EXPECT_EQ(system_.GetSwitch(id), 0) << id;
  EXPECT_EQ(system_.Switches.Count, 3);
  EXPECT_EQ(system_.Switches.Data.size(), 3u);
  EXPECT_EQ(system_.GetSwitch(3), 1);
  EXPECT_EQ(system_.GetSwitch(2), 0);
  // Ids below 1 are dropped on write, so the count stays at 3.
  system_.SetSwitch(0, 1);
  system_.SetSwitch(-5, 1);
  EXPECT_EQ(system_.Switches.Count, 3);
}

TEST_F(SystemTest, VariableWritesGrowTheArrayWithZeros) {
  for (int id = 1; id <= 10; ++id)
    system_.SetVariable(id, id * 7);
  // The jump from 10 to 500 has to fill 11 to 499 with zeros while keeping what was there.
  system_.SetVariable(500, -123456789);
  EXPECT_EQ(system_.Variables.Count, 500);
  EXPECT_EQ(system_.GetVariable(10), 70);
  for (int id : {11, 250, 499, 501, 0, -1})
    EXPECT_EQ(system_.GetVariable(id), 0) << id;
  EXPECT_EQ(system_.GetVariable(500), -123456789);
}

TEST_F(SystemTest, IdsAboveTheLimitAreIgnoredOnWrite) {
  system_.SetSwitch(1000001, 1);
  system_.SetVariable(1000001, 5);
  // The largest int must be refused before any size is computed from it, or the array would be
  // asked to grow to billions of entries.
  system_.SetVariable(2147483647, 5);
  EXPECT_EQ(system_.Switches.Count, 0);
  EXPECT_EQ(system_.Variables.Count, 0);
  EXPECT_EQ(system_.GetVariable(1000001), 0);
  // The limit itself is an id like any other.
  system_.SetSwitch(1000000, 1);
  EXPECT_EQ(system_.GetSwitch(1000000), 1);
  EXPECT_EQ(system_.Switches.Count, 1000000);
}

TEST_F(SystemTest, ResetRecordWritesOnlyTheAlwaysWrittenChunks) {
  std::vector<int> ids;
  // Walks the record in the order written, so the comparison at the end checks the sequence of the
  // chunks as well as their presence.
  for (const auto& [id, payload] : test::RecordChunks(system_.SaveToBytes())) {
    ids.push_back(id);
    // These blocks hold the entries of the switches and variables; with a count of 0 they are
    // written without payload.
    if (id == 32 || id == 34) {
      EXPECT_TRUE(payload.empty()) << id;
    }
    // 255 is the value a transition override has when the database's choice applies.
    if (id >= 111 && id <= 116) {
      EXPECT_EQ(payload, std::vector<uint8_t>{255}) << id;
    }
    if (id == 1) {
      EXPECT_EQ(payload, std::vector<uint8_t>{0});
    }
  }
  std::vector<int> expected = {1, 32, 34};
  for (int id = 71; id <= 82; ++id)
    expected.push_back(id);
  for (int id = 91; id <= 102; ++id)
    expected.push_back(id);
  for (int id = 111; id <= 116; ++id)
    expected.push_back(id);
  EXPECT_EQ(ids, expected);
}

TEST_F(SystemTest, CountsBeyondTheirBlocksUseTheWholeEntries) {
  struct Case {
    int count, bytes, usable;
  };
  // Switches: one byte per entry; variables: four.
  for (Case c : {Case{100, 10, 10}, Case{3, 10, 3}, Case{-4, 10, 0}}) {
    // Filled with ones, so each entry that is really read gives 1, and the first one beyond the
    // usable count gives 0.
    std::vector<uint8_t> block(static_cast<size_t>(c.bytes), 1);
    // The count −4 is encoded from its unsigned 32-bit form, which takes several bytes, so its
    // length is written from the encoded size and not as a fixed 1.
    const std::vector<uint8_t> count = Ber(static_cast<uint32_t>(c.count));
    auto bytes =
        Cat({Ber(31), Ber(count.size()), count, Ber(32), Ber(block.size()), block, Ber(0)});
    TLcfgSystem s;
    s.LoadFromBytes(bytes);
    EXPECT_EQ(s.Switches.Count, c.usable) << c.count;
    // The usable count is the smaller of count and block size, and 0 for a negative count: 100
    // over 10 bytes gives 10. In the last case this reads id 0, which is off.
    EXPECT_EQ(s.GetSwitch(c.usable), c.usable ? 1 : 0);
    EXPECT_EQ(s.GetSwitch(c.usable + 1), 0);
    // What is written back is the usable count with its entries.
    for (const auto& [id, payload] : test::RecordChunks(s.SaveToBytes())) {
      if (id == 31) {
        EXPECT_EQ(payload, Ber(static_cast<uint32_t>(c.usable)));
      }
      if (id == 32) {
        EXPECT_EQ(payload.size(), static_cast<size_t>(c.usable));
      }
    }
  }
  // Variables: count 5 over 10 bytes holds two whole entries (1 and 2).
  std::vector<uint8_t> block = {1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 9, 9};
  TLcfgSystem s;
  s.LoadFromBytes(Cat({Ber(33), Ber(1), Ber(5), Ber(34), Ber(block.size()), block, Ber(0)}));
  EXPECT_EQ(s.Variables.Count, 2);
  EXPECT_EQ(s.GetVariable(1), 1);
  EXPECT_EQ(s.GetVariable(2), -2);
  EXPECT_EQ(s.GetVariable(3), 0);
}

TEST_F(SystemTest, OverridesEqualToTheDatabaseFollowLaterDatabaseChanges) {
  // A copy that differs in volume alone already counts as an override, so the comparison must
  // cover more than the file name.
  TLcfMusic battle = db_->System.Music[kMusicBattle];
  battle.Volume = 80;
  system_.SetMusic(kMusicBattle, battle);
  EXPECT_EQ(system_.GetMusic(kMusicBattle).Volume, 80);
  // Setting the database's own value clears the slot; an empty file name marks it as not
  // overridden.
  system_.SetMusic(kMusicBattle, db_->System.Music[kMusicBattle]);
  EXPECT_TRUE(system_.MusicOverride[kMusicBattle].FileName.empty());
  db_->System.Music[kMusicBattle].FileName = "Battle2";
  EXPECT_EQ(system_.GetMusic(kMusicBattle).FileName, "Battle2");

  TLcfSound decide;
  decide.FileName = "Other";
  system_.SetSound(kSoundDecision, decide);
  EXPECT_EQ(system_.GetSound(kSoundDecision).FileName, "Other");
  system_.SetSound(kSoundDecision, db_->System.Sounds[kSoundDecision]);
  EXPECT_TRUE(system_.SoundOverride[kSoundDecision].FileName.empty());

  system_.SetTransition(kTransTeleportHide, 5);
  EXPECT_EQ(system_.GetTransition(kTransTeleportHide), 5);
  system_.SetTransition(kTransTeleportHide, 3);
  // 255 marks an unused slot, because 0 is itself a possible transition number.
  EXPECT_EQ(system_.TransitionOverride[kTransTeleportHide], 255);
  db_->System.Transitions[kTransTeleportHide] = 7;
  EXPECT_EQ(system_.GetTransition(kTransTeleportHide), 7);
  // Slots outside the tables are no slots.
  system_.SetTransition(6, 1);
  // Writes with a slot outside the table are dropped, and reading such a slot gives 0.
  system_.SetMusic(-1, battle);
  EXPECT_EQ(system_.GetTransition(-1), 0);
}

TEST_F(SystemTest, SystemGraphicKeepsOverrideAndEffectiveValues) {
  // Differs from the database in all three values, whose own are "System", 1 and 0.
  system_.SetSystemGraphic("Blue", 0, 1);
  EXPECT_EQ(system_.SystemGraphicName, "Blue");
  EXPECT_EQ(system_.EffectiveWindowTiling(), 0);
  EXPECT_EQ(system_.EffectiveFontIndex(), 1);
  // All three equal to the database's: no override.
  system_.SetSystemGraphic("System", 1, 0);
  EXPECT_TRUE(system_.SystemGraphicName.empty());
  // The stored field goes back to 0 while the effective tiling is 1: without an override name the
  // Effective methods read the database.
  EXPECT_EQ(system_.WindowTiling, 0);
  EXPECT_EQ(system_.EffectiveSystemGraphic(), "System");
  EXPECT_EQ(system_.EffectiveWindowTiling(), 1);
  // Only the name equal: still an override.
  system_.SetSystemGraphic("System", 0, 0);
  EXPECT_EQ(system_.SystemGraphicName, "System");
  EXPECT_EQ(system_.EffectiveWindowTiling(), 0);
}

TEST_F(SystemTest, MusicIsRestartedOnlyWhenStoppedForcedOrOther) {
  TLcfMusic town;
  town.FileName = "Town";
  system_.PlayMusic(town);
  EXPECT_EQ(system_.CurrentMusic.FileName, "Town");
  EXPECT_FALSE(system_.MusicStopped);
  system_.FadeOutMusic(1000);
  EXPECT_TRUE(system_.MusicStopped);
  town.Tempo = 120;
  // The same file again, but after a fade-out: it has to start anew and take over the changed
  // tempo.
  system_.PlayMusic(town);
  EXPECT_FALSE(system_.MusicStopped);
  EXPECT_EQ(system_.CurrentMusic.Tempo, 120);
  system_.StopMusic();
  EXPECT_TRUE(system_.MusicStopped);
}

TEST_F(SystemTest, FaceIsVisibleOnlyWithANameFromAnEventCommand) {
  EXPECT_FALSE(system_.FaceVisible());
  system_.FaceName = "Hero";
  EXPECT_FALSE(system_.FaceVisible());
  // The name and the permission are both needed; neither is enough alone.
  system_.FaceAllowed = 1;
  EXPECT_TRUE(system_.FaceVisible());
  system_.FaceName.clear();
  // Reloading without a name leaves an empty sheet, not the picture of the previous face.
  system_.ReloadFace();
  EXPECT_FALSE(system_.FaceVisible());
  EXPECT_EQ(system_.FaceSheet.Width(), 0);
}

TEST_F(SystemTest, FrameCounterWrapsAtItsLargestValue) {
  system_.FrameCount = 2147483646;
  system_.CountFrame();
  EXPECT_EQ(system_.FrameCount, 2147483647);
  // Signed overflow is undefined in C++, so the step from the largest to the smallest value cannot
  // be left to a plain increment.
  system_.CountFrame();
  EXPECT_EQ(system_.FrameCount, -2147483647 - 1);
}

TEST_F(SystemTest, DumpListsSwitchesOnAndVariablesNotZero) {
  system_.SetSwitch(2, 1);
  // Writing 0 still raises the count to 7 but does not list the switch; the value 9 below counts
  // as on.
  system_.SetSwitch(7, 0);
  system_.SetSwitch(5, 9);
  system_.SetVariable(4, -3);
  system_.SetVariable(6, 0);
  nlohmann::json j;
  DumpSystemState(system_, j);
  EXPECT_EQ(j["switches"], nlohmann::json({{"count", 7}, {"on", {2, 5}}}));
  // Variable ids become strings because they are the keys of a JSON object; variable 6 is 0 and
  // shows only in the count.
  EXPECT_EQ(j["variables"], nlohmann::json({{"count", 6}, {"values", {{"4", -3}}}}));
  EXPECT_EQ(j["MessagePosition"], 2);
  EXPECT_EQ(j["TransitionOverrides"], nlohmann::json({255, 255, 255, 255, 255, 255}));
}

}  // namespace
}  // namespace velkor
