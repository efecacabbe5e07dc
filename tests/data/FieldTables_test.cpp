// The chunk tables of the record formats, copied by hand from the format description (not from
// the code), and every record class's field descriptors checked against them: chunk id, kind,
// the default that is not written and the value a cleared record holds. A changed default or
// chunk id in a descriptor fails here even when the record still round-trips its own values.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <sstream>

#include "data/Catalog.h"
#include "support/CatalogPopulate.h"

namespace velkor {
namespace {

// Rows separated by ';', each "ids kind [value]":
//   ids    a chunk id or a range "21-24";
//   kind   i integer, b byte, s string written always, so string omitted when empty,
//          fN fixed block of N bytes (f without a size: the size follows the record),
//          d dynamic block, r record, l list, n record or list (a nested per-hero table),
//          x real;
//   value  integers: the default, or "default/cleared" where a cleared record holds another
//          value; reals: the default, also the cleared value; strings: the cleared text when not
//          empty; fixed blocks: the cleared value of every element, or "first,rest".
struct Table {
  const char* record;
  const char* rows;
};

constexpr const char* kScripterRows =
    "1 l; 4 b 0; 11 b 0; 13 b 0; 21-28 b 0; 31 i 0; 32 i 0; 35-38 b 0; 41 b 0; 42 b 0; 101 i 0";

const Table kTables[] = {
    // Database file, system and vocabulary records.
    {"TLcfMusic", "1 s (OFF); 2 i 0; 3 i 100; 4 i 100; 5 i 50"},
    {"TLcfSound", "1 s (OFF); 3 i 100; 4 i 100; 5 i 50"},
    {"TLcfTestPlayerItem", "1 i 1; 2 i 1; 11-15 i 0"},
    {"TLcfSystem",
     "10 i 2000; 11-13 so; 14-16 i 0; 17-20 so; 21 i 1; 22 d; 26 i 1; 27 d; 31-38 r; 41-52 r;"
     "61-66 f1 0; 71 i 0; 72 i 0; 81 i 1; 82 f1 1; 84 so; 85 l; 91 i 0; 94 i 1; 95-99 i 0;"
     "100 so; 101 b 0"},
    // Saved run-time state.
    {"TLcfgSystem",
     "1 f1 0; 11 i 0; 21 so; 22 i 0; 23 i 0; 31 i 0; 32 d; 33 i 0; 34 d; 41 i 0; 42 i 2; 43 b 1;"
     "44 b 0; 51 so; 52 i 0; 53 i 0; 54 b 0; 55 b 0; 61 b 0; 71-82 r; 91-102 r; 111-116 f1 255;"
     "121-124 b 1; 125 so; 131 i 0; 132 i 1; 140 b 0"},
    {"TLcfgMap",
     "1 i 0; 2 i 0; 3 i -1; 5 i 0; 11 l; 21 f144; 22 f144; 32 so; 33-35 b 0; 36 i 0; 37 b 0;"
     "38 i 0; 201 i 0; 202 i 0; 203 d; 204 d"},
    {"TLcfgCharacter",
     "1 b 1; 11-13 i 2147483647/0; 21 f1 2; 22 f1 2; 23 i 1; 24 i 0; 31 i 0; 32 i 2; 33 f1 1;"
     "34 b 0; 35 f1 0; 36 b 0; 37 i 2147483647/3; 41 r; 42 i 0; 43 i 0; 44 b 0; 46-48 b 0;"
     "51 b 0; 52-54 i 0; 61 b 0; 62 i 0; 63 i 0; 71 b 0; 72 b 0; 73 so; 74 i 0; 75 b 0;"
     "81-83 i 100; 84 x 0; 85 i 0"},
    // The event adds its start state and its parallel interpreter.
    {"TLcfgEventItem",
     "1 b 1; 11-13 i 2147483647/0; 21 f1 2; 22 f1 2; 23 i 1; 24 i 0; 31 i 0; 32 i 2; 33 f1 1;"
     "34 b 0; 35 f1 0; 36 b 0; 37 i 2147483647/3; 41 r; 42 i 0; 43 i 0; 44 b 0; 46-48 b 0;"
     "51 b 0; 52-54 i 0; 61 b 0; 62 i 0; 63 i 0; 71 b 0; 72 b 0; 73 so; 74 i 0; 75 b 0;"
     "81-83 i 100; 84 x 0; 85 i 0; 101 b 0; 102 i 0; 103 b 0; 108 r"},
    // Its one chunk: the parallel interpreter.
    {"TLcfgCommonEventItem", "1 r"},
    // The party's figure: the character's chunks (walking speed 4), then its own.
    {"TLcfgParty",
     "1 b 1; 11-13 i 2147483647/0; 21 f1 2; 22 f1 2; 23 i 1; 24 i 0; 31 i 0; 32 i 2; 33 f1 1;"
     "34 b 0; 35 f1 0; 36 b 0; 37 i 2147483647/4; 41 r; 42 i 0; 43 i 0; 44 b 0; 46-48 b 0;"
     "51 b 0; 52-54 i 0; 61 b 0; 62 i 0; 63 i 0; 71 b 0; 72 b 0; 73 so; 74 i 0; 75 b 0;"
     "81-83 i 100; 84 x 0; 85 i 0; 101 b 0; 102 b 0; 103 i 0; 104 b 0; 105 i 4; 108 b 0;"
     "111 b 1; 112 i 2304; 113 i 1792; 114 i 2304; 115 i 1792; 121 i 16; 124 i 0; 125 b 0;"
     "131 i 0; 132 i 0"},
    {"TLcfgPartyInfo",
     "1 i 2147483647/0; 2 d; 11 i 2147483647/0; 12-14 d; 21 i 0; 23 i 0; 24-26 b 0; 27 i 0;"
     "28-30 b 0; 32-35 i 0; 41 i 0; 42 i 0"},
    {"TLcfgPlayerItem",
     "1-2 s \x01; 11 s; 12 i 0; 13 i 0; 21 s; 22 i 0; 31 i 1; 32-34 i 0; 41-44 i 0; 51 i 0;"
     "52 d; 61 f10 0; 71 i 0; 72 i 0; 80 f28; 81 i 0; 82 d; 83 b 0; 90 i -1; 91 i 0;"
     "92-95 b 0; 96 i 0"},
    {"TLcfgScriptData", "1 i 0; 2 d; 11-12 i 0; 13 b 0; 21 i 0; 22 d"},
    {"TLcfgScripter",
     "1 l; 4 b 0; 11 b 0; 13 b 0; 21-28 b 0; 31-32 i 0; 35-38 b 0; 41-42 b 0; 101 i 0"},
    {"TLcfgRegularScripter",
     "1 l; 4 b 0; 11 b 0; 13 b 0; 21-28 b 0; 31-32 i 0; 35-38 b 0; 41-42 b 0; 101 i 0"},
    {"TLcfgBattleScripter",
     "1 l; 4 b 0; 11 b 0; 13 b 0; 21-28 b 0; 31-32 i 0; 35-38 b 0; 41-42 b 0; 101 i 0"},
    {"TLcfSwitchItem", "1 so"},
    {"TLcfVariableItem", "1 so"},
    // Chunks 1 and 3 are no entries of the current layout; the older layout has them, so they
    // are described and written only when they hold a text.
    {"TLcfVocabulary",
     "1 so; 2 s; 3 so; 4-10 s; 11-35 s; 36-39 s; 41-51 s; 54-64 s; 67-77 s; 80-89 s; 92 s; 93 s;"
     "95 s; 101-108 s; 110 s; 112 s; 114 s; 115 s; 117-140 s; 146-148 s; 151-153 s"},
    // Hero, class, skill, item, condition, attribute, terrain and tileset records.
    {"TLcfPlayerItem",
     "1-3 s; 4 i 0; 5 b 0; 7 i 1; 8 i 99; 9 b 1; 10 i 30; 15 s; 16 i 0; 21-24 b 0; 31 f1188;"
     "41 i 300; 42 i 300; 43 i 0; 51 f10; 56 i 1; 57 i 0; 58 i 0; 59 i 220; 60 i 120; 62 i 1;"
     "63 l; 64 i 0; 66 b 0; 67 s; 71 i 0; 72 d; 73 i 0; 74 d; 80 f28"},
    {"TLcfPlayerLearningItem", "1 i 1; 2 i 1"},
    {"TLcfJobLearningItem", "1 i 1; 2 i 1"},
    {"TLcfJobItem",
     "1 s; 2 s; 21-24 b 0; 31 f1188; 41 i 300; 42 i 300; 43 i 0; 62 i 1; 63 l; 71 i 0; 72 d;"
     "73 i 0; 74 d; 80 f28"},
    {"TLcfSkillItem",
     "1-4 s; 7 i 0; 8 f1 0; 9-11 i 0; 12 f1 0; 13 i 1; 14 i 1; 16 r; 18 b 1; 19 b 0; 20 i 0;"
     "21 i 0; 22 i 3; 23 i 4; 24 i 0; 25 i 100; 31-39 b 0; 41 i 0; 42 d; 43 i 0; 44 d; 45 b 0;"
     "49 i -1; 50 n"},
    {"TLcfItemItem",
     "1 s; 2 s; 3 f1 0; 5 i 0; 6 i 1; 11-14 i 0; 15 f1 0; 16 i 0; 17 i 90; 18 i 0; 20 i 1;"
     "21-29 b 0; 31 f1 0; 32-35 i 0; 37 b 0; 38 b 0; 41-46 i 0; 51 f1 0; 53 i 1; 55 i 1;"
     "57 b 1; 58 b 0; 61 i 0; 62 d; 63 i 0; 64 d; 65 i 0; 66 d; 67 i 0; 68 i 0; 69 i -1; 70 n;"
     "71 b 0; 72 i 0; 73 d; 75 i 0; 76 i 0"},
    {"TLcfStatusItem",
     "1 s; 2 f1 0; 3 i 6; 4 i 50; 5 f1 0; 11 i 100; 12 i 80; 13 i 60; 14 i 30; 15 i 0;"
     "21-23 i 0; 30 i 0; 31-34 b 0; 35 i 100; 36-38 b 0; 39 i 6; 41 b 0; 42 i 0; 43 b 0;"
     "44 i 0; 45 i 0; 46 i 0; 51-55 s; 61-68 i 0"},
    {"TLcfAttribItem", "1 s; 2 f1 0; 11 i 300; 12 i 200; 13 i 100; 14 i 50; 15 i 0"},
    {"TLcfGroundItem",
     "1 s; 2 i 0; 3 i 100; 4 s; 5 b 0; 6 b 0; 7 b 1; 9 b 1; 11 f1 0; 15 r; 16 b 0; 17 i 0;"
     "21 s; 22 b 0; 23 b 0; 24 i 0; 25 i 0; 30 b 0; 31 s; 32 b 0; 33 b 0; 34 i 0; 35 i 0;"
     "40 i 0; 41 i 15; 42 i 10; 43 i 10; 44 i 5; 45 i 0; 46 i 120; 47 i 392; 48 i 16000"},
    {"TLcfChipSetItem", "1 s; 2 s; 3 f324 1; 4 f162 15; 5 f144 31,15; 11 i 0; 12 i 0"},
    // Event records.
    {"TLcfMoveRoute", "11 i 0; 12 d; 21 b 1; 22 b 0"},
    {"TLcfEventCondition",
     "1 f1 0; 2 i 1; 3 i 1; 4 i 1; 5 i 0; 6 i 1; 7 i 0/1; 8 i 0; 9 i 0; 10 i 1"},
    {"TLcfEventPageItem",
     "2 r; 21 so; 22 i 0; 23 f1 2; 24 i 1; 25 f1 0; 31 f1 0; 32 i 3; 33-36 f1 0; 37 i 3; 41 r;"
     "51 i 0; 52 d"},
    {"TLcfEventItem", "1 so; 2 i 0; 3 i 0; 5 l"},
    {"TLcfCommonEventItem", "1 so; 11 f1 5; 12 b 0; 13 i 1; 21 i 0; 22 d"},
    // Map tree and map units.
    {"TLcfMapTreeItem",
     "1 so; 2 i 0; 3 i 0; 4 f1 0; 5 i 0; 6 i 0; 7 b 0; 11 f1 0; 12 r; 21 f1 0; 22 so;"
     "31-33 f1 0; 41 l; 44 i 25; 51 f16"},
    {"TLcfEncountItem", "1 i 0/1"},
    {"TLcfMapStartPosition", "1-3 i 0; 11-13 i 0; 21-23 i 0; 31-33 i 0"},
    {"TLcfMap",
     "1 i 1; 2 i 20; 3 i 15; 11 f1 0; 31 b 0; 32 so; 33-35 b 0; 36 i 0; 37 b 0; 38 i 0; 40 b 0;"
     "41 i 0; 42 b 0; 43-47 i 0; 48 i 0; 49 i 4; 50 i 1/2; 51-56 b 1; 60 f36; 61 f36; 62 f36;"
     "71 f; 72 f; 81 l; 91 i 0"},
    // Battle data records.
    {"TLcfBattle",
     "2 i 0; 4 i 0; 6 i 0; 7 i 0; 9 b 1; 10 l; 15 i 0; 16 i 1; 20 i 0; 24 b 0; 25 b 0; 26 i 1;"
     "27 i 0; 28 i 0; 29 i 0"},
    {"TLcfBattleCMDItem", "1 s; 2 i 0"},
    {"TLcfCBADataItem", "2-7 i 0; 8 b 0; 9 i 0; 12 i 0; 13 i 1; 14 i 3"},
    {"TLcfMonsterItem",
     "1 s; 2 s; 3 i 0; 4-9 i 10; 10 b 0; 11-13 i 0; 14 i 100; 21 b 0; 22 i 30; 26 b 0; 28 b 0;"
     "31 i 0; 32 d; 33 i 0; 34 d; 42 l"},
    {"TLcfMonsterActItem",
     "1 b 0; 2 b 0; 3 i 1; 4 i 1; 5 b 0; 6 i 0; 7 i 0; 8 i 1; 9 b 0; 10 i 1; 11 b 0; 12 i 1;"
     "13 i 50"},
    {"TLcfMonGroupItem", "1 s; 2 l; 3 i 0; 4 i 0; 5 d; 6 b 0; 11 l"},
    {"TLcfMonGroupMonsterItem", "1 i 1; 2 i 0; 3 i 0; 4 b 0"},
    {"TLcfBattleEventPageItem", "2 r; 11 i 0; 12 d"},
    {"TLcfBattleEventTrigger",
     "1 f2 0; 2-4 i 1; 5-8 i 0; 9 i 100; 10 i 0; 11 i 0; 12 i 100; 13 i 1; 14 i 0; 15 i 100;"
     "16-18 i 0; 19 i 1; 20 i 0; 21 i 0; 22 i 1; 23 i 1"},
    {"TLcfAnimationItem", "1 s; 2 s; 3 b 0; 6 l; 9 b 0; 10 b 2; 12 l"},
    {"TLcfAnimationPatternItem", "1 l"},
    {"TLcfAnimationCellItem", "1 b 1; 2-4 i 0; 5-9 i 100; 10 i 0"},
    {"TLcfAnimationTimingItem", "1 i 0; 2 r; 3 b 0; 4-7 i 31; 8 i 0"},
    {"TLcfAnimation2Item", "1 s; 2 i 20; 10 l; 11 l"},
    {"TLcfBattleMyCharacterItem", "1 s; 2 s; 3 i 0; 4 i 0; 5 i 1"},
    {"TLcfCBAWeaponItem", "1 s; 2 s; 3 i 0"},
    // Runtime state records of the save file.
    // Interpreters: the frames of the call stack, and the interpreter with its waits and key
    // filters; chunk 101 is our own (the key-input variable when it does not fit chunk 22).
    {"TLcfgScriptData", "1 i 0; 2 d; 11 i 0; 12 i 0; 13 b 0; 21 i 0; 22 d"},
    {"TLcfgScripter", kScripterRows},
    {"TLcfgRegularScripter", kScripterRows},
    {"TLcfgBattleScripter", kScripterRows},
    {"TLcfgScreen",
     "1-4 i 100; 11-14 x 100; 15 i 0; 20-23 i 0; 24 x 0; 25 i 0; 30-35 i 0; 41-45 i 0; 46 b 0;"
     "47 b 0; 48 i 0; 49 i 0"},
    {"TLcfgPictureItem",
     "1 so; 2-5 x 0; 6 b 0; 7 x 100; 8 x 0; 9 b 0; 11-14 x 100; 15 i 0; 16 x 0; 18 x 0;"
     "31-32 x 0; 33 i 100; 34-35 i 0; 41-44 i 100; 46 i 0; 51 i 0; 52 x 0; 53 i 0"},
    // The panorama is set from the map after every load: its record holds nothing.
    {"TLcfgPanorama", ""},
};

struct Row {
  std::string kind;
  std::string value;  // as written in the table, "" when none
};

std::map<int, Row> ParseRows(const char* rows) {
  std::map<int, Row> out;
  std::stringstream all(rows);
  std::string row;
  while (std::getline(all, row, ';')) {
    std::stringstream fields(row);
    std::string ids;
    Row r;
    fields >> ids >> r.kind >> r.value;
    size_t dash = ids.find('-');
    int first = std::stoi(ids.substr(0, dash));
    int last = dash == std::string::npos ? first : std::stoi(ids.substr(dash + 1));
    for (int id = first; id <= last; ++id) {
      EXPECT_FALSE(out.count(id)) << "chunk " << id << " twice in the table";
      out[id] = r;
    }
  }
  return out;
}

const char* KindLetter(const TCatalogVarData& d) {
  switch (d.kind) {
    case TFieldKind::Integer:
      return "i";
    case TFieldKind::Byte:
      return "b";
    case TFieldKind::String:
      return d.omitWhenEmpty ? "so" : "s";
    case TFieldKind::FixedBlock:
      return "f";
    case TFieldKind::DynamicBlock:
      return "d";
    case TFieldKind::Record:
      return "r";
    case TFieldKind::List:
      return "l";
    case TFieldKind::Real:
      return "x";
    default:
      return "?";
  }
}

// One descriptor against its row; `what` names it in failures.
void CheckField(const TCatalogVarData& d, const Row& row, const std::string& what) {
  std::string kind = KindLetter(d);
  if (row.kind == "n") {
    EXPECT_TRUE(kind == "r" || kind == "l") << what << ": kind " << kind;
    return;
  }
  if (row.kind[0] == 'f') {
    ASSERT_EQ(kind, "f") << what;
    if (row.kind.size() > 1) {
      EXPECT_EQ(std::to_string(d.size), row.kind.substr(1)) << what;
    }
    if (!row.value.empty()) {
      // Every element's cleared value, little-endian; "a,b" is a first element a and b after.
      const uint8_t* p = static_cast<const uint8_t*>(d.data);
      size_t comma = row.value.find(',');
      int first = std::stoi(row.value.substr(0, comma));
      int rest = comma == std::string::npos ? first : std::stoi(row.value.substr(comma + 1));
      size_t width = d.elem == TBlockElem::U16 || d.size == 2 ? 2 : 1;
      for (size_t i = 0; i + width <= d.size; i += width) {
        int cleared = width == 2 ? p[i] | p[i + 1] << 8 : p[i];
        EXPECT_EQ(cleared, i ? rest : first) << what << ": cleared element " << i / width;
      }
    }
    return;
  }
  EXPECT_EQ(kind, row.kind) << what;
  if (kind == "i") {
    size_t slash = row.value.find('/');
    int def = std::stoi(row.value.substr(0, slash));
    int cleared = slash == std::string::npos ? def : std::stoi(row.value.substr(slash + 1));
    EXPECT_EQ(d.defaultInt, def) << what << ": default";
    EXPECT_EQ(d.Int(), cleared) << what << ": cleared value";
  } else if (kind == "b") {
    EXPECT_EQ(int(d.defaultByte), std::stoi(row.value)) << what << ": default";
    EXPECT_EQ(int(d.Byte()), std::stoi(row.value)) << what << ": cleared value";
  } else if (kind == "x") {
    EXPECT_EQ(d.defaultReal, std::stod(row.value)) << what << ": default";
    EXPECT_EQ(d.Real(), std::stod(row.value)) << what << ": cleared value";
  } else if (kind == "s" || kind == "so") {
    EXPECT_EQ(d.Str(), row.value) << what << ": cleared text";
  }
}

TEST(FieldTables, EveryDescriptorMatchesTheFormatTables) {
  std::map<std::string, const Table*> tables;
  for (const Table& t : kTables)
    tables[t.record] = &t;
  for (const test::RecordClass& c : test::AllRecordClasses()) {
    SCOPED_TRACE(c.name);
    auto it = tables.find(c.name);
    ASSERT_NE(it, tables.end()) << "no table for this record class";
    std::map<int, Row> rows = ParseRows(it->second->rows);
    auto record = c.make();  // freshly made: cleared
    // The reading descriptors: a record may leave out on writing what holds its default.
    TCatalogFields fields(true);
    record->DescribeFields(fields);
    std::map<int, int> described;
    for (const TCatalogVarData& d : fields.Items()) {
      std::string what = std::string(c.name) + " chunk " + std::to_string(d.id) + " " + d.name;
      ++described[d.id];
      auto row = rows.find(d.id);
      if (row == rows.end()) {
        ADD_FAILURE() << what << ": not in the table";
        continue;
      }
      CheckField(d, row->second, what);
    }
    for (const auto& [id, row] : rows)
      EXPECT_TRUE(described.count(id)) << c.name << " chunk " << id << " is not described";
    tables.erase(it);
  }
  for (const auto& [name, table] : tables)
    ADD_FAILURE() << "table for " << name << ", which is no record class";
}

}  // namespace
}  // namespace velkor
