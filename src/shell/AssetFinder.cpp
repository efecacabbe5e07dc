#include "shell/AssetFinder.h"
#include "shell/Text.h"

#include <cctype>
#include <filesystem>
#include <map>
#include <vector>

#include "platform/CodePage.h"
#include "shell/Settings.h"

namespace velkor {

namespace {

namespace fs = std::filesystem;

const std::vector<const char*>& Extensions(AssetKind kind) {
  static const std::vector<const char*> image = {"bmp", "png", "xyz"};
  static const std::vector<const char*> music = {"mid", "wav", "mp3"};
  static const std::vector<const char*> sound = {"wav"};
  static const std::vector<const char*> movie = {"avi", "mpg"};
  switch (kind) {
    case AssetKind::Image:
      return image;
    case AssetKind::Music:
      return music;
    case AssetKind::Sound:
      return sound;
    case AssetKind::Movie:
      return movie;
  }
  return sound;
}

// Folder listings, read once per run: games come from case-insensitive file systems, so most
// lookups that miss the exact name need one.
std::map<std::string, std::vector<std::string>>& Listings() {
  static std::map<std::string, std::vector<std::string>> listings;
  return listings;
}

const std::vector<std::string>& Listing(const std::string& dir) {
  auto& listings = Listings();
  auto it = listings.find(dir);
  if (it != listings.end()) return it->second;
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator i(dir, ec), end; !ec && i != end; i.increment(ec))
    names.push_back(i->path().filename().string());
  return listings.emplace(dir, std::move(names)).first->second;
}

// The entry of dir whose name matches without regard to case, or empty.
std::string MatchInFolder(const std::string& dir, const std::string& name) {
  for (const std::string& entry : Listing(dir))
    if (SameIgnoringCase(entry, name)) return entry;
  return "";
}

bool IsFile(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// base ends in '/'. Exact name first, then any case.
std::string FindIn(const std::string& base, const std::string& folder, const std::string& file) {
  std::string exact = base + folder + "/" + file;
  if (IsFile(exact)) return exact;
  std::string dir = base + folder;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    std::string actual = MatchInFolder(base.empty() ? "." : base, folder);
    if (actual.empty()) return "";
    dir = base + actual;
  }
  std::string actual = MatchInFolder(dir, file);
  if (actual.empty()) return "";
  std::string path = dir + "/" + actual;
  return IsFile(path) ? path : "";
}

}  // namespace

std::string FindAssetFile(const std::string& name, const std::string& folder, AssetKind kind) {
  if (name.empty()) return "";
  // A name from game data must never leave the asset folders.
  if (name.find('/') != std::string::npos || name.find('\0') != std::string::npos) return name;
  // Names are bytes in the game's code page and are never rewritten; the UTF-8 form is tried
  // second, for games whose files were unpacked with converted names.
  std::vector<std::string> names = {name};
  std::string utf8;
  if (platform::CodePageToUtf8(name, GameCodePage, utf8) && utf8 != name) names.push_back(utf8);
  std::vector<std::string> bases = {GameDir};
  std::string package = GetRuntimePackageDir();
  if (!package.empty()) bases.push_back(package);
  for (const std::string& base : bases) {
    for (const char* ext : Extensions(kind)) {
      for (const std::string& n : names) {
        std::string found = FindIn(base, folder, n + "." + ext);
        if (!found.empty()) return found;
      }
    }
  }
  return name;
}

void ClearAssetCache() {
  Listings().clear();
}

}  // namespace velkor
