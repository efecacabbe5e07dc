#include "platform/SharedLibrary.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velkor::platform {

std::unique_ptr<SharedLibrary> SharedLibrary::Open(const std::string& path, std::string& error) {
  // Bound now, so a missing symbol is a refusal at load time and not a crash in the middle of
  // a game; local, so two plug-ins' copies of the support library never meet.
  dlerror();
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    error = why ? why : "cannot be opened";
    return nullptr;
  }
  return std::unique_ptr<SharedLibrary>(new SharedLibrary(handle));
}

SharedLibrary::~SharedLibrary() {
  dlclose(handle_);
}

void* SharedLibrary::Symbol(const char* name) const {
  return dlsym(handle_, name);
}

PathFacts FactsOf(const std::string& path) {
  PathFacts facts;
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return facts;
  facts.exists = true;
  facts.regular = S_ISREG(st.st_mode);
  facts.folder = S_ISDIR(st.st_mode);
  facts.owner = st.st_uid;
  facts.mode = st.st_mode & 07777;
  return facts;
}

uint32_t CurrentUser() {
  return getuid();
}

}  // namespace velkor::platform
