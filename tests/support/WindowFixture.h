// A system graphic whose every part has its own palette indices, installed with a headless
// display, input, system state and database, for tests of the text drawer and the windows.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/LD_DataBase.h"
#include "graphics/GR_System.h"
#include "graphics/OrvaneTypes.h"
#include "support/ShellFixture.h"

namespace velkor::testing {

// The crafted graphic's indices:
//   background pixel (x, y): 1 + x + 32 (y mod 2), except (5, 0), which is 0;
//   frame piece (column a, row b) of the 32×32 block: 100 + 4a + b (so the up arrow reads 105,
//   the down arrow 106); cursor frame 0 pieces 150 + 4a + b, frame 1 pieces 200 + 4a + b;
//   timer digit d: 120 + d, the colon 130; every pixel of text colour block c: 20 + c;
//   screen background index 3, shadow index 7.
// Palette entry i shows on a board as IndexColor(i), a different colour for every index.
void CraftSystemSheet(TOrvaneSheet& sheet);
uint16_t IndexColor(int index);

class WindowFixture : public ShellFixture {
 protected:
  WindowFixture();
  ~WindowFixture() override;

  // The keys of the next update: pressed (new presses) and repeated at once, as a first press
  // is; Shift can be held.
  void Press(std::initializer_list<int> buttons, bool shift = false);

  TLcfSystemGraphic& Graphic() { return *system.Graphic; }

  std::unique_ptr<TLcfDataBase> db;
  TOrvaneBoard board{320, 240};

 private:
  TLcfDataBase* savedDataBase_ = nullptr;
  int savedCodePage_ = 0;
};

// Glyph masks for tests: each character found, with one ink pixel at column 0 of row 0
// (and a second at column 11 of row 11 for a double-byte character), or, with Full, every pixel
// of its cell; every request is logged.
struct FakeGlyphs {
  static std::vector<std::string> Log;
  static bool Full;
  static platform::TGlyphMask Mask(std::string_view bytes, int codePage, bool mincho);
};

}  // namespace velkor::testing
