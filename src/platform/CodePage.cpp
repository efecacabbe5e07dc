#include "platform/CodePage.h"

#include <iconv.h>

namespace velkor::platform {

static std::string CharsetName(int codePage) {
  if (codePage == 65001) return "UTF-8";
  return "CP" + std::to_string(codePage);
}

static bool Convert(const std::string& input, const std::string& from, const std::string& to,
                    std::string& output) {
  iconv_t cd = iconv_open(to.c_str(), from.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string out(input.size() * 4 + 4, '\0');
  char* in = const_cast<char*>(input.data());
  size_t inLeft = input.size();
  char* outPtr = out.data();
  size_t outLeft = out.size();
  size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
  bool ok = rc != static_cast<size_t>(-1) && inLeft == 0;
  if (ok) ok = iconv(cd, nullptr, nullptr, &outPtr, &outLeft) != static_cast<size_t>(-1);
  iconv_close(cd);
  if (!ok) return false;
  out.resize(out.size() - outLeft);
  output = std::move(out);
  return true;
}

bool CodePageToUtf8(const std::string& bytes, int codePage, std::string& utf8) {
  return Convert(bytes, CharsetName(codePage), "UTF-8", utf8);
}

bool Utf8ToCodePage(const std::string& utf8, int codePage, std::string& bytes) {
  return Convert(utf8, "UTF-8", CharsetName(codePage), bytes);
}

}  // namespace velkor::platform
