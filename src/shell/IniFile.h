// Reads and updates ini settings files: sections and keys compare without regard to case,
// values are trimmed, and a write keeps every other line of the file as it was.
#pragma once

#include <string>
#include <vector>

namespace velkor {

class TIniFile {
 public:
  // Reads the file; a missing one reads as empty. Throws ENotAFile (shell/FileKind.h) for a
  // folder, FIFO or device instead of blocking on it.
  explicit TIniFile(std::string path);

  const std::string& Path() const { return path_; }
  bool Exists() const { return exists_; }

  // True and the value when the key is present.
  bool Find(const std::string& section, const std::string& key, std::string& value) const;
  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& fallback) const;
  // A leading decimal integer (optional sign); a value that is not a number reads as 0.
  int ReadInteger(const std::string& section, const std::string& key, int fallback) const;

  // Sets the key (adding the section or key when missing) and writes the file; creates
  // missing folders. False when the file cannot be written.
  bool WriteString(const std::string& section, const std::string& key, const std::string& value);

 private:
  void Load();
  std::string path_;
  bool exists_ = false;
  std::vector<std::string> lines_;
};

}  // namespace velkor
