/*
 * Turns the plug-in names a game or the user asks for into files that may be opened as code.
 * GatherPluginRequests collects the names, TrustedPluginFolders resolves the candidate folders in
 * order of precedence and notes why one is refused, and LocatePlugin looks up a single name in
 * that list. A refusal travels as text, the empty string meaning no objection, so a caller must
 * test it before using the path beside it. The inside-a-folder tests compare text, which is why
 * paths are made canonical first.
 */
#include "pluginhost/PluginFinder.h"

#include <algorithm>
#include <filesystem>

#include "data/CatalogFiles.h"
#include "graphics/FileBytes.h"
#include "platform/Platform.h"
#include "platform/SharedLibrary.h"
#include "shell/IniFile.h"
#include "shell/Settings.h"

namespace velkor {

namespace fs = std::filesystem;

namespace {

// Changes only ASCII A to Z, so bytes of other alphabets stay as they are and the result does not
// depend on the locale.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The tail must already be lower case, since only the end of s is lowered. The size test comes
// first because the subtraction would wrap for a shorter s.
bool EndsWithNoCase(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && Lower(s.substr(s.size() - tail.size())) == tail;
}

// Resolves links and dot segments against the disk, so the path has to exist; a failure gives the
// empty string.
std::string Canonical(const std::string& path) {
  std::error_code ec;
  fs::path canonical = fs::canonical(path, ec);
  return ec ? "" : canonical.string();
}

// Inside: the same folder or below it.
bool Inside(const std::string& path, const std::string& folder) {
  if (path == folder) return true;
  // The added slash keeps out a sibling with the same beginning: with folder /g/ab the prefix is
  // /g/ab/, which /g/abc does not match.
  std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  return path.compare(0, prefix.size(), prefix) == 0;
}

std::string OwnershipProblem(const platform::PathFacts& facts, const char* what) {
  if (facts.owner != platform::CurrentUser() && facts.owner != 0)
    return std::string(what) + " is owned by another user";
  // Octal 022 covers the write bits of group and others: mode 0775 leaves 020 and is refused, mode
  // 0755 leaves 0.
  if (facts.mode & 022) return std::string(what) + " is writable by group or others";
  return "";
}

}  // namespace

// The name becomes part of a file name in LocatePlugin; without '/' and '.' it cannot carry a path
// or climb out of a folder.
bool ValidPluginName(const std::string& name) {
  if (name.empty() || name.size() > kMaxPluginName) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
  });
}

std::vector<std::string> SplitPluginNames(const std::string& list) {
  std::vector<std::string> names;
  std::string current;
  // The extra comma ends the last name, so no flush is needed after the loop. Empty pieces are
  // dropped: "a,, b" gives a and b.
  for (char c : list + ",") {
    if (c == ',' || c == ' ' || c == '\t' || c == ';') {
      if (!current.empty()) names.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  return names;
}

void ReadPluginChoices(TPluginChoices& choices) {
  TIniFile ini(UserSettingsPath());
  for (const std::string& name : SplitPluginNames(ini.ReadString("Plugins", "Always", "")))
    choices.always.push_back(name);
  for (const std::string& name : SplitPluginNames(ini.ReadString("Plugins", "Never", "")))
    choices.never.push_back(name);
}

std::vector<std::string> SettingsSections(const std::string& text) {
  std::vector<std::string> sections;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] != '[') continue;
    size_t close = line.find(']', first);
    if (close == std::string::npos) continue;
    std::string name = line.substr(first + 1, close - first - 1);
    size_t a = name.find_first_not_of(" \t"), b = name.find_last_not_of(" \t");
    // Blank brackets give an empty name instead of being skipped; LocatePlugin later refuses it as
    // not a plug-in name.
    sections.push_back(a == std::string::npos ? "" : name.substr(a, b - a + 1));
  }
  return sections;
}

