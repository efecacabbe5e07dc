/*
 * Turns the command line into a TStartupOptions and refuses combinations that cannot run together.
 * ParseStartupOptions walks argv once, sending each option's value through ParseNumber or
 * ParseTickFile where it has a form to check, and looks at the combinations only when every
 * argument is read, so the order of options does not matter. Any bad input leaves by
 * ECommandLineError. ResolveOptionPaths is a separate second step on the parsed result, and
 * StartupHelpText is the matching text for the user.
 */
#include "shell/StartupOptions.h"

#include <charconv>
#include <filesystem>

#include "shell/Errors.h"

#include "platform/CodePage.h"

namespace velkor {

namespace {

template <typename T>
T ParseNumber(const std::string& text, const std::string& option) {
  // from_chars skips no blanks and takes no plus sign, and for the unsigned types no minus sign
  // either, so " 5", "+5" and "-5" are all refused for a tick.
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up: "12x" yields 12 but stops at the x, so it is an error. A value
  // too large for T sets ec and is refused instead of wrapping.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty())
    throw ECommandLineError(option + " takes a number, not \"" + text + "\"");
  return value;
}

TTickFile ParseTickFile(const std::string& text, const std::string& option, bool endAllowed) {
  // Only the first colon separates, so the file part may hold colons itself: "60:a:b.png" gives
  // tick 60 and path "a:b.png". An empty file part is refused.
  size_t colon = text.find(':');
  if (colon == std::string::npos || colon + 1 >= text.size())
    throw ECommandLineError(option + " takes TICK:FILE, not \"" + text + "\"");
  TTickFile result;
  std::string tick = text.substr(0, colon);
  result.path = text.substr(colon + 1);
  // For "end", "save" and "load" the tick stays 0, so a reader of the result must look at atEnd
  // and event before it trusts tick. Without endAllowed these words reach ParseNumber and fail
  // there.
  if (endAllowed && tick == "end")
    result.atEnd = true;
  else if (endAllowed && (tick == "save" || tick == "load"))
    result.event = tick;
  else
    result.tick = ParseNumber<uint64_t>(tick, option);
  return result;
}

}  // namespace

TStartupOptions ParseStartupOptions(int argc, char** argv) {
  // Options that hold one value keep the last one given; those kept in vectors add up in the order
  // typed.
  TStartupOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Takes the following argument and moves i past it, so the loop does not see it again. It is
    // taken whatever it looks like, even with leading dashes. arg is a copy and still names the
    // option in messages after i has moved.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw ECommandLineError(arg + " needs a value");
      return argv[++i];
    };
    // Only a leading "--" makes an option. A single-dash argument and a bare "--" count as
    // positional words, and options may still follow them.
    if (arg.rfind("--", 0) != 0 || arg == "--") {
      options.words.push_back(arg);
    } else if (arg == "--help") {
      // Help only sets a flag; the rest of the line is still parsed and checked, and an error
      // there still throws.
      options.help = true;
    } else if (arg == "--game") {
      options.gameDir = value();
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--window") {
      options.window = true;
    } else if (arg == "--frames") {
      // Held as an optional, so "--frames 0" counts as given in the checks below; the same goes
      // for a seed of 0.
      options.frames = ParseNumber<uint64_t>(value(), arg);
    } else if (arg == "--input") {
      options.inputFile = value();
    } else if (arg == "--screenshot") {
      // A screenshot needs a plain tick, hence false; a state dump may also name an event.
      options.screenshots.push_back(ParseTickFile(value(), arg, false));
    } else if (arg == "--dump-state") {
      options.stateDumps.push_back(ParseTickFile(value(), arg, true));
    } else if (arg == "--seed") {
      options.seed = ParseNumber<uint32_t>(value(), arg);
    } else if (arg == "--answer") {
      std::string answer = value();
      if (answer != "yes" && answer != "no")
        throw ECommandLineError("--answer takes yes or no, not \"" + answer + "\"");
      options.answerYes = answer == "yes";
    } else if (arg == "--codepage") {
      std::string page = value();
      // An empty result means the page was not accepted; CodePageProblem then supplies the reason
      // for the message.
      options.codePage = platform::ParseCodePage(page);
      if (!options.codePage) throw ECommandLineError(arg + ": " + platform::CodePageProblem(page));
    } else if (arg == "--test-scene") {
      options.testScene = value();
    } else if (arg == "--new-game") {
      options.newGame = true;
    } else if (arg == "--save") {
      const std::string v = value();
      // Split at the first colon, with both halves going through ParseNumber: "60:" and "60:3:4"
      // fail there, because neither "" nor "3:4" is a whole number.
      const size_t colon = v.find(':');
      if (colon == std::string::npos) throw ECommandLineError(arg + " takes TICK:SLOT");
      TStartupOptions::TSaveAt at;
      at.tick = ParseNumber<uint64_t>(v.substr(0, colon), arg);
      at.slot = ParseNumber<int>(v.substr(colon + 1), arg);
      if (at.slot < 1 || at.slot > 15) throw ECommandLineError(arg + ": slots are 1 to 15");
      options.saves.push_back(at);
    } else if (arg == "--load") {
      options.loadSlot = ParseNumber<int>(value(), arg);
      // Refusing 0 also keeps it free to mean that no slot was asked for, which the checks below
      // rely on.
      if (options.loadSlot < 1 || options.loadSlot > 15)
        throw ECommandLineError(arg + ": slots are 1 to 15");
    } else if (arg == "--mute") {
      options.mute = true;
    } else if (arg == "--skip-movies") {
      options.skipMovies = true;
    } else if (arg == "--audio-out") {
      options.audioOut = value();
    } else if (arg == "--plugin-dir") {
      options.pluginDirs.push_back(value());
    } else if (arg == "--no-plugins") {
      options.noPlugins = true;
    } else if (arg == "--record") {
      options.recordFile = value();
    } else if (arg == "--replay") {
      options.replayFile = value();
    } else if (arg == "--force") {
      options.force = true;
    } else {
      throw ECommandLineError("unknown option " + arg + " (see --help)");
    }
  }
  // Everything that decides how a run begins or what it is fed. Options such as --mute, --window
  // and --frames are left out, so they may accompany a replay.
  const bool startUp = !options.inputFile.empty() || options.newGame || !options.saves.empty() ||
                       options.loadSlot || options.seed || !options.testScene.empty() ||
                       !options.words.empty();
  if (!options.replayFile.empty()) {
    // The replay plays what the recording started with and was given.
    if (startUp)
      throw ECommandLineError(
          "--replay takes the start-up words, --input, --new-game, --save, --load, --seed and "
          "--test-scene from the recording");
    if (!options.recordFile.empty())
      throw ECommandLineError("--record and --replay exclude each other");
    // A replay is finished here and does not pass the --headless check below.
    return options;
  }
  // From here on there is no replay, so --force would have nothing to act on.
  if (options.force) throw ECommandLineError("--force goes with --replay");
  // These options need the headless player. --seed, --test-scene and --record are not in the list
  // and so work in a window too.
  bool headlessOnly = options.frames || !options.inputFile.empty() ||
                      !options.screenshots.empty() || !options.stateDumps.empty() ||
                      !options.audioOut.empty() || options.newGame || !options.saves.empty() ||
                      options.loadSlot;
  if (headlessOnly && !options.headless)
    throw ECommandLineError(
        "--frames, --input, --screenshot, --dump-state, --audio-out, --new-game, --save and "
        "--load need --headless");
  return options;
}

