// demo-source DIR: writes the demo game's description (database, map tree, maps, recipes) as
// JSON into DIR, the starting point of games/demo/.
#include <cstdio>

#include "app/forge/Verbs.h"
#include "kit/DemoSource.h"

namespace velkor::forge {

int DemoSourceVerb(const Args& args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: velkor-forge demo-source DIR\n");
    return 2;
  }
  kit::WriteDemoSource(args[0]);
  return 0;
}

}  // namespace velkor::forge
