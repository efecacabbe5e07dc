// The verbs of velkor-forge. Each verb is one function in its own file; add a verb by declaring
// it here and listing it in kVerbs (Main.cpp).
#pragma once

#include <string>
#include <vector>

namespace velkor::forge {

using Args = std::vector<std::string>;

// Each returns the process exit status.
int CheckVerb(const Args& args);       // check DIR [--codepage N]
int DumpVerb(const Args& args);        // dump FILE [--codepage N]
int DemoVerb(const Args& args);        // demo DIR
int BuildVerb(const Args& args);       // build SRC OUT
int DumpGameVerb(const Args& args);    // dump-game DIR OUTSRC [--codepage N]
int ImageVerb(const Args& args);       // image FILE OUT.png
int DemoSourceVerb(const Args& args);  // demo-source DIR

struct Verb {
  const char* name;
  const char* usage;
  int (*run)(const Args& args);
};

}  // namespace velkor::forge
