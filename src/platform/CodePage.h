// Conversion of game text between the game's code page and UTF-8 (for file names on disk and
// for readable dumps), and the code pages a game may be read in. Game strings themselves stay
// bytes in their code page.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velkor::platform {

// True when the byte starts a two-byte character in the code page (932, 936, 949 and 950 have
// them; single-byte code pages and UTF-8 have none that matter here).
constexpr bool IsLeadByte(unsigned char byte, int codePage) {
  switch (codePage) {
    case 932:  // 0xA1..0xDF are single-byte katakana
      return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    case 936:
    case 949:
    case 950:
      return byte >= 0x81 && byte <= 0xFE;
    default:
      return false;
  }
}

// Converts bytes of a code page (932, 1252, …; 65001 is UTF-8) to UTF-8; false when they do
// not convert.
bool CodePageToUtf8(const std::string& bytes, int codePage, std::string& utf8);

// The reverse: UTF-8 text to bytes of the code page; false when some character has no byte form.
bool Utf8ToCodePage(const std::string& utf8, int codePage, std::string& bytes);

// One direction of conversion kept open, for callers that convert many short texts.
class TCodePageDecoder {
 public:
  explicit TCodePageDecoder(int codePage);
  ~TCodePageDecoder();
  TCodePageDecoder(const TCodePageDecoder&) = delete;
  TCodePageDecoder& operator=(const TCodePageDecoder&) = delete;

  // As CodePageToUtf8.
  bool ToUtf8(const std::string& bytes, std::string& utf8);

 private:
  void* handle_;
};

// The single- and double-byte code pages games are read in, in increasing order.
const std::vector<int>& SupportedCodePages();
// "874, 932, …" for messages.
std::string SupportedCodePageList();
// The code page a command-line or settings value names, or nothing when the text is not the
// number of a supported code page.
std::optional<int> ParseCodePage(const std::string& text);
// Why the text names no code page, for messages: `"12345" is no supported code page (…)`.
std::string CodePageProblem(const std::string& text);

}  // namespace velkor::platform
