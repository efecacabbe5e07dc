#include "platform/FileWrites.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace velkor::platform {

namespace {

std::atomic<AtomicWriteStep> failing{AtomicWriteStep::None};

bool Fails(AtomicWriteStep step) {
  return failing.load() == step;
}

std::string Reason(int code) {
  return std::strerror(code);
}

// Writes all of bytes to fd, retrying interrupted and partial writes.
bool WriteAll(int fd, const char* data, size_t size, int& code) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      code = errno;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Flushes the folder so that the rename itself survives a power cut.
bool SyncFolder(const std::string& folder, int& code) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    code = errno;
    return false;
  }
  const bool ok = ::fsync(fd) == 0 || errno == EINVAL;  // some file systems cannot sync folders
  if (!ok) code = errno;
  ::close(fd);
  return ok;
}

}  // namespace

void FailAtomicWriteStepForTesting(AtomicWriteStep step) {
  failing.store(step);
}

bool IsAtomicWriteLeftover(const std::string& fileName) {
  return fileName.size() > 13 && fileName.front() == '.' &&
         fileName.compare(fileName.size() - 5, 5, ".part") == 0;
}

bool FolderIsWritable(const std::string& dir) {
  std::string probe = dir.empty() ? "." : dir;
  if (probe.back() != '/') probe += '/';
  probe += ".velkor-write-probe-XXXXXX";
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
  namespace fs = std::filesystem;
  const fs::path target(path);
  const std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
  // mkstemps wants a writable template: ".NAME.XXXXXX.part", in the target's own folder so
  // that the rename stays on one file system.
  std::string leaf = ".";
  leaf.append(target.filename().string()).append(".XXXXXX.part");
  std::string temp = (fs::path(folder) / leaf).string();
  std::vector<char> name(temp.begin(), temp.end());
  name.push_back('\0');
  int code = 0;
  const int fd = Fails(AtomicWriteStep::Create) ? (errno = EACCES, -1) : ::mkstemps(name.data(), 5);
  if (fd < 0) {
    error = "cannot create a file in " + folder + ": " + Reason(errno);
    return false;
  }
  temp = name.data();
  auto giveUp = [&](const std::string& what) {
    ::close(fd);
    ::unlink(temp.c_str());
    error = what + ": " + Reason(code);
    return false;
  };
  // The file takes the permissions a newly created file would have, not mkstemp's 0600.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  if (Fails(AtomicWriteStep::Write)) {
    WriteAll(fd, bytes.data(), bytes.size() / 2, code);
    code = ENOSPC;
    return giveUp("cannot write " + path);
  }
  if (!WriteAll(fd, bytes.data(), bytes.size(), code)) return giveUp("cannot write " + path);
  if (Fails(AtomicWriteStep::Sync) || ::fsync(fd) != 0) {
    code = Fails(AtomicWriteStep::Sync) ? EIO : errno;
    return giveUp("cannot write " + path + " to the disk");
  }
  if (::close(fd) != 0) {
    code = errno;
    ::unlink(temp.c_str());
    error = "cannot write " + path + ": " + Reason(code);
    return false;
  }
  if (Fails(AtomicWriteStep::Rename) || ::rename(temp.c_str(), path.c_str()) != 0) {
    code = Fails(AtomicWriteStep::Rename) ? EACCES : errno;
    ::unlink(temp.c_str());
    error = "cannot replace " + path + ": " + Reason(code);
    return false;
  }
  // The new file is in place; a folder that cannot be flushed is no reason to call it failed.
  SyncFolder(folder, code);
  return true;
}

}  // namespace velkor::platform
