// The verbs of velkor-forge. Each verb is one function in its own file; add a verb by declaring
// it here and listing it in kVerbs (Main.cpp) with its words and options.
#pragma once

#include "app/forge/VerbLine.h"

namespace velkor {
class TLcfMap;
}

namespace velkor::forge {

// Each returns the process exit status: 0 done, 1 failed.
int CheckVerb(const TVerbLine& line);       // check DIR [--strict] [--codepage N]
int DumpVerb(const TVerbLine& line);        // dump FILE [--codepage N]
int DemoVerb(const TVerbLine& line);        // demo DIR
int BuildVerb(const TVerbLine& line);       // build SRC OUT [--force]
int DumpGameVerb(const TVerbLine& line);    // dump-game DIR OUTSRC [--codepage N]
int ImageVerb(const TVerbLine& line);       // image FILE OUT.png
int DemoSourceVerb(const TVerbLine& line);  // demo-source DIR
// generate MAP.lmu OUT.png [--seed N] [--party X,Y] [--game DIR] [--scale PX] [--plain] [--force]
int GenerateVerb(const TVerbLine& line);
// For check: a generated map's mode, and a warning for each generator setting that no
// generation uses well; returns the number of warnings.
int ReportGeneratedMap(const TLcfMap& map);

struct Verb {
  const char* name;
  const char* words;  // the words it takes, such as "SRC OUT"
  unsigned options;   // VerbOption bits
  const char* summary;
  int (*run)(const TVerbLine& line);
};

}  // namespace velkor::forge
