/*
 * Checks how a name from the game data becomes the path of a file, and how user settings and ini
 * files are read and written. The fixture steers the lookup through environment variables and the
 * globals GameDir and GameCodePage; the tests create files in temporary folders and compare whole
 * paths. Lookups are cached, so a test that changes the folders between two lookups of the same
 * name calls ClearAssetCache first. The ini tests need none of this and work on files of their
 * own.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "shell/AssetFinder.h"
#include "shell/FileKind.h"
#include "shell/IniFile.h"
#include "shell/Settings.h"
#include "support/TempDir.h"

namespace velkor {
namespace {

using testing::TempDir;

class Assets : public ::testing::Test {
 protected:
  Assets() {
    // The file does not exist yet; the first WriteUserSetting creates it, so the real user
    // settings stay untouched.
    setenv("VELKOR_CONFIG_FILE", (config.dir() + "velkor.ini").c_str(), 1);
    // A package named in the environment would win over the settings the tests write.
    unsetenv("VELKOR_RUNTIME_PACKAGE");
    GameDir = game.dir();
    GameCodePage = 932;
    ClearAssetCache();
  }
  ~Assets() override {
    unsetenv("VELKOR_CONFIG_FILE");
    unsetenv("VELKOR_RUNTIME_PACKAGE");
    GameDir.clear();
  }
  void UsePackage(const std::string& path) { setenv("VELKOR_RUNTIME_PACKAGE", path.c_str(), 1); }

  TempDir game, package, config;
};

// The game folder is searched with every extension before the package: a.png in the game beats
// a.bmp in the package, although bmp beats png within one folder. Letter case is ignored by
// character of the code page, not by byte, so in 932 the trail bytes 0x41 and 0x61 stay different,
// while in 1252 they are the letters A and a.
TEST_F(Assets, LookupOrder) {
  struct Case {
    const char* what;
    std::vector<std::string> gameFiles, packageFiles;
    std::string name, folder;
    AssetKind kind;
    std::string expected;  // "game:…", "package:…" or "" for not found
    // Last and with a default, so only the row for 1252 has to name it.
    int codePage = 932;
  } cases[] = {
      {"game png beats package bmp",
       {"Picture/a.png"},
       {"Picture/a.bmp"},
       "a",
       "Picture",
       AssetKind::Image,
       "game:Picture/a.png"},
      {"bmp beats png in one folder",
       {"Picture/a.png", "Picture/a.bmp"},
       {},
       "a",
       "Picture",
       AssetKind::Image,
       "game:Picture/a.bmp"},
      {"xyz last", {"Picture/a.xyz"}, {}, "a", "Picture", AssetKind::Image, "game:Picture/a.xyz"},
      {"package when the game lacks it",
       {},
       {"Music/tune.mid"},
       "tune",
       "Music",
       AssetKind::Music,
       "package:Music/tune.mid"},
      {"music order mid wav mp3",
       {"Music/t.mp3", "Music/t.wav"},
       {},
       "t",
       "Music",
       AssetKind::Music,
       "game:Music/t.wav"},
      {"missing is not found", {"nothing"}, {}, "nothing", "Music", AssetKind::Music, ""},
      {"empty name gives empty", {"Sound/.wav"}, {}, "", "Sound", AssetKind::Sound, ""},
      {"mixed case on disk",
       {"charset/Hero.PNG"},
       {},
       "hero",
       "CharSet",
       AssetKind::Image,
       "game:charset/Hero.PNG"},
      {"mixed case folder and name",
       {"CHARSET/hero.png"},
       {},
       "Hero",
       "CharSet",
       AssetKind::Image,
       "game:CHARSET/hero.png"},
      {"932 names differ in a trail byte",
       {"CharSet/\x83\x41.png"},
       {},
       "\x83\x61",
       "CharSet",
       AssetKind::Image,
       ""},
      {"932 name of its own bytes",
       {"CharSet/\x83\x41x.png"},
       {},
       "\x83\x41X",
       "CharSet",
       AssetKind::Image,
       "game:CharSet/\x83\x41x.png"},
      {"1252 folds the letter after 0x83",
       {"CharSet/\x83\x41.png"},
       {},
       "\x83\x61",
       "CharSet",
       AssetKind::Image,
       "game:CharSet/\x83\x41.png",
       1252},
      {"a slash never leaves the folder",
       {"x.png", "Picture/sub/x.png"},
       {},
       "sub/x",
       "Picture",
       AssetKind::Image,
       ""},
      {"dot-dot names stay inside",
       {"Picture/a.png", "a.png"},
       {},
       "../Picture/a",
       "Picture",
       AssetKind::Image,
       ""},
      {"sound has wav only", {"Sound/s.mid"}, {}, "s", "Sound", AssetKind::Sound, ""},
      {"a folder is not a file", {"Picture/d.png/inner"}, {}, "d", "Picture", AssetKind::Image, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir g, p;
    GameDir = g.dir();
    GameCodePage = c.codePage;
    UsePackage(p.dir());
    ClearAssetCache();
    for (const auto& f : c.gameFiles)
      g.Write(f);
    for (const auto& f : c.packageFiles)
      p.Write(f);
    std::string expected = c.expected;
    // Cuts off the 5 characters of "game:" and puts the folder in front: "game:Picture/a.png"
    // becomes g.dir() + "Picture/a.png". The 8 below is the length of "package:".
    if (expected.rfind("game:", 0) == 0) expected = g.dir() + expected.substr(5);
    if (expected.rfind("package:", 0) == 0) expected = p.dir() + expected.substr(8);
    EXPECT_EQ(FindAssetFile(c.name, c.folder, c.kind), expected);
  }
}

TEST_F(Assets, CodePageNameFindsAUtf8FileName) {
  // "ａ" is 0x82 0x81 in code page 932 and EF BD 81 in UTF-8.
  std::string cp932 = "\x82\x81";
  game.Write("Picture/\xEF\xBD\x81.png");
  EXPECT_EQ(FindAssetFile(cp932, "Picture", AssetKind::Image),
            game.dir() + "Picture/\xEF\xBD\x81.png");
  // The raw bytes win when a file has them.
  game.Write("Picture/" + cp932 + ".bmp");
  // The name was looked up before the .bmp existed, so the remembered answer has to go.
  ClearAssetCache();
  EXPECT_EQ(FindAssetFile(cp932, "Picture", AssetKind::Image),
            game.dir() + "Picture/" + cp932 + ".bmp");
}

TEST_F(Assets, RuntimePackageRegistration) {
  unsetenv("VELKOR_RUNTIME_PACKAGE");
  EXPECT_EQ(GetRuntimePackageDir(), "");

  // Registered without a trailing delimiter: still used as a folder.
  std::string pkg = package.path().string();
  ASSERT_TRUE(WriteUserSetting("Quendari", "RuntimePackagePath", pkg));
  EXPECT_EQ(GetRuntimePackageDir(), pkg + "/");
  package.Write("Sound/ding.wav");
  EXPECT_EQ(FindAssetFile("ding", "Sound", AssetKind::Sound), pkg + "/Sound/ding.wav");

  // A registered folder that is gone counts as not registered; an RTP folder in the game
  // folder is then registered on first use.
  WriteUserSetting("Quendari", "RuntimePackagePath", pkg + "/gone");
  EXPECT_EQ(GetRuntimePackageDir(), "");
  game.Write("RTP/Sound/x.wav");
  EXPECT_EQ(GetRuntimePackageDir(), game.dir() + "RTP/");
  // The setting is stored without the trailing slash that GetRuntimePackageDir returns.
  EXPECT_EQ(ReadUserSetting("Quendari", "RuntimePackagePath"), game.dir() + "RTP");

  // The environment variable overrides the setting.
  UsePackage(pkg);
  EXPECT_EQ(GetRuntimePackageDir(), pkg + "/");
}

TEST_F(Assets, FontFolderComesFromTheEnvironmentElseTheUserSettings) {
  // The fixture does not touch this variable, so the test clears it at both ends.
  unsetenv("VELKOR_FONT_DIR");
  EXPECT_EQ(FontFolderSetting(), "");
  ASSERT_TRUE(WriteUserSetting("Velkor", "FontFolder", "/opt/fonts"));
  // Comes back as written, with no slash added as for the package folder.
  EXPECT_EQ(FontFolderSetting(), "/opt/fonts");
  setenv("VELKOR_FONT_DIR", "/srv/fonts", 1);
  EXPECT_EQ(FontFolderSetting(), "/srv/fonts");
  unsetenv("VELKOR_FONT_DIR");
}

TEST(IniFile, ReadsLikeSettingsFilesAndWritesInPlace) {
  TempDir dir;
  std::string path = dir.Write("a.ini",
                               "; comment\r\n[Velkor]\r\nGameTitle = My Game \r\n"
                               "FullPackageFlag=1x\r\n\r\n[other]\r\nkey=v\r\n");
  TIniFile ini(path);
  // Sections and keys match in any letter case, and the blanks around the value and the carriage
  // return are dropped.
  EXPECT_EQ(ini.ReadString("velkor", "gametitle", "?"), "My Game");
  // Reads the digits up to the first other character, so "1x" gives 1 and not the default.
  EXPECT_EQ(ini.ReadInteger("Velkor", "FullPackageFlag", 0), 1);
  EXPECT_EQ(ini.ReadInteger("Velkor", "Missing", 7), 7);
  // The key stands only under [Velkor]; the search does not go on into other sections.
  EXPECT_EQ(ini.ReadString("other", "GameTitle", "none"), "none");
  ASSERT_TRUE(ini.WriteString("Velkor", "CodePage", "1252"));
  ASSERT_TRUE(ini.WriteString("other", "key", "w"));
  ASSERT_TRUE(ini.WriteString("New", "k", "1"));
  // Read from disk by a new object, so values that lived only in the first object's memory would
  // not pass.
  TIniFile again(path);
  EXPECT_EQ(again.ReadInteger("Velkor", "CodePage", 0), 1252);
  EXPECT_EQ(again.ReadString("Velkor", "GameTitle", ""), "My Game");
  EXPECT_EQ(again.ReadString("other", "key", ""), "w");
  EXPECT_EQ(again.ReadString("New", "k", ""), "1");
}

TEST(IniFile, ASettingsFileThatIsNoFileIsRefused) {
  // A folder would read as an empty file; a FIFO would block in open until something writes.
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "Velkor.ini");
  try {
    TIniFile ini(dir.dir() + "Velkor.ini");
    ADD_FAILURE();
  } catch (const ENotAFile& e) {
    EXPECT_EQ(std::string(e.what()),
              "The settings file " + dir.dir() + "Velkor.ini is a folder, not a file.");
  }
  // A device is neither a folder nor a regular file.
  EXPECT_EQ(KindOfFile("/dev/null"), TFileKind::Other);
  EXPECT_EQ(KindOfFile(dir.dir() + "none.ini"), TFileKind::Missing);
  // A missing file is no error: the constructor returns and Exists() says false.
  EXPECT_FALSE(TIniFile(dir.dir() + "none.ini").Exists());
}

}  // namespace
}  // namespace velkor
