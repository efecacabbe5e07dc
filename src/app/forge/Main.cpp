// velkor-forge: tools for game folders, one verb per command.
#include <cstdio>
#include <exception>
#include <string>

#include "app/forge/Verbs.h"

namespace velkor::forge {
namespace {

// This table drives both the help and the dispatch. The number of blank-separated words in the
// second field is the exact argument count ParseVerbLine demands: "DIR|FILE.lsd" has no blank and
// means one argument, "SRC OUT" means two. A blank added there changes what the command line
// accepts, not only its help text.
const Verb kVerbs[] = {
    {"check", "DIR|FILE.lsd", kStrictOption | kCodePageOption,
     "load every data file of a game folder, every asset its data names and its save slots,\n"
     "                 and report; or check one save file as a load would first",
     CheckVerb},
    {"dump", "FILE", kCodePageOption, "print one data file (.ldb, .lmt, .lmu, .lsd) as JSON",
     DumpVerb},
    {"dump-game", "DIR OUTSRC", kCodePageOption,
     "write the description of the game folder DIR into the new or empty folder OUTSRC",
     DumpGameVerb},
    {"build", "SRC OUT", kForceOption, "build the game folder OUT from the description SRC",
     BuildVerb},
    {"image", "FILE OUT.png", 0, "decode an image as the runtime does and write it as RGB PNG",
     ImageVerb},
    {"demo", "DIR", 0, "write the minimal demo game's data files into DIR", DemoVerb},
    {"demo-source", "DIR", 0, "write the demo game's JSON description into DIR", DemoSourceVerb},
};

// Used for help text alone; ParseVerbLine does its own matching of the spelled options. An option
// added here must therefore be handled there too, under the same bit.
const struct {
  unsigned option;
  const char* name;
  const char* help;
} kOptions[] = {
    {kCodePageOption, "--codepage N",
     "code page of the game's texts and names (932, 1252, ...);\n"
     "                 default: the CodePage of its Velkor.ini, else 1252"},
    {kForceOption, "--force",
     "also replace a game folder the forge did not build (its save files\n"
     "                 and files the build does not make are kept); never a file"},
    {kStrictOption, "--strict", "count missing assets as failures, not warnings"},
};

// A word starts at a non-blank that is either the first character or follows a blank, so "DIR
// OUTSRC" counts D and O and gives 2, and runs of blanks count once. The test for the first
// character must stay ahead of c[-1], which would otherwise read before the string.
size_t WordCount(const char* words) {
  size_t count = 0;
  for (const char* c = words; *c; ++c)
    if (*c != ' ' && (c == words || c[-1] == ' ')) ++count;
  return count;
}

// Options appear in the order of kOptions, whatever the order of the bits: check gives
// "velkor-forge check DIR|FILE.lsd [--codepage N] [--strict]".
std::string UsageLine(const Verb& v) {
  std::string line = std::string("velkor-forge ") + v.name + " " + v.words;
  for (const auto& o : kOptions)
    if (v.options & o.option) line += std::string(" [") + o.name + "]";
  return line;
}

void PrintHelp(FILE* to) {
  std::fprintf(to, "usage: velkor-forge VERB ARGS...\n\nverbs:\n");
  for (const Verb& v : kVerbs)
    std::fprintf(to, "  %s\n      %s\n", UsageLine(v).c_str(), v.summary);
  std::fprintf(to, "\noptions:\n");
  for (const auto& o : kOptions)
    std::fprintf(to, "  %-14s %s\n", o.name, o.help);
  std::fprintf(to, "  %-14s %s\n", "--help", "this text; after a verb, that verb's usage");
  std::fprintf(to, "\nexit status: 0 done (check: no failures), 1 failed, 2 wrong command line\n");
}

bool WantsHelp(const std::string& word) {
  return word == "--help" || word == "-h" || word == "help";
}

}  // namespace
}  // namespace velkor::forge

int main(int argc, char** argv) {
  using namespace velkor::forge;
  if (argc < 2) {
    PrintHelp(stderr);
    return 2;
  }
  std::string name = argv[1];
  if (WantsHelp(name)) {
    PrintHelp(stdout);
    return 0;
  }
  // At least one argument is certain here, so argv + 2 is at most the end of the list, and a verb
  // given alone gets an empty vector.
  std::vector<std::string> args(argv + 2, argv + argc);
  for (const Verb& v : kVerbs) {
    if (name != v.name) continue;
    // Help is looked for before parsing, so it wins even when the other arguments are wrong. The
    // bare word "help" is not taken here, since it may be the name of a file or folder.
    for (const std::string& arg : args) {
      if (arg != "--help" && arg != "-h") continue;
      std::printf("usage: %s\n  %s\n", UsageLine(v).c_str(), v.summary);
      return 0;
    }
    try {
      // Parsing and running share one try, so a usage error thrown by either ends in status 2.
      // EUsageError is itself a std::exception and must be caught first, or it would end as status
      // 1.
      return v.run(ParseVerbLine(args, WordCount(v.words), v.options));
    } catch (const EUsageError& e) {
      std::fprintf(stderr, "velkor-forge %s: %s\nusage: %s\n", v.name, e.what(),
                   UsageLine(v).c_str());
      return 2;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "velkor-forge %s: %s\n", v.name, e.what());
      return 1;
    }
  }
  std::fprintf(stderr, "velkor-forge: unknown verb \"%s\"\n\n", name.c_str());
  PrintHelp(stderr);
  return 2;
}
