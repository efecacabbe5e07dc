// TLcfWindow: the base of every menu, message and battle window: a window sheet composed from
// the system graphic's background and frame, a cursor and a ring of content rows, scrolled,
// blinked, opened and closed with a vertical squash. TLcfGoldWindow shows the party's gold.
#pragma once

#include <cstdint>
#include <string_view>

#include "graphics/OrvaneSheet.h"
#include "graphics/OrvaneTypes.h"

namespace velkor {

class TOrvaneBoard;
class TLcfSystemGraphic;

// The system graphic windows draw with: the system state's.
TLcfSystemGraphic& WindowGraphic();

class TLcfWindow {
 public:
  TLcfWindow();
  virtual ~TLcfWindow() = default;
  TLcfWindow(const TLcfWindow&) = delete;
  TLcfWindow& operator=(const TLcfWindow&) = delete;

  int ColumnCount = 1;
  TOrvaneSheet WindowSheet, BaseSheet, ContentSheet, BackSheet;
  int X = 0, Y = 0, Width = 0, Height = 0;
  int ColumnWidth = 0;
  int LineHeight = 16;
  int PageRows = 0;
  int LeftMargin = 8;
  int TopMargin = 8;
  int CursorWidth = 0;
  int CursorHeight = 16;
  int ItemCount = 0;
  int Index = 0;
  int TopRow = 0;
  int ScrollOffset = 0;  // pixels of a running smooth scroll, either sign
  bool Active = false;
  bool Focused = false;
  int BlinkCount = 0;
  int OpenStep = 8;   // 1..8 opening, 8 open
  int CloseStep = 0;  // 0 idle, 1..8 closing
  int TickCount = 0;
  int TextTop = 8, TextRowHeight = 16;
  bool NoBackLayer = false;
  bool OwnInput = false;

  virtual TRect ItemRect(int index) const;
  virtual TRect ContentRect(int index) const;
  virtual void DrawItem(int x, int y, int index);
  virtual void ScrollDown();
  virtual void ScrollUp();
  virtual void HandleInput();
  virtual void Compose();
  virtual void CustomInput() {}
  virtual void Refresh();
  virtual void Hide();
  virtual void Close();
  virtual void Update();
  virtual void Draw(TOrvaneBoard& board);
  // Text into the content layer; with immediate (and the first row on top) also straight into
  // the window sheet, so typing shows without a refresh.
  virtual void DrawText(int x, int y, std::string_view text, int color, bool immediate);

  void Setup(int x, int y, int width, int height, bool animate);
  void Open(int x, int y, int width, int height, bool animate);
  bool IsVisible() const { return WindowSheet.Width() > 0; }
  bool IsReady() const { return IsVisible() && CloseStep == 0 && OpenStep == 8; }
  void DrawCell(int index, bool withCursor);
  void SetIndex(int index);
  void SetTopRow(int row);
  void SetActive(bool value);
  void SetFocused(bool value);

  // The rows of the window shown at this moment of opening or closing (all of Height when
  // open): Height less the squash at the top and at the bottom.
  int VisibleHeight() const;

 protected:
  // Rows of the content ring: one more than the page.
  int RingRows() const { return PageRows + 1; }
  // Fills the content cells of one row with index 0 and draws its items.
  void RedrawRow(int row);
};

class TLcfGoldWindow : public TLcfWindow {
 public:
  void Refresh() override;
  void Update() override;
};

}  // namespace velkor
