// A headless new game saved into a slot and loaded back: the state after the load is the state
// the save was made from, and a broken slot file leaves the player on the title.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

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

TEST_F(SaveRoundTrip, WhatIsLoadedIsWhatWasSaved) {
  ASSERT_EQ(Velkor("--new-game --frames 500 --input " + std::string(VELKOR_SOURCE_DIR) +
                   "/tests/e2e/input/roundtrip_walk.txt --save 400:1 --dump-state save:" +
                   out.dir() + "a.json"),
            0);
  ASSERT_TRUE(std::filesystem::exists(game.dir() + "Save01.lsd"));
  ASSERT_EQ(Velkor("--load 1 --frames 200 --dump-state load:" + out.dir() + "b.json"), 0);
  nlohmann::json a = ReadJson(out.dir() + "a.json"), b = ReadJson(out.dir() + "b.json");
  ASSERT_TRUE(a.is_object() && b.is_object());
  // The party walked before the save: one step right and two down from the start (13, 11).
  EXPECT_EQ(a["field"]["hero"]["x"], 14);
  EXPECT_EQ(a["field"]["hero"]["y"], 13);
  // Every state the save holds comes back as it was: the map's events with their directions,
  // routes and waits, the party, the interpreters, the pictures and the saved records.
  for (const char* name : {"system", "screen", "pictures", "map", "events", "party", "interpreter",
                           "parallel", "saveData"})
    EXPECT_EQ(a[name], b[name]) << name;
  for (const char* name : {"mapId", "hero", "transfer"})
    EXPECT_EQ(a["field"][name], b["field"][name]) << name;
  EXPECT_EQ(a["save"]["slots"], b["save"]["slots"]);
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

}  // namespace
}  // namespace velkor
