// Writes popup texts (damage numbers, words) into a battler's 64×16 popup sheet in one of the
// system graphic's text colours. The game's text drawer takes over this seam once it exists;
// until then a stand-in letters the tools' block font in the system graphic's colour.
#pragma once

#include <string>

#include "graphics/OrvaneSheet.h"

namespace velkor {

class TPopupWriter {
 public:
  virtual ~TPopupWriter() = default;
  // Clears the sheet (transparent, 64×16) and writes the text at its top-left.
  virtual void Write(TOrvaneSheet& sheet, const std::string& text, int color) = 0;
};

TPopupWriter& PopupWriter();
// nullptr puts the stand-in back.
void SetPopupWriter(TPopupWriter* writer);

}  // namespace velkor
