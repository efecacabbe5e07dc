// Small text helpers for settings and file names.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace velkor {

// Equal when the bytes are equal after ASCII case folding (bytes above 127 compare as they are,
// so double-byte names are never folded).
inline bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x < 128 && y < 128 ? std::tolower(x) != std::tolower(y) : x != y) return false;
  }
  return true;
}

// The text with ASCII letters made lower case (other bytes unchanged).
inline std::string AsciiLower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace velkor
