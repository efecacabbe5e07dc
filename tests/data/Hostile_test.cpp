// Broken and hostile input: every case ends in a read error, quickly and without large
// allocations (the sanitizer build would report those), never in a crash or a hang.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

#include "audio/AudioFile.h"
#include "data/GameData.h"
#include "data/GameJson.h"
#include "data/SampleData.h"
#include "graphics/ImageErrors.h"
#include "graphics/ImageFile.h"
#include "support/CatalogPopulate.h"
#include "support/TempDir.h"

namespace velkor {
namespace {

using test::Ber;
using test::Bytes;
using test::Cat;
using test::Header;

// Feeds damaged bytes, odd file types and cyclic parent links to the data, image and audio
// loaders, and checks that they report the expected error type or come to an end. Table rows that
// hold a kind and its bytes go through one dispatcher, which picks the loader. The bytes come from
// hand-built BER numbers, from a catalog writer, or from saving generated data and cutting it
// short. The file tests put real entries into a temporary folder instead. Some inputs must load,
// which pins down where a limit lies; the tests share no state.
enum class Kind { DataBase, MapTree, Map };

// Each call loads into a fresh object, so a half-loaded result can't affect the next case. The
// file names matter: loaders put them in front of the error text, and the header test compares
// that whole string.
void LoadAny(Kind kind, const std::vector<uint8_t>& bytes) {
  switch (kind) {
    case Kind::DataBase: {
      auto db = std::make_unique<TLcfDataBase>();
      db->LoadFromBytes(bytes, "Velkor.ldb");
      break;
    }
    case Kind::MapTree: {
      TLcfMapTree tree;
      LoadMapTreeBytes(tree, bytes, "Velkor.lmt");
      break;
    }
    case Kind::Map: {
      auto map = std::make_unique<TLcfMap>();
      LoadMapBytes(*map, 1, bytes, "Map0001.lmu");
      break;
    }
  }
}

TEST(Hostile, CraftedLengthsAndCountsAreReadErrors) {
  auto db = Header(kDataBaseHeader);
  auto tree = Header(kMapTreeHeader);
  auto map = Header(kMapUnitHeader);
  // Outer lengths agree with the bytes present unless the length itself is under test, so the
  // reader gets as far as the bad number. With "list count 2^32", the count takes 5 BER bytes (33
  // bits, 7 per byte) and the 0 after it makes 6, the stated section length. When editing a row,
  // recount the lengths around it.
  struct Case {
    const char* what;
    Kind kind;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"wrong header", Kind::DataBase, Header("LcfMapTree")},
      {"no header", Kind::Map, {}},
      {"header length 2^31", Kind::Map, Ber(uint64_t(1) << 31)},
      {"section length 2^31", Kind::DataBase,
       Cat({db, Ber(11), Ber(uint64_t(1) << 31), Bytes({0})})},
      {"section length past the end", Kind::DataBase, Cat({db, Ber(22), Ber(5), Bytes({0})})},
      {"list count 2^32", Kind::DataBase,
       Cat({db, Ber(11), Ber(6), Ber(uint64_t(1) << 32), Bytes({0})})},
      {"list count 2^31 - 1", Kind::DataBase,
       Cat({db, Ber(12), Ber(7), Ber(0x7FFFFFFF), Bytes({1, 0})})},
      {"chunk length 2^31 in a record", Kind::DataBase,
       Cat({db, Ber(22), Ber(8), Ber(10), Ber(uint64_t(1) << 31), Bytes({1, 0})})},
      {"map of 65536 x 32768", Kind::Map,
       Cat({map, Bytes({2, 3}), Ber(65536), Bytes({3, 3}), Ber(32768), Bytes({71, 0, 0})})},
      {"map tree order count past the end", Kind::MapTree,
       Cat({tree, Bytes({0}), Ber(1000), Bytes({1})})},
      {"map tree without start positions", Kind::MapTree, Cat({tree, Bytes({0, 0, 0})})},
      {"event page script line past its block", Kind::Map,
       Cat({map, Bytes({81, 14, 1, 1, 5, 9, 1, 1, 51, 1, 3, 52, 1, 0x01, 0, 0, 0})})},
  };
  // The exact type matters: an allocation failure or a standard length error escaping from a
  // loader would fail the case too.
  for (const Case& c : cases)
    EXPECT_THROW(LoadAny(c.kind, c.bytes), ECatalogReadError) << c.what;
}

TEST(Hostile, WrongHeadersSayTheyReferenceNoShigunichi) {
  const std::string text = "Event script referenced a \"shigunichi\" that does not exist.";
  struct Case {
    Kind kind;
    const char* file;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {Kind::DataBase, "Velkor.ldb", Header("LcfMapTree")},
      {Kind::MapTree, "Velkor.lmt", Header("LcfDataBase")},
      {Kind::Map, "Map0001.lmu", Header("LcfMapUnit2")},
      {Kind::Map, "Map0001.lmu", {}},
  };
  // An empty file gives the same text and offset as a wrong header, since the offset reported is 0
  // in both.
  for (const Case& c : cases) {
    try {
      LoadAny(c.kind, c.bytes);
      // Reached only when the load returned without throwing.
      ADD_FAILURE() << c.file;
    } catch (const ECatalogReadError& e) {
      EXPECT_EQ(e.Text(), text) << c.file;
      EXPECT_EQ(std::string(e.what()), std::string(c.file) + ": byte offset 0: " + text);
    }
  }
}

// A map stating width and height and layers of that size.
std::vector<uint8_t> MapOfSize(uint64_t width, uint64_t height) {
  TCatalogWriter w;
  w.WriteString(kMapUnitHeader);
  // Only chunks 2 and 3 and a closing 0 are written, with no tile data, so a few bytes can ask for
  // a huge map.
  for (auto [id, v] : {std::pair{2, width}, std::pair{3, height}}) {
    w.WriteBer(id);
    // The length comes before the value, so the value is encoded once just to measure it. 2048
    // needs 12 bits, hence 2 bytes, and its chunk is 2, 2, 0x90, 0x00.
    w.WriteBer(static_cast<uint32_t>(test::Ber(v).size()));
    w.WriteBer64(v);
  }
  w.WriteByte(0);
  return std::move(w.Bytes());
}

// Two separate limits apply. 4096 x 1024 is exactly 4194304 cells and loads, while 2049 x 2048 is
// 2048 cells over. 10001 x 1 has few cells but too long a side; 10000 x 10000 passes the side
// limit and fails on cells.
TEST(Hostile, MapsAreBoundedTo2048By2048Cells) {
  struct Case {
    uint64_t width, height;
    const char* error;  // nullptr: loads
  } cases[] = {
      {2048, 2048, nullptr},
      {4096, 1024, nullptr},
      {2049, 2048, "map size 2049 x 2048 has more than 4194304 cells (2048 x 2048)"},
      {10000, 10000, "map size 10000 x 10000 has more than 4194304 cells (2048 x 2048)"},
      {10001, 1, "map size 10001 x 1 is outside 1..10000 tiles a side"},
      {0, 5, "map size 0 x 5 is outside 1..10000 tiles a side"},
  };
  for (const Case& c : cases) {
    auto map = std::make_unique<TLcfMap>();
    try {
      LoadMapBytes(*map, 1, MapOfSize(c.width, c.height), "Map0001.lmu");
      EXPECT_EQ(c.error, nullptr) << c.width << " x " << c.height;
      EXPECT_EQ(map->LowerLayer.Tiles().size(), c.width * c.height);
    } catch (const ECatalogReadError& e) {
      // Stops here if the row was meant to load, because comparing the text with a null pointer
      // below would be undefined.
      ASSERT_NE(c.error, nullptr) << e.what();
      EXPECT_EQ(e.Text(), c.error);
    }
  }
  auto map = std::make_unique<TLcfMap>();
  // The JSON route has to refuse an oversized map as well, though with a more general exception
  // type.
  EXPECT_THROW(MapFromJson(*map, {{"Map", {{"Width", 2049}, {"Height", 2048}}}}, 1252),
               std::runtime_error);
}

TEST(Hostile, DataFilesMustBeRegularFilesOfBoundedSize) {
  testing::TempDir dir;
  std::string fifo = (dir.path() / "Velkor.ldb").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A folder bearing a map file's name, so the name alone can't make it pass.
  std::filesystem::create_directories(dir.path() / "Map0001.lmu");
  // Far larger than any database, but sparse: it takes no room on the disk.
  std::string huge = dir.Write("huge/Velkor.ldb", "");
  // The 64-bit operand is needed: 3 << 30 is 3221225472, which overflows a 32-bit int.
  std::filesystem::resize_file(huge, uint64_t{3} << 30);
  struct Case {
    // The lambdas capture the paths and the folder by reference, so these must outlive the loop
    // below.
    std::function<void()> load;
    std::string error;
  } cases[] = {
      {[&] { std::make_unique<TLcfDataBase>()->LoadFromFile(fifo); },
       fifo + ": is a FIFO (named pipe), not a regular file"},
      {[&] { ReadDataFile((dir.path() / "Map0001.lmu").string()); },
       (dir.path() / "Map0001.lmu").string() + ": is a folder, not a file"},
      {[&] { std::make_unique<TLcfDataBase>()->LoadFromFile(huge); },
       huge + ": is 3221225472 bytes, more than the 268435456 bytes a file of its kind may hold"},
      {[&] { ReadDataFile((dir.path() / "Velkor.lmt").string()); },
       (dir.path() / "Velkor.lmt").string() + ": does not exist"},
  };
  for (const Case& c : cases) {
    try {
      c.load();
      ADD_FAILURE() << c.error;
    } catch (const EFileOpenError& e) {
      EXPECT_EQ(std::string(e.what()), c.error);
    }
  }
}

// A FIFO or a device found in an asset folder is refused before it is opened: opening a FIFO
// blocks until something writes to it, and /dev/zero never ends.
TEST(Hostile, AssetFilesMustBeRegularFiles) {
  testing::TempDir dir;
  std::string fifo = (dir.path() / "Picture.png").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {fifo, std::string("/dev/zero"), dir.dir()}) {
    EXPECT_THROW(ReadImageBytes(path), EImageError) << path;
    EXPECT_THROW(ReadAudioFile(path), EAudioError) << path;
    // Asking for just 16 bytes would end even on /dev/zero, so this shows that the refusal depends
    // on the file type, not on how much is read.
    EXPECT_THROW(ReadAudioFileStart(path, 16), EAudioError) << path;
  }
  try {
    // Needs no failure branch for a missing exception, as the loop above already requires one for
    // this path.
    ReadImageBytes(fifo);
  } catch (const EImageError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Cannot open file \"" + fifo + "\": it is a FIFO (named pipe), not a regular file.");
  }
}

