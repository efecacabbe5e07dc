// Game folders built from their JSON descriptions and described again: round trips on a
// generated game and on the demo, defaults for what a description leaves out, and the errors
// for bad descriptions.
#include "kit/GameDescription.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "data/GameData.h"
#include "data/SampleData.h"
#include "support/TempDir.h"

namespace velkor {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

using testing::ReadText;

// Every file below a folder by its relative path, with its bytes.
std::map<std::string, std::string> FolderFiles(const fs::path& dir) {
  // The map sorts by path and generic_string writes forward slashes, so two folders compare equal
  // whatever order the iterator visits them in. Empty folders leave no entry and never show as a
  // difference.
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file())
      files[fs::relative(e.path(), dir).generic_string()] = ReadText(e.path());
  return files;
}

// Lays out a game folder with settings, a database, a map tree, maps and an asset. No description
// is involved, so its bytes are an independent reference for what BuildGame writes later.
void WriteGeneratedGame(const fs::path& dir) {
  fs::create_directories(dir);
  std::ofstream(dir / "Velkor.ini") << "[Velkor]\nGameTitle=Generated\nCodePage=1252\n";
  auto db = std::make_unique<TLcfDataBase>();
  MakeLargeDataBase(*db, 12, 4, 30);
  // The literal is split because a hex escape takes in every hex digit after it, and the c of
  // "che" would become part of \xE8.
  db->Item.Get(2).Name =
      "Fl\xE8"
      "che \x81";  // a byte without a character in 1252
  WriteDataFile((dir / kDataBaseFile).string(), db->SaveToBytes());
  TLcfMapTree tree;
  MakeLargeMapTree(tree, 6);
  WriteDataFile((dir / kMapTreeFile).string(), SaveMapTreeBytes(tree));
  // The ids leave gaps and the argument after the map differs (10, 13 and 21), so a map stored
  // under the wrong number would not match.
  for (int id : {1, 4, 12}) {
    auto map = std::make_unique<TLcfMap>();
    MakeLargeMap(*map, 9 + id, 7, 5);
    WriteDataFile((dir / MapFileName(id)).string(), SaveMapBytes(*map));
  }
  fs::create_directories(dir / "Picture");
  // The content is no PNG, so it survives only if asset files are carried over as plain bytes.
  std::ofstream(dir / "Picture" / "Sign.png", std::ios::binary) << "not really a picture";
}

// dump → build → dump → build: the two descriptions are the same text and the two built
// folders the same bytes; the first built folder holds the original's files.
void ExpectRoundTrips(const fs::path& game) {
  TempDir work;
  fs::path d1 = work.path() / "d1", g1 = work.path() / "g1";
  fs::path d2 = work.path() / "d2", g2 = work.path() / "g2";
  kit::DumpGame(game.string(), d1.string());
  kit::BuildGame(d1.string(), g1.string());
  kit::DumpGame(g1.string(), d2.string());
  kit::BuildGame(d2.string(), g2.string());
  // Equal descriptions alone would not reveal something lost in the first dump, since both would
  // lack it; the loop over the original's files covers that.
  EXPECT_EQ(FolderFiles(d1), FolderFiles(d2));
  auto built = FolderFiles(g1);
  EXPECT_EQ(built, FolderFiles(g2));
  // The comparison goes one way: the built folder may hold files that the original lacks.
  for (const auto& [name, bytes] : FolderFiles(game)) {
    // rfind with position 0 can match only at the start, so this skips relative paths that begin
    // with "Save", along with those that begin with a dot.
    if (name[0] == '.' || name.rfind("Save", 0) == 0) continue;
    // This check must come first and end the function on failure, because built[name] would insert
    // an empty entry for a missing name.
    ASSERT_TRUE(built.count(name)) << name;
    EXPECT_TRUE(built[name] == bytes) << name;
  }
  EXPECT_TRUE(fs::exists(d1 / "maps"));
}

