/*
 * Checks the byte form in which catalog records and lists are saved and loaded, mostly against
 * byte sequences written out by hand. Integers are stored in seven-bit groups, strings as a length
 * and bytes, and records as chunks of id, length and data that end with a zero id. Two small
 * record types declare their fields once in DescribeFields, and the record tests save and load
 * through that single description. The integer tests come first because chunk ids, lengths and
 * list counts are all built from them; nested records, damaged input and list ids follow.
 */
#include <gtest/gtest.h>

#include <climits>

#include "data/Catalog.h"
#include "data/LD_Sound.h"
#include "data/LD_SwitchVariable.h"
#include "support/CatalogPopulate.h"

namespace velkor {
namespace {

using test::Ber;
using test::Bytes;
using test::Cat;
using test::Hex;

// A record with one field of each kind.
class TSampleRecord : public TCatalogBaseItem {
 public:
  // The numbers and the fixed block have no initialisers, so Clear has to give them their values.
  // A virtual call made from this constructor reaches this class's DescribeFields, which one from
  // the base's constructor would not.
  TSampleRecord() { Clear(); }
  int32_t Number, Five;
  uint8_t Flag;
  std::string Omitted, Always;
  uint8_t Fixed[4];
  std::vector<uint8_t> Dynamic;
  TLcfMusic Music;
  TLcfSwitch Names;
  void DescribeFields(TCatalogFields& f) override {
    // The first argument is the chunk id in the saved bytes, and the last is the default, at which
    // the chunk is left out.
    f.Int(1, "Number", Number, 0);
    f.Int(2, "Five", Five, 5);
    f.Byte(3, "Flag", Flag, 0);
    f.String(4, "Omitted", Omitted, true);
    // With true an empty string writes no chunk; with false, as for Always, it still writes its id
    // and a zero length.
    f.String(5, "Always", Always, false);
    f.Fixed(6, "Fixed", Fixed, 4);
    f.Dynamic(7, "Dynamic", Dynamic);
    f.Record(8, "Music", Music);
    f.List(9, "Names", Names);
  }
};

// A record whose fields all have defaults and whose strings are omitted when empty.
class TQuietRecord : public TCatalogBaseItem {
 public:
  TQuietRecord() { Clear(); }
  int32_t Number;
  uint8_t Flag;
  std::string Text;
  void DescribeFields(TCatalogFields& f) override {
    f.Int(1, "Number", Number, 7);
    f.Byte(2, "Flag", Flag, 1);
    f.String(3, "Text", Text, true);
  }
};

// The high bit of a byte says another group follows, highest group first: 300 is 2 * 128 + 44, so
// 0x82 0x2C. Negative numbers go out as their unsigned 32-bit pattern, which takes five bytes, so
// -1 starts with its top four bits as 0x8F.
TEST(Ber, WritesFewestGroupsAndReadsBack) {
  struct Case {
    int64_t value;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {0, Bytes({0x00})},
      {127, Bytes({0x7F})},
      {128, Bytes({0x81, 0x00})},
      {300, Bytes({0x82, 0x2C})},
      {0x3FFF, Bytes({0xFF, 0x7F})},
      {0x4000, Bytes({0x81, 0x80, 0x00})},
      {INT32_MAX, Bytes({0x87, 0xFF, 0xFF, 0xFF, 0x7F})},
      {-1, Bytes({0x8F, 0xFF, 0xFF, 0xFF, 0x7F})},
      {INT32_MIN, Bytes({0x88, 0x80, 0x80, 0x80, 0x00})},
  };
  for (const Case& c : cases) {
    TCatalogWriter w;
    WriteBer(w, static_cast<int32_t>(c.value));
    EXPECT_EQ(w.Bytes(), c.bytes) << c.value << ": " << Hex(w.Bytes());
    TCatalogWriter withLength;
    // The extra argument puts the number of encoded bytes in front, as an integer chunk needs: 300
    // then starts with 2.
    WriteBer(withLength, static_cast<int32_t>(c.value), true);
    EXPECT_EQ(withLength.Bytes()[0], c.bytes.size()) << c.value;
    TCatalogReader r(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(ReadBer(r), static_cast<int32_t>(c.value));
    EXPECT_TRUE(r.AtLimit());
  }
}

// Leading 0x80 bytes add only zero bits. In the third case 0x90 carries bit 32, which is dropped
// and leaves 1; in the last, 42 one bits are cut to 32, which is -1.
TEST(Ber, ReaderAcceptsOverLongEncodingsKeepingLow32Bits) {
  struct Case {
    std::vector<uint8_t> bytes;
    int32_t value;
  } cases[] = {
      {Bytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x05}), 5},
      {Bytes({0x80, 0x00}), 0},
      {Bytes({0x90, 0x80, 0x80, 0x80, 0x01}), 1},  // 2^32 + 1
      {Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}), -1},
  };
  for (const Case& c : cases) {
    TCatalogReader r(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(ReadBer(r), c.value) << Hex(c.bytes);
  }
}

