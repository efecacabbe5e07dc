// Start-up values of the process, the game's settings file, the user settings file and the
// runtime package folder.
#pragma once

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
extern int GameCodePage;  // code page of the game's text and asset names (default 932)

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

// "FullPackageFlag" of the game's Velkor.ini: the game carries all its assets itself.
bool ReadFullPackageFlag();
// "GameTitle" of the game's Velkor.ini, "Untitled" when missing.
std::string ReadGameTitle();
// "CodePage" of the game's Velkor.ini, or the given default.
int ReadGameCodePage(int fallback);

// The folder save files go to: the documents folder, else the desktop, with trailing '/'.
std::string UserDocumentsFolder();

}  // namespace velkor
