/*
 * Decides whether a build may replace the folder at its destination, and carries the player's
 * files from that folder into the new one. CheckBuildTarget turns the kind found by
 * ClassifyBuildTarget into a plain return or an EDescriptionError. CarryOverIntoBuild needs the
 * finished game in the work folder when it is called. Builds are linked through the mark file: one
 * build lists its files there, and a later one reads the list with ReadMark to tell them from the
 * player's.
 */
#include "kit/BuildTarget.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <vector>

#include "data/CatalogFiles.h"
#include "data/GameData.h"
#include "kit/GameDescription.h"
#include "shell/Text.h"

namespace velkor::kit {

namespace fs = std::filesystem;

namespace {

// A mark counts only if its first line equals this text, so changing it makes folders of earlier
// builds classify as games or foreign folders.
constexpr const char* kMarkFirstLine = "velkor-forge build";

// The size test comes first because the subtraction would wrap round for a text shorter than the
// ending.
bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The files an earlier build listed in its mark, or false when `dir` holds no mark.
bool ReadMark(const fs::path& dir, std::set<std::string>& files) {
  std::error_code ec;
  fs::path mark = dir / kBuildMarkFile;
  if (!fs::is_regular_file(mark, ec)) return false;
  // Binary mode keeps a carriage return in the line, so a mark saved with CRLF line ends is not
  // recognised.
  std::ifstream in(mark, std::ios::binary);
  std::string line;
  if (!std::getline(in, line) || line != kMarkFirstLine) return false;
  while (std::getline(in, line))
    if (!line.empty()) files.insert(line);
  return true;
}

// Every file and link below `dir` by its relative path; folders are not listed.
std::vector<std::string> FilesBelow(const fs::path& dir) {
  std::vector<std::string> files;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir)) {
    // A link to a folder is listed like a file, and the iterator does not descend into it by
    // default.
    if (e.is_directory() && !e.is_symlink()) continue;
    std::string file = fs::relative(e.path(), dir).generic_string();
    if (file != kBuildMarkFile) files.push_back(file);
  }
  return files;
}

void CarryOver(const fs::directory_entry& from, const fs::path& to) {
  std::error_code ec;
  fs::create_directories(to.parent_path(), ec);
  // Links are tested first because is_regular_file follows a link, and the target's content would
  // be copied in place of the link.
  if (from.is_symlink())
    fs::copy_symlink(from.path(), to, ec);
  else if (from.is_regular_file())
    fs::copy_file(from.path(), to, fs::copy_options::overwrite_existing, ec);
  else
    throw EDescriptionError(from.path().string(),
                            "neither a file nor a folder, so the build can neither keep nor "
                            "replace it; move it away and build again");
  if (ec) throw EDescriptionError(from.path().string(), "cannot carry it over: " + ec.message());
}

}  // namespace

BuildTargetKind ClassifyBuildTarget(const fs::path& out) {
  std::error_code ec;
  fs::file_status status = fs::symlink_status(out, ec);
  // Tested before ec, which may be set as well when the path does not exist.
  if (status.type() == fs::file_type::not_found) return BuildTargetKind::Missing;
  if (ec) throw EDescriptionError(out.string(), "cannot look at it: " + ec.message());
  if (status.type() != fs::file_type::directory) return BuildTargetKind::NotAFolder;
  if (fs::is_empty(out, ec) && !ec) return BuildTargetKind::EmptyFolder;
  std::set<std::string> files;
  // The mark is looked for before the database, so a game the forge built needs no force.
  if (ReadMark(out, files)) return BuildTargetKind::ForgeBuilt;
  if (fs::is_regular_file(FindDataFile(out.string(), kDataBaseFile), ec))
    return BuildTargetKind::GameFolder;
  return BuildTargetKind::ForeignFolder;
}

void CheckBuildTarget(const fs::path& out, bool force) {
  switch (ClassifyBuildTarget(out)) {
    case BuildTargetKind::Missing:
    case BuildTargetKind::EmptyFolder:
    case BuildTargetKind::ForgeBuilt:
      return;
    case BuildTargetKind::GameFolder:
      if (force) return;
      throw EDescriptionError(out.string(),
                              "holds a game that velkor-forge did not build; give --force to "
                              "replace it (its save files and every file the build does not "
                              "make are kept)");
    case BuildTargetKind::ForeignFolder:
      throw EDescriptionError(out.string(),
                              "holds files but no game, so it is not replaced; give a new or "
                              "empty folder, or a game folder");
    case BuildTargetKind::NotAFolder:
      if (fs::is_symlink(out))
        throw EDescriptionError(out.string(),
                                "is a link, which the build would replace; give "
                                "the folder it leads to");
      throw EDescriptionError(out.string(),
                              "is not a folder, so it is not replaced; give a new or empty "
                              "folder, or a game folder");
  }
}

bool IsSaveFileName(const std::string& name) {
  std::string lower = AsciiLower(name);
  if (lower.rfind("save", 0) != 0) return false;
  // "save" and ".lsd" make 8 characters, so more than 8 asks for at least one between them:
  // Save1.lsd passes, save.lsd does not. With ".lsd.broken" the same sum is 15.
  return (lower.size() > 8 && EndsWith(lower, ".lsd")) ||
         (lower.size() > 15 && EndsWith(lower, ".lsd.broken"));
}

void CarryOverIntoBuild(const fs::path& out, const fs::path& work) {
  // The list is taken before anything is carried over, so the mark names no file that came from
  // the old folder. The next build then misses such a file in the mark and keeps it again.
  std::vector<std::string> made = FilesBelow(work);
  std::sort(made.begin(), made.end());
  {
    std::ofstream mark(work / kBuildMarkFile, std::ios::binary);
    mark << kMarkFirstLine << "\n";
    for (const std::string& file : made)
      mark << file << "\n";
    if (!mark) throw EDescriptionError((work / kBuildMarkFile).string(), "cannot write file");
  }
  std::error_code ec;
  // With no old folder there is nothing to carry over, and the mark is all that is added.
  if (!fs::is_directory(fs::symlink_status(out, ec))) return;

  // Games come from file systems that ignore letter case: VELKOR.LDB of an old folder is the
  // Velkor.ldb the build writes.
  std::set<std::string> madeFolded;
  for (const std::string& file : made)
    madeFolded.insert(AsciiLower(file));
  std::set<std::string> madeBefore;
  bool marked = ReadMark(out, madeBefore);
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(out)) {
    std::string file = fs::relative(e.path(), out).generic_string();
    if (file == kBuildMarkFile) continue;
    if (e.is_directory() && !e.is_symlink()) {
      // An empty folder of the player's is kept too; others come with their files.
      if (fs::is_empty(e.path(), ec)) fs::create_directories(work / file, ec);
      continue;
    }
    // Only files directly in the game folder count as saves; sub/Save01.lsd is treated like any
    // other file.
    bool save = file.find('/') == std::string::npos && IsSaveFileName(file);
    // A file the earlier build made is left behind even if the new build no longer makes it, so
    // dropped assets do not pile up.
    if (!save && madeBefore.count(file)) continue;
    if (!save && madeFolded.count(AsciiLower(file))) {
      // Given --force, the old game is replaced knowingly; in a folder of our own, a file the
      // player put there is replaced by one the description now has.
      if (marked)
        std::fprintf(stderr,
                     "velkor-forge: warning: %s: replaced by the build, which had not "
                     "made it\n",
                     e.path().string().c_str());
      continue;
    }
    CarryOver(e, work / file);
  }
}

}  // namespace velkor::kit
