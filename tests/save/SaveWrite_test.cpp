// Saves written into slots: a failed write leaves the old file and the counters as they were,
// and a slot file that does not read as a save is kept before it is replaced.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "graphics/FileBytes.h"
#include "platform/FileWrites.h"
#include "save/LGD_SaveHeader.h"
#include "save/SaveFile.h"
#include "save/SaveSlots.h"
#include "save/SaveWrite.h"
#include "support/TempDir.h"
#include "world/LGD_System.h"

namespace velkor {
namespace {

namespace fs = std::filesystem;
using platform::AtomicWriteStep;

// A save made of the header section alone. Equal arguments must give equal bytes, since the tests
// compare a file with the result of a second call. A time of 0 makes a file that the slot look
// calls broken.
std::vector<uint8_t> SaveWithLeader(const std::string& leader, double time) {
  TLcfgSaveHeader header;
  header.SaveTime = time;
  header.LeaderName = leader;
  return WriteSaveBytes({{kSaveHeaderSection, &header}});
}

// The limit is 1 MiB (1 << 20), far above these saves. A read error is reported with the path, and
// the test goes on with whatever was read.
std::vector<uint8_t> Bytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  EXPECT_EQ(ReadFileBytes(path, 1 << 20, bytes), "") << path;
  return bytes;
}

// Gives each test its own writable game folder and its own counters, so no test sees another's
// slots.
class SaveWrite : public ::testing::Test {
 protected:
  SaveWrite() { folder = TSaveFolder::For(game.dir(), "Game", true); }
  // The failing step stays set between calls, so it is cleared here too: a test left early by a
  // failed ASSERT would otherwise make the writes of later tests fail.
  ~SaveWrite() override { platform::FailAtomicWriteStepForTesting(AtomicWriteStep::None); }

  // The folder's entries other than the slot files and their kept copies.
  std::vector<std::string> Strays() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(game.path())) {
      const std::string name = e.path().filename().string();
      // rfind with position 0 tests for a prefix, in exact letter case: SAVE03.LSD would count as
      // a stray, Save04.lsd.broken does not. What should show up here is a temporary file left by
      // a failed write.
      if (name.rfind("Save", 0) != 0) out.push_back(name);
    }
    return out;
  }

  testing::TempDir game;
  TSaveFolder folder;
  TLcfgSystem system;
};

TEST_F(SaveWrite, AFailureAtAnyStepKeepsTheOldFileAndPutsTheCountersBack) {
  const std::vector<uint8_t> old = SaveWithLeader("Old", 36000.0);
  for (AtomicWriteStep step : {AtomicWriteStep::Create, AtomicWriteStep::Write,
                               AtomicWriteStep::Sync, AtomicWriteStep::Rename}) {
    SCOPED_TRACE(static_cast<int>(step));
    // The old file is put back in each round, before the failure is set, so no round depends on
    // what the one before left.
    ASSERT_TRUE(WriteFileBytes(game.dir() + "Save02.lsd", old));
    // Neither 5 nor 7 can come from this save, which would leave slot 2 and count 8, so counters
    // that were not put back show.
    system.LastSaveSlot = 5;
    system.SaveCount = 7;
    platform::FailAtomicWriteStepForTesting(step);
    std::vector<std::string> reports;
    // Stays -1 if the bytes are never asked for.
    int32_t countWhileEncoding = -1;
    TSaveWriteResult r = SaveIntoSlot(
        folder, 2, system,
        [&] {
          countWhileEncoding = system.SaveCount;
          return SaveWithLeader("New", 37000.0);
        },
        [&](const std::string& m) { reports.push_back(m); });
    platform::FailAtomicWriteStepForTesting(AtomicWriteStep::None);
    EXPECT_FALSE(r.Ok);
    // The file holds the save's own count: it is raised before the bytes are made.
    EXPECT_EQ(countWhileEncoding, 8);
    EXPECT_EQ(system.LastSaveSlot, 5);
    EXPECT_EQ(system.SaveCount, 7);
    EXPECT_EQ(Bytes(game.dir() + "Save02.lsd"), old);
    EXPECT_TRUE(Strays().empty());
    // Stops here unless there is exactly one report, since the next check reads reports[0].
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find(game.dir() + "Save02.lsd"), std::string::npos) << reports[0];
    // The last result is kept for failed writes too.
    EXPECT_EQ(LastSaveWrite().Ok, false);
    EXPECT_EQ(LastSaveWrite().Slot, 2);
  }
}

