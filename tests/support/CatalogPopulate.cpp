/*
 * Builds test data for the chunked records and takes written bytes apart again. Populate walks the
 * fields a record describes and writes through the descriptors into the record itself, calling
 * itself for nested records and lists. AllRecordClasses supplies a factory per class, so a test
 * can run the same check over the whole table. Bytes, Ber, Cat and Header assemble input by hand,
 * while RecordChunks and FileSections split output into ids and raw payloads without interpreting
 * them.
 */
#include "support/CatalogPopulate.h"

#include <cstdio>
#include <cstring>

#include "battle/LGD_Player.h"
#include "data/LD_Animation.h"
#include "data/LD_Animation2.h"
#include "data/LD_Battle.h"
#include "data/LD_CBAData.h"
#include "data/LD_ChipSet.h"
#include "data/LD_CommonEvent.h"
#include "data/LD_Event.h"
#include "data/LD_Ground.h"
#include "data/LD_Item.h"
#include "data/LD_Job.h"
#include "data/LD_Map.h"
#include "data/LD_MapTree.h"
#include "data/LD_MonGroup.h"
#include "data/LD_Monster.h"
#include "data/LD_Player.h"
#include "data/LD_Skill.h"
#include "data/LD_Sound.h"
#include "data/LD_Status.h"
#include "data/LD_SwitchVariable.h"
#include "data/LD_System.h"
#include "data/LD_Vocabulary.h"
#include "graphics/LGD_Panorama.h"
#include "graphics/LGD_Picture.h"
#include "graphics/LGD_Screen.h"
#include "interpreter/LGD_Scripter.h"
#include "save/LGD_SaveHeader.h"
#include "world/LGD_Character.h"
#include "world/LGD_CommonEvent.h"
#include "world/LGD_Event.h"
#include "world/LGD_Map.h"
#include "world/LGD_Party.h"
#include "world/LGD_PartyInfo.h"
#include "world/LGD_System.h"

