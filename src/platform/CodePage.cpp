/*
 * Converts text between Windows code pages and UTF-8 through iconv, and checks code page numbers
 * given as text. The two free functions open a converter for one call, while TCodePageDecoder
 * keeps one open for repeated use; both paths end in Run, which does the conversion.
 */
#include "platform/CodePage.h"

#include <iconv.h>

#include <algorithm>

namespace velkor::platform {

static std::string CharsetName(int codePage) {
  if (codePage == 65001) return "UTF-8";
  return "CP" + std::to_string(codePage);
}

static bool Run(iconv_t cd, const std::string& input, std::string& output) {
  // Clears any state left by an earlier, perhaps failed, run, since a decoder reuses its handle.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  // UTF-8 needs at most 4 bytes per character, so 3 input bytes get a 16-byte buffer; the unused
  // rest is cut off below.
  std::string out(input.size() * 4 + 4, '\0');
  char* in = const_cast<char*>(input.data());
  size_t inLeft = input.size();
  char* outPtr = out.data();
  size_t outLeft = out.size();
  size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
  bool ok = rc != static_cast<size_t>(-1) && inLeft == 0;
  // Null input flushes a character the converter may still hold back, such as one awaiting a
  // combining mark.
  if (ok) ok = iconv(cd, nullptr, nullptr, &outPtr, &outLeft) != static_cast<size_t>(-1);
  if (!ok) return false;
  out.resize(out.size() - outLeft);
  // Assigned on success only, so a failed conversion leaves the caller's text as it was.
  output = std::move(out);
  return true;
}

static bool Convert(const std::string& input, const std::string& from, const std::string& to,
                    std::string& output) {
  iconv_t cd = iconv_open(to.c_str(), from.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  bool ok = Run(cd, input, output);
  iconv_close(cd);
  return ok;
}

bool CodePageToUtf8(const std::string& bytes, int codePage, std::string& utf8) {
  return Convert(bytes, CharsetName(codePage), "UTF-8", utf8);
}

bool Utf8ToCodePage(const std::string& utf8, int codePage, std::string& bytes) {
  return Convert(utf8, "UTF-8", CharsetName(codePage), bytes);
}

TCodePageDecoder::TCodePageDecoder(int codePage) {
  iconv_t cd = iconv_open("UTF-8", CharsetName(codePage).c_str());
  // iconv_open reports failure as -1; storing null instead lets the destructor and ToUtf8 test the
  // handle simply.
  handle_ = cd == reinterpret_cast<iconv_t>(-1) ? nullptr : cd;
}

TCodePageDecoder::~TCodePageDecoder() {
  if (handle_) iconv_close(static_cast<iconv_t>(handle_));
}

bool TCodePageDecoder::ToUtf8(const std::string& bytes, std::string& utf8) {
  return handle_ && Run(static_cast<iconv_t>(handle_), bytes, utf8);
}

const std::vector<int>& SupportedCodePages() {
  // The ANSI code pages of the system the games were made on: one or two bytes per character,
  // which is what the text drawing and the asset look-up expect.
  static const std::vector<int> pages = {874,  932,  936,  949,  950,  1250, 1251,
                                         1252, 1253, 1254, 1255, 1256, 1257, 1258};
  return pages;
}

std::string SupportedCodePageList() {
  std::string list;
  for (int page : SupportedCodePages())
    list += (list.empty() ? "" : ", ") + std::to_string(page);
  return list;
}

std::optional<int> ParseCodePage(const std::string& text) {
  // Longer texts cannot name a supported page and would overflow the conversion.
  if (text.empty() || text.size() > 5 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  int page = std::stoi(text);
  const std::vector<int>& pages = SupportedCodePages();
  // The binary search relies on the list's ascending order. Leading zeros are accepted, so 00932
  // gives 932, while 65001 is refused although CharsetName knows it.
  if (!std::binary_search(pages.begin(), pages.end(), page)) return std::nullopt;
  return page;
}

std::string CodePageProblem(const std::string& text) {
  return "\"" + text + "\" is no supported code page (supported: " + SupportedCodePageList() + ")";
}

}  // namespace velkor::platform
