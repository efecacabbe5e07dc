#include "platform/CodePage.h"

#include <iconv.h>

namespace velkor::platform {

bool CodePageToUtf8(const std::string& bytes, int codePage, std::string& utf8) {
  std::string from = "CP" + std::to_string(codePage);
  if (codePage == 65001) from = "UTF-8";
  iconv_t cd = iconv_open("UTF-8", from.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string out(bytes.size() * 4 + 4, '\0');
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size();
  char* outPtr = out.data();
  size_t outLeft = out.size();
  size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
  bool ok = rc != static_cast<size_t>(-1) && inLeft == 0;
  if (ok) ok = iconv(cd, nullptr, nullptr, &outPtr, &outLeft) != static_cast<size_t>(-1);
  iconv_close(cd);
  if (!ok) return false;
  out.resize(out.size() - outLeft);
  utf8 = std::move(out);
  return true;
}

}  // namespace velkor::platform