namespace velkor::test {

void Populate(TCatalogBaseItem& record, int depth) {
  TCatalogFields fields(true);
  record.DescribeFields(fields);
  for (const TCatalogVarData& d : fields.Items()) {
    switch (d.kind) {
      case TFieldKind::Integer: {
        // Small positive values keep map sizes valid; negative ones cover five-byte integers.
        int32_t v = d.id % 5 == 0 ? -d.id : d.id % 7 + 2;
        // For example, id 9 gives 9 % 7 + 2 = 4 and id 10 gives -10. Should the default also be 4,
        // the value becomes 5, because a field equal to its default would not show whether it was
        // really stored.
        if (v == d.defaultInt) ++v;
        d.Int() = v;
        break;
      }
      case TFieldKind::Byte:
        // Flipping the lowest bit differs from any default and keeps a flag a flag: 0 becomes 1
        // and 1 becomes 0.
        d.Byte() = d.defaultByte ^ 1;
        break;
      case TFieldKind::Real:
        d.Real() = d.defaultReal + 0.5;
        break;
      case TFieldKind::String:
        d.Str() = std::to_string(d.id);
        // Id 12 gives "12s" followed by the byte E9. That lone byte is not valid UTF-8, so a step
        // that wrongly takes the text for UTF-8 shows up.
        d.Str() += "s\xE9";
        break;
      case TFieldKind::FixedBlock:
        // Neighbouring bytes differ by 3, so a shifted or swapped block is noticed: id 5 starts 6,
        // 9, 12. The cast wraps sums above 255.
        for (uint32_t i = 0; i < d.size; ++i)
          static_cast<uint8_t*>(d.data)[i] = static_cast<uint8_t>(d.id + i * 3 + 1);
        break;
      case TFieldKind::DynamicBlock:
        d.Buffer() = {1, 2, 3, static_cast<uint8_t>(d.id)};
        break;
      case TFieldKind::Record:
        // The depth limit ends the recursion for records that can contain their own kind. At depth
        // 4 a nested record is left as it is and a list stays empty.
        if (depth < 4) Populate(d.Record(), depth + 1);
        break;
      case TFieldKind::List:
        d.List().Clear();
        if (depth < 4) {
          // Ids 1 and 3 leave a gap at 2, so code that numbers items by position instead of by
          // stored id gives a different result. The list was just cleared and the result is
          // dereferenced unchecked, so ItemById has to supply an item for an id not yet present.
          Populate(*d.List().ItemById(1), depth + 1);
          Populate(*d.List().ItemById(3), depth + 1);
        }
        break;
      case TFieldKind::None:
        break;
    }
  }
  // A chunk no record describes, which must come back in the bytes and in the JSON.
  record.OtherChunks = {{998, {static_cast<uint8_t>(depth), 0xFE}}};
  // Script lines are set by hand after the field loop. They cover text with bytes above 7F, a
  // nonzero depth, integers from -1 up to the largest 32-bit value, and a line left at its
  // defaults.
  if (auto* page = dynamic_cast<TLcfBaseEventPageItem*>(&record)) {
    page->Script.Clear();
    page->Script.Append({10110, 0, "Hello \x82\xA0", {}});
    page->Script.Append({11410, 1, "", {-1, 0, 300, 2147483647}});
    page->Script.Append();
  }
  if (auto* route = dynamic_cast<TLcfMoveRoute*>(&record)) {
    // The commands fill different members: a switch, a name with an index, the sound settings, and
    // none beyond the code. Members not named keep their defaults.
    route->Commands() = {
        {.Code = 32, .Switch = 7},
        {.Code = 34, .Name = "A", .Index = 3},
        {.Code = 35, .SoundName = "Step", .Volume = 90, .Tempo = 100, .Balance = 50},
        {.Code = 12}};
  }
  // Saved directions, frames and flash frames are brought into range on reading.
  if (auto* character = dynamic_cast<TLcfgCharacter*>(&record)) {
    // The loop above can produce values such as 8 or -10, which reading would alter, and a
    // comparison after a round trip would then fail. These replace them, so this block must stay
    // after the loop.
    character->MoveDirection = 5;
    character->Facing = 3;
    character->AnimFrame = 3;
    character->FlashFrames = 30;
  }
  if (auto* map = dynamic_cast<TLcfMap*>(&record)) {
    // The size is set after the loop, replacing whatever the loop gave the dimensions, and before
    // the tiles are filled. One index bounded by the lower layer writes both layers, so they must
    // be equally long. Lower tiles count in steps of 37 and upper ones from 10000, which makes
    // swapped layers visible.
    map->SetSize(9, 4);
    for (size_t i = 0; i < map->LowerLayer.Tiles().size(); ++i) {
      map->LowerLayer.Tiles()[i] = static_cast<uint16_t>(i * 37);
      map->UpperLayer.Tiles()[i] = static_cast<uint16_t>(10000 + i);
    }
  }
}

template <class T>
static RecordClass Entry(const char* name) {
  // T needs a default constructor, and a call hands a new object to the caller. The name is passed
  // separately from the type, so the two must be kept in step by hand.
  return {name, [] { return std::unique_ptr<TCatalogBaseItem>(new T()); }};
}

const std::vector<RecordClass>& AllRecordClasses() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. A new record class must be added here by hand, or tests that walk the table pass it by.
  static const std::vector<RecordClass> classes = {
      Entry<TLcfMusic>("TLcfMusic"),
      Entry<TLcfSound>("TLcfSound"),
      Entry<TLcfTestPlayerItem>("TLcfTestPlayerItem"),
      Entry<TLcfSystem>("TLcfSystem"),
      Entry<TLcfgSystem>("TLcfgSystem"),
      Entry<TLcfgMap>("TLcfgMap"),
      Entry<TLcfgPartyInfo>("TLcfgPartyInfo"),
      Entry<TLcfgPlayerItem>("TLcfgPlayerItem"),
      Entry<TLcfgParty>("TLcfgParty"),
      Entry<TLcfgCharacter>("TLcfgCharacter"),
      Entry<TLcfgEventItem>("TLcfgEventItem"),
      Entry<TLcfgCommonEventItem>("TLcfgCommonEventItem"),
      Entry<TLcfgSaveHeader>("TLcfgSaveHeader"),
      Entry<TLcfVocabulary>("TLcfVocabulary"),
      Entry<TLcfSwitchItem>("TLcfSwitchItem"),
      Entry<TLcfVariableItem>("TLcfVariableItem"),
      Entry<TLcfPlayerLearningItem>("TLcfPlayerLearningItem"),
      Entry<TLcfPlayerItem>("TLcfPlayerItem"),
      Entry<TLcfJobLearningItem>("TLcfJobLearningItem"),
      Entry<TLcfJobItem>("TLcfJobItem"),
      Entry<TLcfCBADataItem>("TLcfCBADataItem"),
      Entry<TLcfSkillItem>("TLcfSkillItem"),
      Entry<TLcfItemItem>("TLcfItemItem"),
      Entry<TLcfStatusItem>("TLcfStatusItem"),
      Entry<TLcfAttribItem>("TLcfAttribItem"),
      Entry<TLcfGroundItem>("TLcfGroundItem"),
      Entry<TLcfChipSetItem>("TLcfChipSetItem"),
      Entry<TLcfMoveRoute>("TLcfMoveRoute"),
      Entry<TLcfEventCondition>("TLcfEventCondition"),
      Entry<TLcfEventPageItem>("TLcfEventPageItem"),
      Entry<TLcfEventItem>("TLcfEventItem"),
      Entry<TLcfCommonEventItem>("TLcfCommonEventItem"),
      Entry<TLcfEncountItem>("TLcfEncountItem"),
      Entry<TLcfMapTreeItem>("TLcfMapTreeItem"),
      Entry<TLcfMapStartPosition>("TLcfMapStartPosition"),
      Entry<TLcfMap>("TLcfMap"),
      Entry<TLcfBattleCMDItem>("TLcfBattleCMDItem"),
      Entry<TLcfBattle>("TLcfBattle"),
      Entry<TLcfMonsterActItem>("TLcfMonsterActItem"),
      Entry<TLcfMonsterItem>("TLcfMonsterItem"),
      Entry<TLcfMonGroupMonsterItem>("TLcfMonGroupMonsterItem"),
      Entry<TLcfBattleEventTrigger>("TLcfBattleEventTrigger"),
      Entry<TLcfBattleEventPageItem>("TLcfBattleEventPageItem"),
      Entry<TLcfMonGroupItem>("TLcfMonGroupItem"),
      Entry<TLcfAnimationCellItem>("TLcfAnimationCellItem"),
      Entry<TLcfAnimationPatternItem>("TLcfAnimationPatternItem"),
      Entry<TLcfAnimationTimingItem>("TLcfAnimationTimingItem"),
      Entry<TLcfAnimationItem>("TLcfAnimationItem"),
      Entry<TLcfBattleMyCharacterItem>("TLcfBattleMyCharacterItem"),
      Entry<TLcfCBAWeaponItem>("TLcfCBAWeaponItem"),
      Entry<TLcfAnimation2Item>("TLcfAnimation2Item"),
      Entry<TLcfgScreen>("TLcfgScreen"),
      Entry<TLcfgScriptData>("TLcfgScriptData"),
      Entry<TLcfgScripter>("TLcfgScripter"),
      Entry<TLcfgRegularScripter>("TLcfgRegularScripter"),
      Entry<TLcfgBattleScripter>("TLcfgBattleScripter"),
      Entry<TLcfgPictureItem>("TLcfgPictureItem"),
      Entry<TLcfgPanorama>("TLcfgPanorama"),
  };
  return classes;
}

