// image FILE OUT.png: decodes one image the runtime reads and writes it as an RGB PNG.
#include <vector>

#include "app/forge/Verbs.h"
#include "graphics/ImageTools.h"

namespace velkor::forge {

int ImageVerb(const TVerbLine& line) {
  std::vector<std::string> words = {"image"};
  words.insert(words.end(), line.Words.begin(), line.Words.end());
  std::vector<char*> argv;
  for (std::string& w : words)
    argv.push_back(w.data());
  return RunImageVerb(static_cast<int>(argv.size()), argv.data());
}

}  // namespace velkor::forge
