/*
 * Turns a list of section records into save bytes and back, each section framed by its id and
 * length so a reader can step over ids it has no record for.
 */
#include "save/SaveFile.h"

#include <string>

#include "data/CatalogFiles.h"

namespace velkor {

std::vector<uint8_t> WriteSaveBytes(const std::vector<TSaveSection>& sections) {
  TCatalogWriter w;
  w.WriteString(kSaveFileHeader);
  for (const TSaveSection& s : sections)
    WriteSection(w, s.Id, [&](TCatalogWriter& out) { s.Record->SaveToStream(out); });
  return std::move(w.Bytes());
}

// An error part way leaves the sections before it already loaded into their objects, so a full
// read into the running game wants the bytes checked beforehand.
void ReadSaveBytes(const std::vector<uint8_t>& bytes, const std::string& file,
                   const std::vector<TSaveSection>& sections, TSaveReadMode mode,
                   const std::function<void(int id)>& afterSection) {
  TCatalogReader r(bytes.data(), bytes.size(), file);
  ReadHeader(r, kSaveFileHeader);
  while (!r.AtLimit()) {
    const size_t at = r.Position();
    const uint64_t id = r.ReadBer64();
    const uint64_t length = r.ReadBer64();
    if (length > r.Remaining())
      r.FailAt(at, "section " + std::to_string(id) + " runs past the end of the file");
    const size_t end = r.Position() + static_cast<size_t>(length);
    const size_t outer = r.PushLimit(length);
    const bool wanted = mode == TSaveReadMode::Full || id == kSaveHeaderSection;
    bool read = false;
    for (const TSaveSection& s : sections) {
      // The listed id is widened rather than the file's id narrowed, so a huge id can't match by
      // losing its upper bits.
      if (!wanted || static_cast<uint64_t>(s.Id) != id) continue;
      s.Record->LoadFromStream(r);
      if (afterSection) afterSection(s.Id);
      read = true;
      break;
    }
    r.PopLimit(outer, end);
    // A look at a slot stops at its header: what follows may be cut short or broken and is
    // the full read's business.
    if (read && mode == TSaveReadMode::Header) return;
  }
}

}  // namespace velkor