std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<uint8_t> out;
  // The cast keeps the low eight bits, so 256 would become 0 and -1 would become 255.
  for (int v : values)
    out.push_back(static_cast<uint8_t>(v));
  return out;
}

std::string Hex(const std::vector<uint8_t>& bytes) {
  std::string s;
  // Room for two digits, a space and the closing null. The text keeps a trailing space: 0A and FF
  // give "0A FF ".
  char buf[4];
  for (uint8_t b : bytes) {
    std::snprintf(buf, sizeof buf, "%02X ", b);
    s += buf;
  }
  return s;
}

std::vector<uint8_t> Ber(uint64_t v) {
  TCatalogWriter w;
  w.WriteBer64(v);
  return w.Bytes();
}

std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts)
    out.insert(out.end(), p.begin(), p.end());
  return out;
}

std::vector<uint8_t> Header(const std::string& text) {
  TCatalogWriter w;
  w.WriteString(text);
  return w.Bytes();
}

ChunkList RecordChunks(const std::vector<uint8_t>& bytes, size_t from) {
  ChunkList out;
  TCatalogReader r(bytes.data(), bytes.size());
  r.Skip(from);
  for (;;) {
    // An id of 0 is the terminator and has no length after it. The bytes 05 02 AA BB 00 give one
    // pair, id 5 with AA BB. A nested record stays raw in its payload and can be passed to this
    // function again.
    int id = r.ReadBer();
    if (!id) break;
    std::vector<uint8_t> payload(r.ReadBer64());
    r.ReadBytes(payload.data(), payload.size());
    out.emplace_back(id, std::move(payload));
  }
  return out;
}

ChunkList FileSections(const std::vector<uint8_t>& file) {
  ChunkList out;
  TCatalogReader r(file.data(), file.size());
  // The header string is read just to move past it; its text is dropped.
  r.ReadString();
  // Sections run to the end of the data, so unlike in RecordChunks an id of 0 does not stop the
  // loop.
  while (!r.AtLimit()) {
    int id = r.ReadBer();
    std::vector<uint8_t> payload(r.ReadBer64());
    r.ReadBytes(payload.data(), payload.size());
    out.emplace_back(id, std::move(payload));
  }
  return out;
}

}  // namespace velkor::test
