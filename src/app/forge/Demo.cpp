// demo DIR: the minimal demo game's data files, written with the runtime's own writer, with the
// demo's pictures and sounds.
#include <cstdio>

#include "app/forge/Verbs.h"
#include "data/SampleData.h"
#include "kit/DemoArt.h"
#include "kit/DemoSound.h"

namespace velkor::forge {

int DemoVerb(const Args& args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: velkor-forge demo DIR\n");
    return 2;
  }
  WriteDemoGame(args[0]);
  kit::WriteDemoArt(args[0]);
  kit::WriteDemoSounds(args[0]);
  return 0;
}

}  // namespace velkor::forge
