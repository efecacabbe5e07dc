// Shared objects opened as code (plug-ins), and the file facts the loader's safety checks read.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace velkor::platform {

// An opened shared object: bound at once, its symbols kept to itself; closed on destruction.
class SharedLibrary {
 public:
  // Null with the loader's reason in `error` when the file cannot be opened.
  static std::unique_ptr<SharedLibrary> Open(const std::string& path, std::string& error);
  ~SharedLibrary();
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // The address of an exported symbol, or null.
  void* Symbol(const char* name) const;

 private:
  explicit SharedLibrary(void* handle) : handle_(handle) {}
  void* handle_;
};

// What the file system says of a path, links followed.
struct PathFacts {
  bool exists = false;
  bool regular = false;
  bool folder = false;
  uint32_t owner = 0;
  uint32_t mode = 0;  // permission bits
};
PathFacts FactsOf(const std::string& path);
// The user the program runs as.
uint32_t CurrentUser();

}  // namespace velkor::platform
