// Glyphs of the system's fonts as 12×12 monochrome masks: the one door between the text drawer
// and the font files installed on the system.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace velkor::platform {

// One character cell. Row r holds columns 0..11 as bits 11..0 (bit 11 is column 0); row 10 is
// the baseline. A single-byte character keeps only columns 0..5.
struct TGlyphMask {
  bool Found = false;  // false: no installed font has the character; the caller draws a box
  std::array<uint16_t, 12> Rows{};
};

// The mask of one character, given as its bytes in the game's code page (one byte, or a lead
// and a trail byte), from the Gothic faces or, with mincho, the Mincho faces. Results are
// cached; a font file that is not installed counts as empty and is named once on standard
// error with the package that brings it.
TGlyphMask GlyphMask(std::string_view bytes, int codePage, bool mincho);

// Folder searched first for the font files (the user settings' FontFolder or
// VELKOR_FONT_DIR); empty for the system folders only. Clears the cache.
void SetFontFolder(const std::string& folder);

// The path of the font file that gave the character's mask, empty when none has it: for
// diagnostics and tests.
std::string GlyphFontFile(std::string_view bytes, int codePage, bool mincho);

// The folder the system's font packages install into (/usr/share/fonts; empty restores it).
// Tests point it at an empty folder to see every font missing. Clears the cache.
void SetSystemFontFolder(const std::string& folder);

}  // namespace velkor::platform
