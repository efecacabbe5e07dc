// demo DIR: the minimal demo game's data files, written with the runtime's own writer, with the
// demo's pictures and sounds.
#include "app/forge/Verbs.h"
#include "data/SampleData.h"
#include "kit/DemoArt.h"
#include "kit/DemoSound.h"

namespace velkor::forge {

int DemoVerb(const TVerbLine& line) {
  const std::string& dir = line.Words[0];
  WriteDemoGame(dir);
  kit::WriteDemoArt(dir);
  kit::WriteDemoSounds(dir);
  return 0;
}

}  // namespace velkor::forge
