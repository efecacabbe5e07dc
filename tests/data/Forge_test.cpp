// The velkor-forge tool on the demo game and on broken folders.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "data/SampleData.h"
#include "graphics/FileBytes.h"
#include "graphics/ImageWriters.h"
#include "kit/DemoArt.h"
#include "kit/DemoSound.h"
#include "save/LGD_SaveHeader.h"
#include "save/SaveFile.h"
#include "support/TempDir.h"

namespace velkor {
namespace {

#ifdef VELKOR_FORGE_EXE

namespace fs = std::filesystem;
using testing::TempDir;

// Result of one tool run. `status` is the tool's own exit code, or -1 when the shell could not be
// started or its output lacks the exit marker; `out` is the captured text with the marker cut off.
struct ForgeResult {
  int status;
  std::string out;
};

// Runs the tool with `env` (shell assignments) before it; standard error is part of the output
// unless `stdoutOnly`.
ForgeResult Forge(const std::string& args, const std::string& env = "", bool stdoutOnly = false) {
  // The shell appends the exit status, so no wait-status decoding is needed here.
  std::string cmd = env + " " + std::string(VELKOR_FORGE_EXE) + " " + args +
                    (stdoutOnly ? " 2>/dev/null" : " 2>&1") + "; echo \"EXIT=$?\"";
  // The string goes to the shell unquoted, so a space inside a path would split it into two
  // arguments, and `env` must already be in the form NAME=value. Callers rely on this splitting to
  // pass several arguments in one string.
  FILE* p = popen(cmd.c_str(), "r");
  ForgeResult run{-1, ""};
  if (!p) return run;
  std::array<char, 4096> buf;
  size_t n;
  // Reads until end of file before closing the pipe, so a long dump is taken whole. Appending by
  // count rather than as a C string keeps zero bytes in the output.
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
    run.out.append(buf.data(), n);
  pclose(p);
  // The search runs from the end because the shell prints its marker last; the same text printed
  // earlier by the tool would not be mistaken for it. For "done\nEXIT=2\n" the status becomes 2
  // and `out` is "done\n".
  size_t at = run.out.rfind("EXIT=");
  if (at == std::string::npos) return run;
  run.status = std::stoi(run.out.substr(at + 5));
  // Without this cut the marker would follow the JSON of a dump and make it unparsable, and the
  // test for empty standard output could not hold.
  run.out.resize(at);
  return run;
}

// Counts overlapping matches too, since the search resumes one character after the last hit: "aa"
// occurs twice in "aaa". Tests use it where a name must be reported exactly once, which a plain
// find cannot show.
size_t Occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

using testing::ReadText;

TEST(Forge, ChecksTheDemoGame) {
  ForgeResult run = Forge("check " + std::string(VELKOR_BINARY_DIR) + "/games/demo");
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("heroes"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Map0001.lmu"), std::string::npos) << run.out;
}

TEST(Forge, CheckReportsTheBrokenFileAndOffset) {
  // The folder has a fixed name and outlives the test, so leftovers of an earlier run are removed
  // before the game is written.
  fs::path dir = fs::path(::testing::TempDir()) / "velkor-forge-broken";
  fs::remove_all(dir);
  WriteDemoGame(dir.string());
  auto bytes = ReadDataFile((dir / "Map0001.lmu").string());
  // Dropping the last 3 bytes leaves the start of the map intact, so the failure has to be found
  // while reading the content, and the report must name a byte offset as well as the file.
  bytes.resize(bytes.size() - 3);
  WriteDataFile((dir / "Map0001.lmu").string(), bytes);
  ForgeResult run = Forge("check " + dir.string());
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_NE(run.out.find("Map0001.lmu: byte offset"), std::string::npos) << run.out;
}

TEST(Forge, DumpsEveryKindAsJson) {
  std::string dir = std::string(VELKOR_BINARY_DIR) + "/games/demo/";
  struct Case {
    const char* file;
    const char* key;
  } cases[] = {{"Velkor.ldb", "heroes"}, {"Velkor.lmt", "Entries"}, {"Map0001.lmu", "Map"}};
  for (const Case& c : cases) {
    ForgeResult run = Forge("dump " + dir + c.file);
    // A fatal assertion here keeps a failed run's error text from reaching the JSON parser, which
    // would throw and hide the tool's message. Standard error is captured as well, so a stray
    // warning on a successful dump would also break the parse.
    ASSERT_EQ(run.status, 0) << run.out;
    auto json = nlohmann::ordered_json::parse(run.out);
    EXPECT_TRUE(json.contains(c.key)) << c.file;
  }
  ForgeResult db = Forge("dump " + dir + "Velkor.ldb");
  auto json = nlohmann::ordered_json::parse(db.out);
  EXPECT_EQ(json["heroes"][0]["Name"], "Aren");
  EXPECT_EQ(json["vocabulary"]["TitleNewGame"], "New Game");
  EXPECT_NE(Forge("dump " + dir + "Velkor.ini").status, 0);
  // An unknown verb must give 2, the code the tests expect for a wrong command line, as opposed to
  // 1 for input that was understood but is bad.
  EXPECT_EQ(Forge("nonsense").status, 2);
}

// The save slots of a game folder listed by check, one save file checked alone and dumped by
// its records.
TEST(Forge, CheckListsTheSaveSlotsAndChecksOneSaveFile) {
  TempDir dir;
  WriteDemoGame(dir.dir());
  TLcfgSaveHeader header;
  // The value counts days from 30 December 1899, with the time as a fraction: 36526 is 1 January
  // 2000, the leap year adds 366 to give 36892, and .75 of a day is 18 hours.
  header.SaveTime = 36892.75;  // 1 January 2001, 18:00
  header.LeaderName = "Aren";
  header.LeaderLevel = 3;
  header.LeaderHp = 45;
  std::vector<uint8_t> good = WriteSaveBytes({{kSaveHeaderSection, &header}});
  // `dir.dir()` is joined to file names without a separator, so it has to end in one. The second
  // save below is spelled in another case, which checks that slots are recognised whatever the
  // case of their file names.
  ASSERT_TRUE(WriteFileBytes(dir.dir() + "Save02.lsd", good));
  std::vector<uint8_t> cut(good.begin(), good.end() - 3);
  ASSERT_TRUE(WriteFileBytes(dir.dir() + "save05.LSD", cut));

  ForgeResult run = Forge("check " + dir.dir());
  // One unreadable slot fails the whole check, although slot 2 reads well and slot 1 is merely
  // empty. Once the cut file is removed further down, the same folder passes, which ties the
  // failure to that file.
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_NE(run.out.find("slot  1: empty"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("slot  2: used, Aren level 3 HP 45, saved 2001-01-01 18:00:00"),
            std::string::npos)
      << run.out;
  // After the header string (12 bytes) comes section 100, whose length runs 3 bytes past the
  // end of the cut file: it is broken where the section starts.
  EXPECT_NE(run.out.find("slot  5: broken, " + dir.dir() +
                         "save05.LSD at offset 12: section 100 runs past the end of the file"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("1 save slot(s) do not read as saves"), std::string::npos) << run.out;
  fs::remove(dir.path() / "save05.LSD");
  EXPECT_EQ(Forge("check " + dir.dir()).status, 0);

  ForgeResult one = Forge("check " + dir.dir() + "Save02.lsd");
  EXPECT_EQ(one.status, 0) << one.out;
  // The run of spaces belongs to the expected text: the offset is printed right-aligned in a
  // column. 12 is again the place right after the header string.
  EXPECT_NE(one.out.find("section 100 at offset     12"), std::string::npos) << one.out;
  ASSERT_TRUE(WriteFileBytes(dir.dir() + "Save03.lsd", cut));
  ForgeResult broken = Forge("check " + dir.dir() + "Save03.lsd");
  EXPECT_EQ(broken.status, 1) << broken.out;
  EXPECT_NE(broken.out.find("broken at offset"), std::string::npos) << broken.out;

  // Standard error is left out so that nothing but the JSON document reaches the parser.
  ForgeResult dump = Forge("dump " + dir.dir() + "Save02.lsd", "", true);
  ASSERT_EQ(dump.status, 0) << dump.out;
  auto json = nlohmann::ordered_json::parse(dump.out);
  EXPECT_EQ(json["Sections"][0]["Section"], 100);
  EXPECT_EQ(json["Sections"][0]["Record"]["LeaderName"], "Aren");
  EXPECT_EQ(json["Sections"][0]["Record"]["LeaderHp"], 45);
}

// A game whose data names a missing face, a broken tileset picture and a missing sound, each
// reported with the record that names it; the complete game passes.
TEST(Forge, CheckListsMissingAndBrokenAssetsWithTheirRecords) {
  fs::path dir = fs::path(::testing::TempDir()) / "velkor-forge-assets";
  fs::remove_all(dir);
  WriteDemoGame(dir.string());
  kit::WriteDemoArt(dir.string());
  kit::WriteDemoSounds(dir.string());
  // The baseline run proves that the untouched game passes, so the failures below come from the
  // three changes and not from the demo assets.
  ForgeResult good = Forge("check " + dir.string());
  EXPECT_EQ(good.status, 0) << good.out;

  auto db = std::make_unique<TLcfDataBase>();
  db->LoadFromFile((dir / kDataBaseFile).string());
  // Record ids start at 1, so this is the first hero, the one the report calls "hero 1 (Aren)".
  db->Player.Get(1).FaceName = "Nobody";
  db->System.Sounds[kSoundDecision].FileName = "Silence";
  WriteDataFile((dir / kDataBaseFile).string(), db->SaveToBytes());
  // The file begins like a PNG but stops after seven bytes. It exists, so it must be counted as an
  // asset that does not load, separately from the two files that are missing.
  WriteFileBytes((dir / "ChipSet" / "World.png").string(), {0x89, 'P', 'N', 'G', 1, 2, 3});
  ForgeResult bad = Forge("check " + dir.string());
  EXPECT_EQ(bad.status, 1) << bad.out;
  // Each fragment is searched on its own, so the order of the report is free. The exit status of 1
  // comes from the broken picture; missing files alone leave it at 0 unless --strict is given.
  for (const char* line :
       {"missing: FaceSet/Nobody, named by hero 1 (Aren): face",
        "missing: Sound/Silence, named by system: sound 1", "World.png (",
        "named by tileset 1 (World): picture", "1 asset(s) do not load", "2 missing file(s)"})
    EXPECT_NE(bad.out.find(line), std::string::npos) << line << "\n" << bad.out;
}

TEST(Forge, ImageWritesAnRgbPngOrSaysWhy) {
  fs::path dir = fs::path(::testing::TempDir()) / "velkor-forge-image";
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::string in = (dir / "in.png").string(), out = (dir / "out.png").string();
  TOrvaneBitmap picture;
  // Two pixels in one row at 8 bits each, so the pixels are palette indexes: the second one is set
  // to entry 1, whose colour is given next. The tool therefore starts from a paletted picture.
  picture.SetFormat(2, 1, 8);
  picture.ScanLine(0)[1] = 1;
  picture.Palette[1] = {255, 0, 0, 0};
  ASSERT_TRUE(WriteFileBytes(in, WritePng(picture)));
  ForgeResult run = Forge("image " + in + " " + out);
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_TRUE(fs::exists(out));
  // The input now starts with the two letters of a BMP file and ends one byte later. An unreadable
  // picture gives 1, while leaving out the output argument below gives 2.
  WriteFileBytes(in, {'B', 'M', 0});
  EXPECT_EQ(Forge("image " + in + " " + out).status, 1);
  EXPECT_EQ(Forge("image " + in).status, 2);
}

// What a build does with each kind of folder at OUT. The description is the smallest game; the
// earlier build in "forge-built" had a map the new description lacks.
TEST(Forge, BuildReplacesOnlyWhatItMadeAndKeepsSaves) {
  using Files = std::map<std::string, std::string>;
  // One folder state and the outcome expected of a build into it. `prepare` runs after the source
  // description is written and may run a build itself. An empty name in `kept` stands for OUT
  // itself, needed where OUT is a file.
  struct Case {
    const char* name;
    std::function<void(const TempDir& dir, const fs::path& out)> prepare;
    const char* flags;
    int status;
    const char* message;  // in the output when not empty
    Files kept;           // files at OUT afterwards, with their content
    std::vector<std::string> absent;
  };
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before the tool starts. An existing file is overwritten, which the case with saves uses to
  // replace a shipped one.
  auto writeAt = [](const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  };
  // The database name is in capitals, so the folder must be recognised as a game regardless of
  // case. After a forced build that old spelling has to be gone, not left beside the new database.
  auto game = [&](const TempDir&, const fs::path& out) {
    writeAt(out / "VELKOR.LDB", "an old game");
    writeAt(out / "Save01.lsd", "save 1");
    writeAt(out / "Readme.txt", "by hand");
  };
  auto foreign = [&](const TempDir&, const fs::path& out) {
    writeAt(out / "letters" / "mine.txt", "mine");
  };
  auto file = [&](const TempDir&, const fs::path& out) { writeAt(out, "a file"); };
  const Files untouchedGame = {
      {"VELKOR.LDB", "an old game"}, {"Save01.lsd", "save 1"}, {"Readme.txt", "by hand"}};
  // The two exit codes show how far --force reaches: it lets a build replace a game folder, but a
  // folder without a game and a regular file are refused with or without it.
  const Case cases[] = {
      {"missing", [](const TempDir&, const fs::path&) {}, "", 0, "", {}, {}},
      {"empty",
       [](const TempDir&, const fs::path& out) { fs::create_directories(out); },
       "",
       0,
       "",
       {},
       {}},
      {"forge-built with saves",
       [&](const TempDir& dir, const fs::path& out) {
         // The earlier folder is made by the tool itself, so it carries whatever a real build
         // leaves behind. Map and sign come from this description and must vanish with the second
         // build, whose source has neither.
         dir.Write("old/database.json", "{}");
         dir.Write("old/maptree.json", "{}");
         dir.Write("old/maps/0001.json", "{}");
         dir.Write("old/Picture/Sign.png", "the old sign");
         dir.Write("old/Save01.lsd", "a save shipped with the game");
         // A failed assertion here leaves just this lambda; the loop over the cases goes on and
         // reports further failures for the same case.
         ASSERT_EQ(Forge("build " + (dir.path() / "old").string() + " " + out.string()).status, 0);
         ASSERT_TRUE(fs::exists(out / "Map0001.lmu"));
         // The player saved over the shipped save.
         writeAt(out / "Save01.lsd", "save 1");
         // Lower case name and upper case extension: a save has to be kept in this spelling too.
         writeAt(out / "save15.LSD", "save 15");
         writeAt(out / "Save02.lsd.broken", "unreadable save");
         // This file sits in a folder the earlier build created. It must survive while Sign.png
         // beside it goes, so the cleanup has to work file by file and not by whole folders.
         writeAt(out / "Picture" / "Mine.png", "added by hand");
       },
       "",
       0,
       "",
       {{"Save01.lsd", "save 1"},
        {"save15.LSD", "save 15"},
        {"Save02.lsd.broken", "unreadable save"},
        {"Picture/Mine.png", "added by hand"}},
       {"Map0001.lmu", "Picture/Sign.png"}},
      {"foreign folder",
       foreign,
       "",
       1,
       "holds files but no game",
       {{"letters/mine.txt", "mine"}},
       {kDataBaseFile}},
      {"foreign folder, --force",
       foreign,
       "--force",
       1,
       "holds files but no game",
       {{"letters/mine.txt", "mine"}},
       {kDataBaseFile}},
      {"regular file", file, "", 1, "is not a folder", {{"", "a file"}}, {}},
      {"regular file, --force", file, "--force", 1, "is not a folder", {{"", "a file"}}, {}},
      {"game folder", game, "", 1, "give --force", untouchedGame, {kDataBaseFile}},
      {"game folder, --force",
       game,
       "--force",
       0,
       "",
       {{"Save01.lsd", "save 1"}, {"Readme.txt", "by hand"}},
       {"VELKOR.LDB"}},
  };
  for (const Case& c : cases) {
    // A fresh parent folder for each case holds both the source and OUT, so no state carries over
    // and the search for leftover work folders below sees the files of a single case.
    TempDir dir;
    dir.Write("src/database.json", "{}");
    dir.Write("src/maptree.json", "{}");
    fs::path out = dir.path() / "out";
    c.prepare(dir, out);
    ForgeResult run =
        Forge("build " + (dir.path() / "src").string() + " " + out.string() + " " + c.flags);
    EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.out;
    if (*c.message) {
      EXPECT_NE(run.out.find(c.message), std::string::npos) << c.name << "\n" << run.out;
    }
    if (c.status == 0) {
      EXPECT_EQ(PeekHeader(ReadDataFile((out / kDataBaseFile).string())), kDataBaseHeader)
          << c.name;
      EXPECT_TRUE(fs::is_regular_file(out / kMapTreeFile)) << c.name;
    }
    // The empty name is handled apart because joining it to a path would add a trailing separator,
    // and a regular file cannot be opened under such a path.
    for (const auto& [name, text] : c.kept)
      EXPECT_EQ(ReadText(name.empty() ? out : out / name), text) << c.name << ": " << name;
    for (const std::string& name : c.absent)
      EXPECT_FALSE(fs::exists(out / name)) << c.name << ": " << name;
    // No work folder is left next to OUT, whatever happened.
    for (const fs::directory_entry& e : fs::directory_iterator(dir.path()))
      EXPECT_NE(e.path().filename().string()[0], '.') << c.name << ": " << e.path();
  }
}

TEST(Forge, WrongInputsGetClearAnswers) {
  TempDir dir;
  std::string game = std::string(VELKOR_BINARY_DIR) + "/games/demo";
  dir.Write("src/database.json", "{}");
  dir.Write("src/maptree.json", "{}");
  std::string src = (dir.path() / "src").string();
  // The first byte is 11, the length of the name that follows, so the header is whole and the file
  // is recognised as a database. Two more bytes follow it and then the file ends, so loading must
  // fail after the header.
  std::string broken = dir.Write("broken/Velkor.ldb", "\x0bLcfDataBase\x0b\x7f");
  // The strings are built at run time from the folder paths, hence std::string. Status 1 goes with
  // input that is the wrong kind of thing, 2 with a command line that cannot be used: a bad
  // option, a missing value or a missing argument.
  struct Case {
    std::string args;
    int status;
    std::string message;
  } const cases[] = {
      {"dump " + game, 1, game + ": is a folder, not a data file"},
      {"dump " + game + "/Velkor.ini", 1, "Velkor.ini: not a game data file"},
      {"dump " + game + "/Velkor.ldb --codepage 99999", 2,
       "is no supported code page (supported: 874, 932, 936"},
      {"dump " + game + "/Velkor.ldb --codepage", 2, "usage: velkor-forge dump FILE"},
      {"dump-game " + src + " " + (dir.path() / "d").string(), 1,
       src + ": a game description, not a game folder; make the game with velkor-forge build"},
      {"check " + src, 1, "a game description"},
      {"check " + game + " --forse", 2, "unknown option --forse"},
      {"build " + src, 2, "usage: velkor-forge build SRC OUT [--force]"},
  };
  for (const Case& c : cases) {
    ForgeResult run = Forge(c.args);
    EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.out;
    EXPECT_NE(run.out.find(c.message), std::string::npos) << c.args << "\n" << run.out;
  }
  // A data file that does not load is named once, not by both the reader and the verb.
  ForgeResult run =
      Forge("dump-game " + dir.path().string() + "/broken " + (dir.path() / "d2").string());
  EXPECT_EQ(run.status, 1) << run.out;
  // The file name does not occur in the arguments, which name just the folder, so a count of 1
  // means one message about it.
  EXPECT_EQ(Occurrences(run.out, "Velkor.ldb"), 1u) << run.out;

  // Help goes to standard output and names every verb and option.
  ForgeResult help = Forge("--help", "", true);
  EXPECT_EQ(help.status, 0);
  for (const char* word : {"check DIR", "dump FILE", "dump-game DIR OUTSRC", "build SRC OUT",
                           "image FILE OUT.png", "demo DIR", "--codepage N", "--strict", "--force"})
    EXPECT_NE(help.out.find(word), std::string::npos) << word << "\n" << help.out;
  // Standard error is discarded here, so empty output shows that a call without arguments puts
  // nothing on standard output. Its exit code of 2 is checked separately, whereas requested help
  // exits with 0.
  EXPECT_EQ(Forge("", "", true).out, "");
  EXPECT_EQ(Forge("").status, 2);
}

// The demo game's data files with their pictures and sounds.
void WriteCheckedGame(const fs::path& dir) {
  WriteDemoGame(dir.string());
  kit::WriteDemoArt(dir.string());
  kit::WriteDemoSounds(dir.string());
}

// Changes the database of the game folder `dir`.
void EditDataBase(const fs::path& dir, const std::function<void(TLcfDataBase&)>& edit) {
  // The whole database is loaded, changed and written back, so records the callback leaves alone
  // also pass through a load and a save.
  auto db = std::make_unique<TLcfDataBase>();
  db->LoadFromFile((dir / kDataBaseFile).string());
  edit(*db);
  WriteDataFile((dir / kDataBaseFile).string(), db->SaveToBytes());
}

// No runtime package: the user settings are an empty file of the test's own.
std::string NoPackage(const TempDir& dir) {
  // The result is passed as the `env` argument of Forge. Setting both variables replaces any
  // values inherited from the machine running the tests; otherwise an installed package might
  // supply a file that a test expects to be missing.
  return "VELKOR_RUNTIME_PACKAGE= VELKOR_CONFIG_FILE=" + dir.Write("settings.ini", "");
}

TEST(Forge, CheckFailsOnlyOnWhatDoesNotLoad) {
  // Shared by two cases that differ just in --strict, so the change of exit code from 0 to 1 can
  // come from nothing but the flag.
  auto missingFace = [](const fs::path& game) {
    EditDataBase(game, [](TLcfDataBase& db) { db.Player.Get(1).FaceName = "Nobody"; });
  };
  struct Case {
    const char* name;
    std::function<void(const fs::path& game)> change;
    const char* flags;
    int status;
    const char* line;
  } const cases[] = {
      {"clean", [](const fs::path&) {}, "", 0, "check passed"},
      {"missing asset", missingFace, "", 0,
       "1 missing file(s) (warnings: --strict makes them failures)"},
      {"missing asset, --strict", missingFace, "--strict", 1, "check failed"},
      {"broken asset",
       [](const fs::path& game) {
         WriteFileBytes((game / "ChipSet" / "World.png").string(), {0x89, 'P', 'N', 'G', 9});
       },
       "", 1, "1 asset(s) do not load"},
      {"tile ids the renderer refuses",
       [](const fs::path& game) {
         const std::string path = (game / "Map0001.lmu").string();
         auto map = std::make_unique<TLcfMap>();
         LoadMapBytes(*map, 1, ReadDataFile(path), path);
         // Four cells are changed but three are reported. 5144 and 10005 are refused on the lower
         // layer; on the upper layer 9999 is refused, lying between the last lower tile 5143 and
         // the upper tiles, while 5143 itself is accepted.
         map->LowerLayer.SetTile(2, 3, 5144);   // past the plain lower tiles
         map->LowerLayer.SetTile(0, 0, 10005);  // an upper tile on the lower layer
         map->UpperLayer.SetTile(4, 1, 9999);
         map->UpperLayer.SetTile(5, 1, 5143);  // the last lower tile, also fine up here
         WriteDataFile(path, SaveMapBytes(*map));
       },
       "", 1, "3 map cell(s) hold tile ids the renderer refuses"},
      {"broken data file",
       [](const fs::path& game) {
         auto bytes = ReadDataFile((game / "Map0001.lmu").string());
         // Half of the map is cut away, so the file still exists and starts correctly but ends in
         // the middle of its data.
         bytes.resize(bytes.size() / 2);
         WriteDataFile((game / "Map0001.lmu").string(), bytes);
       },
       "", 1, "1 data file(s) do not load"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    fs::path game = dir.path() / "game";
    // The game is written anew for each case because the changes damage it in place.
    WriteCheckedGame(game);
    c.change(game);
    ForgeResult run = Forge("check " + game.string() + " " + c.flags, NoPackage(dir));
    EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.out;
    EXPECT_NE(run.out.find(c.line), std::string::npos) << c.name << "\n" << run.out;
  }
}

// Three heroes after the first name one missing face: one line, with the count and the hero
// that names it first; a runtime package holding the face makes it found.
TEST(Forge, CheckGroupsReferencesToOneMissingAsset) {
  TempDir dir;
  fs::path game = dir.path() / "game";
  WriteCheckedGame(game);
  EditDataBase(game, [](TLcfDataBase& db) {
    // Raising the count to 4 creates or keeps heroes 1 to 4. Hero 1 is left as it is, and ids 2 to
    // 4 take names 0 to 2, so Brin is the first to name the missing face.
    db.Player.SetCount(4);
    const char* names[] = {"Brin", "Cato", "Dara"};
    for (int id = 2; id <= 4; ++id) {
      db.Player.Get(id).Name = names[id - 2];
      db.Player.Get(id).FaceName = "Nobody";
    }
  });
  ForgeResult run = Forge("check " + game.string(), NoPackage(dir));
  EXPECT_EQ(run.status, 0) << run.out;
  // Three references must give one line. The count in that line, checked next, shows that the
  // other two were merged and not dropped.
  EXPECT_EQ(Occurrences(run.out, "FaceSet/Nobody"), 1u) << run.out;
  EXPECT_NE(run.out.find("missing: FaceSet/Nobody, named 3 times, first by hero 2 (Brin): face"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("runtime package      none registered"), std::string::npos) << run.out;

  fs::path package = dir.path() / "package";
  fs::create_directories(package / "FaceSet");
  // The demo's own face picture serves as the content under the missing name. The hero record says
  // "Nobody" without an extension, so the lookup has to match the .png file.
  fs::copy_file(game / "FaceSet" / "Faces.png", package / "FaceSet" / "Nobody.png");
  // With --strict any file still missing would fail the run, so status 0 proves that the package
  // was searched. The environment is spelled out here because NoPackage would clear the package
  // path.
  ForgeResult found = Forge("check " + game.string() + " --strict",
                            "VELKOR_CONFIG_FILE=" + dir.Write("settings.ini", "") +
                                " VELKOR_RUNTIME_PACKAGE=" + package.string());
  EXPECT_EQ(found.status, 0) << found.out;
  // The path is handed over without a trailing slash but reported with one.
  EXPECT_NE(found.out.find("runtime package      " + package.string() + "/"), std::string::npos)
      << found.out;
  EXPECT_EQ(found.out.find("missing:"), std::string::npos) << found.out;
}

// Names and records come out in UTF-8: the bytes E4 and FC are a-umlaut and u-umlaut in 1252,
// the default, and de and soft sign in 1251.
TEST(Forge, CheckPrintsGameTextInUtf8) {
  TempDir dir;
  fs::path game = dir.path() / "game";
  WriteCheckedGame(game);
  EditDataBase(game, [](TLcfDataBase& db) {
    // Each escape ends at the next letter because r and u are not hexadecimal digits, so a single
    // byte is stored in each name.
    db.Player.Get(1).Name = "J\xFCrgen";
    db.Player.Get(1).FaceName = "B\xE4ume";
  });
  ForgeResult run = Forge("check " + game.string(), NoPackage(dir));
  // In 1252 byte E4 is U+00E4, written C3 A4 in UTF-8, and FC is U+00FC, written C3 BC.
  EXPECT_NE(run.out.find("missing: FaceSet/B\xC3\xA4ume, named by hero 1 (J\xC3\xBCrgen): face"),
            std::string::npos)
      << run.out;
  // The game files are unchanged; the code page alone alters the text. In 1251 byte E4 is U+0434,
  // written D0 B4, and FC is U+044C, written D1 8C.
  ForgeResult cyrillic = Forge("check " + game.string() + " --codepage 1251", NoPackage(dir));
  EXPECT_NE(cyrillic.out.find("missing: FaceSet/B\xD0\xB4ume, named by hero 1 (J\xD1\x8Crgen)"),
            std::string::npos)
      << cyrillic.out;
}

#endif

}  // namespace
}  // namespace velkor
