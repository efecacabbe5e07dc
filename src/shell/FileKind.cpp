/*
 * Sorts a path into missing, regular file, folder or anything else by asking the file system for
 * its status, and turns the last two kinds into an ENotAFile whose text can be shown to the user
 * as it stands.
 */
#include "shell/FileKind.h"

#include <filesystem>

namespace velkor {

TFileKind KindOfFile(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::file_status status = fs::status(path, ec);
  if (ec || !fs::exists(status)) return TFileKind::Missing;
  if (fs::is_regular_file(status)) return TFileKind::Regular;
  if (fs::is_directory(status)) return TFileKind::Folder;
  return TFileKind::Other;
}

void RefuseIfNotAFile(const std::string& path, const std::string& what) {
  switch (KindOfFile(path)) {
    case TFileKind::Missing:
    case TFileKind::Regular:
      return;
    case TFileKind::Folder:
      throw ENotAFile(what + " " + path + " is a folder, not a file.");
    case TFileKind::Other:
      throw ENotAFile(what + " " + path + " is not a regular file (a FIFO, socket or device).");
  }
}

}  // namespace velkor
