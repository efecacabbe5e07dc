// Count-and-block pairs of the records: sets of ids (one byte per id) and short lists of
// 16-bit values. The stated count and the block can disagree in a file; only the part both
// cover is used, and anything outside it reads as the caller's "beyond" value.
#pragma once

#include <cstdint>
#include <vector>

#include "data/Catalog.h"

namespace velkor {

// One byte per id: entry n - 1 belongs to id n.
struct TLcfIdSet {
  int32_t Count = 0;
  std::vector<uint8_t> Data;

  int Usable() const;
  // Entry of id n; `beyond` for ids outside the usable part.
  uint8_t At(int id, uint8_t beyond = 0) const;
  // Sets entry of id n (n >= 1), growing the set with `fill`.
  void Set(int id, uint8_t value, uint8_t fill = 0);
  void Clear() {
    Count = 0;
    Data.clear();
  }
  void Describe(TCatalogFields& f, int countId, const char* countName, const char* dataName);
};

// 16-bit values with their count (start party, menu commands).
struct TLcfWordList {
  int32_t Count = 0;
  std::vector<uint8_t> Data;

  int Usable() const;
  // Value at index 0..Usable()-1; 0 outside.
  int At(int index) const;
  void Assign(const std::vector<int>& values);
  void Describe(TCatalogFields& f, int countId, const char* countName, const char* dataName,
                int32_t defaultCount);
};

}  // namespace velkor
