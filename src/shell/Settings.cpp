/*
 * Holds the start-up globals and answers questions about settings from three places: environment
 * variables, the user's ini file and the game's Velkor.ini. An environment variable wins when it
 * is set and not empty. The ini files are looked up anew on each call; what is kept is the code
 * page choice. GameDir has to be filled in first, with its trailing slash, since the game's ini,
 * the RTP folder and SetGameCodePage all start from it.
 */
#include "shell/Settings.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "data/CatalogFiles.h"
#include "data/CodePageGuess.h"
#include "platform/CodePage.h"
#include "platform/Platform.h"
#include "shell/IniFile.h"
#include "shell/StateDump.h"

namespace velkor {

std::string GameDir;
std::string GameFolderName;
bool BattleTestMode = false;
bool TestPlayMode = false;
bool NormalPlayMode = true;
bool ShowTitle = true;
bool ExeReadOnly = false;
// Until the start-up chooses: the code page of the authoring tool's home market.
int GameCodePage = 932;

namespace {

constexpr const char* kPackageSection = "Quendari";
constexpr const char* kPackageKey = "RuntimePackagePath";
constexpr const char* kGameSection = "Velkor";

// The error_code form makes a path that cannot be examined count as no folder instead of throwing.
bool IsFolder(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_directory(path, ec);
}

// Games made on case-insensitive file systems may spell it VELKOR.INI.
TIniFile GameIni() {
  return TIniFile(FindDataFile(GameDir, "Velkor.ini"));
}

// Built on first use, so GameCodePageChoice gives the defaults before SetGameCodePage has run;
// references handed out show a later choice too.
TCodePageChoice& CurrentChoice() {
  static TCodePageChoice choice;
  return choice;
}

}  // namespace

// Empty when there is no config folder; reading then gives the fallback and writing returns false.
std::string UserSettingsPath() {
  const char* override = std::getenv("VELKOR_CONFIG_FILE");
  if (override && *override) return override;
  std::string folder = platform::ConfigFolder();
  return folder.empty() ? "" : folder + "velkor.ini";
}

std::string ReadUserSetting(const std::string& section, const std::string& key,
                            const std::string& fallback) {
  std::string path = UserSettingsPath();
  if (path.empty()) return fallback;
  return TIniFile(path).ReadString(section, key, fallback);
}

bool WriteUserSetting(const std::string& section, const std::string& key,
                      const std::string& value) {
  std::string path = UserSettingsPath();
  if (path.empty()) return false;
  TIniFile ini(path);
  return ini.WriteString(section, key, value);
}

std::string GetRuntimePackageDir() {
  std::string dir;
  const char* override = std::getenv("VELKOR_RUNTIME_PACKAGE");
  if (override && *override) {
    dir = override;
  } else {
    dir = ReadUserSetting(kPackageSection, kPackageKey);
  }
  // One moved game must not break every other: a registered folder that is gone is not used.
  if (!IsFolder(dir)) dir.clear();
  // dir is also empty here when the override names no folder; the user setting is not tried then.
  // With GameDir "/games/a/", "/games/a/RTP" is stored and "/games/a/RTP/" returned.
  if (dir.empty() && IsFolder(GameDir + "RTP")) {
    dir = GameDir + "RTP";
    WriteUserSetting(kPackageSection, kPackageKey, dir);
  }
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

std::string FontFolderSetting() {
  const char* override = std::getenv("VELKOR_FONT_DIR");
  if (override && *override) return override;
  return ReadUserSetting("Velkor", "FontFolder");
}

bool ReadFullPackageFlag() {
  return GameIni().ReadInteger(kGameSection, "FullPackageFlag", 0) != 0;
}

std::string ReadGameTitle() {
  return GameIni().ReadString(kGameSection, "GameTitle", "Untitled");
}

std::string TCodePageChoice::Describe() const {
  std::string text = std::to_string(CodePage) + " (" + Source;
  // Confidence and evidence are added for a detected page alone; a page from the option reads "932
  // (option)". The temporary guess is there to turn the percentage into its word.
  if (Source == "detected") {
    TCodePageGuess guess;
    guess.Confidence = Confidence;
    text += std::string(", ") + guess.ConfidenceWord() + ": " + Evidence;
  }
  return text + ")";
}

std::optional<int> ReadCodePageKey(const std::string& dir, std::string* problem) {
  std::string value;
  TIniFile ini(FindDataFile(dir.empty() ? "." : dir, "Velkor.ini"));
  // A missing key leaves problem untouched, which is how a caller tells it from a key with a bad
  // value.
  if (!ini.Find(kGameSection, "CodePage", value)) return std::nullopt;
  std::optional<int> page = platform::ParseCodePage(value);
  if (!page && problem) *problem = ini.Path() + ": CodePage " + platform::CodePageProblem(value);
  return page;
}

TCodePageChoice ChooseCodePage(const std::string& dir, std::optional<int> option) {
  TCodePageChoice choice;
  if (option) {
    choice.CodePage = *option;
    choice.Source = "option";
    return choice;
  }
  std::optional<int> key = ReadCodePageKey(dir, &choice.Warning);
  if (key) {
    choice.CodePage = *key;
    choice.Source = "settings";
    return choice;
  }
  TCodePageGuess guess = GuessGameCodePage(dir);
  choice.CodePage = guess.CodePage;
  choice.Source = "detected";
  choice.Confidence = guess.Confidence;
  choice.Evidence = guess.Evidence;
  // A warning is present at this point when the key was unusable. Describe reads the fields above,
  // so they are filled first.
  if (!choice.Warning.empty()) {
    choice.Warning += "; the code page found from the game's files is used: " + choice.Describe();
    std::fprintf(stderr, "warning: %s\n", choice.Warning.c_str());
  }
  return choice;
}

const TCodePageChoice& SetGameCodePage(std::optional<int> option) {
  TCodePageChoice& choice = CurrentChoice();
  choice = ChooseCodePage(GameDir, option);
  GameCodePage = choice.CodePage;
  // The lambda captures nothing and reads the kept choice when it runs, so a dump shows the
  // current one.
  RegisterStateSection("codepage", [](nlohmann::json& j) {
    const TCodePageChoice& c = CurrentChoice();
    j = {{"value", c.CodePage}, {"source", c.Source}, {"confidence", c.Confidence}};
    if (!c.Evidence.empty()) j["evidence"] = c.Evidence;
  });
  return choice;
}

const TCodePageChoice& GameCodePageChoice() {
  return CurrentChoice();
}

}  // namespace velkor
