#include "save/SaveFolder.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/Platform.h"
#include "shell/Settings.h"
#include "shell/Text.h"

namespace velkor {

namespace fs = std::filesystem;

namespace {

std::string WithSlash(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

// The entry of dir whose name equals name apart from ASCII letter case; an exact match wins.
std::string FindInFolder(const std::string& dir, const std::string& name) {
  std::error_code ec;
  if (dir.empty()) return "";
  if (fs::is_regular_file(dir + name, ec)) return dir + name;
  std::string found;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string leaf = it->path().filename().string();
    // Save file names are ASCII: no code page can make two of them equal by accident.
    if (SameIgnoringCase(leaf, name, 1252) && it->is_regular_file(ec)) {
      if (found.empty() || leaf < fs::path(found).filename().string()) found = dir + leaf;
    }
  }
  return found;
}

}  // namespace

std::string SlotFileName(int slot) {
  char name[32];
  std::snprintf(name, sizeof name, "Save%.2d.lsd", slot);
  return name;
}

TSaveFolder TSaveFolder::For(const std::string& gameDir, const std::string& gameFolderName,
                             bool gameFolderWritable) {
  TSaveFolder f;
  f.GameFolder = WithSlash(gameDir);
  if (gameFolderWritable) {
    f.Folder = f.GameFolder;
  } else {
    const std::string data = platform::DataFolder();
    // Without a home folder there is nowhere of the user's own: saves stay in the game folder
    // and their writes fail with a clear message.
    f.Folder = data.empty() ? f.GameFolder : data + "saves/" + WithSlash(gameFolderName);
  }
  return f;
}

std::string TSaveFolder::FindSlotFile(int slot) const {
  const std::string name = SlotFileName(slot);
  std::string path = FindInFolder(Folder, name);
  if (path.empty() && GameFolder != Folder) path = FindInFolder(GameFolder, name);
  return path;
}

std::string TSaveFolder::SlotPathForWriting(int slot) const {
  std::error_code ec;
  fs::create_directories(Folder, ec);
  const std::string existing = FindInFolder(Folder, SlotFileName(slot));
  return existing.empty() ? Folder + SlotFileName(slot) : existing;
}

namespace {
std::string gOnlyFolder;
}  // namespace

TSaveFolder GameSaveFolder() {
  if (!gOnlyFolder.empty()) return TSaveFolder{WithSlash(gOnlyFolder), WithSlash(gOnlyFolder)};
  return TSaveFolder::For(GameDir, GameFolderName, !ExeReadOnly);
}

void UseOnlySaveFolder(const std::string& folder) {
  gOnlyFolder = folder;
}

}  // namespace velkor
