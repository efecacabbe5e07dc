// The window base: cursor movement (wrap, caps, columns, empty lists), the content ring and
// its smooth scroll, the opening squash, the blinking arrows, and the gold window's layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/GameWindows.h"
#include "graphics/OrvaneBoard.h"
#include "support/WindowFixture.h"

namespace velkor {
namespace {

using testing::IndexColor;

// Item i paints a 4-pixel mark of index 60 + i at the start of its row.
class MarkedList : public TLcfWindow {
 public:
  void DrawItem(int x, int y, int index) override {
    ContentSheet.FillRect(TRect::Sized(x, y, 4, LineHeight), 60 + index);
  }
};

class Windows : public testing::WindowFixture {
 protected:
  // A one-column list 64 × 48 (two rows a page) of `items` items, focused.
  void OpenList(int items, int columns = 1) {
    list.ColumnCount = columns;
    list.Open(0, 0, 64 * columns, 48, false);
    list.ItemCount = items;
    list.Refresh();
    list.SetFocused(true);
  }
  void Tick(std::initializer_list<int> buttons = {}) {
    Press(buttons);
    list.Update();
  }

  MarkedList list;
};

TEST_F(Windows, OneColumnWrapsWhileEverythingFitsAndStopsAtTheEndsOtherwise) {
  OpenList(2);
  list.SetIndex(1);
  Tick({ibDown});
  EXPECT_EQ(list.Index, 0);
  Tick({ibUp});
  EXPECT_EQ(list.Index, 1);

  OpenList(5);
  list.SetIndex(4);
  EXPECT_EQ(list.TopRow, 3);
  Tick({ibDown});
  EXPECT_EQ(list.Index, 4);
  list.SetIndex(0);
  Tick({ibUp});
  EXPECT_EQ(list.Index, 0);
}

TEST_F(Windows, TwoColumnsDownFromTheLastFullRowGoesToTheLastItem) {
  OpenList(5, 2);
  list.SetIndex(3);
  Tick({ibDown});
  EXPECT_EQ(list.Index, 4);  // 3 + 2 = 5 is capped at the last item
  EXPECT_EQ(list.TopRow, 1);
  for (int i = 0; i < 3; ++i)
    Tick();  // the smooth scroll takes the input's place until it ends
  Tick({ibLeft});
  EXPECT_EQ(list.Index, 3);
  Tick({ibRight});
  EXPECT_EQ(list.Index, 4);
}

TEST_F(Windows, AnEmptyListKeepsItsCursorOnTheFirstPlace) {
  OpenList(0);
  for (int b : {ibDown, ibUp, ibLeft, ibRight})
    Tick({b});
  EXPECT_EQ(list.Index, 0);
  list.SetIndex(3);
  EXPECT_EQ(list.Index, 0);
  OpenList(0, 2);
  Tick({ibDown});
  Tick({ibRight});
  EXPECT_EQ(list.Index, 0);
}

TEST_F(Windows, SetIndexPastTheEndTakesTheLastItemAndScrollsToIt) {
  OpenList(5);
  list.SetIndex(10);
  EXPECT_EQ(list.Index, 4);
  EXPECT_EQ(list.TopRow, 3);
  // The page shows items 3 and 4: rows at y 8 and 24, the mark at x 8.
  EXPECT_EQ(list.WindowSheet.Pixel(9, 9), 63);
  EXPECT_EQ(list.WindowSheet.Pixel(9, 25), 64);
}

TEST_F(Windows, SmoothScrollReadsTheRingAcrossItsEnd) {
  OpenList(6);
  // The ring has three rows; going down from each top row, after the first tick the offset is
  // -12: the page (y 8..39) shows the last 12 rows of item t, item t + 1, and the first 4
  // rows of item t + 2.
  for (int t = 0; t < 4; ++t) {
    list.SetIndex(t + 1);  // the cursor on the page's last row
    ASSERT_EQ(list.TopRow, t);
    Tick({ibDown});
    ASSERT_EQ(list.TopRow, t + 1);
    ASSERT_EQ(list.ScrollOffset, -12);
    list.Compose();
    EXPECT_EQ(list.WindowSheet.Pixel(9, 8), 60 + t) << t;
    EXPECT_EQ(list.WindowSheet.Pixel(9, 19), 60 + t) << t;
    EXPECT_EQ(list.WindowSheet.Pixel(9, 20), 61 + t) << t;
    EXPECT_EQ(list.WindowSheet.Pixel(9, 36), 62 + t) << t;
    EXPECT_EQ(list.WindowSheet.Pixel(9, 39), 62 + t) << t;
    for (int i = 0; i < 3; ++i)
      Tick();
    EXPECT_EQ(list.ScrollOffset, 0);
    EXPECT_EQ(list.WindowSheet.Pixel(9, 8), 61 + t) << t;
    EXPECT_EQ(list.WindowSheet.Pixel(9, 24), 62 + t) << t;
  }
  // And up from top row 4 (ring row 1) to 3 (ring row 0): offset +12 shows item 3 from its
  // row 12.
  list.SetIndex(4);
  Tick({ibUp});
  ASSERT_EQ(list.TopRow, 3);
  ASSERT_EQ(list.ScrollOffset, 12);
  list.Compose();
  EXPECT_EQ(list.WindowSheet.Pixel(9, 8), 63);
  EXPECT_EQ(list.WindowSheet.Pixel(9, 11), 63);
  EXPECT_EQ(list.WindowSheet.Pixel(9, 12), 64);
  EXPECT_EQ(list.WindowSheet.Pixel(9, 28), 65);
}

TEST_F(Windows, OpeningAndClosingSquashTheWindowByWholeRows) {
  // 80 rows: trunc(80 k) off the top and the bottom, k = (1 - (step - 1) / 7) / 2.
  const int shown[8] = {0, 12, 24, 36, 46, 58, 70, 80};
  list.Open(0, 0, 64, 80, true);
  for (int step = 1; step <= 8; ++step) {
    ASSERT_EQ(list.OpenStep, step);
    board.Clear();
    list.Draw(board);
    int rows = 0;
    for (int y = 0; y < 240; ++y)
      if (board.Pixel(20, y) != 0) ++rows;
    EXPECT_EQ(rows, shown[step - 1]) << "open step " << step;
    list.Update();
  }
  list.Close();
  board.Clear();
  list.Draw(board);
  int rows = 0;
  for (int y = 0; y < 240; ++y)
    if (board.Pixel(20, y) != 0) ++rows;
  EXPECT_EQ(rows, 70);  // close step 1: k = 1 / 14, 5 rows off each end
  for (int i = 0; i < 7; ++i)
    list.Update();
  EXPECT_FALSE(list.IsVisible());
}

TEST_F(Windows, ArrowsBlinkForTwentyTicksOnlyWhileRowsRemain) {
  OpenList(6);
  list.TickCount = 0;
  auto down = [&] {
    board.Clear();
    list.Draw(board);
    return board.Pixel(24, 40) == IndexColor(106);
  };
  auto up = [&] {
    board.Clear();
    list.Draw(board);
    return board.Pixel(24, 0) == IndexColor(105);
  };
  for (int t = 0; t < 80; ++t) {
    list.TickCount = t;
    EXPECT_EQ(down(), t / 20 % 2 == 0) << t;
    EXPECT_FALSE(up()) << t;
  }
  list.SetIndex(5);  // top row 4: items 4 and 5, nothing below
  list.TickCount = 0;
  EXPECT_FALSE(down());
  EXPECT_TRUE(up());
  OpenList(2);
  list.TickCount = 0;
  EXPECT_FALSE(down());
}

// Records what the gold window writes.
class RecordedGold : public TLcfGoldWindow {
 public:
  struct Call {
    int x, y;
    std::string text;
    int color;
  };
  void DrawText(int x, int y, std::string_view text, int color, bool immediate) override {
    calls.push_back({x, y, std::string(text), color});
    TLcfGoldWindow::DrawText(x, y, text, color, immediate);
  }
  std::vector<Call> calls;
};

TEST_F(Windows, GoldWindowPlacesTheGoldAndTheWordFromTheRight) {
  RecordedGold gold;
  gold.Open(232, 0, 88, 32, false);
  // 88 - 6 × 1 - 44 = 38 and 88 - 6 - 8 = 74 for the one-letter word.
  ASSERT_EQ(gold.calls.size(), 2u);
  EXPECT_EQ(gold.calls[0].x, 38);
  EXPECT_EQ(gold.calls[0].text, "     0");
  EXPECT_EQ(gold.calls[0].color, 0);
  EXPECT_EQ(gold.calls[1].x, 74);
  EXPECT_EQ(gold.calls[1].text, "G");
  EXPECT_EQ(gold.calls[1].color, 1);

  // Animated: nothing until it is open, then drawn once.
  gold.calls.clear();
  gold.Open(232, 0, 88, 32, true);
  EXPECT_TRUE(gold.calls.empty());
  for (int i = 0; i < 7; ++i)
    gold.Update();
  EXPECT_EQ(gold.calls.size(), 2u);

  // A long word puts the gold left of the window (x -16 for ten letters): clipped, not
  // written outside the sheet.
  db->Vocabulary.Text(95) = "Sovereigns";
  gold.calls.clear();
  gold.Open(232, 0, 88, 32, false);
  ASSERT_EQ(gold.calls.size(), 2u);
  EXPECT_EQ(gold.calls[0].x, 88 - 60 - 44);
}

}  // namespace
}  // namespace velkor
