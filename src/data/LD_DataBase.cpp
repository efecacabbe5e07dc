/*
 * Loads, resets and saves the whole database as a sequence of numbered sections. SectionIds drives
 * the work, and SectionList or SectionRecord turns an id into the member that reads or writes
 * itself. Loading first detects the file's layout, which then governs parsing and the later save.
 * Sections that are not recognised are kept as raw bytes in OtherSections and merged back by id
 * when saving.
 */
#include "data/LD_DataBase.h"

#include "data/LD_Map.h"

namespace velkor {

TLcfDataBase::TLcfDataBase() {
  // Lets the battle settings look up terrain grids in this database's own list.
  Battle.Grounds = &Ground;
  Reset();
}

// SaveToBytes writes sections in this order, and its merge with the kept sections gives ascending
// ids only if this list ascends.
const std::vector<int>& TLcfDataBase::SectionIds() {
  static const std::vector<int> ids = {kPlayer,     kSkill,  kItem,      kMonster,   kMonGroup,
                                       kGround,     kAttrib, kStatus,    kAnimation, kChipSet,
                                       kVocabulary, kSystem, kSwitch,    kVariable,  kCommonEvent,
                                       kBattle,     kJob,    kAnimation2};
  return ids;
}

const char* TLcfDataBase::SectionName(int id) {
  switch (id) {
    case kPlayer:
      return "heroes";
    case kSkill:
      return "skills";
    case kItem:
      return "items";
    case kMonster:
      return "monsters";
    case kMonGroup:
      return "monster groups";
    case kGround:
      return "terrains";
    case kAttrib:
      return "attributes";
    case kStatus:
      return "conditions";
    case kAnimation:
      return "battle animations";
    case kChipSet:
      return "tilesets";
    case kVocabulary:
      return "vocabulary";
    case kSystem:
      return "system";
    case kSwitch:
      return "switches";
    case kVariable:
      return "variables";
    case kCommonEvent:
      return "common events";
    case kBattle:
      return "battle settings";
    case kJob:
      return "job classes";
    case kAnimation2:
      return "battle pose sets";
    default:
      return "";
  }
}

// Each id in SectionIds is answered by either this function or SectionRecord, and the other
// returns null. SaveToBytes relies on that when it uses the record without a check, so a new
// section must be added to one of them.
TCatalog* TLcfDataBase::SectionList(int id) {
  switch (id) {
    case kPlayer:
      return &Player;
    case kSkill:
      return &Skill;
    case kItem:
      return &Item;
    case kMonster:
      return &Monster;
    case kMonGroup:
      return &MonGroup;
    case kGround:
      return &Ground;
    case kAttrib:
      return &Attrib;
    case kStatus:
      return &Status;
    case kAnimation:
      return &Animation;
    case kChipSet:
      return &ChipSet;
    case kSwitch:
      return &Switch;
    case kVariable:
      return &Variable;
    case kCommonEvent:
      return &CommonEvent;
    case kJob:
      return &Job;
    case kAnimation2:
      return &Animation2;
    default:
      return nullptr;
  }
}

TCatalogBaseItem* TLcfDataBase::SectionRecord(int id) {
  switch (id) {
    case kVocabulary:
      return &Vocabulary;
    case kSystem:
      return &System;
    case kBattle:
      return &Battle;
    default:
      return nullptr;
  }
}

// Also puts the layout back to Current, so a caller that wants another must set it afterwards.
void TLcfDataBase::Reset() {
  Layout = TDataLayout::Current;
  OtherSections.clear();
  for (int id : SectionIds()) {
    if (TCatalog* list = SectionList(id)) list->SetCount(1);
    if (TCatalogBaseItem* record = SectionRecord(id)) record->Clear();
  }
}

std::vector<int> TLcfDataBase::LayoutSectionIds() const {
  std::vector<int> ids;
  for (int id : SectionIds())
    if (Layout == TDataLayout::Current || !IsCurrentLayoutSection(id)) ids.push_back(id);
  return ids;
}

const char* TLcfDataBase::LayoutName(TDataLayout layout) {
  return layout == TDataLayout::Older
             ? "older (no job classes or battle pose sets, hero curves of 50 levels)"
             : "current";
}

// Looks for signs of the current layout: a job or pose set section, or a command list in the
// battle settings. Sections without any such sign mean the older layout. A file in which no
// section is reached counts as current.
TDataLayout TLcfDataBase::DetectLayout(const std::vector<uint8_t>& bytes) {
  bool anySection = false, current = false;
  try {
    TCatalogReader r(bytes.data(), bytes.size());
    ReadHeader(r, kDataBaseHeader);
    ReadSections(r, [&](int id, TCatalogReader& in) {
      anySection = true;
      if (id == kJob || id == kAnimation2) current = true;
      if (id != kBattle) return true;
      // The battle settings' chunks, looking for the command list (chunk 10).
      while (!in.AtLimit()) {
        uint64_t chunk = in.ReadBer64();
        // Chunk number 0 ends the record; any other number is followed by a length and that many
        // bytes, which are skipped here.
        if (chunk == 0) break;
        if (chunk == 10) current = true;
        in.Skip(in.ReadBer64());
      }
      return true;
    });
  } catch (const ECatalogReadError&) {
    // A broken file is reported by the reading itself; up to the break it tells the layout.
  }
  return anySection && !current ? TDataLayout::Older : TDataLayout::Current;
}

void TLcfDataBase::LoadFromBytes(const std::vector<uint8_t>& bytes, const std::string& file,
                                 std::vector<TSectionReport>* report) {
  Reset();
  // Must come after Reset, which would set the layout back to Current, and before parsing, which
  // depends on it.
  Layout = DetectLayout(bytes);
  // Stays in force until the function returns, so it covers all the section reads below.
  TDataLayoutScope layout(Layout);
  TCatalogReader r(bytes.data(), bytes.size(), file);
  ReadHeader(r, kDataBaseHeader);
  ReadSections(r, [&](int id, TCatalogReader& in) {
    bool known = Layout == TDataLayout::Current || !IsCurrentLayoutSection(id);
    TCatalog* list = known ? SectionList(id) : nullptr;
    TCatalogBaseItem* record = known ? SectionRecord(id) : nullptr;
    if (!list && !record) {
      if (report) report->push_back({id, "(unknown section, kept as it is)", 0, 0, 0});
      // Nothing of the section has been read yet, so the slice from the position to the limit is
      // its whole content.
      OtherSections.push_back({static_cast<uint64_t>(id), in.Slice(in.Position(), in.Limit())});
      return false;
    }
    // The reader's counts run over the whole file, so each section reports a difference: 3 unknown
    // chunks before and 5 after make 2.
    TCatalogReadStats before = in.Stats();
    if (list)
      list->LoadFromStream(in);
    else
      record->LoadFromStream(in);
    if (report)
      report->push_back({id, SectionName(id), list ? list->Count() : 1,
                         in.Stats().unknownChunks - before.unknownChunks,
                         in.Stats().wrongSizeChunks - before.wrongSizeChunks});
    return true;
  });
}

std::vector<uint8_t> TLcfDataBase::SaveToBytes() {
  TCatalogWriter w;
  w.WriteString(kDataBaseHeader);
  TDataLayoutScope layout(Layout);
  // Monster rank blocks are never written longer than the lists they index.
  TLcfMonsterItem::WriteConditionLimit = Status.Count();
  TLcfMonsterItem::WriteAttributeLimit = Attrib.Count();
  try {
    std::vector<size_t> others = ByIdOrder(OtherSections);
    size_t next = 0;
    for (int id : LayoutSectionIds()) {
      // Writes the kept sections that belong before this one: a kept section 31 goes out as soon
      // as the loop reaches a larger id such as 32.
      while (next < others.size() && OtherSections[others[next]].id < uint64_t(id))
        WriteRawChunk(w, OtherSections[others[next++]]);
      WriteSection(w, id, [&](TCatalogWriter& out) {
        if (TCatalog* list = SectionList(id))
          list->SaveToStream(out);
        else
          SectionRecord(id)->SaveToStream(out);
      });
    }
    // Kept sections numbered above the last known id come at the end.
    while (next < others.size())
      WriteRawChunk(w, OtherSections[others[next++]]);
  } catch (...) {
    TLcfMonsterItem::WriteConditionLimit = TLcfMonsterItem::WriteAttributeLimit = INT32_MAX;
    throw;
  }
  TLcfMonsterItem::WriteConditionLimit = TLcfMonsterItem::WriteAttributeLimit = INT32_MAX;
  // The writer is local, so its buffer is moved out rather than copied.
  return std::move(w.Bytes());
}

void TLcfDataBase::LoadFromFile(const std::string& path, std::vector<TSectionReport>* report) {
  // The file is read before anything is reset, so if that throws the database is untouched. An
  // error during parsing comes after the reset and leaves it partly loaded.
  std::vector<uint8_t> bytes = ReadDataFile(path);
  LoadFromBytes(bytes, path, report);
}

void TLcfDataBase::SaveToFile(const std::string& path) {
  // Counted before the bytes are made, so the file carries the new value; the count stays raised
  // even if writing fails.
  ++System.EditCounter;
  WriteDataFile(path, SaveToBytes());
}

// A map naming a missing tileset 7 gets tileset 1, and only if that is missing too does this
// throw. The reference points into ChipSet, so it must not be held across changes to that list.
const TLcfChipSetItem& TLcfDataBase::ChipSetForMap(const TLcfMap& map) const {
  if (const TLcfChipSetItem* own = ChipSet.FindItem(map.ChipSetId)) return *own;
  if (const TLcfChipSetItem* first = ChipSet.FindItem(1)) return *first;
  throw ELcfNotFound("Map " + std::to_string(map.Id()) + " names tileset " +
                     std::to_string(map.ChipSetId) +
                     ", and there is no tileset 1 to show it with instead.");
}

}  // namespace velkor
