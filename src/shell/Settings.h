// Start-up values of the process, the game's settings file, the user settings file and the
// runtime package folder.
#pragma once

#include <optional>
#include <string>

namespace velkor {

// Set once during start-up and read everywhere.
extern std::string GameDir;         // the game folder, always ending in '/'
extern std::string GameFolderName;  // last component of GameDir
extern bool BattleTestMode;
extern bool TestPlayMode;
extern bool NormalPlayMode;
extern bool ShowTitle;
extern bool ExeReadOnly;
extern int GameCodePage;  // code page of the game's text and asset names (SetGameCodePage)

// The user settings file: $XDG_CONFIG_HOME/velkor/velkor.ini. VELKOR_CONFIG_FILE names
// another file (tests use it to stay out of the user's own settings).
std::string UserSettingsPath();
std::string ReadUserSetting(const std::string& section, const std::string& key,
                            const std::string& fallback = "");
bool WriteUserSetting(const std::string& section, const std::string& key, const std::string& value);

// The runtime package folder with a trailing '/', or empty when none is registered.
// VELKOR_RUNTIME_PACKAGE overrides the user setting; a registered folder that does not exist
// counts as not registered; an "RTP" folder in the game folder is registered on first use.
std::string GetRuntimePackageDir();

// The folder searched for font files before the system's font packages, empty for none:
// VELKOR_FONT_DIR, else the FontFolder key of [Velkor] in the user settings.
std::string FontFolderSetting();

// "FullPackageFlag" of the game's Velkor.ini: the game carries all its assets itself.
bool ReadFullPackageFlag();
// "GameTitle" of the game's Velkor.ini, "Untitled" when missing.
std::string ReadGameTitle();

// How the game's code page was chosen, for reports and the state dump.
struct TCodePageChoice {
  int CodePage = 1252;
  std::string Source;    // "option" (--codepage), "settings" (the CodePage key) or "detected"
  int Confidence = 100;  // percent; a code page the player gave is certain
  std::string Evidence;  // how a detected one was found
  std::string Warning;   // why the settings key was passed over, when it was
  // "1252 (detected, high: 3 of 4 asset names found)".
  std::string Describe() const;
};

// "CodePage" of dir's Velkor.ini: nothing when there is no key; nothing and the reason in
// `problem` when it names no supported code page.
std::optional<int> ReadCodePageKey(const std::string& dir, std::string* problem = nullptr);
// The code page of the game in dir: `option` first, then the settings key, then the one worked
// out from the game's own files. A key naming no supported code page is passed over with a
// warning on standard error.
TCodePageChoice ChooseCodePage(const std::string& dir, std::optional<int> option);
// ChooseCodePage for GameDir, kept in GameCodePage and shown in the state dump ("codepage").
const TCodePageChoice& SetGameCodePage(std::optional<int> option);
const TCodePageChoice& GameCodePageChoice();

}  // namespace velkor
