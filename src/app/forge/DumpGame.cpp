// dump-game DIR OUTSRC: the description of a whole game folder, which build turns back into
// the same game.
#include <cstdio>

#include "app/forge/Verbs.h"
#include "kit/GameDescription.h"

namespace velkor::forge {

int DumpGameVerb(const Args& args) {
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: velkor-forge dump-game DIR OUTSRC\n");
    return 2;
  }
  kit::DumpGame(args[0], args[1]);
  return 0;
}

}  // namespace velkor::forge
