/*
 * Gives each object a folder named from the process id and a counter, with helpers that write and
 * read files in binary mode, so line endings stay as given.
 */
#include "support/TempDir.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>

namespace velkor::testing {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  path_ = std::filesystem::temp_directory_path() /
          ("velkor-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
  // A folder left behind by an earlier process with the same id would bring its files into this
  // test.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  // With an error code, a failed removal does not throw out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::Write(const std::string& relative, const std::string& content) const {
  std::filesystem::path file = path_ / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << content;
  return file.string();
}

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace velkor::testing