TEST(GameDescription, GeneratedGameSurvivesDumpAndBuild) {
  TempDir dir;
  WriteGeneratedGame(dir.path() / "game");
  ExpectRoundTrips(dir.path() / "game");
  TempDir work;
  kit::DumpGame((dir.path() / "game").string(), (work.path() / "src").string());
  EXPECT_TRUE(fs::exists(work.path() / "src" / "maps" / "0012.json"));
  // Save files are the player's, not part of the game.
  std::ofstream(dir.path() / "game" / "Save01.lsd") << "save";
  kit::DumpGame((dir.path() / "game").string(), (work.path() / "again").string());
  EXPECT_FALSE(fs::exists(work.path() / "again" / "Save01.lsd"));
}

TEST(GameDescription, DemoSurvivesDumpAndBuild) {
  // The demo must already stand in the build tree; nothing here creates it.
  ExpectRoundTrips(fs::path(VELKOR_BINARY_DIR) / "games" / "demo");
}

// A description folder with the given files.
fs::path WriteDescription(const TempDir& dir, const std::map<std::string, std::string>& files) {
  fs::path src = dir.path() / "src";
  for (const auto& [name, text] : files)
    dir.Write("src/" + name, text);
  return src;
}

TEST(GameDescription, LeftOutFieldsTakeTheirDefaults) {
  TempDir dir;
  // One hero with only a name, an empty map tree and a map without an upper layer: what is left
  // out is compared below with the defaults of the data classes.
  fs::path src = WriteDescription(
      dir, {{"Velkor.ini", "[Velkor]\nCodePage=1252\n"},
            {"database.json", R"({"heroes": [{"Id": 2, "Name": "Kael \u00e9"}]})"},
            {"maptree.json", "{}"},
            {"maps/0003.json", R"({"Map": {"Width": 2, "Height": 1, "LowerLayer": [5, 6],
                "Events": [{"Id": 1, "Pages": [{"Id": 1,
                  "Script": [[10110, 0, "Hi", [1, -2]], [0, 0, "", []]]}]}]}})"},
            {"notes/readme.txt", "kept"}});
  fs::path out = dir.path() / "out";
  kit::BuildGame(src.string(), out.string());

  auto db = std::make_unique<TLcfDataBase>();
  db->Reset();
  db->Player.Clear();  // a list given in the JSON is the whole list
  db->Player.ItemById(2)->Name = "Kael \xE9";
  // Comparing the whole file makes each field the JSON leaves out count, so BuildGame has to start
  // from the same defaults as Reset.
  EXPECT_EQ(ReadDataFile((out / kDataBaseFile).string()), db->SaveToBytes());
  TLcfMapTree tree;
  tree.ClearTree();
  EXPECT_EQ(ReadDataFile((out / kMapTreeFile).string()), SaveMapTreeBytes(tree));
  auto map = std::make_unique<TLcfMap>();
  LoadMapBytes(*map, 3, ReadDataFile((out / "Map0003.lmu").string()), "Map0003.lmu");
  EXPECT_EQ(map->LowerLayer.Tiles(), (std::vector<uint16_t>{5, 6}));
  // The map is 2 by 1, so the omitted layer must still come out with two tiles.
  EXPECT_EQ(map->UpperLayer.Tiles(), (std::vector<uint16_t>{10000, 10000}));  // empty tiles
  const TLcfEventScriptLine& line = *map->Events.Get(1).Pages.Get(1).Script.Line(0);
  EXPECT_EQ(line.Code, 10110);
  EXPECT_EQ(line.Text, "Hi");
  EXPECT_EQ(line.Args.ToVector(), (std::vector<int32_t>{1, -2}));
  EXPECT_EQ(ReadText(out / "notes" / "readme.txt"), "kept");
  EXPECT_EQ(ReadText(out / "Velkor.ini"), "[Velkor]\nCodePage=1252\n");
  // A game folder inside its description, or holding it, would swallow it.
  EXPECT_THROW(kit::BuildGame(src.string(), (src / "out").string()), kit::EDescriptionError);
  // Here the output is the folder that contains src; in the next check the dump target lies inside
  // the game it reads.
  EXPECT_THROW(kit::BuildGame(src.string(), dir.path().string()), kit::EDescriptionError);
  EXPECT_THROW(kit::DumpGame(out.string(), (out / "src").string()), kit::EDescriptionError);

  // Script lines come back one to a line of text, as they were written.
  kit::DumpGame(out.string(), (dir.path() / "again").string());
  // The search text has no spaces after its commas although the JSON above did, so this also pins
  // the compact form that DumpGame writes.
  EXPECT_NE(ReadText(dir.path() / "again" / "maps" / "0003.json").find("[10110,0,\"Hi\",[1,-2]]"),
            std::string::npos);
}

