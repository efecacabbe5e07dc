// build SRC OUT: a game folder from its description (JSON data files, Velkor.ini, recipes of
// generated assets and asset files).
#include <cstdio>

#include "app/forge/Verbs.h"
#include "kit/GameDescription.h"

namespace velkor::forge {

int BuildVerb(const Args& args) {
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: velkor-forge build SRC OUT\n");
    return 2;
  }
  kit::BuildGame(args[0], args[1]);
  return 0;
}

}  // namespace velkor::forge