std::vector<TPluginRequest> GatherPluginRequests(const std::string& gameDir,
                                                 const std::vector<std::string>& always) {
  std::vector<TPluginRequest> requests;
  auto add = [&](const std::string& name, const std::string& source) {
    for (const TPluginRequest& r : requests)
      if (Lower(r.name) == Lower(name)) return;
    requests.push_back({name, source});
  };
  // The settings file is read as data, capped like any settings file; a FIFO is not opened.
  std::vector<uint8_t> bytes;
  const std::string settings = FindDataFile(gameDir, "Plexor.ini");
  if (ReadFileBytes(settings, 4u << 20, bytes).empty())
    for (const std::string& section : SettingsSections(std::string(bytes.begin(), bytes.end())))
      add(section, fs::path(settings).filename().string());
  std::vector<std::pair<std::string, std::string>> dlls;  // shown path, name
  std::error_code ec;
  auto scan = [&](const fs::path& folder, const std::string& shown) {
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string file = it->path().filename().string();
      if (!EndsWithNoCase(file, ".dll")) continue;
      dlls.emplace_back(shown + file, file.substr(0, file.size() - 4));
    }
  };
  scan(gameDir, "");
  std::vector<fs::path> below;
  // Folders are collected before the first is scanned, because scan writes to the same ec this
  // loop tests. Linked folders are left out, so the scan does not follow them elsewhere.
  for (fs::directory_iterator it(gameDir, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_directory(ec) && !it->is_symlink(ec)) below.push_back(it->path());
  for (const fs::path& folder : below)
    scan(folder, folder.filename().string() + "/");
  // Directory order is unspecified; sorting by shown path makes the request order, and with it the
  // load order, repeatable.
  std::sort(dlls.begin(), dlls.end());
  for (const auto& [shown, name] : dlls)
    add(name, shown);
  for (const std::string& name : always)
    add(name, "Always");
  return requests;
}

std::string RefuseFolder(const std::string& canonicalFolder, const std::string& gameDir) {
  const std::string game = Canonical(gameDir);
  if (!game.empty() && Inside(canonicalFolder, game)) return "the folder is inside the game folder";
  return OwnershipProblem(platform::FactsOf(canonicalFolder), "the folder");
}

std::vector<TTrustedFolder> TrustedPluginFolders(const std::vector<std::string>& pluginDirs,
                                                 const std::string& gameDir) {
  // The order is the precedence: LocatePlugin stops at the first folder that holds a name, so
  // --plugin-dir hides the data folder, and that hides the runtime's own.
  std::vector<std::pair<std::string, std::string>> named;
  for (const std::string& dir : pluginDirs)
    named.emplace_back(dir, "--plugin-dir");
  if (std::string data = platform::DataFolder(); !data.empty())
    named.emplace_back(data + "plugins", "XDG_DATA_HOME");
  if (std::string exe = platform::ExecutableFolder(); !exe.empty()) {
    named.emplace_back(exe + "plugins", "runtime");
    named.emplace_back(exe + "../lib/velkor/plugins", "runtime");
  }
  std::vector<TTrustedFolder> folders;
  for (const auto& [dir, origin] : named) {
    // Relative names would depend on the folder the runtime stands in (the game's).
    if (dir.empty() || dir.front() != '/') continue;
    std::string canonical = Canonical(dir);
    if (canonical.empty() || !platform::FactsOf(canonical).folder) continue;
    // Compared after links are resolved, so two spellings of one folder give one entry, with the
    // origin of the first.
    bool known = std::any_of(folders.begin(), folders.end(),
                             [&](const TTrustedFolder& f) { return f.path == canonical; });
    if (known) continue;
    folders.push_back({canonical, origin, RefuseFolder(canonical, gameDir)});
  }
  return folders;
}

std::string RefusePluginFile(const std::string& path, const std::string& canonicalFolder) {
  const std::string real = Canonical(path);
  if (real.empty()) return "the file cannot be resolved";
  if (!Inside(real, canonicalFolder) || real == canonicalFolder)
    return "the file leads out of its folder";
  const platform::PathFacts facts = platform::FactsOf(real);
  if (!facts.regular) return "not a regular file";
  return OwnershipProblem(facts, "the file");
}

TPluginLocation LocatePlugin(const std::string& name, const std::vector<TTrustedFolder>& folders) {
  TPluginLocation location;
  if (!ValidPluginName(name)) {
    location.refusal = "not a plug-in name";
    return location;
  }
  const std::string wanted = Lower(name) + ".so";
  for (const TTrustedFolder& folder : folders) {
    std::vector<std::string> matches;
    std::error_code ec;
    for (fs::directory_iterator it(folder.path, ec), end; !ec && it != end; it.increment(ec)) {
      std::string file = it->path().filename().string();
      if (Lower(file) == wanted) matches.push_back(file);
    }
    if (matches.empty()) continue;
    // Names that differ only in letter case can stand side by side; byte order picks one, Foo.so
    // before foo.so, whatever order the disk gives.
    std::sort(matches.begin(), matches.end());
    const std::string file = matches.front();
    location.folder = folder.path;
    location.stem = file.substr(0, file.size() - 3);
    const std::string path = folder.path + "/" + file;
    // A refused folder still holds the name: the user is told why it was not taken.
    location.refusal =
        folder.refusal.empty() ? RefusePluginFile(path, folder.path) : folder.refusal;
    location.path = location.refusal.empty() ? Canonical(path) : path;
    return location;
  }
  // Load compares this exact text to tell a missing plug-in from a refused one.
  location.refusal = "not installed";
  return location;
}

}  // namespace velkor
