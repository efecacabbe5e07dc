/*
 * Turns the arguments after the verb into a TVerbLine, and gives the verbs shared checks for paths
 * and conversions for printing. ParseVerbLine makes one pass over the arguments, guided by the
 * caller's option bits, and hands option values to small parsers that throw EUsageError. The path
 * checks throw plain runtime errors instead, so main can tell a wrong command line (status 2) from
 * a failed job (status 1).
 */
#include "app/forge/VerbLine.h"

#include <cstdio>
#include <filesystem>

#include "data/GameData.h"
#include "graphics/FileBytes.h"
#include "kit/GameDescription.h"
#include "platform/CodePage.h"
#include "shell/DisplayText.h"
#include "shell/Settings.h"

namespace velkor::forge {

namespace {

int ParseCodePage(const std::string& text) {
  std::optional<int> codePage = platform::ParseCodePage(text);
  if (!codePage) throw EUsageError("--codepage: " + platform::CodePageProblem(text));
  return *codePage;
}

// A whole decimal number within lo..hi, or a usage error naming the option.
int64_t ParseNumber(const std::string& option, const std::string& text, int64_t lo, int64_t hi) {
  // Holds how many characters stoll consumed, and 0 stands for failure. For "12x" it becomes 2
  // while the text has 3 characters, so trailing text is refused.
  size_t used = 0;
  long long value = 0;
  try {
    value = std::stoll(text, &used, 10);
  } catch (const std::exception&) {
    // Empty text, text without digits and values too large for long long all land here and get the
    // same range message.
    used = 0;
  }
  if (used == 0 || used != text.size() || value < lo || value > hi)
    throw EUsageError(option + ": \"" + text + "\" is not a number in " + std::to_string(lo) +
                      ".." + std::to_string(hi));
  return value;
}

std::pair<int, int> ParsePosition(const std::string& text) {
  // Splits at the first comma only: "3,4" gives 3 and 4, while "3,4,5" leaves "4,5" as the second
  // number, which ParseNumber refuses. The upper limit of 1 << 30 keeps both casts to int
  // lossless.
  const size_t comma = text.find(',');
  if (comma == std::string::npos) throw EUsageError("--party: expected X,Y, got \"" + text + "\"");
  return {static_cast<int>(ParseNumber("--party", text.substr(0, comma), 0, 1 << 30)),
          static_cast<int>(ParseNumber("--party", text.substr(comma + 1), 0, 1 << 30))};
}

}  // namespace

TVerbLine ParseVerbLine(const std::vector<std::string>& args, size_t wordCount, unsigned accepted) {
  TVerbLine line;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if ((accepted & kCodePageOption) && arg == "--codepage") {
      // Checked before ++i steps onto the value, which would otherwise read past the end of args.
      if (i + 1 == args.size()) throw EUsageError("--codepage needs a number");
      line.CodePage = ParseCodePage(args[++i]);
    } else if ((accepted & kCodePageOption) && arg.rfind("--codepage=", 0) == 0) {
      // 11 is the length of "--codepage=", so the rest is the value, possibly empty.
      line.CodePage = ParseCodePage(arg.substr(11));
    } else if ((accepted & kForceOption) && arg == "--force") {
      line.Force = true;
    } else if ((accepted & kStrictOption) && arg == "--strict") {
      line.Strict = true;
    } else if ((accepted & kPlainOption) && arg == "--plain") {
      line.Plain = true;
    } else if ((accepted & (kSeedOption | kPartyOption | kGameOption | kScaleOption)) &&
               (arg == "--seed" || arg == "--party" || arg == "--game" || arg == "--scale")) {
      const unsigned bit = arg == "--seed"    ? kSeedOption
                           : arg == "--party" ? kPartyOption
                           : arg == "--game"  ? kGameOption
                                              : kScaleOption;
      // The enclosing test only proves that one of the four options is accepted. A verb taking
      // just --seed would get this far with --game, so the exact bit is tested again.
      if (!(accepted & bit)) throw EUsageError("unknown option " + arg);
      if (i + 1 == args.size()) throw EUsageError(arg + " needs a value");
      // The next argument is taken whatever it looks like, so "--seed -1" fails on its range and
      // not as an unknown option.
      const std::string& value = args[++i];
      if (bit == kSeedOption)
        line.Seed = static_cast<uint32_t>(ParseNumber(arg, value, 0, 0xFFFFFFFFll));
      else if (bit == kPartyOption)
        line.Party = ParsePosition(value);
      else if (bit == kGameOption)
        line.Game = value;
      else
        line.Scale = static_cast<int>(ParseNumber(arg, value, 1, 16));
    } else if (arg.size() > 1 && arg[0] == '-') {
      // An option the verb does not accept also ends here, such as --force for dump. A lone "-" is
      // one character long and counts as a word.
      throw EUsageError("unknown option " + arg);
    } else {
      line.Words.push_back(arg);
    }
  }
  if (line.Words.size() != wordCount)
    throw EUsageError("expected " + std::to_string(wordCount) + " argument(s), got " +
                      std::to_string(line.Words.size()));
  return line;
}

// Translates the field's 0 for "not given" into an empty optional, so that the choice falls to the
// folder's own settings.
std::optional<int> CodePageOption(const TVerbLine& line) {
  if (!line.CodePage) return std::nullopt;
  return line.CodePage;
}

TCodePageChoice ChooseCodePage(const TVerbLine& line, const std::string& dir) {
  return velkor::ChooseCodePage(dir, CodePageOption(line));
}

void RequireRegularFile(const std::string& path) {
  std::error_code ec;
  // Folders are tested first to give them their own message; the error code keeps a failed lookup
  // from throwing, and the next check then reports the path.
  if (std::filesystem::is_directory(path, ec))
    throw std::runtime_error(path + ": is a folder, not a data file");
  std::string problem = RegularFileProblem(path);
  if (!problem.empty()) throw std::runtime_error(path + ": " + problem);
}

void RequireGameFolder(const std::string& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) throw std::runtime_error(dir + ": not a folder");
  // The database decides first, so a folder that also holds a JSON description still passes as a
  // game.
  if (fs::exists(FindDataFile(dir, kDataBaseFile), ec)) return;
  if (fs::exists(FindDataFile(dir, kit::kDataBaseJson), ec))
    throw std::runtime_error(dir + ": a game description, not a game folder; make the game " +
                             "with velkor-forge build " + dir + " OUT");
  throw std::runtime_error(dir + ": no game here (no " + kDataBaseFile + ")");
}

std::string GameTextForPrinting(const std::string& bytes, int codePage) {
  std::string utf8;
  if (platform::CodePageToUtf8(bytes, codePage, utf8)) return utf8;
  // A failed conversion may have left part of its output, so the text is rebuilt from the start.
  // ASCII bytes are kept and others escaped: the bytes 41 81 hex print as A\x81.
  utf8.clear();
  for (unsigned char c : bytes) {
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      utf8 += escaped;
    }
  }
  return utf8;
}

std::string PathForPrinting(const std::string& path, int codePage) {
  return IsUtf8(path) ? path : GameTextForPrinting(path, codePage);
}

}  // namespace velkor::forge
