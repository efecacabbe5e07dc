// Until the fonts are read: no character has a glyph (the text drawer shows boxes), and a
// space is blank.
#include "platform/FontGlyphs.h"

namespace velkor::platform {

TGlyphMask GlyphMask(std::string_view bytes, int, bool) {
  TGlyphMask mask;
  mask.Found = bytes == " ";
  return mask;
}

void SetFontFolder(const std::string&) {}

}  // namespace velkor::platform
