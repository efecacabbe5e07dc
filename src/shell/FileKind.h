// What a path names, found without opening it: opening a FIFO blocks until something writes
// to it, so settings and data files are checked to be regular files first.
#pragma once

#include <stdexcept>
#include <string>

namespace velkor {

enum class TFileKind { Missing, Regular, Folder, Other };

// Follows symbolic links; a path that cannot be examined counts as missing.
TFileKind KindOfFile(const std::string& path);

// Raised for a path that exists but is not a regular file.
class ENotAFile : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws ENotAFile ("<what> <path> is a folder, not a file." or "... is not a regular file (a
// FIFO, socket or device)."); a regular file or a missing path passes. what names the file for
// the user, e.g. "The settings file".
void RefuseIfNotAFile(const std::string& path, const std::string& what);

}  // namespace velkor
