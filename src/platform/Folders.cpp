// User folders.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Platform.h"

namespace velkor::platform {

namespace {

// An empty path stays empty: it stands for "no folder", and a slash added to it would name the
// root.
std::string WithSlash(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

std::string Home() {
  const char* home = std::getenv("HOME");
  return home ? home : "";
}

std::string XdgConfigHome() {
  const char* value = std::getenv("XDG_CONFIG_HOME");
  // A variable that is set but empty counts as unset.
  if (value && *value) return value;
  std::string home = Home();
  return home.empty() ? "" : home + "/.config";
}

// Reads one entry of user-dirs.dirs, e.g. XDG_DOCUMENTS_DIR="$HOME/Documents".
std::string UserDir(const std::string& name) {
  std::string config = XdgConfigHome();
  if (config.empty()) return "";
  std::ifstream in(config + "/user-dirs.dirs");
  std::string line;
  while (std::getline(in, line)) {
    // The name must start the line and be followed at once by "=", so commented-out entries and
    // longer names sharing the prefix are passed over.
    if (line.rfind(name + "=", 0) != 0) continue;
    std::string value = line.substr(name.size() + 1);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    // Dropping the five characters of "$HOME" turns "$HOME/Documents" into "/home/u/Documents"
    // when HOME is /home/u.
    if (value.rfind("$HOME", 0) == 0) value = Home() + value.substr(5);
    // A user dir equal to $HOME means "not set" in the XDG convention.
    if (value.empty() || WithSlash(value) == WithSlash(Home())) return "";
    return value;
  }
  return "";
}

// The folder from user-dirs.dirs wins if it is a directory, then the fallback under the home
// folder; the result ends in a slash, or is empty when neither is there. The error_code overload
// turns a failed lookup into false instead of an exception.
std::string ExistingFolder(const std::string& xdgName, const std::string& fallback) {
  std::error_code ec;
  std::string dir = UserDir(xdgName);
  if (!dir.empty() && std::filesystem::is_directory(dir, ec)) return WithSlash(dir);
  if (!Home().empty()) {
    std::string plain = Home() + "/" + fallback;
    if (std::filesystem::is_directory(plain, ec)) return WithSlash(plain);
  }
  return "";
}

}  // namespace

std::string DesktopFolder() {
  return ExistingFolder("XDG_DESKTOP_DIR", "Desktop");
}

std::string DocumentsFolder() {
  std::string documents = ExistingFolder("XDG_DOCUMENTS_DIR", "Documents");
  return documents.empty() ? DesktopFolder() : documents;
}

std::string ConfigFolder() {
  std::string config = XdgConfigHome();
  return config.empty() ? "" : config + "/velkor/";
}

std::string DataFolder() {
  const char* value = std::getenv("XDG_DATA_HOME");
  // A relative value is to be ignored, as if it were not set.
  if (value && *value == '/') return WithSlash(value) + "velkor/";
  std::string home = Home();
  return home.empty() ? "" : home + "/.local/share/velkor/";
}

std::string StateFolder() {
  const char* value = std::getenv("XDG_STATE_HOME");
  // The test for a leading slash rejects an empty value too, as its first character is the
  // terminator.
  if (value && *value == '/') return WithSlash(value) + "velkor/";
  std::string home = Home();
  return home.empty() ? "" : home + "/.local/state/velkor/";
}

std::string ExecutablePath() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? "" : exe.string();
}

// The file name is cut from the link's target, so /opt/app/velkor gives /opt/app/; empty when the
// link cannot be read.
std::string ExecutableFolder() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "";
  return WithSlash(exe.parent_path().string());
}

}  // namespace velkor::platform
