// The command line: the runtime's options (--game, --headless and the headless player's
// controls) taken out, and the positional words that keep their meaning by position.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velkor {

struct TTickFile {
  uint64_t tick = 0;
  bool atEnd = false;  // "end": when the run is over
  std::string event;   // "save" or "load": right after a save was written or one was read
  std::string path;
};

struct TStartupOptions {
  std::vector<std::string> words;  // positional words, in order
  std::string gameDir;             // --game
  bool headless = false;
  bool window = false;  // --window: as the word "Window"
  std::optional<uint64_t> frames;
  std::string inputFile;
  std::vector<TTickFile> screenshots;
  std::vector<TTickFile> stateDumps;
  std::optional<uint32_t> seed;
  bool answerYes = true;
  std::optional<int> codePage;
  std::string testScene;  // a built-in scene in the title slot
  bool newGame = false;   // a new game at once instead of the title
  struct TSaveAt {
    uint64_t tick = 0;
    int slot = 0;
  };
  std::vector<TSaveAt> saves;  // --save TICK:SLOT
  int loadSlot = 0;            // --load SLOT: the load path instead of the title (0: none)
  bool mute = false;
  bool skipMovies = false;              // --skip-movies
  std::vector<std::string> pluginDirs;  // --plugin-dir, in order
  bool noPlugins = false;               // --no-plugins
  std::string audioOut;
  std::string recordFile;  // --record FILE
  std::string replayFile;  // --replay FILE
  bool force = false;      // --force: replay a recording of other data
  bool help = false;

  // Word n (1-based) or empty when missing.
  std::string Word(size_t n) const { return n >= 1 && n <= words.size() ? words[n - 1] : ""; }
};

// Parses argv; throws ECommandLineError (shell/Errors.h) with a message for the user on a bad
// option.
TStartupOptions ParseStartupOptions(int argc, char** argv);

// Makes the relative paths of the options (--game, --input, --screenshot, --dump-state,
// --audio-out, --plugin-dir) absolute against the folder the program was started in: the runtime
// changes into the game folder, and the user meant paths where they typed them.
void ResolveOptionPaths(TStartupOptions& options, const std::string& startFolder);

std::string StartupHelpText();

}  // namespace velkor