// The scanner reads eight bytes at once where eight remain, byte by byte near the end.
TEST(Ber, ScannerReadsAsTheReaderNearAndFarFromTheEnd) {
  struct Case {
    std::vector<uint8_t> bytes;
    int32_t value;
  } cases[] = {
      {Bytes({0x00}), 0},
      {Bytes({0x7F}), 127},
      {Bytes({0x81, 0x00}), 128},
      {Bytes({0xCE, 0x7E}), 10110},
      {Bytes({0x81, 0x80, 0x00}), 16384},
      {Bytes({0x8F, 0xFF, 0xFF, 0xFF, 0x7F}), -1},
      {Bytes({0x87, 0xFF, 0xFF, 0xFF, 0x7F}), 0x7FFFFFFF},
      {Bytes({0x90, 0x80, 0x80, 0x80, 0x01}), 1},  // 2^32 + 1
      {Bytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x05}), 5},
      {Bytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x07}), 7},  // nine bytes
  };
  for (const Case& c : cases) {
    for (bool padded : {false, true}) {
      std::vector<uint8_t> bytes = c.bytes;
      // The filler makes the eight-byte read possible even for the shortest case. Its high bits
      // are clear, so each filler byte would be an integer of its own, and exactly eight must
      // remain afterwards.
      if (padded) bytes.insert(bytes.end(), 8, 0x01);
      TCatalogScanner s(bytes.data(), bytes.data() + bytes.size());
      // No case expects 99, so a scanner that reports success without storing a value is noticed.
      int32_t v = 99;
      ASSERT_TRUE(s.Ber(v)) << Hex(c.bytes);
      EXPECT_EQ(v, c.value) << Hex(c.bytes) << padded;
      EXPECT_EQ(s.Remaining(), padded ? 8u : 0u) << Hex(c.bytes);
    }
  }
  // Both bytes announce a further group. The scanner reports this by returning false, where the
  // reader throws.
  std::vector<uint8_t> cut = Bytes({0x81, 0x80});
  int32_t v;
  EXPECT_FALSE(TCatalogScanner(cut.data(), cut.data() + cut.size()).Ber(v));
  // The integers are 1, 130, -1, 0, 3, 4 and 5. Skipping four passes 1 + 2 + 5 + 1 = 9 of the
  // twelve bytes; a second skip of four fails because only three integers remain.
  std::vector<uint8_t> sevenBers = Bytes({1, 0x81, 2, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 0, 3, 4, 5});
  TCatalogScanner s(sevenBers.data(), sevenBers.data() + sevenBers.size());
  EXPECT_TRUE(s.SkipBers(4));
  EXPECT_EQ(s.Remaining(), 3u);
  EXPECT_FALSE(s.SkipBers(4));
}

