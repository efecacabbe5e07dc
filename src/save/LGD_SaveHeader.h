// TLcfgSaveHeader: the summary of a save file that the save and load screens show without
// reading the whole game (when it was saved, the leader, the faces of the party).
#pragma once

#include <cstdint>
#include <string>

#include "data/Catalog.h"

namespace velkor {

class TLcfgSaveHeader : public TCatalogBaseItem {
 public:
  static constexpr int kFaces = 4;

  TLcfgSaveHeader() { Clear(); }

  // Days since 30 December 1899, the fraction the time of day; above 0 marks a used slot.
  double SaveTime;
  std::string LeaderName;
  int32_t LeaderLevel;
  int32_t LeaderHp;
  struct TFace {
    std::string Name;
    int32_t Index = 0;
  } Faces[kFaces];

  void DescribeFields(TCatalogFields& f) override;
  bool Used() const { return SaveTime > 0; }
};

// The day count of a local date and time (30 December 1899 is day 0). Dates before it count
// back, with the time of day still added, as the file format has it.
double SaveTimeOf(int year, int month, int day, int hour, int minute, int second);

}  // namespace velkor
