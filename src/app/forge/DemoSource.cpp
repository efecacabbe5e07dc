// demo-source DIR: writes the demo game's description (database, map tree, maps, recipes) as
// JSON into DIR, the starting point of games/demo/.
#include "kit/DemoSource.h"
#include "app/forge/Verbs.h"

namespace velkor::forge {

int DemoSourceVerb(const TVerbLine& line) {
  kit::WriteDemoSource(line.Words[0]);
  return 0;
}

}  // namespace velkor::forge
