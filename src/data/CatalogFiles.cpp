/*
 * Moves whole data files between disk and memory and handles their framing: a header string, then
 * sections of id, length and payload. Reading goes from bytes to a reader that must pass the
 * header before its sections, each confined to its own payload while a callback consumes it.
 */
#include "data/CatalogFiles.h"
#include "graphics/FileBytes.h"
#include "shell/Text.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

namespace velkor {

std::vector<uint8_t> ReadDataFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::string problem = ReadFileBytes(path, kMaxDataFileBytes, bytes);
  if (!problem.empty()) throw EFileOpenError(path, problem);
  return bytes;
}

void WriteDataFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw EFileOpenError(path);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) throw EFileOpenError(path);
}

std::string FindDataFile(const std::string& dir, const std::string& name) {
  namespace fs = std::filesystem;
  fs::path exact = fs::path(dir) / name;
  std::error_code ec;
  // An empty `dir` returns the bare name without a folder scan. A failed scan also ends in the
  // exact path, so the later open error names the file that was asked for.
  if (fs::exists(exact, ec) || dir.empty()) return exact.string();
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (SameIgnoringCase(it->path().filename().string(), name)) return it->path().string();
  return exact.string();
}

void ReadHeader(TCatalogReader& r, const char* expected) {
  size_t at = r.Position();
  std::string header;
  try {
    header = r.ReadString();
  } catch (const ECatalogReadError&) {
    // A string that cannot be read gives the same error, at the same position, as a wrong one.
    r.FailAt(at, kWrongHeaderError);
  }
  if (header != expected) r.FailAt(at, kWrongHeaderError);
}

std::string PeekHeader(const std::vector<uint8_t>& bytes) {
  TCatalogReader r(bytes.data(), bytes.size());
  try {
    return r.ReadString();
  } catch (const ECatalogReadError&) {
    return "";
  }
}

void ReadSections(TCatalogReader& r, const std::function<bool(int id, TCatalogReader&)>& read) {
  while (!r.AtLimit()) {
    size_t at = r.Position();
    uint64_t id = r.ReadBer64();
    uint64_t length = r.ReadBer64();
    if (length > r.Remaining())
      r.FailAt(at, "section " + std::to_string(id) + " runs past the end of the file");
    size_t end = r.Position() + static_cast<size_t>(length);
    size_t outer = r.PushLimit(length);
    // Ids above the int range are tested first, so the cast cannot change them into another
    // section's id.
    if (id > 0x7FFFFFFF || !read(static_cast<int>(id), r)) ++r.Stats().unknownChunks;
    r.PopLimit(outer, end);
  }
}

void WriteSection(TCatalogWriter& w, int id, const std::function<void(TCatalogWriter&)>& write) {
  w.WriteBer(static_cast<uint32_t>(id));
  // The payload's length is known only after it is written, so it is inserted here afterwards.
  size_t start = w.Size();
  write(w);
  w.InsertLengthAt(start);
}

}  // namespace velkor
