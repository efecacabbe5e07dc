// The velkor-forge tool on the demo game and on broken folders.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "data/GameData.h"
#include "data/SampleData.h"
#include "graphics/FileBytes.h"
#include "graphics/ImageWriters.h"
#include "kit/DemoArt.h"
#include "kit/DemoSound.h"

namespace velkor {
namespace {

#ifdef VELKOR_FORGE_EXE

struct ForgeResult {
  int status;
  std::string out;
};

ForgeResult Forge(const std::string& args) {
  // The shell appends the exit status, so no wait-status decoding is needed here.
  std::string cmd = std::string(VELKOR_FORGE_EXE) + " " + args + " 2>&1; echo \"EXIT=$?\"";
  FILE* p = popen(cmd.c_str(), "r");
  ForgeResult run{-1, ""};
  if (!p) return run;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
    run.out.append(buf.data(), n);
  pclose(p);
  size_t at = run.out.rfind("EXIT=");
  if (at == std::string::npos) return run;
  run.status = std::stoi(run.out.substr(at + 5));
  run.out.resize(at);
  return run;
}

TEST(Forge, ChecksTheDemoGame) {
  ForgeResult run = Forge("check " + std::string(VELKOR_BINARY_DIR) + "/games/demo");
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("heroes"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Map0001.lmu"), std::string::npos) << run.out;
}

TEST(Forge, CheckReportsTheBrokenFileAndOffset) {
  namespace fs = std::filesystem;
  fs::path dir = fs::path(::testing::TempDir()) / "velkor-forge-broken";
  fs::remove_all(dir);
  WriteDemoGame(dir.string());
  auto bytes = ReadDataFile((dir / "Map0001.lmu").string());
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
    ASSERT_EQ(run.status, 0) << run.out;
    auto json = nlohmann::ordered_json::parse(run.out);
    EXPECT_TRUE(json.contains(c.key)) << c.file;
  }
  ForgeResult db = Forge("dump " + dir + "Velkor.ldb");
  auto json = nlohmann::ordered_json::parse(db.out);
  EXPECT_EQ(json["heroes"][0]["Name"], "Aren");
  EXPECT_EQ(json["vocabulary"]["TitleNewGame"], "New Game");
  EXPECT_NE(Forge("dump " + dir + "Velkor.ini").status, 0);
  EXPECT_EQ(Forge("nonsense").status, 2);
}

// A game whose data names a missing face, a broken tileset picture and a missing sound, each
// reported with the record that names it; the complete game passes.
TEST(Forge, CheckListsMissingAndBrokenAssetsWithTheirRecords) {
  namespace fs = std::filesystem;
  fs::path dir = fs::path(::testing::TempDir()) / "velkor-forge-assets";
  fs::remove_all(dir);
  WriteDemoGame(dir.string());
  kit::WriteDemoArt(dir.string());
  kit::WriteDemoSounds(dir.string());
  ForgeResult good = Forge("check " + dir.string());
  EXPECT_EQ(good.status, 0) << good.out;

  auto db = std::make_unique<TLcfDataBase>();
  db->LoadFromFile((dir / kDataBaseFile).string());
  db->Player.Get(1).FaceName = "Nobody";
  db->System.Sounds[kSoundDecision].FileName = "Silence";
  WriteDataFile((dir / kDataBaseFile).string(), db->SaveToBytes());
  WriteFileBytes((dir / "ChipSet" / "World.png").string(), {0x89, 'P', 'N', 'G', 1, 2, 3});
  ForgeResult bad = Forge("check " + dir.string());
  EXPECT_EQ(bad.status, 1) << bad.out;
  for (const char* line :
       {"missing: FaceSet/Nobody, named by hero 1 (Aren): face",
        "missing: Sound/Silence, named by system: sound 1", "World.png (",
        "named by tileset 1 (World): picture", "3 asset reference(s) missing or broken"})
    EXPECT_NE(bad.out.find(line), std::string::npos) << line << "\n" << bad.out;
}

TEST(Forge, ImageWritesAnRgbPngOrSaysWhy) {
  namespace fs = std::filesystem;
  fs::path dir = fs::path(::testing::TempDir()) / "velkor-forge-image";
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::string in = (dir / "in.png").string(), out = (dir / "out.png").string();
  TOrvaneBitmap picture;
  picture.SetFormat(2, 1, 8);
  picture.ScanLine(0)[1] = 1;
  picture.Palette[1] = {255, 0, 0, 0};
  ASSERT_TRUE(WriteFileBytes(in, WritePng(picture)));
  ForgeResult run = Forge("image " + in + " " + out);
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_TRUE(fs::exists(out));
  WriteFileBytes(in, {'B', 'M', 0});
  EXPECT_EQ(Forge("image " + in + " " + out).status, 1);
  EXPECT_EQ(Forge("image " + in).status, 2);
}

#endif

}  // namespace
}  // namespace velkor
