// Text on its way out of the program (window caption, message boxes, the terminal): UTF-8,
// made from the game's code-page bytes where it is not UTF-8 already.
#pragma once

#include <string>
#include <string_view>

namespace velkor {

// True when the bytes are well-formed UTF-8 (ASCII included).
bool IsUtf8(std::string_view text);

// Valid UTF-8 is kept as it is (runtime texts and file names on disk already are); otherwise
// the text is read in the code page, and bytes that do not convert become U+FFFD.
std::string DisplayText(const std::string& text, int codePage);

}  // namespace velkor
