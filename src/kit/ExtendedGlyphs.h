// The runtime's extended glyphs, drawn by recipe: a 156×48 image of 4 rows of 13 symbols of
// 12×12 (rows: the symbols of A..M, N..Z, a..m, n..z) that messages show with "$" and a letter.
// Ink is every pixel that is not index 0.
#pragma once

#include "kit/IndexedImage.h"

namespace velkor::kit {

IndexedImage DrawExtendedGlyphs();

}  // namespace velkor::kit
