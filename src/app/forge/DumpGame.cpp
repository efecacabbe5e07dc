// dump-game DIR OUTSRC: the description of a whole game folder, which build turns back into
// the same game.
#include "app/forge/Verbs.h"
#include "kit/GameDescription.h"

namespace velkor::forge {

int DumpGameVerb(const TVerbLine& line) {
  RequireGameFolder(line.Words[0]);
  TCodePageChoice choice = kit::DumpGame(line.Words[0], line.Words[1], CodePageOption(line));
  std::printf("code page %s\n", choice.Describe().c_str());
  return 0;
}

}  // namespace velkor::forge
