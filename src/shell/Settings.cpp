#include "shell/Settings.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "data/CatalogFiles.h"
#include "platform/Platform.h"
#include "shell/IniFile.h"

namespace velkor {

std::string GameDir;
std::string GameFolderName;
bool BattleTestMode = false;
bool TestPlayMode = false;
bool NormalPlayMode = true;
bool ShowTitle = true;
bool ExeReadOnly = false;
int GameCodePage = 932;

namespace {

constexpr const char* kPackageSection = "Quendari";
constexpr const char* kPackageKey = "RuntimePackagePath";
constexpr const char* kGameSection = "Velkor";

bool IsFolder(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_directory(path, ec);
}

// Games made on case-insensitive file systems may spell it VELKOR.INI.
TIniFile GameIni() {
  return TIniFile(FindDataFile(GameDir, "Velkor.ini"));
}

}  // namespace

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
  if (dir.empty() && IsFolder(GameDir + "RTP")) {
    dir = GameDir + "RTP";
    WriteUserSetting(kPackageSection, kPackageKey, dir);
  }
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

bool ReadFullPackageFlag() {
  return GameIni().ReadInteger(kGameSection, "FullPackageFlag", 0) != 0;
}

std::string ReadGameTitle() {
  return GameIni().ReadString(kGameSection, "GameTitle", "Untitled");
}

int ReadGameCodePage(int fallback) {
  return GameIni().ReadInteger(kGameSection, "CodePage", fallback);
}

std::string UserDocumentsFolder() {
  return platform::DocumentsFolder();
}

}  // namespace velkor
