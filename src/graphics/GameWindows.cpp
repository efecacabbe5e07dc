/*
 * Runs the list windows: opening and closing, cursor movement, row scrolling and drawing.
 * BaseSheet holds the empty window, ContentSheet the items in a ring of rows, and WindowSheet the
 * picture composed from both with the cursor between them; BackSheet carries a translucent
 * background. Setup must size the sheets before anything is drawn. After that Update advances the
 * steps and input once per tick, and Draw puts the result on the board. TLcfGoldWindow adds its
 * text to this cycle.
 */
#include "graphics/GameWindows.h"

#include <algorithm>
#include <cstdio>

#include "data/GameData.h"
#include "data/LD_DataBase.h"
#include "graphics/GR_System.h"
#include "graphics/OrvaneBoard.h"
#include "shell/Errors.h"
#include "shell/MultiInput.h"
#include "world/LGD_System.h"
#include "world/PartyView.h"

namespace velkor {

namespace {

void SizeCleared(TOrvaneSheet& sheet, int width, int height) {
  sheet.SetSize(width, height);
  // Index 0 is the transparent one, so a new sheet starts with nothing on it.
  sheet.FillRect(sheet.BoundsRect(), 0);
}

void TakeSystemPalette(TOrvaneSheet& sheet) {
  sheet.Palette = WindowGraphic().SystemSheet.Palette;
  sheet.UpdatePalette();
}

bool SmallBattleWindows() {
  return GameSystem && GameSystem->Scene == 2 && DataBase && DataBase->Battle.SmallWindows == 1;
}

bool TranslucentWindows() {
  return GameSystem && (GameSystem->Scene == 0 || GameSystem->Scene == 2) && DataBase &&
         DataBase->Battle.TranslucentWindows;
}

void PlaySystemSound(int slot) {
  if (GameSystem) GameSystem->PlaySystemSound(slot);
}

}  // namespace

TLcfSystemGraphic& WindowGraphic() {
  // Drawing cannot go on without the system graphic, so its absence raises an error instead of
  // returning null.
  if (!GameSystem || !GameSystem->Graphic)
    throw EAssertionFailed("GameWindows", "no system graphic");
  return *GameSystem->Graphic;
}

TLcfWindow::TLcfWindow() {
  WindowSheet.Transparent = true;
  ContentSheet.Transparent = true;
  BackSheet.Transparent = true;
}

TRect TLcfWindow::ItemRect(int index) const {
  const int left = index % ColumnCount * ColumnWidth + LeftMargin - 4;
  // Position on the window, relative to TopRow: with lines of 16 and a margin of 8, item 3 of a
  // single column under TopRow 2 lies at 24. The rectangle reaches 4 pixels beyond the item's text
  // on the left, for the cursor.
  const int top = (index / ColumnCount - TopRow) * LineHeight + TopMargin;
  return TRect::Sized(left, top, CursorWidth + 8, CursorHeight);
}

TRect TLcfWindow::ContentRect(int index) const {
  const int left = index % ColumnCount * ColumnWidth + LeftMargin - 4;
  // Position in the ring, independent of TopRow: a row keeps its slot while the view moves, so
  // scrolling needs just the entering row redrawn.
  const int top = index / ColumnCount % RingRows() * LineHeight + TopMargin;
  return TRect::Sized(left, top, CursorWidth + 8, CursorHeight);
}

void TLcfWindow::DrawItem(int, int, int) {}

void TLcfWindow::RedrawRow(int row) {
  for (int c = 0; c < ColumnCount; ++c) {
    const int i = row * ColumnCount + c;
    const TRect r = ContentRect(i);
    // The slot still holds the row that used it before, so it is cleared even when there is no
    // item to draw. Adding 4 below undoes the cursor's overhang.
    ContentSheet.FillRect(r, 0);
    if (i < ItemCount) DrawItem(r.Left + 4, r.Top, i);
  }
}

void TLcfWindow::ScrollDown() {
  // The entering row is drawn with the old TopRow. The offset then starts a full line back, so the
  // picture begins where it was and Update slides it to 0.
  RedrawRow(TopRow + PageRows);
  ++TopRow;
  ScrollOffset = -LineHeight;
}

void TLcfWindow::ScrollUp() {
  RedrawRow(TopRow - 1);
  --TopRow;
  ScrollOffset = LineHeight;
}

void TLcfWindow::HandleInput() {
  // An empty list has no item to move to (the cursor stays on 0, silent).
  if (ItemCount <= 0) return;
  const bool down = GameInput->IsRepeated(ibDown), up = GameInput->IsRepeated(ibUp);
  if (ColumnCount > 1) {
    // With 2 columns, 7 items and 3 visible rows, down from item 5 has no item straight below, but
    // a row is still hidden, so the cursor goes to the last item, 6.
    if (down && (Index < ItemCount - ColumnCount || (TopRow + PageRows) * ColumnCount < ItemCount))
      Index = std::min(Index + ColumnCount, ItemCount - 1);
    if (up && Index >= ColumnCount) Index = std::max(Index - ColumnCount, 0);
    if (GameInput->IsRepeated(ibRight)) Index = std::min(Index + 1, ItemCount - 1);
    if (GameInput->IsRepeated(ibLeft)) Index = std::max(Index - 1, 0);
  } else if (OwnInput) {
    CustomInput();
  } else if (ItemCount > PageRows) {
    if (down) Index = std::min(Index + 1, ItemCount - 1);
    if (up) Index = std::max(Index - 1, 0);
  } else {
    if (down) Index = (Index + 1) % ItemCount;
    if (up) Index = (Index + ItemCount - 1) % ItemCount;
  }
  Index = std::max(Index, 0);
  // Each scroll moves one row, which the steps above do not exceed.
  if (Index < TopRow * ColumnCount) ScrollUp();
  if (Index >= (TopRow + PageRows) * ColumnCount) ScrollDown();
}

// The ring's rows from TopRow (less a running scroll) fill the page; the part past the ring's
// end continues from its start. The offset is taken round the ring, so a scroll back across
// ring row 0 reads the ring's last row rather than the rows above it.
void TLcfWindow::Compose() {
  CopySheetIndices(WindowSheet, 0, 0, BaseSheet, BaseSheet.BoundsRect(), false);
  const int ring = RingRows() * LineHeight, page = PageRows * LineHeight;
  if (ring <= 0 || page <= 0) return;
  const int d = TopRow % RingRows();
  // With a ring of 5 rows of 16, TopRow 5 and offset -16, the start is -16, taken round to 64. The
  // ring's last row is copied first, then 48 pixels from its start to fill a page of 64.
  const int s = ((ScrollOffset + d * LineHeight) % ring + ring) % ring;
  const int h = std::min(ring - s, page);
  CopySheetIndices(WindowSheet, 0, TopMargin, ContentSheet,
                   TRect::Sized(0, TopMargin + s, Width, h), true);
  if (page > h)
    CopySheetIndices(WindowSheet, 0, TopMargin + h, ContentSheet,
                     TRect::Sized(0, TopMargin, Width, page - h), true);
}

void TLcfWindow::Refresh() {
  CopySheetIndices(WindowSheet, 0, 0, BaseSheet, BaseSheet.BoundsRect(), false);
  ContentSheet.FillRect(ContentSheet.BoundsRect(), 0);
  const int first = TopRow * ColumnCount;
  for (int i = first; i < first + PageRows * ColumnCount; ++i) {
    // Cells past the last item are still redrawn, which wipes old text and the cursor from them.
    if (i < ItemCount) {
      const TRect r = ContentRect(i);
      DrawItem(r.Left + 4, r.Top, i);
    }
    DrawCell(i, false);
  }
}

void TLcfWindow::Hide() {
  // Deactivating redraws the cursor's cell, so it must come before the sheets lose their pixels.
  SetActive(false);
  OpenStep = CloseStep = 0;
  WindowSheet.FreePixels();
  BaseSheet.FreePixels();
  ContentSheet.FreePixels();
  BackSheet.FreePixels();
}

void TLcfWindow::Close() {
  if (!IsVisible()) return;
  // The picture is made whole first, because it is only shrunk from here on. Deactivating comes
  // while the window still counts as open, so that the cell can be redrawn.
  Refresh();
  SetActive(false);
  OpenStep = 0;
  CloseStep = 1;
}

void TLcfWindow::Update() {
  ++TickCount;
  if (CloseStep >= 1 && CloseStep <= 8) {
    ++CloseStep;
    // Seven ticks take the step from 1 to 8. If the window was set up again meanwhile, OpenStep is
    // not 0 and the window stays.
    if (CloseStep >= 8) {
      if (OpenStep == 0) Hide();
      CloseStep = 0;
    }
  } else if (OpenStep >= 1 && OpenStep <= 7) {
    ++OpenStep;
  }
  if (!IsReady() || !Active) return;
  // Input waits for a running scroll to end, so the cursor cannot outrun the page.
  if (ScrollOffset == 0) {
    if (Focused) {
      const int old = Index;
      HandleInput();
      if (Index != old) {
        PlaySystemSound(kSoundCursor);
        DrawCell(old, false);
        // Zero makes the test below draw the cursor on its new cell in this same tick. Otherwise
        // it is redrawn every 10 ticks, when its frame changes.
        BlinkCount = 0;
      }
    }
    if (BlinkCount % 10 == 0) DrawCell(Index, true);
    ++BlinkCount;
  }
  if (ScrollOffset != 0) {
    // Moves 4 pixels a tick without passing 0: a line of 15 takes steps of 4, 4, 4 and 3. A scroll
    // begun by the input above takes its first step at once.
    ScrollOffset += ScrollOffset > 0 ? -std::min(4, ScrollOffset) : std::min(4, -ScrollOffset);
    if (ScrollOffset == 0) {
      // Draw composes just while the offset is not 0, so the resting position needs this last
      // composition.
      Compose();
      BlinkCount = 0;
      DrawCell(Index, false);
    }
  }
}

int TLcfWindow::VisibleHeight() const {
  double k;
  if (CloseStep >= 1 && CloseStep <= 7)
    k = CloseStep / 7.0 * 0.5;
  else if (OpenStep <= 0)
    k = 0.5;
  else
    k = (1 - (OpenStep - 1) / 7.0) * 0.5;
  // k is the share hidden at each end. With height 80 and OpenStep 4 it is about 0.286, so 22
  // pixels go from both top and bottom and 36 remain.
  return Height - 2 * static_cast<int>(Height * k);
}

void TLcfWindow::Draw(TOrvaneBoard& board) {
  if (!IsVisible()) return;
  if (ScrollOffset != 0) Compose();
  const int shown = VisibleHeight();
  const TRect dest = TRect::Sized(X, Y + (Height - shown) / 2, Width, shown);
  if (!dest.IsEmpty()) {
    if (!NoBackLayer && BackSheet.Width() > 0 && BackSheet.Opacity < 255)
      board.StretchDraw(dest, BackSheet, BackSheet.BoundsRect());
    board.StretchDraw(dest, WindowSheet, WindowSheet.BoundsRect());
  }
  if (TickCount / 20 % 2 == 0) {
    TLcfSystemGraphic& g = WindowGraphic();
    if (TopRow > 0) g.DrawUpArrow(board, X + Width / 2 - 8, Y);
    if ((TopRow + PageRows) * ColumnCount < ItemCount)
      g.DrawDownArrow(board, X + Width / 2 - 8, Y + Height - 8);
  }
}

void TLcfWindow::DrawText(int x, int y, std::string_view text, int color, bool immediate) {
  WindowGraphic().DrawText(ContentSheet, x, y, text, color);
  // With TopRow 0 the content and window coordinates agree, so the text can be copied straight
  // across. Thirteen rows from y + 2 cover the glyph's 12 and its shadow, and the extra column in
  // width does the same.
  if (immediate && TopRow == 0) {
    const int64_t width = std::min<int64_t>(6 * static_cast<int64_t>(text.size()) + 1, 1 << 20);
    CopySheetIndices(WindowSheet, x, y + 2, ContentSheet,
                     TRect::Sized(x, y + 2, static_cast<int>(width), 13), true);
  }
}

void TLcfWindow::Setup(int x, int y, int width, int height, bool animate) {
  TLcfSystemGraphic& g = WindowGraphic();
  const bool small = SmallBattleWindows();
  // The column count is the caller's setting and is kept; most other layout fields are reset here.
  ColumnCount = std::max(ColumnCount, 1);
  X = x;
  Y = y;
  Width = std::max(width, 0);
  Height = std::max(height, 0);
  ColumnWidth = Width / ColumnCount;
  LineHeight = small ? 15 : 16;
  // The 16 pixels of border are taken off first: height 80 gives 4 rows with either line height.
  PageRows = std::max(0, (Height - 16) / LineHeight);
  LeftMargin = 8;
  TopMargin = small ? 3 : 8;
  CursorWidth = ColumnWidth - 16;
  CursorHeight = small ? 14 : 16;
  ItemCount = PageRows;
  Index = 0;
  TopRow = 0;
  ScrollOffset = 0;
  Active = Focused = false;
  BlinkCount = 0;
  OpenStep = animate ? 1 : 8;
  if (CloseStep == 1) CloseStep = 0;
  TextTop = 8;
  TextRowHeight = 16;
  NoBackLayer = GameSystem && GameSystem->MessageTransparent != 0;
  SizeCleared(WindowSheet, Width, Height);
  SizeCleared(BaseSheet, Width, Height);
  // One line higher than the window, to hold a row entering the view during a scroll.
  SizeCleared(ContentSheet, Width, Height + LineHeight);
  SizeCleared(BackSheet, Width, Height);
  TakeSystemPalette(WindowSheet);
  WindowSheet.Transparent = ContentSheet.Transparent = BackSheet.Transparent = true;
  if (TranslucentWindows()) {
    // Only the frame goes into the window sheet; the background goes into BackSheet, which Draw
    // lays underneath at opacity 160.
    g.DrawWindowFrame(WindowSheet, 0, 0, Width, Height);
    TakeSystemPalette(BackSheet);
    BackSheet.Opacity = 160;
    g.DrawWindowBackground(BackSheet, 0, 0, Width, Height);
  } else {
    BackSheet.Opacity = 255;
    g.DrawWindow(WindowSheet, 0, 0, Width, Height);
  }
  // Kept as the clean copy that DrawCell and Compose erase with, so it must be taken before any
  // item or cursor is drawn.
  CopySheetIndices(BaseSheet, 0, 0, WindowSheet, WindowSheet.BoundsRect(), false);
  BaseSheet.Palette = WindowSheet.Palette;
  BaseSheet.UpdatePalette();
}

void TLcfWindow::Open(int x, int y, int width, int height, bool animate) {
  Setup(x, y, width, height, animate);
  Refresh();
}

void TLcfWindow::DrawCell(int index, bool withCursor) {
  if (!IsVisible()) return;
  const TRect r = ItemRect(index);
  CopySheetIndices(WindowSheet, r.Left, r.Top, BaseSheet, r, false);
  // The cursor goes between background and text. It blinks with focus and holds frame 1 without
  // it.
  if (Active && withCursor)
    WindowGraphic().DrawCursor(WindowSheet, r, Focused ? BlinkCount / 10 % 2 : 1);
  CopySheetIndices(WindowSheet, r.Left, r.Top, ContentSheet, ContentRect(index), true);
}

void TLcfWindow::SetIndex(int index) {
  DrawCell(Index, false);
  // With no items the cursor stays on item 0.
  Index = std::max(0, std::min(index, ItemCount - 1));
  const int row = Index / ColumnCount;
  if (row < TopRow)
    SetTopRow(row);
  else if (row >= TopRow + PageRows)
    SetTopRow(row - PageRows + 1);
}

void TLcfWindow::SetTopRow(int row) {
  TopRow = std::max(row, 0);
  Refresh();
}

void TLcfWindow::SetActive(bool value) {
  Active = value;
  // Focus implies being active, so it is dropped here, and SetFocused(true) activates. Taking
  // focus away leaves the window active with a still cursor.
  if (!value) Focused = false;
  BlinkCount = 0;
  DrawCell(Index, true);
}

void TLcfWindow::SetFocused(bool value) {
  Focused = value;
  if (value) Active = true;
  BlinkCount = 0;
  DrawCell(Index, true);
}

void TLcfGoldWindow::Refresh() {
  TLcfWindow::Refresh();
  if (!IsReady()) return;
  const std::string& word = DataBase ? DataBase->Vocabulary.Text(95) : std::string();
  const int l = static_cast<int>(std::min<size_t>(word.size(), 1000));
  char gold[16];
  std::snprintf(gold, sizeof gold, "%6d", static_cast<int>(Party().Gold()));
  // Right-aligned: the word ends 8 pixels from the edge and the amount's 36 pixels end where it
  // starts. At width 88 with a one-byte word, they start at 38 and 74.
  DrawText(Width - 6 * l - 44, 8, gold, 0, true);
  DrawText(Width - 6 * l - 8, 8, word, 1, true);
}

void TLcfGoldWindow::Update() {
  const bool ready = IsReady();
  TLcfWindow::Update();
  // Refresh writes the amount just when the window is ready, so an animated opening needs this
  // second call once it completes.
  if (IsReady() != ready) Refresh();
}

}  // namespace velkor
