/*
 * Scans a verb's arguments for --codepage, parses the value behind it and removes both, so the
 * other arguments keep their order and a later repeat replaces an earlier one.
 */
#include "app/forge/CodePageOption.h"

#include <cstdio>

#include "platform/CodePage.h"

namespace velkor::forge {

bool TakeCodePageOption(Args& args, std::optional<int>& codePage, const char* verb) {
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "--codepage") continue;
    if (i + 1 >= args.size()) {
      std::fprintf(stderr, "velkor-forge %s: --codepage needs a value\n", verb);
      return false;
    }
    codePage = platform::ParseCodePage(args[i + 1]);
    if (!codePage) {
      std::fprintf(stderr, "velkor-forge %s: --codepage: %s\n", verb,
                   platform::CodePageProblem(args[i + 1]).c_str());
      return false;
    }
    args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
    // Makes the loop's ++i land on the argument that moved into the gap. At i = 0 the unsigned
    // index wraps around, and the increment brings it back to 0.
    --i;
  }
  return true;
}

}  // namespace velkor::forge
