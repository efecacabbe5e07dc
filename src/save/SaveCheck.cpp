/*
 * Walks a save file's bytes section by section without touching live objects and reports the first
 * problem; it also turns save times into text. MakeSaveRecord decides how deep the check goes: a
 * section with a record is parsed, the others are only measured and skipped. Errors thrown while
 * reading end up in the returned TSaveCheck.
 */
#include "save/SaveCheck.h"

#include <cmath>
#include <cstdio>

#include "data/CatalogFiles.h"
#include "save/LGD_SaveHeader.h"
#include "save/SaveFile.h"
#include "world/LGD_System.h"

namespace velkor {

std::unique_ptr<TCatalogBaseItem> MakeSaveRecord(int id) {
  // A case added here makes CheckSaveBytes parse that section too, so an error thrown while
  // parsing it then fails the whole file.
  switch (id) {
    case kSaveHeaderSection:
      return std::make_unique<TLcfgSaveHeader>();
    case 101:
      return std::make_unique<TLcfgSystem>();
    default:
      return nullptr;
  }
}

TSaveCheck CheckSaveBytes(const std::vector<uint8_t>& bytes, const std::string& file) {
  TSaveCheck check;
  try {
    TCatalogReader r(bytes.data(), bytes.size(), file);
    ReadHeader(r, kSaveFileHeader);
    while (!r.AtLimit()) {
      TSaveSectionInfo info;
      info.Offset = r.Position();
      const uint64_t id = r.ReadBer64();
      info.Length = r.ReadBer64();
      if (info.Length > r.Remaining())
        r.FailAt(info.Offset, "section " + std::to_string(id) + " runs past the end of the file");
      // Larger ids are not cast: 4294967396 would wrap to 100 in a 32-bit int and pass for the
      // save header.
      info.Id = id > 1000000 ? -1 : static_cast<int>(id);
      const size_t end = r.Position() + static_cast<size_t>(info.Length);
      // The limit keeps a record inside its section, and PopLimit goes on from end even if the
      // record read less.
      const size_t outer = r.PushLimit(info.Length);
      if (std::unique_ptr<TCatalogBaseItem> record = MakeSaveRecord(info.Id)) {
        record->LoadFromStream(r);
        info.Known = true;
      }
      r.PopLimit(outer, end);
      check.Sections.push_back(info);
    }
  } catch (const ECatalogReadError& e) {
    check.Offset = e.Offset();
    check.Reason = e.Text();
    return check;
  } catch (const std::exception& e) {
    check.Reason = e.what();
    return check;
  }
  bool header = false;
  for (const TSaveSectionInfo& s : check.Sections)
    header = header || s.Id == kSaveHeaderSection;
  if (!header) {
    check.Offset = bytes.size();
    check.Reason = "there is no save header (section 100)";
    return check;
  }
  check.Ok = true;
  return check;
}

std::string DescribeSaveTime(double saveTime) {
  // Days from 30 December 1899 back to a civil date (the inverse of the day count).
  double wholeDays = std::floor(saveTime);
  int64_t z = static_cast<int64_t>(wholeDays) + 693899;  // days from 1 March of year 0
  // For 36892.25, z is 730791: era 5 leaves day 306 of the era's first year, which is month 10
  // counted from March, so the text is 2001-01-01 06:00:00.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t day = doy - (153 * mp + 2) / 5 + 1;
  const int64_t month = mp < 10 ? mp + 3 : mp - 9;
  const int64_t year = yoe + era * 400 + (month <= 2);
  const int64_t seconds = std::llround((saveTime - wholeDays) * 86400.0);
  char text[128];
  std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld %02lld:%02lld:%02lld",
                static_cast<long long>(year), static_cast<long long>(month),
                static_cast<long long>(day), static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  return text;
}

}  // namespace velkor