TEST(Ber, EndOfDataInsideAnIntegerIsAReadError) {
  auto bytes = Bytes({0x81, 0x80});
  TCatalogReader r(bytes.data(), bytes.size(), "x.ldb");
  try {
    ReadBer(r);
    FAIL();
  } catch (const ECatalogReadError& e) {
    EXPECT_EQ(e.Text(), kStreamReadError);
    // The offset is where the data ran out, after both bytes, not where the integer began.
    EXPECT_EQ(e.Offset(), 2u);
    EXPECT_NE(std::string(e.what()).find("x.ldb"), std::string::npos);
  }
}

TEST(LcfString, LengthThenBytesAndLengthIsChecked) {
  TCatalogWriter w;
  WriteLcfString(w, "Hi");
  WriteLcfString(w, "");
  EXPECT_EQ(w.Bytes(), Bytes({0x02, 'H', 'i', 0x00}));
  TCatalogReader r(w.Bytes().data(), w.Size());
  EXPECT_EQ(ReadLcfString(r), "Hi");
  EXPECT_EQ(ReadLcfString(r), "");
  // The length promises five bytes but only two follow, so the read must throw rather than return
  // a shortened string.
  auto longer = Bytes({0x05, 'a', 'b'});
  TCatalogReader bad(longer.data(), longer.size());
  EXPECT_THROW(ReadLcfString(bad), ECatalogReadError);
}

TEST(Record, DefaultsAreNotWrittenAndStringsFollowTheirFlag) {
  TQuietRecord quiet;
  EXPECT_EQ(quiet.SaveToBytes(), Bytes({0x00}));

  // Number, Five, Flag and Omitted are at their defaults and leave no chunk. The music chunk is
  // eight bytes long: id 1, length 5, the five characters of "(OFF)" and the nested record's own
  // terminator. The empty list is a one-byte chunk holding the count 0.
  TSampleRecord r;
  // Always-written string, the fixed block, the dynamic block, the nested record and the list.
  EXPECT_EQ(r.SaveToBytes(),
            Cat({Bytes({5, 0}), Bytes({6, 4, 0, 0, 0, 0}), Bytes({7, 0}),
                 Bytes({8, 8, 1, 5, '(', 'O', 'F', 'F', ')', 0}), Bytes({9, 1, 0}), Bytes({0})}));
}

TEST(Record, IntegerChunksCarryTheirBerLength) {
  TSampleRecord r;
  r.Number = 128;
  r.Five = -1;
  auto bytes = r.SaveToBytes();
  // Two chunks make up these eleven bytes: id, length 2 and two data bytes for 128, then id,
  // length 5 and five data bytes for -1.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 11),
            Bytes({1, 2, 0x81, 0x00, 2, 5, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F}));
  TSampleRecord back;
  back.LoadFromBytes(bytes);
  EXPECT_EQ(back.Number, 128);
  EXPECT_EQ(back.Five, -1);
}

TEST(Record, ReaderSkipsWhatIsNotItsFieldOrWronglySized) {
  TSampleRecord populated;
  populated.Number = 9;
  populated.Flag = 1;
  auto base = populated.SaveToBytes();
  // Reading stops at the zero id, so a chunk added behind it would never be seen. Each case puts
  // the terminator back after its extra chunk.
  base.pop_back();  // the terminator
  // The id 2^32 would turn into 0, the terminator, if cut to 32 bits. The overlong boolean holds
  // zeros, so Flag staying 1 shows that its data was not taken.
  struct Case {
    const char* what;
    std::vector<uint8_t> extra;
    uint64_t unknown, wrongSize;
  } cases[] = {
      {"unknown chunk 999", Cat({Ber(999), Bytes({3, 1, 2, 3})}), 1, 0},
      {"unknown chunk id beyond 32 bits", Cat({Ber(uint64_t(1) << 32), Bytes({1, 7})}), 1, 0},
      {"boolean of length 2", Bytes({3, 2, 0, 0}), 0, 1},
      {"fixed block of length 3", Bytes({6, 3, 9, 9, 9}), 0, 1},
  };
  // The fields are as without the extra chunk; an unknown chunk is kept and written back
  // (after the known ones: its id is larger), a wrongly sized known one is dropped.
  for (const Case& c : cases) {
    auto bytes = Cat({base, c.extra, Bytes({0})});
    // The reader is made here, not inside LoadFromBytes, so that its counts of skipped chunks can
    // be looked at after the load.
    TCatalogReader in(bytes.data(), bytes.size());
    TSampleRecord r;
    r.LoadFromStream(in);
    EXPECT_EQ(r.Number, 9) << c.what;
    EXPECT_EQ(r.Flag, 1) << c.what;
    EXPECT_EQ(r.SaveToBytes(), c.unknown ? bytes : populated.SaveToBytes()) << c.what;
    EXPECT_EQ(in.Stats().unknownChunks, c.unknown) << c.what;
    EXPECT_EQ(in.Stats().wrongSizeChunks, c.wrongSize) << c.what;
  }
}

