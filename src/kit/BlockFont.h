// A 5×7 block font of our own for the words and digits the recipes letter into pictures
// (timer and battle digits, the title and game-over words): digits, capitals (small letters
// draw as capitals) and a little punctuation.
#pragma once

#include <string>

#include "kit/IndexedImage.h"

namespace velkor::kit {

// True when the glyph of c has ink at column x (0..4), row y (0..6). Characters without a glyph
// (and the space) have none.
bool GlyphInk(char c, int x, int y);
// Draws text with every glyph pixel enlarged to sx×sy; the glyphs advance 6 × sx.
void DrawBlockText(IndexedImage& image, int x, int y, const std::string& text, int sx, int sy,
                   uint8_t index);

}  // namespace velkor::kit
