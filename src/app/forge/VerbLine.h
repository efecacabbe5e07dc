// The command line of one forge verb once parsed (its words and the options it takes), and the
// checks of the paths it names that every verb shares.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "shell/Settings.h"

namespace velkor::forge {

// A wrong command line: exit status 2 with the verb's usage.
class EUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Options a verb may take; a verb lists the ones it accepts.
enum VerbOption : unsigned {
  kCodePageOption = 1,  // --codepage N
  kForceOption = 2,     // --force
  kStrictOption = 4,    // --strict
  kSeedOption = 8,      // --seed N
  kPartyOption = 16,    // --party X,Y
  kGameOption = 32,     // --game DIR
  kScaleOption = 64,    // --scale PX
  kPlainOption = 128,   // --plain
};

struct TVerbLine {
  std::vector<std::string> Words;
  int CodePage = 0;  // 0 when not given
  bool Force = false;
  bool Strict = false;
  std::optional<uint32_t> Seed;
  std::optional<std::pair<int, int>> Party;
  std::string Game;  // empty when not given
  int Scale = 0;     // 0 when not given
  bool Plain = false;
};

// `wordCount` words and any of the `accepted` options, in any order. Throws EUsageError.
TVerbLine ParseVerbLine(const std::vector<std::string>& args, size_t wordCount, unsigned accepted);

// The --codepage of the line, nothing when it was not given.
std::optional<int> CodePageOption(const TVerbLine& line);
// The code page of the texts and asset names of the game in `dir`: the one given on the
// command line, else the CodePage of its Velkor.ini, else the one found from its files.
TCodePageChoice ChooseCodePage(const TVerbLine& line, const std::string& dir);

// Throws a readable error when `path` is missing, a folder or not a regular file (a FIFO
// would block the reader forever).
void RequireRegularFile(const std::string& path);

// Throws a readable error unless `dir` is a folder holding a game's database; a description
// folder is told apart, with how to build it.
void RequireGameFolder(const std::string& dir);

// Text of a game (names, messages, asset names) in UTF-8 for printing; bytes that do not
// convert are shown as \xNN.
std::string GameTextForPrinting(const std::string& bytes, int codePage);
// A path on disk for printing: as it is when it is UTF-8, else converted like game text.
std::string PathForPrinting(const std::string& path, int codePage);

}  // namespace velkor::forge