// Five arrives before Number, and Number arrives twice, first as 4 and then as 6.
TEST(Record, ChunksInAnyOrderAndTheLastOneWins) {
  auto bytes = Bytes({2, 1, 9, 1, 1, 4, 1, 1, 6, 0});
  TSampleRecord r;
  r.LoadFromBytes(bytes);
  EXPECT_EQ(r.Number, 6);
  EXPECT_EQ(r.Five, 9);
}

TEST(Record, NestedRecordReadingTooLittleDoesNotDisturbTheOuterRecord) {
  // Chunk 8 holds a music record followed by junk inside the same chunk.
  auto bytes = Bytes({8, 6, 3, 1, 40, 0, 0xEE, 0xEE, 1, 1, 3, 0});
  // The nested record stops at its zero after four of the chunk's six bytes. The outer record must
  // go on from the chunk's stated end; going on from where the nested one stopped would take 0xEE
  // as a chunk id.
  TSampleRecord r;
  r.LoadFromBytes(bytes);
  EXPECT_EQ(r.Music.Volume, 40);
  EXPECT_EQ(r.Number, 3);
}

// Lengths are held to the enclosing chunk, not just to the data: the nested record has 40 after
// it, but its two-byte chunk has already ended. The huge values catch narrowing: 2^31 and 2^63
// turn negative in signed types, and a list count of 2^32 cut to 32 bits would pass as an empty
// list.
TEST(Record, LengthsThatRunPastTheirChunkAreReadErrors) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"chunk length past the data", Bytes({1, 9, 1, 0})},
      {"chunk length 2^31", Cat({Bytes({1}), Ber(uint64_t(1) << 31), Bytes({1, 0})})},
      {"chunk length 2^63", Cat({Bytes({1}), Ber(uint64_t(1) << 63), Bytes({1, 0})})},
      {"integer longer than its chunk", Bytes({1, 1, 0x81, 0x00, 0})},
      {"integer chunk of length 0", Bytes({1, 0, 0})},
      {"nested record without terminator in its chunk", Bytes({8, 2, 3, 1, 40, 0, 0})},
      {"list count larger than its chunk",
       Cat({Bytes({9, 5}), Ber(uint64_t(1) << 32), Bytes({0})})},
      {"no terminator", Bytes({1, 1, 4})},
  };
  for (const Case& c : cases) {
    TSampleRecord r;
    EXPECT_THROW(r.LoadFromBytes(c.bytes), ECatalogReadError) << c.what;
  }
}

TEST(Record, AssignCopiesThroughTheByteForm) {
  TSampleRecord a, b;
  test::Populate(a);
  b.Assign(a);
  EXPECT_EQ(b.SaveToBytes(), a.SaveToBytes());
  // Equal bytes alone would also hold for two untouched records, so the count shows that there was
  // something to copy.
  EXPECT_EQ(b.Names.Count(), 2);
}

