// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes away.
#pragma once

#include <filesystem>
#include <string>

namespace velkor::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The path with a trailing '/', as GameDir holds folders.
  std::string dir() const { return path_.string() + "/"; }
  // Writes a file (creating folders) and returns its path.
  std::string Write(const std::string& relative, const std::string& content = "x") const;

 private:
  std::filesystem::path path_;
};

// The whole content of a file, or "" when it cannot be read.
std::string ReadText(const std::filesystem::path& path);

}  // namespace velkor::testing
