/*
 * Checks how event scripts, event pages, move routes, conditions and events are stored, against
 * byte strings written by hand. Good bytes are decoded and, in several tests, encoded again;
 * broken bytes must give a read error with the right text and offset. ExpectReadErrors runs the
 * broken cases for both scripts and move routes, and LongArgumentLines feeds the two tests on who
 * owns a line's arguments after copies, moves and growth.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "data/LD_CommonEvent.h"
#include "data/LD_Event.h"
#include "data/LD_MonGroup.h"
#include "data/LD_MoveRoute.h"
#include "support/CatalogPopulate.h"

namespace velkor {
namespace {

using test::Bytes;
using test::Hex;

TEST(EventScript, GoldenBytes) {
  // A line is stored as its code, a second number, the text's length and bytes, the argument count
  // and the arguments. Numbers take seven bits a byte, highest first, with the top bit set on all
  // but the last byte: 0xCE 0x7E is 78 * 128 + 126 = 10110. A negative number is written as its
  // unsigned 32-bit value, so -1 takes five bytes.
  struct Case {
    const char* what;
    TLcfEventScriptLine line;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"message line", {10110, 0, "Hi", {}}, Bytes({0xCE, 0x7E, 0x00, 0x02, 'H', 'i', 0x00})},
      {"negative argument", {1, 2, "", {-1}}, Bytes({1, 2, 0, 1, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F})},
      {"end line", {}, Bytes({0, 0, 0, 0})},
  };
  for (const Case& c : cases) {
    TLcfEventScriptList script;
    script.Append(c.line);
    EXPECT_EQ(script.Encode(), c.bytes) << c.what << ": " << Hex(script.Encode());
    TLcfEventScriptList back;
    back.Decode(c.bytes.data(), c.bytes.size());
    ASSERT_EQ(back.Count(), 1) << c.what;
    EXPECT_EQ(*back.Line(0), c.line) << c.what;
  }
}

TEST(EventScript, ArgumentsOutsideTheLineReadZeroAndIgnoreWrites) {
  // Two arguments, so index 2 is the first one outside. Reading there gives 0, and writing does
  // not lengthen the list.
  TLcfEventScriptLine line{1, 0, "", {4, 5}};
  EXPECT_EQ(line.Arg(1), 5);
  EXPECT_EQ(line.Arg(2), 0);
  EXPECT_EQ(line.Arg(-1), 0);
  line.SetArg(2, 9);
  line.SetArg(-1, 9);
  EXPECT_EQ(line.ArgCount(), 2);
  TLcfEventScriptList script;
  // An index past the last line gives null, so callers have to check before they use the line.
  EXPECT_EQ(script.Line(0), nullptr);
}

TEST(EventScript, ArgumentListsGrowAndShrinkAcrossTheInlineSize) {
  TLcfScriptArgs args;
  // The sizes rise to 10, fall to 0 and rise again, and args carries over from round to round, so
  // each step starts from the storage the previous size left behind.
  for (int n : {1, 3, 4, 10, 4, 3, 0, 7}) {
    std::vector<int32_t> expected;
    for (int i = 0; i < n; ++i)
      expected.push_back(i * 11 - 5);
    // Starts as a copy of the last round's list and is emptied, so the values are added to storage
    // already used, not to a new list.
    TLcfScriptArgs grown = args;
    grown.resize(0);
    for (int32_t v : expected)
      grown.push_back(v);
    EXPECT_EQ(grown.ToVector(), expected) << n;
    // The copy is initialised before the move, so it still sees the full list.
    TLcfScriptArgs copy = grown, moved = std::move(grown);
    EXPECT_EQ(copy, moved) << n;
    args.resize(static_cast<size_t>(n));  // keeps the common part, new entries 0
    EXPECT_EQ(args.size(), size_t(n));
    args = moved;
    EXPECT_EQ(args.ToVector(), expected) << n;
  }
  // The last round left seven values, the seventh being 6 * 11 - 5 = 61. Growing to 12 must keep
  // it and fill the new places with 0.
  args.resize(12);
  EXPECT_EQ(args[6], 61);
  EXPECT_EQ(args[7], 0);
}

// Broken bytes and the read error they give: its text and its offset in the data. A value cut
// short fails at the end of the data; a length or count too large fails where it starts.
struct BrokenCase {
  const char* what;
  std::vector<uint8_t> bytes;
  // Counted from the start of bytes; the check adds the 100 at which the data is said to stand.
  uint64_t offset;
  const char* error;
};
constexpr const char* kCut = "Stream read error";
constexpr const char* kTextPastEnd = "string length runs past the end of its data";

// Decodes each case's bytes as if they stood at offset 100 of a map file.
void ExpectReadErrors(
    const std::vector<BrokenCase>& cases,
    const std::function<void(const std::vector<uint8_t>&, const std::string&, uint64_t)>& decode) {
  for (const BrokenCase& c : cases) {
    try {
      decode(c.bytes, "Map0002.lmu", 100);
      // Reached only when the broken bytes were decoded without an error.
      ADD_FAILURE() << c.what;
    } catch (const ECatalogReadError& e) {
      EXPECT_EQ(e.Text(), c.error) << c.what;
      EXPECT_EQ(e.Offset(), 100 + c.offset) << c.what;
      EXPECT_EQ(e.File(), "Map0002.lmu") << c.what;
    }
  }
}

TEST(EventScript, BrokenEncodingsAreReadErrors) {
  const char* count = "script line argument count runs past its data";
  // In the second case bytes 0 and 1 are the code and the second number, and byte 2 states nine
  // characters where one is left, so the error points at 2. A count of 2^32 would become 0 if cut
  // to 32 bits and pass as a line without arguments; it must be refused at offset 3, where the
  // count starts.
  ExpectReadErrors(
      {
          {"line cut after its code", Bytes({0xCE, 0x7E}), 2, kCut},
          {"text longer than the data", Bytes({1, 0, 9, 'a'}), 2, kTextPastEnd},
          {"argument count larger than the data", Bytes({1, 0, 0, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 1}),
           3, count},
          {"argument count of 2^32", Bytes({1, 0, 0, 0x90, 0x80, 0x80, 0x80, 0x00}), 3, count},
          {"argument cut", Bytes({1, 0, 0, 1, 0x81}), 5, kCut},
          {"second line's text cut", Bytes({0, 0, 0, 0, 7, 1, 4, 'a', 'b'}), 6, kTextPastEnd},
      },
      [](const std::vector<uint8_t>& bytes, const std::string& file, uint64_t offset) {
        TLcfEventScriptList script;
        script.Decode(bytes.data(), bytes.size(), file, offset);
      });
}

// Lines of four and five arguments: 1 0 "" [1 2 3 4], 2 1 "ab" [-1 5 6 7 8], the end line.
std::vector<uint8_t> LongArgumentLines() {
  return Bytes({1,    0,    0,    4,    1,    2, 3, 4, 2, 1, 2, 'a', 'b', 5,
                0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 5, 6, 7, 8, 0, 0, 0,   0});
}

TEST(EventScript, DecodedLongArgumentListsOutliveTheirScript) {
  const TLcfEventScriptLine first{1, 0, "", {1, 2, 3, 4}}, second{2, 1, "ab", {-1, 5, 6, 7, 8}};
  std::vector<uint8_t> bytes = LongArgumentLines();
  TLcfEventScriptList copied, assigned;
  TLcfEventScriptLine movedOut;
  TLcfScriptArgs movedArgs;
  {
    // On the heap, so that it can be destroyed while the copies and moved parts live on. They must
    // then own their arguments or keep the memory alive.
    auto script = std::make_unique<TLcfEventScriptList>();
    script->Decode(bytes.data(), bytes.size());
    ASSERT_EQ(script->Count(), 3);
    EXPECT_EQ(*script->Line(0), first);
    EXPECT_EQ(*script->Line(1), second);
    copied = TLcfEventScriptList(*script);
    assigned = *script;
    // Taken after both copies are made, as it empties lines of the script that was copied.
    movedOut = std::move(*script->Line(1));
    movedArgs = std::move(script->Line(0)->Args);
    // The script itself moves with its lines, then goes.
    TLcfEventScriptList moved = std::move(*script);
    script.reset();
    // Only the end line is looked at, since the other two lines had their contents moved out
    // above.
    EXPECT_EQ(moved.Line(2)->Code, 0);
  }
  // Runs after the script and the list it moved into are both gone, so arguments still held in
  // their memory would show here.
  for (const TLcfEventScriptList* list : {&copied, &assigned}) {
    ASSERT_EQ(list->Count(), 3);
    EXPECT_EQ(*list->Line(0), first);
    EXPECT_EQ(*list->Line(1), second);
  }
  EXPECT_EQ(movedOut, second);
  EXPECT_EQ(movedArgs, first.Args);
}

TEST(EventScript, DecodedLongArgumentListsGrowWithoutTouchingTheirNeighbours) {
  std::vector<uint8_t> bytes = LongArgumentLines();
  TLcfEventScriptList script;
  script.Decode(bytes.data(), bytes.size());
  script.Line(0)->Args.resize(6);
  script.Line(0)->Args[5] = 60;
  script.Line(1)->Args[0] = 50;
  script.Line(1)->SetArgCount(4);
  // Many more lines: the list of lines moves to larger memory.
  for (int i = 0; i < 100; ++i)
    script.Append({3, 0, "", {i, i, i, i}});
  ASSERT_EQ(script.Count(), 103);
  EXPECT_EQ(script.Line(0)->Args, (TLcfScriptArgs{1, 2, 3, 4, 0, 60}));
  EXPECT_EQ(script.Line(1)->Args, (TLcfScriptArgs{50, 5, 6, 7}));
  EXPECT_EQ(script.Line(102)->Args, (TLcfScriptArgs{99, 99, 99, 99}));
  // Decoding again replaces every line.
  script.Decode(bytes.data(), bytes.size());
  ASSERT_EQ(script.Count(), 3);
  EXPECT_EQ(script.Line(1)->Args, (TLcfScriptArgs{-1, 5, 6, 7, 8}));
}

TEST(EventPage, ScriptSizeAndBlockDecideTogether) {
  // A cleared page is not empty: its script holds the end line, code 0.
  TLcfEventPageItem cleared;
  ASSERT_EQ(cleared.Script.Count(), 1);
  EXPECT_EQ(cleared.Script.Line(0)->Code, 0);

  // Two lines of five and four bytes: code 10110 in two bytes with three zeros, then the end line.
  std::vector<uint8_t> twoLines = Bytes({0xCE, 0x7E, 0, 0, 0, 0, 0, 0, 0});
  struct Case {
    const char* what;
    int size;
    int lines;
  } cases[] = {{"size 0 means no lines", 0, 0},
               {"size matches", 9, 2},
               {"size of the first line only", 5, 1},
               {"size larger than the block", 500, 2}};
  for (const Case& c : cases) {
    TCatalogWriter w;
    w.WriteBer(51);
    // Passing true puts the value's own byte length in front, so 9 is written as 1, 9. Chunk 51 is
    // the script's size in bytes and chunk 52 the script itself.
    w.WriteBer(c.size, true);
    w.WriteBer(52);
    w.WriteBer(static_cast<uint32_t>(twoLines.size()));
    w.WriteBytes(twoLines.data(), twoLines.size());
    w.WriteByte(0);
    TLcfEventPageItem page;
    page.LoadFromBytes(w.Bytes());
    // The smaller of size and block decides: 5 keeps the first line only, while 500 reads just the
    // nine bytes there are.
    EXPECT_EQ(page.Script.Count(), c.lines) << c.what;
  }
}

TEST(EventPage, ScriptBlockMayComeBeforeItsSizeAndTheLastBlockCounts) {
  // A message line (code 10110), then the end line.
  std::vector<uint8_t> twoLines = Bytes({0xCE, 0x7E, 0, 0, 0, 0, 0, 0, 0});
  std::vector<uint8_t> endLine = Bytes({0, 0, 0, 0});
  // Writes the length as a single byte, so it serves only for scripts under 128 bytes; size below
  // has the same limit.
  const auto block = [](const std::vector<uint8_t>& script) {
    std::vector<uint8_t> chunk = Bytes({52, static_cast<int>(script.size())});
    chunk.insert(chunk.end(), script.begin(), script.end());
    return chunk;
  };
  const auto size = [](int n) { return Bytes({51, 1, n}); };
  struct Case {
    const char* what;
    std::vector<std::vector<uint8_t>> chunks;
    int lines;
    int firstCode;
  } cases[] = {
      {"block, then its size", {block(twoLines), size(9)}, 2, 10110},
      {"block, then the size of its first line", {block(twoLines), size(5)}, 1, 10110},
      {"two blocks", {size(9), block(endLine), block(twoLines)}, 2, 10110},
      {"two blocks, the end line last", {size(9), block(twoLines), block(endLine)}, 1, 0},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes;
    for (const std::vector<uint8_t>& chunk : c.chunks)
      bytes.insert(bytes.end(), chunk.begin(), chunk.end());
    bytes.push_back(0);
    TLcfEventPageItem page;
    page.LoadFromBytes(bytes);
    ASSERT_EQ(page.Script.Count(), c.lines) << c.what;
    EXPECT_EQ(page.Script.Line(0)->Code, c.firstCode) << c.what;
    // Written again, the page holds what was decoded.
    TLcfEventPageItem back;
    // Shows that the size written matches the lines kept, even where the stated size had cut the
    // script.
    back.LoadFromBytes(page.SaveToBytes());
    EXPECT_EQ(back.Script.Lines(), page.Script.Lines()) << c.what;
  }
}

TEST(EventPage, BrokenScriptErrorNamesTheFileOffset) {
  TCatalogWriter w;
  w.WriteBer(51);
  w.WriteBer(3, true);
  w.WriteBer(52);
  w.WriteBer(3);
  // The length is passed because the text has a zero in it. The line has code 1, second number 0
  // and a text of nine characters that are not there.
  w.WriteBytes("\x01\x00\x09", 3);
  w.WriteByte(0);
  TLcfEventPageItem page;
  try {
    page.LoadFromBytes(w.Bytes(), "Map0003.lmu");
    FAIL();
  } catch (const ECatalogReadError& e) {
    EXPECT_EQ(e.File(), "Map0003.lmu");
    // Counted from the start of the record: 51, 1, 3 take offsets 0 to 2, 52 and its length 3 and
    // 4, and the script begins at 5.
    EXPECT_EQ(e.Offset(), 7u);  // the text length, inside chunk 52
  }
}

TEST(MoveRoute, GoldenBytesAndCodeOnlyComparison) {
  TLcfMoveRoute route;
  route.Commands() = {{.Code = 34, .Name = "A", .Index = 3}, {.Code = 12}};
  // Code 34 is followed by the name's length, the name and the index; code 12 stands alone with no
  // parameters.
  EXPECT_EQ(route.Encode(), Bytes({0x22, 0x01, 0x41, 0x03, 0x0C}));

  TLcfMoveRoute a, b;
  a.Commands() = {{.Code = 32, .Switch = 1}, {.Code = 35, .SoundName = "x", .Volume = 1}};
  b.Commands() = {{.Code = 32, .Switch = 7}, {.Code = 35, .SoundName = "y", .Volume = 2}};
  // The switch, sound name and volume differ, but the codes are 32 and 35 in both.
  EXPECT_TRUE(a.SameCodes(b));
  b.Commands()[1].Code = 33;
  EXPECT_FALSE(a.SameCodes(b));
  b.Commands().pop_back();
  // b is now the first command of a alone: a route that only begins like the other is not the
  // same.
  EXPECT_FALSE(a.SameCodes(b));

  TLcfMoveRoute back;
  back.LoadFromBytes(a.SaveToBytes());
  EXPECT_EQ(back.Commands(), a.Commands());
  EXPECT_EQ(back.Repeat, 1);

  std::vector<uint8_t> cut = Bytes({0x23});  // play sound without its sound
  EXPECT_THROW(back.SetRaw(cut.data(), cut.size()), ECatalogReadError);
}

TEST(MoveRoute, BrokenEncodingsNameTheirOffset) {
  // The first case has a whole command 12 and then 0x20 with its switch missing, so the error lies
  // at the end, offset 2. The sound name's length at offset 1 is too large for the data and is
  // reported there instead.
  ExpectReadErrors(
      {
          {"switch-on without its switch", Bytes({12, 0x20}), 2, kCut},
          {"sound name past the end", Bytes({0x23, 5, 'a'}), 1, kTextPastEnd},
          {"graphic without its index", Bytes({0x22, 1, 'A'}), 3, kCut},
          {"code cut", Bytes({12, 0x81}), 2, kCut},
      },
      [](const std::vector<uint8_t>& bytes, const std::string& file, uint64_t offset) {
        TLcfMoveRoute route;
        route.SetRaw(bytes.data(), bytes.size(), file, offset);
      });
}

TEST(MoveRoute, BlockMayComeBeforeItsSize) {
  // Commands 12 and 13 in chunk 12; chunk 11 states one byte, chunk 21 no repeat.
  TLcfMoveRoute route;
  // The number 12 appears in two roles: first as the chunk's id, then as a command in it. The size
  // 1 comes after the block and must still cut it to one command.
  route.LoadFromBytes(Bytes({12, 2, 12, 13, 11, 1, 1, 21, 1, 0, 0}));
  ASSERT_EQ(route.Count(), 1);
  EXPECT_EQ(route.Command(0)->Code, 12);
  EXPECT_EQ(route.Repeat, 0);
  // Loaded into the same route again, this time without chunk 21: the repeat goes back to 1 and
  // does not keep the 0 from before.
  route.LoadFromBytes(Bytes({12, 2, 12, 13, 11, 1, 2, 0}));
  ASSERT_EQ(route.Count(), 2);
  EXPECT_EQ(route.Command(1)->Code, 13);
  EXPECT_EQ(route.Repeat, 1);
}

TEST(EventCondition, ClearedConditionWritesFlagsAndHero) {
  TLcfEventCondition c;
  // Chunk 1 with one byte 0, chunk 7 with one byte 1, then the closing 0. Both are written
  // although nothing was changed.
  EXPECT_EQ(c.SaveToBytes(), Bytes({1, 1, 0, 7, 1, 1, 0}));
  // Hero 0 is the unwritten default but not the cleared value: it must still survive.
  c.HeroId = 0;
  TLcfEventCondition back;
  back.LoadFromBytes(c.SaveToBytes());
  EXPECT_EQ(back.HeroId, 0);
}

TEST(Event, ClearedRecordsHoldTheirFirstPage) {
  TLcfEventItem ev;
  ASSERT_EQ(ev.Pages.Count(), 1);
  EXPECT_EQ(ev.Pages.Get(1).CharDirection, 2);
  EXPECT_EQ(ev.Pages.Get(1).CharPattern, 1);
  TLcfCommonEventItem common;
  EXPECT_EQ(common.Trigger, TLcfCommonEventItem::kCalled);
  try {
    ev.Pages.Get(2);
    FAIL();
  } catch (const ELcfNotFound& e) {
    EXPECT_STREQ(e.what(), "Event script referenced an event page that does not exist.");
  }
  TLcfEvent events;
  try {
    // A new event list holds no events, so even id 1 fails, unlike an event's own page list with
    // its first page.
    events.Get(1);
    FAIL();
  } catch (const ELcfNotFound& e) {
    EXPECT_STREQ(e.what(), "Event script referenced an event that does not exist.");
  }
}

TEST(Event, AnEventReadWithoutItsPagesHoldsTheFirstPage) {
  // Lists of one event (count 1, id 1), its chunks, the end of the event.
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int pages;
    int scriptLines;  // of page 1
  } cases[] = {
      {"no pages chunk: the cleared first page", Bytes({1, 1, 1, 1, 'A', 0}), 1, 1},
      {"a pages chunk of no pages", Bytes({1, 1, 5, 1, 0, 0}), 0, 0},
      {"a page without a script block", Bytes({1, 1, 5, 3, 1, 1, 0, 0}), 1, 0},
      {"a page with the end line", Bytes({1, 1, 5, 12, 1, 1, 51, 1, 4, 52, 4, 0, 0, 0, 0, 0, 0}), 1,
       1},
  };
  // Chunk 5 holds the pages. In the second case its single byte is a page count of 0. In the third
  // its three bytes are one page, id 1 and the page's end, so the page has no script lines, while
  // a cleared page has one. The fourth adds size 4 and the four zeros of the end line, which gives
  // one line again.
  for (const Case& c : cases) {
    TLcfEvent events;
    events.LoadFromBytes(c.bytes);
    ASSERT_EQ(events.Count(), 1) << c.what;
    const TLcfEventItem& ev = events.Get(1);
    ASSERT_EQ(ev.Pages.Count(), c.pages) << c.what;
    // Without pages there is no page 1, and Get(1) would throw.
    if (!c.pages) continue;
    EXPECT_EQ(ev.Pages.Get(1).Script.Count(), c.scriptLines) << c.what;
    // None of the cases stores a direction, so 2 has to come from the page's defaults, also when
    // the page was read from bytes.
    EXPECT_EQ(ev.Pages.Get(1).CharDirection, 2) << c.what;
  }
}

}  // namespace
}  // namespace velkor
