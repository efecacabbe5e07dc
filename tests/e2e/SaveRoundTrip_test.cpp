// A headless new game saved into a slot and loaded back: the state after the load is the state
// the save was made from, and a broken slot file leaves the player on the title.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "graphics/FileBytes.h"
#include "support/TempDir.h"

namespace velkor {
namespace {

nlohmann::json ReadJson(const std::string& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in.good()) << path;
  return in ? nlohmann::json::parse(in) : nlohmann::json();
}

class SaveRoundTrip : public ::testing::Test {
 protected:
  SaveRoundTrip() {
    std::filesystem::copy(std::string(VELKOR_BINARY_DIR) + "/games/demo", game.path(),
                          std::filesystem::copy_options::recursive);
    for (const auto& entry : std::filesystem::directory_iterator(game.path()))
      if (entry.path().extension() == ".lsd") std::filesystem::remove(entry.path());
  }
  int Velkor(const std::string& args) {
    std::string command = std::string(VELKOR_EXE) + " --headless --mute --seed 1 --game " +
                          game.dir() + " " + args + " 2>" + out.dir() + "stderr.txt";
    return std::system(command.c_str());
  }
  testing::TempDir game, out;
};

// The party walks three tiles down while the village moves and the welcome speaks; saved on
// tick 300 and loaded, the game is the one that was saved: the map, its events on their
// routes and pages, the Welcome's parallel script waiting on its line, the party, the
// interpreters, pictures and panorama. The message window is not saved: its event goes on.
TEST_F(SaveRoundTrip, WhatIsLoadedIsWhatWasSaved) {
  const std::string input = out.Write("walk.txt", "260 Down 24\n");
  ASSERT_EQ(Velkor("--new-game --frames 400 --input " + input +
                   " --save 300:1 --dump-state save:" + out.dir() + "a.json"),
            0);
  ASSERT_TRUE(std::filesystem::exists(game.dir() + "Save01.lsd"));
  ASSERT_EQ(Velkor("--load 1 --frames 200 --dump-state load:" + out.dir() + "b.json"), 0);
  nlohmann::json a = ReadJson(out.dir() + "a.json"), b = ReadJson(out.dir() + "b.json");
  ASSERT_TRUE(a.is_object() && b.is_object());
  for (const char* name : {"system", "screen", "map", "events", "parallel", "party", "interpreter",
                           "pictures", "panorama"})
    EXPECT_EQ(a[name], b[name]) << name;
  for (const char* id : {"101", "102", "103", "104", "108", "109", "111", "113", "114"})
    EXPECT_EQ(a["saveData"][id], b["saveData"][id]) << "section " << id;
  for (const char* name : {"mapId", "hero", "transfer"})
    EXPECT_EQ(a["field"][name], b["field"][name]) << name;
  EXPECT_EQ(a["save"]["slots"], b["save"]["slots"]);
  // The walk happened, and the Welcome was saved waiting on Aren's line.
  EXPECT_EQ(a["party"]["figure"]["Y"], 14);
  EXPECT_EQ(a["parallel"]["event 1"]["waits"]["WaitMessage"], true);
  // The save counted itself and recorded its slot; the load put the map in play.
  EXPECT_EQ(a["system"]["SaveCount"], 1);
  EXPECT_EQ(a["system"]["LastSaveSlot"], 1);
  EXPECT_EQ(a["save"]["lastWrite"]["ok"], true);
  EXPECT_EQ(a["save"]["slots"][0]["state"], "used");
  EXPECT_EQ(b["system"]["Scene"], 0);
}

TEST_F(SaveRoundTrip, ABrokenSlotIsShownAndThePlayerStaysOnTheTitle) {
  ASSERT_EQ(Velkor("--new-game --frames 100 --save 50:2"), 0);
  std::vector<uint8_t> bytes;
  ASSERT_EQ(ReadFileBytes(game.dir() + "Save02.lsd", 1 << 20, bytes), "");
  bytes.resize(bytes.size() - 5);  // the last section cut short
  ASSERT_TRUE(WriteFileBytes(game.dir() + "Save02.lsd", bytes));
  ASSERT_EQ(Velkor("--load 2 --frames 200 --dump-state end:" + out.dir() + "end.json"), 0);
  nlohmann::json end = ReadJson(out.dir() + "end.json");
  EXPECT_EQ(end["system"]["Scene"], 6);
  EXPECT_EQ(end["system"]["SaveCount"], 0);  // the new game's, not the file's
  std::string stderrText;
  std::vector<uint8_t> err;
  ReadFileBytes(out.dir() + "stderr.txt", 1 << 20, err);
  stderrText.assign(err.begin(), err.end());
  EXPECT_NE(stderrText.find("The game could not be loaded: " + game.dir() + "Save02.lsd at offset"),
            std::string::npos)
      << stderrText;
}

// A save whose map has gone or broken since is refused, on the title, and loads again once the
// map is back.
TEST_F(SaveRoundTrip, ASaveWhoseMapCannotBeEnteredIsRefusedAndKept) {
  ASSERT_EQ(Velkor("--new-game --frames 100 --save 50:3"), 0);
  std::vector<uint8_t> save, map;
  ASSERT_EQ(ReadFileBytes(game.dir() + "Save03.lsd", 1 << 20, save), "");
  ASSERT_EQ(ReadFileBytes(game.dir() + "Map0001.lmu", 1 << 24, map), "");
  struct Case {
    const char* what;
    std::function<void()> spoil;
    std::string reason;
  } cases[] = {
      {"the map file is gone", [&] { std::filesystem::remove(game.dir() + "Map0001.lmu"); },
       "Save03.lsd: the party's map Map0001.lmu is not in the game folder."},
      {"the map file is cut short",
       [&] {
         std::vector<uint8_t> cut(map.begin(), map.begin() + static_cast<long>(map.size() / 2));
         ASSERT_TRUE(WriteFileBytes(game.dir() + "Map0001.lmu", cut));
       },
       "Save03.lsd: " + game.dir() + "Map0001.lmu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.spoil();
    ASSERT_EQ(Velkor("--load 3 --frames 200 --dump-state end:" + out.dir() + "end.json"), 0);
    nlohmann::json end = ReadJson(out.dir() + "end.json");
    EXPECT_EQ(end["system"]["Scene"], 6);
    EXPECT_EQ(end["system"]["SaveCount"], 0);
    std::vector<uint8_t> err, kept;
    ReadFileBytes(out.dir() + "stderr.txt", 1 << 20, err);
    const std::string stderrText(err.begin(), err.end());
    EXPECT_NE(stderrText.find("The game could not be loaded: " + game.dir() + c.reason),
              std::string::npos)
        << stderrText;
    ASSERT_EQ(ReadFileBytes(game.dir() + "Save03.lsd", 1 << 20, kept), "");
    EXPECT_EQ(kept, save);
    ASSERT_TRUE(WriteFileBytes(game.dir() + "Map0001.lmu", map));
    ASSERT_EQ(Velkor("--load 3 --frames 200 --dump-state end:" + out.dir() + "end.json"), 0);
    EXPECT_EQ(ReadJson(out.dir() + "end.json")["system"]["Scene"], 0);
  }
}

}  // namespace
}  // namespace velkor
