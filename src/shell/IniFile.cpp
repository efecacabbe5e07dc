/*
 * The settings are held as the raw lines of the file, and each lookup scans them afresh.
 * SectionName and KeyValue classify a line for reading and writing alike, and Find does the
 * searching for both typed readers. WriteString loads the file again, changes or adds one line,
 * and passes the whole text to an atomic write.
 */
#include "shell/IniFile.h"

#include "platform/FileWrites.h"
#include "shell/FileKind.h"
#include "shell/Text.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace velkor {

namespace {

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  // The cast is needed because isspace is undefined for the negative values a signed char gives
  // for bytes above 127.
  while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
    ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
    --e;
  return s.substr(b, e - b);
}

// "[name]" gives name; anything else gives false.
bool SectionName(const std::string& line, std::string& name) {
  std::string t = Trim(line);
  if (t.size() < 2 || t.front() != '[') return false;
  size_t close = t.find(']');
  if (close == std::string::npos) return false;
  name = Trim(t.substr(1, close - 1));
  return true;
}

// Splits at the first '=', so a=b=c gives the value b=c. A comment mark counts only at the start
// of a line: x=1 ;y gives 1 ;y. One matching pair of quotes is removed after trimming, so spaces
// inside the quotes survive.
bool KeyValue(const std::string& line, std::string& key, std::string& value) {
  std::string t = Trim(line);
  if (t.empty() || t[0] == ';' || t[0] == '#') return false;
  size_t eq = t.find('=');
  if (eq == std::string::npos) return false;
  key = Trim(t.substr(0, eq));
  value = Trim(t.substr(eq + 1));
  if (value.size() >= 2 && ((value.front() == '"' && value.back() == '"') ||
                            (value.front() == '\'' && value.back() == '\'')))
    value = value.substr(1, value.size() - 2);
  return true;
}

}  // namespace

TIniFile::TIniFile(std::string path) : path_(std::move(path)) {
  Load();
}

void TIniFile::Load() {
  lines_.clear();
  RefuseIfNotAFile(path_, "The settings file");
  std::ifstream in(path_, std::ios::binary);
  exists_ = static_cast<bool>(in);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines_.push_back(line);
  }
}

// The first match wins. A section that appears twice is searched in both places, and keys above
// the first header are not found. On failure value stays untouched.
bool TIniFile::Find(const std::string& section, const std::string& key, std::string& value) const {
  bool inSection = false;
  for (const std::string& line : lines_) {
    std::string name, k, v;
    if (SectionName(line, name)) {
      inSection = SameIgnoringCase(name, section);
    } else if (inSection && KeyValue(line, k, v) && SameIgnoringCase(k, key)) {
      value = v;
      return true;
    }
  }
  return false;
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& fallback) const {
  std::string value;
  return Find(section, key, value) ? value : fallback;
}

int TIniFile::ReadInteger(const std::string& section, const std::string& key, int fallback) const {
  std::string value;
  if (!Find(section, key, value)) return fallback;
  size_t i = 0;
  bool negative = false;
  if (i < value.size() && (value[i] == '-' || value[i] == '+')) negative = value[i++] == '-';
  long long n = 0;
  for (; i < value.size() && std::isdigit(static_cast<unsigned char>(value[i])); ++i) {
    n = n * 10 + (value[i] - '0');
    if (n > 2147483647LL) n = 2147483648LL;  // saturate instead of overflowing
  }
  // The cap lies one above the int maximum, so -9999999999 becomes -2147483648, while the same
  // digits without a sign are cut to 2147483647.
  if (negative) n = -n;
  if (n > 2147483647LL) n = 2147483647LL;
  return static_cast<int>(n);
}

bool TIniFile::WriteString(const std::string& section, const std::string& key,
                           const std::string& value) {
  // Loading again keeps changes made to the file on disk since the last load.
  Load();
  bool inSection = false, replaced = false;
  size_t sectionEnd = std::string::npos;  // index after the last non-blank line of the section
  for (size_t i = 0; i < lines_.size() && !replaced; ++i) {
    std::string name, k, v;
    if (SectionName(lines_[i], name)) {
      inSection = SameIgnoringCase(name, section);
      if (inSection) sectionEnd = i + 1;
    } else if (inSection && KeyValue(lines_[i], k, v) && SameIgnoringCase(k, key)) {
      // The key keeps the spelling it has in the file, not the caller's.
      lines_[i] = k + "=" + value;
      replaced = true;
    } else if (inSection && !Trim(lines_[i]).empty()) {
      sectionEnd = i + 1;
    }
  }
  if (!replaced && sectionEnd == std::string::npos) {
    if (!lines_.empty() && !Trim(lines_.back()).empty()) lines_.push_back("");
    lines_.push_back("[" + section + "]");
    lines_.push_back(key + "=" + value);
  } else if (!replaced) {
    // A new key goes before the blank lines that end its section: with [A], x=1, a blank line and
    // [B], it is inserted at index 2.
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(sectionEnd), key + "=" + value);
  }
  std::error_code ec;
  auto parent = std::filesystem::path(path_).parent_path();
  // A failure to make the folders is not reported here; it shows when the write below fails.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  // Written whole or not at all: a failed write never leaves half a settings file.
  std::string text, error;
  for (const std::string& line : lines_)
    text += line + '\n';
  if (!platform::WriteFileAtomically(path_, text, error)) {
    std::fprintf(stderr, "velkor: %s\n", error.c_str());
    return false;
  }
  exists_ = true;
  return true;
}

}  // namespace velkor