TEST_F(SaveWrite, ASuccessfulSaveCountsAndReplacesTheFileUnderItsOwnName) {
  ASSERT_TRUE(WriteFileBytes(game.dir() + "SAVE03.LSD", SaveWithLeader("Old", 36000.0)));
  system.SaveCount = 1;
  bool reported = false;
  TSaveWriteResult r = SaveIntoSlot(
      folder, 3, system, [] { return SaveWithLeader("New", 37000.0); },
      [&](const std::string&) { reported = true; });
  EXPECT_TRUE(r.Ok);
  EXPECT_FALSE(reported);
  EXPECT_EQ(system.LastSaveSlot, 3);
  EXPECT_EQ(system.SaveCount, 2);
  EXPECT_EQ(r.File, game.dir() + "SAVE03.LSD");
  EXPECT_EQ(Bytes(game.dir() + "SAVE03.LSD"), SaveWithLeader("New", 37000.0));
  EXPECT_TRUE(r.KeptBroken.empty());
  // A second file in the usual spelling would give slot 3 two files on a file system that tells
  // letter case apart.
  EXPECT_FALSE(fs::exists(game.dir() + "Save03.lsd"));
  EXPECT_FALSE(fs::exists(game.dir() + "SAVE03.LSD.broken"));
}

TEST_F(SaveWrite, ASlotFileThatIsNoSaveIsKeptBesideIt) {
  const std::vector<uint8_t> junk = {'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'};
  ASSERT_TRUE(WriteFileBytes(game.dir() + "Save04.lsd", junk));
  // Takes ready bytes and no system, so the counters play no part.
  TSaveWriteResult r = WriteSlotFile(folder, 4, SaveWithLeader("New", 37000.0));
  EXPECT_TRUE(r.Ok) << r.Error;
  EXPECT_EQ(r.KeptBroken, game.dir() + "Save04.lsd.broken");
  EXPECT_EQ(Bytes(game.dir() + "Save04.lsd.broken"), junk);
  TLcfgSaveHeader header;
  EXPECT_EQ(ReadSlotHeader(folder, 4, header).State, TSlotState::Used);
  EXPECT_EQ(header.LeaderName, "New");
}

TEST_F(SaveWrite, AReadOnlyGameWritesIntoTheUsersDataFolder) {
  testing::TempDir data;
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copied before setenv, which may invalidate the pointer from getenv; old is only compared with
  // null afterwards.
  const std::string kept = old ? old : "";
  setenv("XDG_DATA_HOME", data.dir().c_str(), 1);
  // The probe's answer is given, not asked: as root every folder can be written.
  TSaveFolder readOnly = TSaveFolder::For(game.dir(), "Game", false);
  TSaveWriteResult r = WriteSlotFile(readOnly, 1, SaveWithLeader("Aren", 37000.0));
  if (old)
    setenv("XDG_DATA_HOME", kept.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  EXPECT_TRUE(r.Ok) << r.Error;
  EXPECT_EQ(r.File, data.dir() + "velkor/saves/Game/Save01.lsd");
  EXPECT_TRUE(fs::exists(r.File));
  EXPECT_TRUE(Strays().empty());
  // Checked on its own because Strays skips names that begin with Save.
  EXPECT_FALSE(fs::exists(game.dir() + "Save01.lsd"));
}

TEST(SaveSlots, EachSlotIsEmptyUsedOrBrokenAndABrokenHeaderLeavesNothingBehind) {
  testing::TempDir game;
  TSaveFolder folder = TSaveFolder::For(game.dir(), "Game", true);
  std::vector<uint8_t> good = SaveWithLeader("Aren", 37000.25);
  std::vector<uint8_t> cut(good.begin(), good.end() - 3);  // ends inside section 100
  std::vector<uint8_t> timeless = SaveWithLeader("Aren", 0);
  std::vector<uint8_t> wrong = good;
  wrong[1] = 'X';  // "XcfSaveData"
  ASSERT_TRUE(WriteFileBytes(game.dir() + "Save01.lsd", good));
  ASSERT_TRUE(WriteFileBytes(game.dir() + "Save02.lsd", cut));
  ASSERT_TRUE(WriteFileBytes(game.dir() + "Save03.lsd", timeless));
  ASSERT_TRUE(WriteFileBytes(game.dir() + "Save04.lsd", wrong));
  // Slot 5 gets no file, which is what tells Empty from Broken.
  ASSERT_TRUE(WriteFileBytes(game.dir() + "Save06.lsd", SaveWithLeader("Lysa", 37001.0)));
  struct Case {
    int slot;
    TSlotState state;
    const char* leader;
  } cases[] = {{1, TSlotState::Used, "Aren"}, {2, TSlotState::Broken, ""},
               {3, TSlotState::Broken, ""},   {4, TSlotState::Broken, ""},
               {5, TSlotState::Empty, ""},    {6, TSlotState::Used, "Lysa"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    TLcfgSaveHeader header;
    header.SaveTime = 99;  // left over from an earlier look
    TSlotLook look = ReadSlotHeader(folder, c.slot, header);
    EXPECT_EQ(look.State, c.state);
    EXPECT_EQ(header.LeaderName, c.leader);
    EXPECT_EQ(header.Used(), c.state == TSlotState::Used);
    if (c.state == TSlotState::Broken) {
      EXPECT_FALSE(look.Reason.empty());
    }
  }
  // Slot 6 was saved at 37001.0 and slot 1 at 37000.25; the broken slots and the empty one do not
  // count.
  EXPECT_EQ(NewestSlot(folder), 6);
}

}  // namespace
}  // namespace velkor