TEST(GameDescription, RecipesAddTheDemoAssets) {
  TempDir dir;
  fs::path src = WriteDescription(dir, {{"database.json", "{}"},
                                        {"maptree.json", "{}"},
                                        {"recipes.json", R"(["demo-sound", "demo-art"])"}});
  // The description holds no assets, so the two files checked next can come only from the recipes.
  // recipes.json itself instructs the build and stays out of the game.
  kit::BuildGame(src.string(), (dir.path() / "out").string());
  EXPECT_TRUE(fs::is_regular_file(dir.path() / "out" / "Sound" / "Decision.wav"));
  EXPECT_TRUE(fs::is_regular_file(dir.path() / "out" / "ChipSet" / "World.png"));
  EXPECT_FALSE(fs::exists(dir.path() / "out" / "recipes.json"));
}

TEST(GameDescription, BadDescriptionsNameTheFileAndPath) {
  // The error text starts with the file name, followed in most cases by the JSON path. Array
  // positions in it count from 0, so /items/1/Id is the id of the second item, whatever ids the
  // items carry.
  struct Case {
    const char* file;
    const char* text;
    const char* error;  // after the folder
  } const cases[] = {
      {"database.json", R"({"items": [)", "database.json: malformed JSON"},
      {"database.json", R"({"items": [{"Id": 3, "Price": "cheap"}]})",
       "database.json: /items/0/Price: expected an integer"},
      {"database.json", R"({"items": [{"Id": 3, "Prize": 10}]})",
       "database.json: /items/0/Prize: expected a field name"},
      {"database.json", R"({"itemz": []})", "database.json: /itemz: expected a section name"},
      {"database.json", R"({"items": [{"Id": -1}]})", "database.json: /items/0/Id: expected an id"},
      {"database.json", R"({"items": [{"Id": 2}, {"Id": 2}]})",
       "database.json: /items/1/Id: expected an id above 2"},
      {"database.json", R"({"items": [{"Id": 1, "TwoHandedRule": 256}]})",
       "database.json: /items/0/TwoHandedRule: expected an integer in 0..255"},
      {"database.json", R"({"items": [{"Id": 1, "Name": "日本"}]})",
       "database.json: /items/0/Name: expected a valid value"},
      {"database.json", R"({"Header": "LcfMapTree"})",
       "database.json: /Header: expected \"LcfDataBase\""},
      {"maptree.json", R"({"TreeOrder": [0, 4000000000]})",
       "maptree.json: /TreeOrder/1: expected an integer"},
      {"maps/0001.json", R"({"Map": {"Width": 2, "Height": 1, "LowerLayer": [1]}})",
       "maps/0001.json: /Map/LowerLayer: expected an array of 2 tile ids"},
      {"maps/0001.json", R"({"Map": {"Width": 2, "Height": 1, "UpperLayer": [1, 70000]}})",
       "maps/0001.json: /Map/UpperLayer/1: expected an integer in 0..65535"},
      {"maps/0001.json", R"({"Map": {"Width": 0}})", "maps/0001.json: /Map/Width: expected"},
      {"maps/0001.json",
       R"({"Map": {"Events": [{"Id": 1, "Pages": [{"Id": 1, "Script": [[10110, 0, "Hi"]]}]}]}})",
       "maps/0001.json: /Map/Events/0/Pages/0/Script/0: expected a line [code, indent"},
      {"maps/0001.json",
       R"({"Map": {"Events": [{"Id": 1, "Pages": [{"Id": 1, "Script": [[10110, 0, "", [1.5]]]}]}]}})",
       "maps/0001.json: /Map/Events/0/Pages/0/Script/0/3/0: expected an integer"},
      {"maps/1.json", "{}", "maps/1.json: expected map files named 0001.json"},
      {"recipes.json", R"(["demo-music"])", "recipes.json: /0: expected a recipe name"},
      {"Velkor.ini", "[Velkor]\nCodePage=latin\n", "Velkor.ini: CodePage: expected"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    // A minimal description that builds; the case's file replaces an entry or adds one, so the
    // only fault is the one under test.
    std::map<std::string, std::string> files = {{"database.json", "{}"}, {"maptree.json", "{}"}};
    files[c.file] = c.text;
    fs::path src = WriteDescription(dir, files);
    fs::path out = dir.path() / "out";
    dir.Write("out/Velkor.ldb", "the game as it was");
    try {
      kit::BuildGame(src.string(), out.string());
      ADD_FAILURE() << c.file << " " << c.text << ": built";
    } catch (const kit::EDescriptionError& e) {
      std::string what = e.what();
      // Position 0 means the message must begin with the full path of the bad file. The error may
      // be a mere prefix, as in "/Map/Width: expected", and the text after it is not checked.
      EXPECT_EQ(what.find((src / c.error).string()), 0u) << what;
    }
    // Nothing half-written: the old folder is as it was and no work folder is left.
    EXPECT_EQ(ReadText(out / "Velkor.ldb"), "the game as it was") << c.error;
    // The two entries are src and out; a leftover work folder beside them would make three.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2)
        << c.error;
  }
}

#ifdef VELKOR_FORGE_EXE
// Runs the command-line tool as a separate process and judges it by exit status, redirected error
// text and the files it leaves. The steps build on each other: the failed build must leave no out
// folder, the corrected one creates it, and the dump then reads it.
TEST(GameDescription, ForgeVerbsReportAndExit) {
  TempDir dir;
  fs::path src =
      WriteDescription(dir, {{"database.json", R"({"heroes": 3})"}, {"maptree.json", "{}"}});
  std::string forge = VELKOR_FORGE_EXE;
  std::string err = (dir.path() / "err.txt").string();
  std::string out = (dir.path() / "out").string();
  EXPECT_NE(std::system((forge + " build " + src.string() + " " + out + " 2>" + err).c_str()), 0);
  EXPECT_NE(ReadText(err).find("database.json: /heroes: expected an array"), std::string::npos)
      << ReadText(err);
  EXPECT_FALSE(fs::exists(out));
  dir.Write("src/database.json", "{}");
  EXPECT_EQ(std::system((forge + " build " + src.string() + " " + out).c_str()), 0);
  std::string again = (dir.path() / "again").string();
  EXPECT_EQ(std::system((forge + " dump-game " + out + " " + again).c_str()), 0);
  EXPECT_TRUE(fs::is_regular_file(fs::path(again) / "database.json"));
  // An existing description is not overwritten.
  EXPECT_NE(std::system((forge + " dump-game " + out + " " + again + " 2>" + err).c_str()), 0);
  // A build command without an output folder must fail as well.
  EXPECT_NE(std::system((forge + " build " + src.string() + " 2>" + err).c_str()), 0);
}
#endif

}  // namespace
}  // namespace velkor
