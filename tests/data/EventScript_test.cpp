#include <gtest/gtest.h>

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
  TLcfEventScriptLine line{1, 0, "", {4, 5}};
  EXPECT_EQ(line.Arg(1), 5);
  EXPECT_EQ(line.Arg(2), 0);
  EXPECT_EQ(line.Arg(-1), 0);
  line.SetArg(2, 9);
  line.SetArg(-1, 9);
  EXPECT_EQ(line.ArgCount(), 2);
  TLcfEventScriptList script;
  EXPECT_EQ(script.Line(0), nullptr);
}

TEST(EventScript, ArgumentListsGrowAndShrinkAcrossTheInlineSize) {
  TLcfScriptArgs args;
  for (int n : {1, 3, 4, 10, 4, 3, 0, 7}) {
    std::vector<int32_t> expected;
    for (int i = 0; i < n; ++i)
      expected.push_back(i * 11 - 5);
    TLcfScriptArgs grown = args;
    grown.resize(0);
    for (int32_t v : expected)
      grown.push_back(v);
    EXPECT_EQ(grown.ToVector(), expected) << n;
    TLcfScriptArgs copy = grown, moved = std::move(grown);
    EXPECT_EQ(copy, moved) << n;
    args.resize(static_cast<size_t>(n));  // keeps the common part, new entries 0
    EXPECT_EQ(args.size(), size_t(n));
    args = moved;
    EXPECT_EQ(args.ToVector(), expected) << n;
  }
  args.resize(12);
  EXPECT_EQ(args[6], 61);
  EXPECT_EQ(args[7], 0);
}

TEST(EventScript, BrokenEncodingsAreReadErrors) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"line cut after its code", Bytes({0xCE, 0x7E})},
      {"text longer than the data", Bytes({1, 0, 9, 'a'})},
      {"argument count larger than the data", Bytes({1, 0, 0, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 1})},
      {"argument count of 2^32", Bytes({1, 0, 0, 0x90, 0x80, 0x80, 0x80, 0x00})},
      {"argument cut", Bytes({1, 0, 0, 1, 0x81})},
  };
  for (const Case& c : cases) {
    TLcfEventScriptList script;
    EXPECT_THROW(script.Decode(c.bytes.data(), c.bytes.size()), ECatalogReadError) << c.what;
  }
}

TEST(EventPage, ScriptSizeAndBlockDecideTogether) {
  TLcfEventPageItem cleared;
  ASSERT_EQ(cleared.Script.Count(), 1);
  EXPECT_EQ(cleared.Script.Line(0)->Code, 0);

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
    w.WriteBer(c.size, true);
    w.WriteBer(52);
    w.WriteBer(static_cast<uint32_t>(twoLines.size()));
    w.WriteBytes(twoLines.data(), twoLines.size());
    w.WriteByte(0);
    TLcfEventPageItem page;
    page.LoadFromBytes(w.Bytes());
    EXPECT_EQ(page.Script.Count(), c.lines) << c.what;
  }
}

TEST(EventPage, BrokenScriptErrorNamesTheFileOffset) {
  TCatalogWriter w;
  w.WriteBer(51);
  w.WriteBer(3, true);
  w.WriteBer(52);
  w.WriteBer(3);
  w.WriteBytes("\x01\x00\x09", 3);
  w.WriteByte(0);
  TLcfEventPageItem page;
  try {
    page.LoadFromBytes(w.Bytes(), "Map0003.lmu");
    FAIL();
  } catch (const ECatalogReadError& e) {
    EXPECT_EQ(e.File(), "Map0003.lmu");
    EXPECT_EQ(e.Offset(), 7u);  // the text length, inside chunk 52
  }
}

TEST(MoveRoute, GoldenBytesAndCodeOnlyComparison) {
  TLcfMoveRoute route;
  route.Commands() = {{.Code = 34, .Name = "A", .Index = 3}, {.Code = 12}};
  EXPECT_EQ(route.Encode(), Bytes({0x22, 0x01, 0x41, 0x03, 0x0C}));

  TLcfMoveRoute a, b;
  a.Commands() = {{.Code = 32, .Switch = 1}, {.Code = 35, .SoundName = "x", .Volume = 1}};
  b.Commands() = {{.Code = 32, .Switch = 7}, {.Code = 35, .SoundName = "y", .Volume = 2}};
  EXPECT_TRUE(a.SameCodes(b));
  b.Commands()[1].Code = 33;
  EXPECT_FALSE(a.SameCodes(b));
  b.Commands().pop_back();
  EXPECT_FALSE(a.SameCodes(b));

  TLcfMoveRoute back;
  back.LoadFromBytes(a.SaveToBytes());
  EXPECT_EQ(back.Commands(), a.Commands());
  EXPECT_EQ(back.Repeat, 1);

  std::vector<uint8_t> cut = Bytes({0x23});  // switch-off without its switch
  EXPECT_THROW(back.SetRaw(cut.data(), cut.size()), ECatalogReadError);
}

TEST(EventCondition, ClearedConditionWritesFlagsAndHero) {
  TLcfEventCondition c;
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
    events.Get(1);
    FAIL();
  } catch (const ELcfNotFound& e) {
    EXPECT_STREQ(e.what(), "Event script referenced an event that does not exist.");
  }
}

}  // namespace
}  // namespace velkor
