// The database (Velkor.ldb): one instance of each section's list or record, loaded once at
// start-up and only read afterwards.
#pragma once

#include <string>
#include <vector>

#include "data/CatalogFiles.h"
#include "data/LD_Animation.h"
#include "data/LD_Animation2.h"
#include "data/LD_Battle.h"
#include "data/LD_ChipSet.h"
#include "data/LD_CommonEvent.h"
#include "data/LD_Ground.h"
#include "data/LD_Item.h"
#include "data/LD_Job.h"
#include "data/LD_MonGroup.h"
#include "data/LD_Monster.h"
#include "data/LD_Player.h"
#include "data/LD_Skill.h"
#include "data/LD_Status.h"
#include "data/LD_SwitchVariable.h"
#include "data/LD_System.h"
#include "data/LD_Vocabulary.h"

namespace velkor {

class TLcfMap;

class TLcfDataBase {
 public:
  // Section ids of the file.
  enum Section {
    kPlayer = 11,
    kSkill = 12,
    kItem = 13,
    kMonster = 14,
    kMonGroup = 15,
    kGround = 16,
    kAttrib = 17,
    kStatus = 18,
    kAnimation = 19,
    kChipSet = 20,
    kVocabulary = 21,
    kSystem = 22,
    kSwitch = 23,
    kVariable = 24,
    kCommonEvent = 25,
    kBattle = 29,
    kJob = 30,
    kAnimation2 = 32,
  };

  // Every list starts with one default record (id 1), the single records at their defaults:
  // the state a section absent from the file leaves.
  TLcfDataBase();
  TLcfDataBase(const TLcfDataBase&) = delete;
  TLcfDataBase& operator=(const TLcfDataBase&) = delete;
  void Reset();

  TLcfPlayer Player;
  TLcfSkill Skill;
  TLcfItem Item;
  TLcfMonster Monster;
  TLcfMonGroup MonGroup;
  TLcfGround Ground;
  TLcfAttrib Attrib;
  TLcfStatus Status;
  TLcfAnimation Animation;
  TLcfChipSet ChipSet;
  TLcfVocabulary Vocabulary;
  TLcfSystem System;
  TLcfSwitch Switch;
  TLcfVariable Variable;
  TLcfCommonEvent CommonEvent;
  TLcfBattle Battle;
  TLcfJob Job;
  TLcfAnimation2 Animation2;

  // The layout the file was read in, and is written in (Catalog.h). In the older layout the
  // battle settings, job classes and battle pose sets are no sections of the file: whatever
  // the file holds under those ids is kept as it is, with the other sections.
  TDataLayout Layout = TDataLayout::Current;
  // Sections the reader does not know (ids 26, 27, 28 and 31 are seen in real games), kept as
  // read and written back among the others by id.
  std::vector<TRawChunk> OtherSections;

  // The older layout: a file with sections, none of them job classes (30) or battle pose sets
  // (32), and battle settings (29), if any, without the battle command list that the current
  // layout always writes.
  static TDataLayout DetectLayout(const std::vector<uint8_t>& bytes);
  static const char* LayoutName(TDataLayout layout);
  // Sections of the current layout only.
  static bool IsCurrentLayoutSection(int id) {
    return id == kBattle || id == kJob || id == kAnimation2;
  }
  // The ids of the sections read and written in this database's layout.
  std::vector<int> LayoutSectionIds() const;

  // The section's list or record; nullptr for the other kind or an unknown id.
  TCatalog* SectionList(int id);
  TCatalogBaseItem* SectionRecord(int id);
  static const char* SectionName(int id);
  static const std::vector<int>& SectionIds();

  // The whole file: header and sections. Read errors throw ECatalogReadError naming `file`.
  void LoadFromBytes(const std::vector<uint8_t>& bytes, const std::string& file,
                     std::vector<TSectionReport>* report = nullptr);
  std::vector<uint8_t> SaveToBytes();
  void LoadFromFile(const std::string& path, std::vector<TSectionReport>* report = nullptr);
  // An explicit save of the game by a tool: counts the edit, then writes the file.
  void SaveToFile(const std::string& path);

  // The tileset a map is shown with: its own, else tileset 1; a clear error when neither
  // exists.
  const TLcfChipSetItem& ChipSetForMap(const TLcfMap& map) const;
};

}  // namespace velkor
