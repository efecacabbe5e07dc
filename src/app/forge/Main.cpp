// velkor-forge: tools for game folders, one verb per command.
#include <cstdio>
#include <exception>
#include <string>

#include "app/forge/Verbs.h"

namespace velkor::forge {
namespace {

const Verb kVerbs[] = {
    {"check", "check DIR [--codepage N]  load every data file of a game folder and report on it",
     CheckVerb},
    {"dump", "dump FILE [--codepage N]  print a data file as JSON", DumpVerb},
    {"demo", "demo DIR             write the minimal demo game's data files into DIR", DemoVerb},
    {"build", "build SRC OUT        build the game folder OUT from the description SRC", BuildVerb},
    {"dump-game",
     "dump-game DIR OUTSRC [--codepage N]  write the description of the game folder DIR into "
     "OUTSRC",
     DumpGameVerb},
    {"image", "image FILE OUT.png   decode an image as the runtime does and write it as RGB PNG",
     ImageVerb},
    {"demo-source", "demo-source DIR      write the demo game's JSON description into DIR",
     DemoSourceVerb},
};

int Usage() {
  std::fprintf(stderr, "usage: velkor-forge VERB ARGS...\n");
  for (const Verb& v : kVerbs)
    std::fprintf(stderr, "  velkor-forge %s\n", v.usage);
  return 2;
}

}  // namespace
}  // namespace velkor::forge

int main(int argc, char** argv) {
  using namespace velkor::forge;
  if (argc < 2) return Usage();
  std::string name = argv[1];
  Args args(argv + 2, argv + argc);
  for (const Verb& v : kVerbs) {
    if (name != v.name) continue;
    try {
      return v.run(args);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "velkor-forge %s: %s\n", v.name, e.what());
      return 1;
    }
  }
  return Usage();
}
