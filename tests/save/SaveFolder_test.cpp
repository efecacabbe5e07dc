#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "save/SaveFolder.h"
#include "support/TempDir.h"

namespace velkor {
namespace {

using testing::TempDir;

// XDG_DATA_HOME pointed at a folder of the test's own for the object's lifetime.
class DataHome {
 public:
  explicit DataHome(const std::string& dir) {
    const char* old = std::getenv("XDG_DATA_HOME");
    had_ = old != nullptr;
    if (had_) old_ = old;
    ::setenv("XDG_DATA_HOME", dir.c_str(), 1);
  }
  ~DataHome() {
    if (had_)
      ::setenv("XDG_DATA_HOME", old_.c_str(), 1);
    else
      ::unsetenv("XDG_DATA_HOME");
  }

 private:
  bool had_ = false;
  std::string old_;
};

TEST(SaveFolder, SlotNamesHaveTwoDigits) {
  EXPECT_EQ(SlotFileName(3), "Save03.lsd");
  EXPECT_EQ(SlotFileName(15), "Save15.lsd");
}

TEST(SaveFolder, AWritableGameFolderHoldsItsSaves) {
  TempDir game;
  const TSaveFolder f = TSaveFolder::For(game.dir(), "Game", true);
  EXPECT_EQ(f.Folder, game.dir());
  EXPECT_EQ(f.SlotPathForWriting(1), game.dir() + "Save01.lsd");
}

TEST(SaveFolder, AReadOnlyGameSavesInTheUsersDataFolderAndStillReadsOldSaves) {
  TempDir game, data;
  DataHome home(data.path().string());
  game.Write("save02.LSD", "old");
  const TSaveFolder f = TSaveFolder::For(game.dir(), "Game", false);
  const std::string mine = data.dir() + "velkor/saves/Game/";
  EXPECT_EQ(f.Folder, mine);
  EXPECT_EQ(f.SlotPathForWriting(1), mine + "Save01.lsd");
  EXPECT_TRUE(std::filesystem::is_directory(mine));
  // Slot 2 lives only in the game folder; slot 1 nowhere yet.
  EXPECT_EQ(f.FindSlotFile(2), game.dir() + "save02.LSD");
  EXPECT_EQ(f.FindSlotFile(1), "");
  // Once written in the data folder, that copy is the one read.
  data.Write("velkor/saves/Game/Save02.lsd", "new");
  EXPECT_EQ(f.FindSlotFile(2), mine + "Save02.lsd");
}

TEST(SaveFolder, SlotFilesAreFoundInAnyLetterCaseAndReplacedUnderTheirOwnName) {
  TempDir game;
  game.Write("SAVE03.LSD", "old");
  game.Write("Save03.lsd.broken", "kept");
  const TSaveFolder f = TSaveFolder::For(game.dir(), "Game", true);
  EXPECT_EQ(f.FindSlotFile(3), game.dir() + "SAVE03.LSD");
  EXPECT_EQ(f.SlotPathForWriting(3), game.dir() + "SAVE03.LSD");
  EXPECT_EQ(f.FindSlotFile(4), "");
  // A folder under a slot's name is no save.
  std::filesystem::create_directories(game.path() / "Save05.lsd");
  EXPECT_EQ(f.FindSlotFile(5), "");
}

}  // namespace
}  // namespace velkor
