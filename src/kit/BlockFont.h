// A 5×7 block font of our own for the words and digits the recipes letter into pictures
// (timer and battle digits, the title and game-over words): digits, capitals (small letters
// draw as capitals) and a little punctuation.
#pragma once

#include <string>
#include <vector>

#include "kit/IndexedImage.h"

namespace velkor::kit {

// True when the glyph of c has ink at column x (0..4), row y (0..6). Characters without a glyph
// (and the space) have none.
bool GlyphInk(char c, int x, int y);
// Draws text with every glyph pixel enlarged to sx×sy; the glyphs advance 6 × sx.
void DrawBlockText(IndexedImage& image, int x, int y, const std::string& text, int sx, int sy,
                   uint8_t index);

// A title in block letters, centred across the image at row y: a drop shadow, a top-to-bottom
// gradient through the ramp (light first) with every pixel block lit along its top, a dark rim.
void DrawBlockLogo(IndexedImage& img, const std::string& text, int y, int scale,
                   const std::vector<uint8_t>& ramp, uint8_t rim, uint8_t shadow);

}  // namespace velkor::kit
