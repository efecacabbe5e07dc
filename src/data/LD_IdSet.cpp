/*
 * Reads and edits count-and-block pairs without trusting the stated count. Access by id or index
 * goes through Usable, the length that count and block both cover, and Describe puts the block
 * under the id after the count.
 */
#include "data/LD_IdSet.h"

#include <algorithm>

namespace velkor {

// A count of 5 over 3 bytes gives 3; a negative count gives 0.
int TLcfIdSet::Usable() const {
  return std::max(0, std::min<int>(Count, static_cast<int>(Data.size())));
}

uint8_t TLcfIdSet::At(int id, uint8_t beyond) const {
  if (id < 1 || id > Usable()) return beyond;
  return Data[static_cast<size_t>(id - 1)];
}

void TLcfIdSet::Set(int id, uint8_t value, uint8_t fill) {
  if (id < 1) return;
  int n = std::max(Usable(), id);
  // Cutting to the usable part first keeps leftover bytes from coming back: with Count 2 over 4
  // bytes, Set(4, 1) makes entry 3 the fill value, not the old byte.
  Data.resize(static_cast<size_t>(Usable()));
  Data.resize(static_cast<size_t>(n), fill);
  Count = n;
  Data[static_cast<size_t>(id - 1)] = value;
}

void TLcfIdSet::Describe(TCatalogFields& f, int countId, const char* countName,
                         const char* dataName) {
  f.Int(countId, countName, Count, 0);
  f.Dynamic(countId + 1, dataName, Data);
}

int TLcfWordList::Usable() const {
  return std::max(0, std::min<int>(Count, static_cast<int>(Data.size() / 2)));
}

int TLcfWordList::At(int index) const {
  if (index < 0 || index >= Usable()) return 0;
  size_t i = static_cast<size_t>(index) * 2;
  // Low byte first: 0x2C, 0x01 reads as 300.
  return Data[i] | Data[i + 1] << 8;
}

void TLcfWordList::Assign(const std::vector<int>& values) {
  Count = static_cast<int32_t>(values.size());
  Data.clear();
  for (int v : values) {
    // Only the low 16 bits are kept, so 65537 reads back as 1.
    Data.push_back(static_cast<uint8_t>(v));
    Data.push_back(static_cast<uint8_t>(v >> 8));
  }
}

void TLcfWordList::Describe(TCatalogFields& f, int countId, const char* countName,
                            const char* dataName, int32_t defaultCount) {
  f.Int(countId, countName, Count, defaultCount);
  f.Dynamic(countId + 1, dataName, Data, TBlockElem::U16);
}

}  // namespace velkor
