#include "shell/AssetFinder.h"

#include <filesystem>
#include <map>
#include <vector>

#include "platform/CodePage.h"
#include "shell/DisplayText.h"
#include "shell/Settings.h"
#include "shell/Text.h"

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

// The entry of dir whose name matches without regard to case, or empty. codePage says which
// bytes start two-byte characters (whose second byte is never folded).
std::string MatchInFolder(const std::string& dir, const std::string& name, int codePage) {
  for (const std::string& entry : Listing(dir))
    if (SameIgnoringCase(entry, name, codePage)) return entry;
  return "";
}

bool IsFile(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// base ends in '/'. Exact name first, then any case.
std::string FindIn(const std::string& base, const std::string& folder, const std::string& file,
                   int codePage) {
  std::string exact = base + folder + "/" + file;
  if (IsFile(exact)) return exact;
  std::string dir = base + folder;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    std::string actual = MatchInFolder(base.empty() ? "." : base, folder, codePage);
    if (actual.empty()) return "";
    dir = base + actual;
  }
  std::string actual = MatchInFolder(dir, file, codePage);
  if (actual.empty()) return "";
  std::string path = dir + "/" + actual;
  return IsFile(path) ? path : "";
}

// A name that could reach outside its folder: '/' (which is never the second byte of a
// two-byte character) or a NUL that would cut the path short.
bool LeavesItsFolder(const std::string& name) {
  return name.find('/') != std::string::npos || name.find('\0') != std::string::npos;
}

const char* KindWord(AssetKind kind) {
  switch (kind) {
    case AssetKind::Image:
      return "image";
    case AssetKind::Music:
      return "music";
    case AssetKind::Sound:
      return "sound";
    case AssetKind::Movie:
      return "movie";
  }
  return "asset";
}

}  // namespace

std::string FindAssetFile(const std::string& name, const std::string& folder, AssetKind kind) {
  if (name.empty() || LeavesItsFolder(name)) return "";
  // Names are bytes in the game's code page and are never rewritten; the UTF-8 form is tried
  // second, for games whose files were unpacked with converted names (and it is compared as
  // UTF-8, where no byte starts a two-byte character).
  struct Spelling {
    std::string name;
    int codePage;
  };
  std::vector<Spelling> names = {{name, GameCodePage}};
  std::string utf8;
  if (platform::CodePageToUtf8(name, GameCodePage, utf8) && utf8 != name && !LeavesItsFolder(utf8))
    names.push_back({utf8, 65001});
  std::vector<std::string> bases = {GameDir};
  std::string package = GetRuntimePackageDir();
  if (!package.empty()) bases.push_back(package);
  for (const std::string& base : bases) {
    for (const char* ext : Extensions(kind)) {
      for (const Spelling& n : names) {
        std::string found = FindIn(base, folder, n.name + "." + ext, n.codePage);
        if (!found.empty()) return found;
      }
    }
  }
  return "";
}

std::string AssetNotFoundMessage(const std::string& name, const std::string& folder,
                                 AssetKind kind) {
  std::string extensions;
  const auto& list = Extensions(kind);
  for (size_t i = 0; i < list.size(); ++i)
    extensions += std::string(i == 0 ? "" : i + 1 == list.size() ? " or " : ", ") + "." + list[i];
  std::string where =
      GetRuntimePackageDir().empty() ? "the game folder" : "the game folder or the runtime package";
  return std::string("Cannot find the ") + KindWord(kind) + " \"" + folder + "/" +
         DisplayText(name, GameCodePage) + "\" (" + extensions + ") in " + where + ".";
}

void ClearAssetCache() {
  Listings().clear();
}

}  // namespace velkor
