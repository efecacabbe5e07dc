#include "save/LGD_SaveHeader.h"

namespace velkor {

void TLcfgSaveHeader::DescribeFields(TCatalogFields& f) {
  static const char* const kNames[kFaces][2] = {{"Face1Name", "Face1Index"},
                                                {"Face2Name", "Face2Index"},
                                                {"Face3Name", "Face3Index"},
                                                {"Face4Name", "Face4Index"}};
  f.Real(1, "SaveTime", SaveTime, 0);
  f.String(11, "LeaderName", LeaderName, false);
  f.Int(12, "LeaderLevel", LeaderLevel, 0);
  f.Int(13, "LeaderHp", LeaderHp, 0);
  for (int i = 0; i < kFaces; ++i) {
    f.String(21 + 2 * i, kNames[i][0], Faces[i].Name, true);
    f.Int(22 + 2 * i, kNames[i][1], Faces[i].Index, 0);
  }
}

namespace {

// Days from 1 March of year 0 of the proleptic Gregorian calendar: months counted from March
// put the leap day at the end of the year.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe;
}

}  // namespace

double SaveTimeOf(int year, int month, int day, int hour, int minute, int second) {
  const int64_t days = DaysFromCivil(year, month, day) - DaysFromCivil(1899, 12, 30);
  const double fraction = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
  // Before day 0 the fraction still counts forward from the day's start (-1.25 is
  // 29 December 1899, 06:00).
  return days >= 0 ? days + fraction : days - fraction;
}

}  // namespace velkor
