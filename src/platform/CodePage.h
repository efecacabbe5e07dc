// Conversion of game text between the game's code page and UTF-8 (for file names on disk and
// for readable dumps). Game strings themselves stay bytes in their code page.
#pragma once

#include <string>

namespace velkor::platform {

// Converts bytes of a code page (932, 1252, …; 65001 is UTF-8) to UTF-8; false when they do
// not convert.
bool CodePageToUtf8(const std::string& bytes, int codePage, std::string& utf8);

// The reverse: UTF-8 text to bytes of the code page; false when some character has no byte form.
bool Utf8ToCodePage(const std::string& utf8, int codePage, std::string& bytes);

}  // namespace velkor::platform
