// The save and load scene on a copy of the demo: opened by the title's continue on the newest
// slot, scrolling its column of slots, refusing empty slots, going back to the title; opened by
// the menu's save to save and go back to the menu, and by an event's save command to save and
// go back to the map with the event going on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "support/ExpectedScreen.h"
#include "support/GameBuilder.h"
#include "support/TempDir.h"

namespace velkor {
namespace {

using testing::ExpectPicture;
using testing::ReadText;

constexpr int kCursor = 0, kDecision = 1, kCancel = 2, kBuzzer = 3;

class SaveScene : public ::testing::Test {
 protected:
  SaveScene() {
    std::filesystem::copy(std::string(VELKOR_BINARY_DIR) + "/games/demo", game.path(),
                          std::filesystem::copy_options::recursive);
    for (const auto& entry : std::filesystem::directory_iterator(game.path()))
      if (entry.path().extension() == ".lsd") std::filesystem::remove(entry.path());
  }
  // Plays the demo with the words and keys given, with dumps and screenshots at the ticks.
  void Play(const std::string& words, const std::string& keys, int frames,
            std::initializer_list<int> ticks) {
    std::string command = std::string(VELKOR_EXE) + " --headless --mute --seed 1 --game " +
                          game.dir() + " " + words + " --frames " + std::to_string(frames);
    if (!keys.empty()) command += " --input " + out.Write("keys.txt", keys);
    for (int t : ticks)
      command += " --dump-state " + std::to_string(t) + ":" + out.dir() + std::to_string(t) +
                 ".json --screenshot " + std::to_string(t) + ":" + out.dir() + std::to_string(t) +
                 ".png";
    ASSERT_EQ(std::system((command + " 2>" + out.dir() + "err.txt").c_str()), 0) << command;
  }
  nlohmann::json At(int tick) {
    return nlohmann::json::parse(ReadText(out.dir() + std::to_string(tick) + ".json"));
  }
  testing::TempDir game, out;
};

// Slots 1 and 3 saved (3 later); the title's continue at tick 560 opens the load scene.
TEST_F(SaveScene, ContinueOpensOnTheNewestSlotScrollsAndRefusesEmptySlots) {
  Play("--new-game --save 100:1 --save 290:3", "", 300, {});
  // 620: open on slot 3; down at 640 scrolls one row in 8 frames (seen at 645 halfway);
  // up twice to the empty slot 2 (660, 680), whose decision (700) is the buzzer; cancel at 720.
  Play("", "560 Down\n570 Return\n640 Down\n660 Up\n680 Up\n700 Return\n720 Escape\n", 760,
       {620, 645, 655, 710, 750});
  nlohmann::json s = At(620)["saveScene"];
  EXPECT_EQ(s["SaveMode"], false);
  EXPECT_EQ(s["opener"], "title");
  EXPECT_EQ(s["Cursor"], 3);
  EXPECT_EQ(s["TopSlot"], 1);
  EXPECT_EQ(s["slots"][0]["state"], "used");
  EXPECT_EQ(s["slots"][0]["leader"], "Aren");
  EXPECT_EQ(s["slots"][1]["state"], "empty");
  // Tick 290 of the virtual clock: 4.83 seconds, to the nearest second.
  EXPECT_EQ(s["slots"][2]["date"], "2001-01-01 00:00:05");
  EXPECT_EQ(s["slots"][2]["faces"][1]["drawn"], "drawn");
  ExpectPicture(out.dir() + "620.png", "save_load_three_rows.png");
  // Moving from slot 3 to 4 scrolls: the offset is −64 on the frame that sees the key (641) and
  // comes 8 a frame toward 0: −32 four frames later, 0 after eight.
  s = At(645)["saveScene"];
  EXPECT_EQ(s["Cursor"], 4);
  EXPECT_EQ(s["TopSlot"], 2);
  EXPECT_EQ(s["ScrollOffset"], -32);
  ExpectPicture(out.dir() + "645.png", "save_load_scrolling.png");
  EXPECT_EQ(At(655)["saveScene"]["ScrollOffset"], 0);
  // Slot 2 is empty: the buzzer, and the scene stays.
  s = At(710);
  EXPECT_EQ(s["system"]["Scene"], 5);
  EXPECT_EQ(s["saveScene"]["Cursor"], 2);
  EXPECT_EQ(s["saveScene"]["sounds"], nlohmann::json({kCursor, kCursor, kCursor, kBuzzer}));
  // Cancel: the title, on continue.
  s = At(750);
  EXPECT_EQ(s["system"]["Scene"], 6);
  EXPECT_EQ(s["title"]["cursor"], 1);
}

// The menu's save: the scene opens on the last slot saved, saves into it and goes back to the
// menu on its first entry.
TEST_F(SaveScene, TheMenuSavesIntoASlotAndComesBack) {
  // Welcome read (215, 250), the menu at 280, Save is its fourth entry; in the scene, down to
  // slot 2 and save (360, 380).
  Play("--new-game",
       "215 Return\n250 Return\n280 Escape\n320 Down\n326 Down\n332 Down\n338 Return\n"
       "360 Down\n380 Return\n",
       440, {355, 440});
  nlohmann::json s = At(355);
  EXPECT_EQ(s["system"]["Scene"], 5);
  EXPECT_EQ(s["saveScene"]["SaveMode"], true);
  EXPECT_EQ(s["saveScene"]["opener"], "menu");
  EXPECT_EQ(s["saveScene"]["Cursor"], 1);
  ExpectPicture(out.dir() + "355.png", "save_from_menu.png");
  s = At(440);
  EXPECT_EQ(s["system"]["Scene"], 1);
  EXPECT_EQ(s["system"]["LastSaveSlot"], 2);
  EXPECT_EQ(s["system"]["SaveCount"], 1);
  EXPECT_EQ(s["menu"]["commandCursor"], 0);
  EXPECT_TRUE(std::filesystem::exists(game.dir() + "Save02.lsd"));
  EXPECT_FALSE(std::filesystem::exists(game.dir() + "Save01.lsd"));
}

// A slot that is garbage shows as broken, and loading it is refused with the buzzer.
TEST_F(SaveScene, ABrokenSlotIsShownAsDamaged) {
  Play("--new-game --save 100:1", "", 120, {});
  out.Write("garbage", "not a save");
  std::filesystem::copy_file(out.dir() + "garbage", game.dir() + "Save04.lsd");
  Play("", "560 Down\n570 Return\n640 Down\n646 Down\n652 Down\n680 Return\n", 700, {670, 690});
  nlohmann::json s = At(670)["saveScene"];
  EXPECT_EQ(s["slots"][3]["state"], "broken");
  EXPECT_EQ(s["Cursor"], 4);
  ExpectPicture(out.dir() + "670.png", "save_load_broken.png");
  s = At(690);
  EXPECT_EQ(s["system"]["Scene"], 5);
  EXPECT_EQ(s["saveScene"]["sounds"].back(), kBuzzer);
}

// An event's save command opens the scene to save; after saving the map comes back and the
// event goes on with its next line.
TEST(SaveSceneFromEvent, SavesAndTheEventGoesOn) {
  testing::GameBuilder game;
  game.AddEvent(1, 1, 1, {{11910, 0, "", {}}, {10210, 0, "", {0, 1, 1, 0}}, {12320, 0, "", {}}}, 3);
  const std::string dir = game.Write();
  testing::TempDir out;
  const std::string keys = out.Write("keys.txt", "60 Return\n");
  const std::string command =
      std::string(VELKOR_EXE) + " --headless --mute --seed 1 --game " + dir +
      " --new-game --frames 121 --input " + keys + " --dump-state 50:" + out.dir() +
      "open.json --dump-state 120:" + out.dir() + "after.json 2>" + out.dir() + "err.txt";
  ASSERT_EQ(std::system(command.c_str()), 0) << command << ReadText(out.dir() + "err.txt");
  const nlohmann::json open = nlohmann::json::parse(ReadText(out.dir() + "open.json"));
  EXPECT_EQ(open["system"]["Scene"], 5);
  EXPECT_EQ(open["saveScene"]["opener"], "event");
  EXPECT_EQ(open["saveScene"]["ReturnToMenu"], false);
  const nlohmann::json after = nlohmann::json::parse(ReadText(out.dir() + "after.json"));
  EXPECT_EQ(after["system"]["Scene"], 0);
  EXPECT_EQ(after["system"]["switches"]["on"], nlohmann::json::array({1}));
  EXPECT_TRUE(std::filesystem::exists(dir + "Save01.lsd"));
}

}  // namespace
}  // namespace velkor