// The script chunk states 0x87 0x68, that is 7 x 128 + 104 = 1000, but its block holds four zero
// bytes. They make one line, and the load succeeds with a count of 1.
TEST(Hostile, ScriptCountLargerThanItsBlockUsesTheBlock) {
  auto bytes =
      Cat({Header(kMapUnitHeader),
           Bytes({81, 18, 1, 1, 5, 13, 1, 1, 51, 2, 0x87, 0x68, 52, 4, 0, 0, 0, 0, 0, 0, 0})});
  TLcfMap map;
  LoadMapBytes(map, 1, bytes, "m");
  EXPECT_EQ(map.Events.Get(1).Pages.Get(1).Script.Count(), 1);
}

// Every prefix of a valid file either loads (the database may end at a section boundary)
// or fails with a read error naming the file.
TEST(Hostile, EveryTruncationIsAReadError) {
  auto db = std::make_unique<TLcfDataBase>();
  MakeLargeDataBase(*db, 3, 2, 3);
  TLcfMapTree tree;
  MakeLargeMapTree(tree, 4);
  auto map = std::make_unique<TLcfMap>();
  MakeLargeMap(*map, 3, 2, 2);
  struct Case {
    Kind kind;
    std::vector<uint8_t> bytes;
  } cases[] = {{Kind::DataBase, db->SaveToBytes()},
               {Kind::MapTree, SaveMapTreeBytes(tree)},
               {Kind::Map, SaveMapBytes(*map)}};
  for (const Case& c : cases) {
    // Section boundaries of the database: prefixes ending there are complete files.
    std::vector<size_t> boundaries;
    // Only the database gets boundaries. For the other two kinds the list stays empty, so every
    // shortened file must throw.
    if (c.kind == Kind::DataBase) {
      TCatalogReader r(c.bytes.data(), c.bytes.size());
      ReadHeader(r, kDataBaseHeader);
      // The end of the header counts as well: a database with no sections loads.
      boundaries.push_back(r.Position());
      ReadSections(r, [&](int, TCatalogReader& in) {
        // Inside the callback the reader's limit is the end of the current section, which is where
        // a cut leaves a complete file.
        boundaries.push_back(in.Limit());
        return true;
      });
    }
    for (size_t n = 0; n < c.bytes.size(); ++n) {
      // Every byte near a section boundary, a sample of the long hero and map blocks between.
      bool boundary = std::find(boundaries.begin(), boundaries.end(), n) != boundaries.end();
      // Adding 8 to n rather than subtracting it from b avoids unsigned wrap-around when b is
      // below 8. A boundary at 100 covers n from 92 to 108.
      bool near = std::any_of(boundaries.begin(), boundaries.end(),
                              [&](size_t b) { return n + 8 >= b && n <= b + 8; });
      // A boundary is always near itself, so this never skips a prefix that must load.
      if (c.kind == Kind::DataBase && !near && n % 7) continue;
      std::vector<uint8_t> prefix(c.bytes.begin(), c.bytes.begin() + n);
      if (boundary) {
        EXPECT_NO_THROW(LoadAny(c.kind, prefix)) << n;
      } else {
        EXPECT_THROW(LoadAny(c.kind, prefix), ECatalogReadError) << int(c.kind) << " at " << n;
      }
    }
  }
}

TEST(Hostile, MapTreeCycleEndsTheSearch) {
  TLcfMapTree tree;
  // The parents form a ring, 1 to 2, 2 to 3 and 3 to 1, which has no root to stop at.
  for (int id = 1; id <= 3; ++id)
    tree.ItemById(id)->ParentId = id % 3 + 1;
  TLcfMapTree back;
  // The ring survives saving and loading, so the lookups themselves have to end.
  LoadMapTreeBytes(back, SaveMapTreeBytes(tree), "Velkor.lmt");
  EXPECT_EQ(back.MusicEntry(1), nullptr);
  EXPECT_EQ(back.SaveEntry(3), nullptr);
  // With all three entries made areas, the search for an enclosing map finds none anywhere on the
  // ring and must give null.
  back.ItemById(3)->EntryType = kEntryArea;
  back.ItemById(1)->EntryType = kEntryArea;
  back.ItemById(2)->EntryType = kEntryArea;
  EXPECT_EQ(back.MapOf(1), nullptr);
}

}  // namespace
}  // namespace velkor
