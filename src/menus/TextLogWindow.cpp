/*
 * Passes each call on to the plain window and keeps a parallel list of texts keyed by position,
 * which Refresh and Hide empty.
 */
#include "menus/TextLogWindow.h"

namespace velkor {

void TLcfTextLogWindow::Refresh() {
  TLcfWindow::Refresh();
  Texts.clear();
}

void TLcfTextLogWindow::Hide() {
  TLcfWindow::Hide();
  Texts.clear();
}

void TLcfTextLogWindow::DrawText(int x, int y, std::string_view text, int color, bool immediate) {
  TLcfWindow::DrawText(x, y, text, color, immediate);
  // The dump keeps the latest text written at a place.
  for (TWindowText& t : Texts)
    if (t.X == x && t.Y == y) {
      t.Text = text;
      t.Color = color;
      return;
    }
  Texts.push_back({x, y, std::string(text), color});
}

// The reference can point into the list, so a later write, Refresh or Hide may invalidate it.
const std::string& TLcfTextLogWindow::TextAt(int x, int y) const {
  static const std::string none;
  for (const TWindowText& t : Texts)
    if (t.X == x && t.Y == y) return t.Text;
  return none;
}

}  // namespace velkor
