// The support library every plug-in carries: its settings reader, integer reader and script
// error box, here linked into the test program and attached to a host of its own.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "VelkorSupport.h"
#include "pluginhost/PluginHost.h"
#include "shell/Settings.h"
#include "support/ShellFixture.h"
#include "support/TempDir.h"

namespace velkor {
namespace {

using testing::TempDir;

// The entries of a section, "key=value" each, in key order.
std::vector<std::string> Entries(VelkorSettings* s) {
  // Takes over the settings and frees them, so a reader's result may be passed here once and not
  // used again; the entries are copied into strings first.
  std::vector<std::string> entries;
  for (int32_t k = 0; k < settingsCount(s); ++k)
    entries.push_back(std::string(settingsKeyAt(s, k)) + "=" + settingsValueAt(s, k));
  freePluginSettings(s);
  return entries;
}

std::vector<std::string> Parse(const std::string& text, const char* section) {
  return Entries(parsePluginSettings(text.data(), text.size(), section));
}

// Foo has no equals sign and so serves as its own value. The entries come back sorted by key,
// which puts Foo before SpeedPerBattler although it stands later in the text.
TEST(PluginSettings, EntriesAreSplitAtTheFirstEqualsSign) {
  struct Case {
    const char* text;
    std::vector<std::string> entries;
  } cases[] = {
      {"[Zentrik]\nSpeedPerBattler=300\nFoo\n", {"Foo=Foo", "SpeedPerBattler=300"}},
      {"[Zentrik]\nA=1\nA=2\n", {"A=2"}},                   // the later duplicate wins
      {"[Zentrik]\r\nA=1\r\nB=x=y\r\n", {"A=1", "B=x=y"}},  // CRLF; only the first '='
      {"[Zentrik]\n  Key = Value  \n", {"Key=Value"}},      // blanks around both
      {"[Zentrik]\n; A=1\n  ;B=2\nC=3\n", {"C=3"}},         // comments
      {"[zentrik]\nA=1\n[Other]\nB=2\n", {"A=1"}},          // the name in any case
      {"[Other]\nA=1\n", {}},                               // no section
      {"[Zentrik]\n\n=v\nE=\n", {"=v", "E="}},              // an empty key or value
      {"[Zentrik]\nA=1\n[Zentrik]\nB=2\n", {"A=1"}},        // the first section only
  };
  for (const Case& c : cases)
    EXPECT_EQ(Parse(c.text, "Zentrik"), c.entries) << c.text;
}

TEST(PluginSettings, ALongSectionIsTakenWhole) {
  std::string text = "[Big]\n";
  // About 100 KB of entries, far past the 32767 characters the profile reader would take.
  for (int i = 0; i < 8000; ++i)
    text += "Key" + std::to_string(i) + "=" + std::to_string(i * 7) + "\n";
  // Key7999 is the last entry, 7999 × 7 = 55993, so finding it shows the end was not cut off;
  // Key8000 was not written and answers null.
  VelkorSettings* s = parsePluginSettings(text.data(), text.size(), "Big");
  EXPECT_GT(text.size(), 100000u);
  EXPECT_EQ(settingsCount(s), 8000);
  EXPECT_STREQ(settingsValue(s, "Key7999"), "55993");
  EXPECT_EQ(settingsValue(s, "Key8000"), nullptr);
  freePluginSettings(s);
}

// Leading blanks and one sign are taken, then digits up to the first other character; no digits
// give 0, as in "- 3", where a blank follows the sign. Values out of range stop at the nearer end,
// so 2147483648 becomes 2147483647.
TEST(PluginSettings, IntegersFollowTheCConversionWithinThe32BitRange) {
  struct Case {
    const char* text;
    int32_t value;
  } cases[] = {{"12abc", 12},
               {"abc", 0},
               {" 42", 42},
               {"-17", -17},
               {"+5", 5},
               {"", 0},
               {"- 3", 0},
               {"99999999999", 2147483647},
               {"2147483648", 2147483647},
               {"-2147483648", -2147483647 - 1},
               {"-99999999999999999999", -2147483647 - 1}};
  for (const Case& c : cases)
    EXPECT_EQ(settingsInteger(c.text), c.value) << c.text;
  // Null is what settingsValue answers for a missing key, so its result can be passed on
  // unchecked.
  EXPECT_EQ(settingsInteger(nullptr), 0);
}

TEST(PluginSettings, TheFileIsReadFromTheGameFolderThroughTheHost) {
  TempDir game;
  // GameDir is a global the reader goes by, so it is put back at the end for the tests that
  // follow.
  const std::string savedDir = GameDir;
  GameDir = game.dir();
  TPluginHost host;
  // The reader works through the attached host's table, so attaching comes first.
  ASSERT_EQ(velkorAttach(&host.Table(), "Zentrik"), 1);
  EXPECT_STREQ(velkorPluginName(), "Zentrik");
  // Missing file: no entries.
  EXPECT_TRUE(Entries(readPluginSettings("Zentrik", nullptr)).empty());
  // A null file name stands for the game's Plexor.ini, found here although its name is in
  // capitals.
  game.Write("PLEXOR.INI", "[Zentrik]\nSpeedPerBattler=300\n");
  EXPECT_EQ(Entries(readPluginSettings("Zentrik", nullptr)),
            (std::vector<std::string>{"SpeedPerBattler=300"}));
  EXPECT_TRUE(Entries(readPluginSettings("Palvero", nullptr)).empty());
  game.Write("own.ini", "[Zentrik]\nA=b\n");
  EXPECT_EQ(Entries(readPluginSettings("Zentrik", "own.ini")), (std::vector<std::string>{"A=b"}));
  // Names are bare: nothing outside the game folder is read.
  EXPECT_TRUE(Entries(readPluginSettings("Zentrik", "../own.ini")).empty());
  // This path does name a file in the game folder, yet it is not read because it is not a bare
  // name.
  EXPECT_TRUE(Entries(readPluginSettings("Zentrik", (game.dir() + "own.ini").c_str())).empty());
  // A FIFO would block the game.
  ASSERT_EQ(mkfifo((game.dir() + "fifo.ini").c_str(), 0600), 0);
  EXPECT_TRUE(Entries(readPluginSettings("Zentrik", "fifo.ini")).empty());
  GameDir = savedDir;
}

TEST(ScriptErrorBox, TextsNameTheEventAndTheLineFromOne) {
  struct Case {
    int32_t event, page, line;
    const char* text;
  } cases[] = {
      {-12, 0, 4,
       "An error has occured:\r\nBad value\r\n...at common event 12, line 5.\r\nContinue game?"},
      {7, 2, 0,
       "An error has occured:\r\nBad value\r\n...at map event 7, page 2, line 1.\r\nContinue "
       "game?"},
      {0, 0, 9,
       "An error has occured:\r\nBad value\r\n...at an unknown or battle event, line "
       "10.\r\nContinue game?"},
  };
  for (const Case& c : cases) {
    char text[256];
    const size_t n = scriptErrorText("Bad value", c.event, c.page, c.line, text, sizeof text);
    EXPECT_STREQ(text, c.text);
    EXPECT_EQ(n, std::string(c.text).size());
  }
}

int gExits = 0;
void CountExit() {
  ++gExits;
}

// Joins the support library to a host with one probe plug-in, so that a test can see the message
// box, the closing of the game and the number of exit calls.
class ErrorBox : public testing::ShellFixture {
 protected:
  ErrorBox() {
    gExits = 0;
    std::array<void*, VELKOR_SLOT_COUNT> callbacks{};
    callbacks[VELKOR_ON_EXIT] = reinterpret_cast<void*>(&CountExit);
    host.AddBuiltIn("Probe", callbacks);
    velkorAttach(&host.Table(), "Probe");
  }
  TPluginHost host;
};

TEST_F(ErrorBox, NoClosesTheGameOnceAndYesGoesOn) {
  host.SetMainWindow(true, "Game");
  platform.SetAnswer(true);
  showScriptError("Bad value", -12, 0, 4);
  EXPECT_EQ(platform.messageBoxes(), 1);
  // UTF-8 with one line break for each "\r\n".
  EXPECT_EQ(platform.lastMessage(),
            "An error has occured:\nBad value\n...at common event 12, line 5.\nContinue game?");
  EXPECT_FALSE(draw->Terminated());
  EXPECT_EQ(gExits, 0);
  platform.SetAnswer(false);
  showScriptError("Bad value", -12, 0, 4);
  EXPECT_TRUE(draw->Terminated());
  EXPECT_EQ(gExits, 1);
  // The box appears a third time, but neither this No nor the Terminate after it runs the exit
  // callback again.
  showScriptError("Bad value", -12, 0, 4);
  draw->Terminate();
  EXPECT_EQ(platform.messageBoxes(), 3);
  EXPECT_EQ(gExits, 1);
}

TEST_F(ErrorBox, NothingIsShownWithoutAMainWindow) {
  // No would close the game if a box were shown, so the game must still be running at the end.
  platform.SetAnswer(false);
  showScriptError("Bad value", 3, 1, 0);
  EXPECT_EQ(platform.messageBoxes(), 0);
  EXPECT_FALSE(draw->Terminated());
  EXPECT_EQ(gExits, 0);
}

TEST_F(ErrorBox, TheMessageInTheGamesCodePageReachesTheBoxAsUtf8) {
  host.SetMainWindow(true, "Game");
  const int saved = GameCodePage;
  GameCodePage = 1252;
  // 0xE9 is é in code page 1252, and UTF-8 writes it as the two bytes C3 A9.
  showScriptError("Caf\xE9", 1, 1, 0);
  EXPECT_NE(platform.lastMessage().find("Caf\xC3\xA9"), std::string::npos);
  GameCodePage = saved;
}

}  // namespace
}  // namespace velkor
