// The check a save file passes before it may replace the running game: its header string, the
// framing of every section, and each section whose record is known read into a scratch record
// of its own, so a file that fails changes nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/Catalog.h"

namespace velkor {

struct TSaveSectionInfo {
  int Id = 0;
  uint64_t Offset = 0;  // where the section's id starts
  uint64_t Length = 0;
  bool Known = false;  // a record of ours read it
};

struct TSaveCheck {
  bool Ok = false;
  uint64_t Offset = 0;  // where the file stops making sense
  std::string Reason;
  std::vector<TSaveSectionInfo> Sections;
};

// The scratch record for a section id, or null for ids this build has no record for yet (their
// bytes are still framed and skipped).
std::unique_ptr<TCatalogBaseItem> MakeSaveRecord(int id);

TSaveCheck CheckSaveBytes(const std::vector<uint8_t>& bytes, const std::string& file);

// "2001-01-01 00:05:00" for a save time (days since 30 December 1899).
std::string DescribeSaveTime(double saveTime);

}  // namespace velkor
