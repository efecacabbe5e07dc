// TLcfTextLogWindow: a plain window that remembers the texts written on it since its last
// refresh, so the state dump can show what a read-only sheet says without reading pixels.
#pragma once

#include <string>
#include <vector>

#include "graphics/GameWindows.h"

namespace velkor {

struct TWindowText {
  int X = 0, Y = 0;
  std::string Text;
  int Color = 0;
};

class TLcfTextLogWindow : public TLcfWindow {
 public:
  std::vector<TWindowText> Texts;

  void Refresh() override;
  void Hide() override;
  void DrawText(int x, int y, std::string_view text, int color, bool immediate) override;
  // The text written at (x, y), empty when none was.
  const std::string& TextAt(int x, int y) const;
};

}  // namespace velkor
