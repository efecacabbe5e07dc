// dump-game DIR OUTSRC: the description of a whole game folder, which build turns back into
// the same game.
#include <cstdio>

#include "app/forge/CodePageOption.h"
#include "app/forge/Verbs.h"
#include "kit/GameDescription.h"

namespace velkor::forge {

int DumpGameVerb(const Args& given) {
  Args args = given;
  std::optional<int> option;
  if (!TakeCodePageOption(args, option, "dump-game")) return 2;
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: velkor-forge dump-game DIR OUTSRC [--codepage N]\n");
    return 2;
  }
  TCodePageChoice choice = kit::DumpGame(args[0], args[1], option);
  std::printf("code page %s\n", choice.Describe().c_str());
  return 0;
}

}  // namespace velkor::forge
