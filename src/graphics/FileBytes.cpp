/*
 * Reads and writes whole files as byte vectors. Reading first asks the file system what the path
 * is and how large it is, and opens the file only when both answers are acceptable; problems come
 * back as phrases that can follow a file name.
 */
#include "graphics/FileBytes.h"

#include <filesystem>
#include <fstream>

namespace velkor {

std::string RegularFileProblem(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // status() follows links and only asks the file system; it never opens the file.
  fs::file_status st = fs::status(path, ec);
  // Tested before ec, which may also be set for a missing file and would give the vaguer answer.
  if (st.type() == fs::file_type::not_found) return "does not exist";
  if (ec) return "cannot be read";
  if (fs::is_directory(st)) return "is a folder, not a file";
  if (fs::is_fifo(st)) return "is a FIFO (named pipe), not a regular file";
  if (!fs::is_regular_file(st)) return "is not a regular file (a device or socket)";
  return "";
}

std::string ReadFileBytes(const std::string& path, uint64_t maxBytes, std::vector<uint8_t>& bytes) {
  bytes.clear();
  std::string problem = RegularFileProblem(path);
  if (!problem.empty()) return problem;
  std::error_code ec;
  uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return "cannot be read";
  // The limit is checked before the buffer is sized, so an oversized file costs no memory.
  if (size > maxBytes)
    return "is " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) +
           " bytes a file of its kind may hold";
  std::ifstream in(path, std::ios::binary);
  if (!in) return "cannot be opened";
  bytes.resize(static_cast<size_t>(size));
  // An empty file needs no read. A file that became shorter since it was measured fails here, and
  // the buffer is emptied so no partial content is returned.
  if (size && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
    bytes.clear();
    return "cannot be read";
  }
  return "";
}

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Flushing brings out errors of buffered data before the result is given.
  return static_cast<bool>(out.flush());
}

}  // namespace velkor