// Changes the options in place. The results are absolute only if startFolder is; in that case a
// second call changes nothing.
void ResolveOptionPaths(TStartupOptions& options, const std::string& startFolder) {
  auto resolve = [&](std::string& path) {
    std::filesystem::path p(path);
    // An empty path means the option was not given. Joined with the start folder it would become
    // that folder and look like a given one.
    if (path.empty() || p.is_absolute()) return;
    // Normalising works on the text alone, so the file need not exist yet: "../a.png" from /home/u
    // becomes /home/a.png.
    path = (std::filesystem::path(startFolder) / p).lexically_normal().string();
  };
  resolve(options.gameDir);
  resolve(options.inputFile);
  resolve(options.audioOut);
  for (std::string& dir : options.pluginDirs)
    resolve(dir);
  resolve(options.recordFile);
  resolve(options.replayFile);
  for (TTickFile& shot : options.screenshots)
    resolve(shot.path);
  for (TTickFile& dump : options.stateDumps)
    resolve(dump.path);
}

// The raw string is printed as it stands, line breaks included, and ends at the first closing
// bracket followed by a quote, so the text must not contain that pair. It is kept by hand beside
// the parser: a new option has to be added in both places.
std::string StartupHelpText() {
  return R"(Usage: velkor [options] [TestPlay|BattleTest] [HideTitle] [Window] [battle-test numbers]

Plays the game in the game folder: the one given by --game, else the current folder when it
holds Velkor.ldb, else the bundled demo game.

Words (by position, case-sensitive):
  1  TestPlay or BattleTest   test play from the authoring tool, or a battle test
  2  HideTitle                 skip the title screen (test play)
  3  Window                    play in a window instead of full screen
  4-7                          battle test: monster group, backdrop, formation, terrain

Options:
  --game DIR              the game folder
  --window                play in a window (as the word Window)
  --codepage N            code page of the game's texts and file names (default: the
                          CodePage of Velkor.ini, else found from the game's files)
  --mute                  no music or sound
  --skip-movies           movies are not played (the commands around them still run)
  --plugin-dir DIR        a folder plug-ins may be loaded from, searched first (repeatable)
  --no-plugins            load no plug-in, whatever the game or the user's settings ask for
  --record FILE           write a recording of the run to FILE (window or headless)
  --replay FILE           play a recording again, in a window or with --headless (with
                          --frames, --screenshot, --dump-state and --audio-out); it ends at
                          the recording's last tick
  --force                 replay a recording made with another game or other data files
  --help                  this text

Plug-ins: a game asks for them by name (sections of its Plexor.ini, NAME.dll files in its
folder); only NAME.so files of trusted folders are loaded: each --plugin-dir, then
$XDG_DATA_HOME/velkor/plugins/, then Velkor's own plugins folder. The file and its folder must
belong to you or root and be writable by nobody else; a folder inside the game folder is
refused. [Plugins] Always= and Never= of velkor.ini add or refuse names for every game.

Headless player (no window, a virtual clock: each frame wait advances time by one frame):
  --headless              run without a window
  --frames N              stop after N frame ticks and exit 0
  --input FILE            scripted input: lines "TICK KEY [HOLD]" (KEY goes down at TICK and is
                          released HOLD ticks later, default 1); '#' starts a comment line
  --screenshot TICK:FILE  write the screen as shown at TICK as a 320x240 PNG (repeatable)
  --dump-state TICK:FILE  write the runtime state as JSON at TICK, or at the end with
                          end:FILE, right after a save was written with save:FILE, right
                          after one was read with load:FILE (repeatable)
  --audio-out FILE        write what the sound device would play as a WAV file
  --new-game              start a new game at once instead of showing the title
  --save TICK:SLOT        save the game into SLOT (1-15) at TICK, as a save command would
  --load SLOT             load SLOT (1-15) instead of showing the title
  --seed N                seed the random generator (default: from the clock)
  --answer yes|no         how message boxes are answered (their text goes to stderr)
  --test-scene NAME       play a built-in scene instead of the title: "input" (the keys and
                          the screen transitions), "sheets" (drawing of sheets), "map" (the
                          start map; arrows walk, decision: talk, cancel: the menu, keypad *:
                          next map, digits: effects), "messages" (the start map's conversations
                          in the message window), "lists" (the item and skill lists, decision:
                          the next layout) or "monsters:N" (monster group N; decision: strike,
                          cancel: choose)

Relative paths are taken from the folder velkor was started in, although it plays from the
game folder.

Exit status: 0 after a normal close, 1 after an error the game could not go on from (its
message is shown and written to standard error), 2 for a bad command line.
)";
}

}  // namespace velkor
