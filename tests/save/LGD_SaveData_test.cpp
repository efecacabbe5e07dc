// The save data on hostile files: each is refused with its offset and reason, or read with its
// values brought into range, and a refused file leaves the running game byte for byte as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Catalog.h"
#include "data/CatalogFiles.h"
#include "graphics/FileBytes.h"
#include "save/LGD_SaveData.h"
#include "save/SaveFile.h"
#include "shell/Settings.h"
#include "support/TempDir.h"
#include "world/LGD_System.h"

namespace velkor {
namespace {

std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> all;
  for (const auto& p : parts)
    all.insert(all.end(), p.begin(), p.end());
  return all;
}

// A section of the file: id, BER length, payload.
std::vector<uint8_t> Section(int id, const std::vector<uint8_t>& payload) {
  TCatalogWriter w;
  w.WriteBer(static_cast<uint32_t>(id));
  w.WriteBer(static_cast<uint32_t>(payload.size()));
  std::vector<uint8_t> out = w.Bytes();
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

const std::vector<uint8_t> kHeaderString = {11,  'L', 'c', 'f', 'S', 'a',
                                            'v', 'e', 'D', 'a', 't', 'a'};

class SaveData : public ::testing::Test {
 protected:
  SaveData() {
    savedGameDir = GameDir;
    GameDir = game.dir();
    ExeReadOnly = false;
    GameSystem = &system;
    data.AddSection({101, &system, [this] { system.Reset(); },
                     [] { return std::make_unique<TLcfgSystem>(); },
                     [this] { system.AfterLoad(); }});
    // The running game: a switch, a variable and a save made before.
    system.SetSwitch(3, 1);
    system.SetVariable(4, 44);
    system.SaveCount = 2;
    live = system.SaveToBytes();
  }
  ~SaveData() override {
    GameDir = savedGameDir;
    GameSystem = nullptr;
  }

  // The header and system sections of a save whose system record is `sys`.
  std::vector<uint8_t> FileWith(TLcfgSystem& sys) {
    TLcfgSaveHeader header;
    header.SaveTime = 36892.5;
    header.LeaderName = "Aren";
    return WriteSaveBytes({{100, &header}, {101, &sys}});
  }
  bool Load(const std::vector<uint8_t>& bytes, std::string& error) {
    EXPECT_TRUE(WriteFileBytes(game.dir() + "Save01.lsd", bytes));
    return data.LoadGame(1, error);
  }

  testing::TempDir game;
  std::string savedGameDir;
  TLcfgSystem system;
  TLcfgSaveData data;
  std::vector<uint8_t> live;
};

TEST_F(SaveData, RefusedFilesLeaveTheGameAsItWas) {
  TLcfgSystem saved;
  saved.SetSwitch(9, 1);
  saved.SaveCount = 5;
  const std::vector<uint8_t> good = FileWith(saved);
  std::vector<uint8_t> wrongHeader = good;
  wrongHeader[1] = 'X';
  // Sections begin after the 12 bytes of the header string.
  const size_t firstSection = kHeaderString.size();
  struct Case {
    std::string what;
    std::vector<uint8_t> bytes;
    std::string reason;
  };
  std::vector<Case> cases = {
      {"wrong header string", wrongHeader, "offset 0"},
      {"no sections", kHeaderString, "no save header"},
      {"a section length of 2^31",
       Cat({kHeaderString, {100, 0x88, 0x80, 0x80, 0x80, 0x00}, std::vector<uint8_t>(8, 0)}),
       "section 100 runs past the end"},
      {"no header section", Cat({kHeaderString, Section(101, saved.SaveToBytes())}),
       "no save header"},
  };
  // Cut at every byte from the first section on: inside section 100 and at every boundary.
  for (size_t cut = firstSection + 1; cut < good.size(); ++cut)
    cases.push_back({"cut at " + std::to_string(cut),
                     std::vector<uint8_t>(good.begin(), good.begin() + cut), "offset"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(Load(c.bytes, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_NE(error.find("Save01.lsd"), std::string::npos) << error;
    EXPECT_EQ(system.SaveToBytes(), live);
  }
  std::string error;
  ASSERT_TRUE(Load(good, error)) << error;
  EXPECT_EQ(system.GetSwitch(9), 1);
  EXPECT_EQ(system.GetSwitch(3), 0);  // the running game's were cleared first
  EXPECT_EQ(system.SaveCount, 5);
}

// One chunk of a record: id, length, data.
std::vector<uint8_t> Chunk(int id, const std::vector<uint8_t>& data) {
  TCatalogWriter w;
  w.WriteBer(static_cast<uint32_t>(id));
  w.WriteBer(static_cast<uint32_t>(data.size()));
  std::vector<uint8_t> out = w.Bytes();
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

std::vector<uint8_t> Ber(int32_t value) {
  TCatalogWriter w;
  WriteBer(w, value);
  return w.Bytes();
}

TEST_F(SaveData, ReadValuesAreBroughtIntoRange) {
  // System records written by hand, as a hostile file would hold them; chunk 0 ends each.
  struct Case {
    const char* what;
    std::vector<uint8_t> record;
    std::function<void(const TLcfgSystem&)> expect;
  } cases[] = {
      {"last slot 99", Cat({Chunk(132, Ber(99)), {0}}),
       [](const TLcfgSystem& s) { EXPECT_EQ(s.LastSaveSlot, 15); }},
      {"last slot -4", Cat({Chunk(132, Ber(-4)), {0}}),
       [](const TLcfgSystem& s) { EXPECT_EQ(s.LastSaveSlot, 1); }},
      // A count of a billion switches with three bytes behind it: three switches.
      {"switch count 10^9 with 3 bytes",
       Cat({Chunk(31, Ber(1000000000)), Chunk(32, {1, 0, 1}), {0}}),
       [](const TLcfgSystem& s) {
         EXPECT_EQ(s.Switches.Usable(), 3);
         EXPECT_EQ(s.Switches.Count, 3);
         EXPECT_EQ(s.GetSwitch(3), 1);
         EXPECT_EQ(s.GetSwitch(4), 0);
       }},
  };
  TLcfgSaveHeader header;
  header.SaveTime = 36892.5;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    ASSERT_TRUE(Load(
        Cat({kHeaderString, Section(100, header.SaveToBytes()), Section(101, c.record)}), error))
        << error;
    c.expect(system);
  }
}

TEST_F(SaveData, ExtraAndMisplacedSectionsAreReadAsTheFormatSays) {
  TLcfgSystem saved;
  saved.SaveCount = 9;
  TLcfgSaveHeader header;
  header.SaveTime = 37000.0;
  std::vector<uint8_t> systemRecord = saved.SaveToBytes();
  // Section 101 before 100, and an unknown section 120 between them.
  std::vector<uint8_t> bytes = Cat({kHeaderString, Section(101, systemRecord),
                                    Section(120, {1, 2, 3}), Section(100, header.SaveToBytes())});
  std::string error;
  ASSERT_TRUE(Load(bytes, error)) << error;
  EXPECT_EQ(system.SaveCount, 9);
  EXPECT_TRUE(data.ReadHeader(1));
  EXPECT_DOUBLE_EQ(data.Header.SaveTime, 37000.0);
}

TEST_F(SaveData, AFileWrittenListsItsSectionsOnceAndInOrder) {
  const std::vector<uint8_t> bytes = data.Encode(36892.5);
  TCatalogReader r(bytes.data(), bytes.size(), "Save01.lsd");
  ReadHeader(r, kSaveFileHeader);
  std::vector<int> ids;
  while (!r.AtLimit()) {
    ids.push_back(static_cast<int>(r.ReadBer64()));
    const uint64_t length = r.ReadBer64();
    r.Skip(length);
  }
  EXPECT_EQ(ids, (std::vector<int>{100, 101}));
  // The empty party of this game: no leader name (but the chunk is written), no faces.
  EXPECT_EQ(data.Header.LeaderName, "");
}

}  // namespace
}  // namespace velkor
