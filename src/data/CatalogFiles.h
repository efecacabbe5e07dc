// The file framings of the data files: a header string naming the kind of file, then either
// sections (database, save files), the map tree body or one record (map units).
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/Catalog.h"

namespace velkor {

inline constexpr const char* kDataBaseHeader = "LcfDataBase";
inline constexpr const char* kMapTreeHeader = "LcfMapTree";
inline constexpr const char* kMapUnitHeader = "LcfMapUnit";
inline constexpr const char* kSaveDataHeader = "LcfSaveData";

// A file that cannot be opened or read; the text says why.
class EFileOpenError : public std::runtime_error {
 public:
  explicit EFileOpenError(const std::string& path, const std::string& why = "cannot open file")
      : std::runtime_error(path + ": " + why), path_(path) {}
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// Far above any real data file (the largest databases hold a few megabytes); a larger file is
// refused before anything is read.
inline constexpr uint64_t kMaxDataFileBytes = uint64_t{256} << 20;

// The whole file in memory. A missing file, one that is no regular file (a folder, a FIFO) or
// one larger than kMaxDataFileBytes throws EFileOpenError saying which.
std::vector<uint8_t> ReadDataFile(const std::string& path);
void WriteDataFile(const std::string& path, const std::vector<uint8_t>& bytes);
// `dir` joined with `name`; when no file has that exact name, a file in `dir` whose name
// differs only in letter case (games made elsewhere do not care about case).
std::string FindDataFile(const std::string& dir, const std::string& name);

// Reads the header string and fails with the wrong-header error unless it is `expected`.
void ReadHeader(TCatalogReader& r, const char* expected);
// The header string at the start of a file's bytes, or empty when there is none.
std::string PeekHeader(const std::vector<uint8_t>& bytes);

// What reading one section found, for the check tool.
struct TSectionReport {
  int id = 0;
  std::string name;
  int records = 0;  // items of a list, 1 for a record
  uint64_t unknownChunks = 0;
  uint64_t wrongSizeChunks = 0;
};

// Reads sections until the end of the data: BER id, BER length, payload. `read` is called
// with the reader narrowed to the payload and returns false for ids without a section (they
// are skipped).
void ReadSections(TCatalogReader& r, const std::function<bool(int id, TCatalogReader&)>& read);
// Writes one section: id, length, payload.
void WriteSection(TCatalogWriter& w, int id, const std::function<void(TCatalogWriter&)>& write);

}  // namespace velkor
