/*
 * Checks the save file's byte format in both directions, with hand-written bytes as the reference.
 * WriteSaveBytes must produce exactly those bytes, and ReadSaveBytes must bring the values back,
 * skip what has no object and throw on damaged input. A save header fills section 100 and a
 * one-field record section 101, so the container is tested without the real game state. Each test
 * builds its own objects, so their order does not matter. The last one checks the day count used
 * for save times.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Catalog.h"
#include "save/LGD_SaveHeader.h"
#include "save/SaveFile.h"

namespace velkor {
namespace {

// A one-field record standing in for a state object of the game.
struct TProbe : TCatalogBaseItem {
  int32_t Value = 0;
  TProbe() { Clear(); }
  // Field id 1 with default 0. A Value of 7 is written as 1, 1, 7: id, length, data.
  void DescribeFields(TCatalogFields& f) override { f.Int(1, "Value", Value, 0); }
};

// Takes ints, so that characters, constants and a computed size can stand in one list. Each is
// narrowed to a byte, so values must lie in 0 to 255.
std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  return std::vector<uint8_t>(values.begin(), values.end());
}

// "LcfSaveData" with its length.
const std::vector<uint8_t> kHeaderString =
    Bytes({11, 'L', 'c', 'f', 'S', 'a', 'v', 'e', 'D', 'a', 't', 'a'});

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> all;
  for (const auto& p : parts)
    all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST(SaveFile, HeaderAndSectionsAreWrittenInTheirOrder) {
  TLcfgSaveHeader header;
  header.SaveTime = 36892.5;  // 1 January 2001, noon
  header.LeaderName = "Aren";
  header.LeaderLevel = 3;
  header.LeaderHp = 45;
  header.Faces[0] = {"Actor1", 2};
  TProbe system;
  system.Value = 7;
  const std::vector<uint8_t> bytes = WriteSaveBytes({{100, &header}, {101, &system}});
  // Section 100: the real (8 bytes, little-endian), the leader's name, level and HP, the first
  // face; the empty faces of absent members and zero values are left out; chunk 0 ends it.
  const std::vector<uint8_t> headerRecord =
      Bytes({1, 8, 0,  0, 0,  0,  0x90, 0x03, 0xE2, 0x40, 11,  4,   'A', 'r', 'e', 'n', 12,
             1, 3, 13, 1, 45, 21, 6,    'A',  'c',  't',  'o', 'r', '1', 22,  1,   2,   0});
  // The header record is 34 bytes long, and a length below 128 fits in one BER byte, so it can be
  // put in directly. Section 101 has 4 bytes: the field's three and the closing 0.
  const std::vector<uint8_t> expected =
      Join({kHeaderString, Bytes({100, static_cast<int>(headerRecord.size())}), headerRecord,
            Bytes({101, 4, 1, 1, 7, 0})});
  EXPECT_EQ(bytes, expected);

  TLcfgSaveHeader again;
  TProbe systemAgain;
  std::vector<int> order;
  ReadSaveBytes(bytes, "Save01.lsd", {{100, &again}, {101, &systemAgain}}, TSaveReadMode::Full,
                [&](int id) { order.push_back(id); });
  // Comparing the encoded forms covers all written fields at once.
  EXPECT_EQ(again.SaveToBytes(), header.SaveToBytes());
  EXPECT_EQ(systemAgain.Value, 7);
  EXPECT_EQ(order, (std::vector<int>{100, 101}));
}

TEST(SaveFile, AnEmptyLeaderNameIsStillWritten) {
  TLcfgSaveHeader header;
  // Id 11 with length 0, then the 0 that ends the record.
  EXPECT_EQ(header.SaveToBytes(), Bytes({11, 0, 0}));
  EXPECT_FALSE(header.Used());
}

TEST(SaveFile, HeaderModeReadsOnlyTheHeaderWhereverItIs) {
  // 101 comes first, then 100, then a section cut short.
  const std::vector<uint8_t> bytes = Join({kHeaderString, Bytes({101, 4, 1, 1, 9, 0}),
                                           Bytes({100, 4, 12, 1, 5, 0}), Bytes({102, 50, 1})});
  TLcfgSaveHeader header;
  TProbe system;
  system.Value = 3;
  ReadSaveBytes(bytes, "Save01.lsd", {{100, &header}, {101, &system}}, TSaveReadMode::Header);
  EXPECT_EQ(header.LeaderLevel, 5);
  EXPECT_EQ(system.Value, 3);  // the live object is untouched
  // The full read meets the broken section.
  try {
    ReadSaveBytes(bytes, "Save01.lsd", {{100, &header}, {101, &system}}, TSaveReadMode::Full);
    ADD_FAILURE();
  } catch (const ECatalogReadError& e) {
    EXPECT_EQ(e.File(), "Save01.lsd");
    // 12 bytes of header string and two sections of 6 bytes each give 24. Section 102 announces 50
    // bytes and has one.
    EXPECT_EQ(e.Offset(), 12u + 6 + 6);  // where section 102 starts
  }
}

TEST(SaveFile, UnknownSectionsAreSkippedAndARecordEndingEarlyLeavesTheRestOfItsSection) {
  // Section 120 is no object's; 101's record ends (chunk 0) two bytes before its section does.
  const std::vector<uint8_t> bytes =
      Join({kHeaderString, Bytes({120, 2, 1, 2}), Bytes({101, 6, 1, 1, 9, 0, 0xFF, 0xFF}),
            Bytes({100, 4, 12, 1, 6, 0})});
  TLcfgSaveHeader header;
  TProbe system;
  std::vector<int> order;
  // Section 101 must be left by its stated length of 6, or the two 0xFF bytes would be taken for
  // the next section's id. The callback reports only sections that have an object, in file order.
  ReadSaveBytes(bytes, "f", {{100, &header}, {101, &system}}, TSaveReadMode::Full,
                [&](int id) { order.push_back(id); });
  EXPECT_EQ(system.Value, 9);
  EXPECT_EQ(header.LeaderLevel, 6);
  EXPECT_EQ(order, (std::vector<int>{101, 100}));
}

TEST(SaveFile, AWrongHeaderStringOrAHugeSectionLengthIsAReadError) {
  // BER lengths carry 7 bits a byte, and a set high bit means another follows: 0x88 and four more
  // bytes give 8 * 128^4 = 2^31. A lone 0x88 therefore ends too soon.
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"another file kind",
       Join({Bytes({11, 'L', 'c', 'f', 'M', 'a', 'p', 'U', 'n', 'i', 't', '!'})})},
      {"length 2^31", Join({kHeaderString, Bytes({100, 0x88, 0x80, 0x80, 0x80, 0x00, 0})})},
      {"cut inside the length", Join({kHeaderString, Bytes({100, 0x88})})},
  };
  for (const Case& c : cases) {
    TLcfgSaveHeader header;
    EXPECT_THROW(ReadSaveBytes(c.bytes, "f", {{100, &header}}, TSaveReadMode::Header),
                 ECatalogReadError)
        << c.name;
    EXPECT_FALSE(header.Used()) << c.name;
  }
}

TEST(SaveFile, SaveTimesCountDaysFromTheEndOf1899) {
  EXPECT_DOUBLE_EQ(SaveTimeOf(1899, 12, 30, 0, 0, 0), 0.0);
  EXPECT_DOUBLE_EQ(SaveTimeOf(1900, 1, 1, 0, 0, 0), 2.0);
  EXPECT_DOUBLE_EQ(SaveTimeOf(2001, 1, 1, 0, 0, 0), 36892.0);
  EXPECT_DOUBLE_EQ(SaveTimeOf(2001, 1, 1, 18, 0, 0), 36892.75);
  EXPECT_DOUBLE_EQ(SaveTimeOf(2024, 3, 1, 6, 0, 0), 45352.25);
  // Before day 0 the time of day is still added to the size of the number: the 29th is day -1 and
  // 6:00 is a quarter, giving -1.25 and not -0.75.
  EXPECT_DOUBLE_EQ(SaveTimeOf(1899, 12, 29, 6, 0, 0), -1.25);
}

}  // namespace
}  // namespace velkor