TEST(List, IdsSurviveAndFindItemChecksItsIndex) {
  TLcfSwitch list;
  for (int id : {1, 2, 5})
    list.ItemById(id)->Name = "n" + std::to_string(id);
  TLcfSwitch back;
  back.LoadFromBytes(list.SaveToBytes());
  ASSERT_EQ(back.Count(), 3);
  struct Case {
    int id;
    const char* name;
  } cases[] = {{1, "n1"},    {2, "n2"},      {5, "n5"},          {0, nullptr},      {-1, nullptr},
               {3, nullptr}, {500, nullptr}, {INT_MIN, nullptr}, {INT_MAX, nullptr}};
  // Ids have gaps, so id 3 would land on index 2, where item 5 sits; a lookup by position has to
  // compare the id as well. INT_MIN is there because subtracting 1 from it overflows.
  for (const Case& c : cases) {
    TLcfSwitchItem* item = back.FindItem(c.id);
    if (c.name) {
      ASSERT_NE(item, nullptr) << c.id;
      EXPECT_EQ(item->Name, c.name);
    } else {
      EXPECT_EQ(item, nullptr) << c.id;
    }
  }
  EXPECT_EQ(back.ItemAt(3), nullptr);
  EXPECT_EQ(back.ItemAt(-1), nullptr);
  // Get throws for an index out of range where ItemAt returns null.
  EXPECT_THROW(back.Get(3), ELcfNotFound);
}

TEST(List, ItemByIdKeepsOrderAndAddItemAppends) {
  TLcfSwitch list;
  // ItemById creates a missing item at its place in id order and returns the present one for the
  // second 3. AddItem then takes the highest id plus one, 6, or 1 in an empty list.
  for (int id : {5, 1, 3, 3})
    list.ItemById(id);
  list.AddItem();
  std::vector<int> ids;
  for (int i = 0; i < list.Count(); ++i)
    ids.push_back(list.ItemAt(i)->Id());
  EXPECT_EQ(ids, (std::vector<int>{1, 3, 5, 6}));
  TLcfSwitch empty;
  EXPECT_EQ(empty.AddItem()->Id(), 1);
}

TEST(List, DeleteItemRenumbersLaterItems) {
  TLcfSwitch list;
  list.SetCount(3);
  list.ItemAt(2)->Name = "third";
  // The argument is an id, not an index: index 2 would have removed "third". That item moves from
  // id 3 to id 2, so an id noted before a deletion may afterwards mean another item.
  list.DeleteItem(2);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.ItemAt(0)->Id(), 1);
  EXPECT_EQ(list.ItemAt(1)->Id(), 2);
  EXPECT_EQ(list.ItemAt(1)->Name, "third");
  // An id that is not in the list changes nothing.
  list.DeleteItem(9);
  EXPECT_EQ(list.Count(), 2);
}

TEST(List, RepeatedAndUnorderedIdsReadAsIfFoundOneByOne) {
  // Items 4 ("a"), 2 ("b"), 4 ("c"): the repeated id keeps only its last data.
  auto bytes = Bytes({3, 4, 1, 1, 'a', 0, 2, 1, 1, 'b', 0, 4, 0});
  TLcfSwitch list;
  list.LoadFromBytes(bytes);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.ItemAt(0)->Id(), 2);
  EXPECT_EQ(list.ItemAt(0)->Name, "b");
  EXPECT_EQ(list.ItemAt(1)->Id(), 4);
  // The second item 4 is only an id and a terminator, so the name "a" from the first does not
  // survive.
  EXPECT_EQ(list.ItemAt(1)->Name, "");
}

TEST(List, AFailedLoadLeavesTheListEmpty) {
  TLcfSwitch list;
  list.SetCount(4);
  // Item 1 is complete, but item 2 promises a five-byte name and has one byte. Neither the four
  // earlier items nor the finished item 1 may remain after the error.
  auto bytes = Bytes({2, 1, 0, 2, 1, 5, 'x'});
  EXPECT_THROW(list.LoadFromBytes(bytes), ECatalogReadError);
  EXPECT_EQ(list.Count(), 0);
}

}  // namespace
}  // namespace velkor
