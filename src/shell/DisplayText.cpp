#include "shell/DisplayText.h"

#include "platform/CodePage.h"
#include "shell/Text.h"

namespace velkor {

namespace {

// Length of the UTF-8 sequence starting at text[i], or 0 when none starts there.
size_t Utf8SequenceAt(std::string_view text, size_t i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char b = byte(i);
  if (b < 0x80) return 1;
  size_t length;
  unsigned char low = 0x80, high = 0xBF;  // bounds of the second byte
  if (b >= 0xC2 && b <= 0xDF) {
    length = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    length = 3;
    if (b == 0xE0) low = 0xA0;   // no overlong forms
    if (b == 0xED) high = 0x9F;  // no surrogates
  } else if (b >= 0xF0 && b <= 0xF4) {
    length = 4;
    if (b == 0xF0) low = 0x90;
    if (b == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (size_t k = 2; k < length; ++k)
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  return length;
}

}  // namespace

bool IsUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    size_t n = Utf8SequenceAt(text, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string DisplayText(const std::string& text, int codePage) {
  if (IsUtf8(text)) return text;
  std::string utf8;
  if (platform::CodePageToUtf8(text, codePage, utf8)) return utf8;
  // Some character has no meaning in the code page: convert one character at a time.
  std::string out;
  for (size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      out += text[i++];
      continue;
    }
    size_t n =
        IsLeadByte(static_cast<unsigned char>(text[i]), codePage) && i + 1 < text.size() ? 2 : 1;
    std::string one;
    out += platform::CodePageToUtf8(text.substr(i, n), codePage, one) ? one : "\xEF\xBF\xBD";
    i += n;
  }
  return out;
}

}  // namespace velkor
