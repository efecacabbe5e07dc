// build SRC OUT [--force]: a game folder from its description (JSON data files, Velkor.ini,
// recipes of generated assets and asset files).
#include "app/forge/Verbs.h"
#include "kit/GameDescription.h"

namespace velkor::forge {

int BuildVerb(const TVerbLine& line) {
  kit::BuildGame(line.Words[0], line.Words[1], line.Force);
  return 0;
}

}  // namespace velkor::forge
