// The byte form of a save file: the header string, then one section per runtime state object,
// sections 100 (the save header) to 114 in increasing order.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/Catalog.h"

namespace velkor {

inline constexpr const char* kSaveFileHeader = "LcfSaveData";
inline constexpr int kSaveHeaderSection = 100;
inline constexpr int kLastSaveSection = 114;

// One object of the file and the section that holds it.
struct TSaveSection {
  int Id = 0;
  TCatalogBaseItem* Record = nullptr;
};

// The file's bytes with the sections in the order given (the caller lists 100..114).
std::vector<uint8_t> WriteSaveBytes(const std::vector<TSaveSection>& sections);

enum class TSaveReadMode {
  Full,    // every known section into its object
  Header,  // section 100 only: the live game is never touched by a look at a slot
};

// Reads a save file's bytes into the listed objects. Ids no object has are skipped; an object
// that reads less or more than its section does not disturb the next. afterSection (may be
// empty) is called after each section an object read, with its id. A wrong header string or a
// section that runs past the end throws ECatalogReadError naming file and offset.
void ReadSaveBytes(const std::vector<uint8_t>& bytes, const std::string& file,
                   const std::vector<TSaveSection>& sections, TSaveReadMode mode,
                   const std::function<void(int id)>& afterSection = {});

}  // namespace velkor
