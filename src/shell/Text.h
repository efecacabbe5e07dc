// Small text helpers for settings and file names: letter case folded the way the game's code
// page allows.
#pragma once

#include <string>
#include <string_view>

#include "platform/CodePage.h"
#include "shell/Settings.h"

namespace velkor {

using platform::IsLeadByte;

// Equal when the bytes are equal after folding ASCII letters. The second byte of a two-byte
// character is never folded: in 932 "\x83\x61" and "\x83\x41" are two different characters,
// although their second bytes read as 'a' and 'A'.
inline bool SameIgnoringCase(std::string_view a, std::string_view b, int codePage = GameCodePage) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x != y) {
      auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
      if (lower(x) != lower(y)) return false;
      continue;
    }
    // Equal lead bytes: the trail bytes must be equal as they are.
    if (IsLeadByte(x, codePage) && i + 1 < a.size()) {
      ++i;
      if (a[i] != b[i]) return false;
    }
  }
  return true;
}

// The text with ASCII letters made lower case (other bytes unchanged). For keywords and file
// extensions; names from the game compare with SameIgnoringCase.
inline std::string AsciiLower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace velkor
