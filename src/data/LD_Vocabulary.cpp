/*
 * Maps the chunk ids of the vocabulary record to JSON names and to the strings holding their
 * texts. A name table, built once on first use, decides which ids are entries at all. Text sends
 * shop and inn ids to their grouped arrays and the other entries to texts_, and DescribeFields
 * walks the ids in ascending order, handing each entry's name and text to the field visitor.
 */
#include "data/LD_Vocabulary.h"

#include <array>

namespace velkor {

namespace {

struct TNamedEntry {
  int chunk;
  const char* name;
};

// Entries outside the shop and inn groups.
constexpr TNamedEntry kEntries[] = {
    {TLcfVocabulary::kMonsterEmerges, "MonsterEmerges"},
    {2, "FirstStrike"},
    {TLcfVocabulary::kEscapeSuccess, "EscapeSuccess"},
    {4, "EscapeFailure"},
    {5, "Victory"},
    {6, "Defeat"},
    {7, "ExpReceived"},
    {8, "GoldReceivedA"},
    {9, "GoldReceivedB"},
    {10, "ItemReceived"},
    {36, "LevelUp"},
    {37, "SkillLearned"},
    {38, "BattleStart"},
    {39, "Miss"},
    {92, "Possessed"},
    {93, "Equipped"},
    {95, "Gold"},
    {101, "CommandFight"},
    {102, "CommandAuto"},
    {103, "CommandEscape"},
    {104, "Chunk104"},
    {105, "Chunk105"},
    {106, "MenuItem"},
    {107, "MenuSkill"},
    {108, "MenuEquipment"},
    {110, "MenuSave"},
    {112, "MenuQuit"},
    {114, "TitleNewGame"},
    {115, "TitleContinue"},
    {117, "TitleEnd"},
    {118, "MenuStatus"},
    {119, "MenuRow"},
    {120, "MenuOrder"},
    {121, "AtbWaitOn"},
    {122, "AtbWaitOff"},
    {123, "Level"},
    {124, "Hp"},
    {125, "Sp"},
    {126, "NormalStatus"},
    {127, "Exp"},
    {128, "LevelShort"},
    {129, "HpShort"},
    {130, "SpShort"},
    {131, "SpCost"},
    {132, "Attack"},
    {133, "Defense"},
    {134, "Spirit"},
    {135, "Agility"},
    {136, "Weapon"},
    {137, "Shield"},
    {138, "Armor"},
    {139, "Helmet"},
    {140, "Accessory"},
    {146, "SavePrompt"},
    {147, "LoadPrompt"},
    {148, "File"},
    {151, "QuitPrompt"},
    {152, "QuitYes"},
    {153, "QuitNo"},
};

// First chunk id of each style's block: 11 shop words from 41, 54 and 67, five inn words from 80
// and 85. The blocks must stay clear of each other and of kEntries, as a later name would
// overwrite an earlier one in Names.
constexpr int kShopBase[3] = {41, 54, 67};
constexpr int kInnBase[2] = {80, 85};

// Every entry's JSON name, by chunk id (null for ids that are no entry).
const std::array<std::string, TLcfVocabulary::kMaxChunk + 1>& Names() {
  // The static lives until the program ends, so the c_str pointers DescribeFields passes on stay
  // valid.
  static const auto names = [] {
    std::array<std::string, TLcfVocabulary::kMaxChunk + 1> n;
    for (const TNamedEntry& e : kEntries)
      n[e.chunk] = e.name;
    for (int c = 11; c <= 35; ++c)
      n[c] = "Chunk" + std::to_string(c);
    static const char* const kShop[11] = {"Greeting",   "Regreeting", "Buy",       "Sell",
                                          "Leave",      "BuySelect",  "BuyNumber", "Purchased",
                                          "SellSelect", "SellNumber", "Sold"};
    static const char* const kInn[5] = {"GreetingA", "GreetingB", "GreetingC", "Stay", "Decline"};
    // For example s = 1 and k = 2 give chunk 54 + 2 = 56 the name "Shop1Buy".
    for (int s = 0; s < 3; ++s)
      for (int k = 0; k < 11; ++k)
        n[kShopBase[s] + k] = "Shop" + std::to_string(s) + kShop[k];
    for (int s = 0; s < 2; ++s)
      for (int k = 0; k < 5; ++k)
        n[kInnBase[s] + k] = "Inn" + std::to_string(s) + kInn[k];
    return n;
  }();
  return names;
}

}  // namespace

// The range is tested before the table is indexed. Ids in the gaps, such as 40 or 109, have an
// empty name and are refused.
bool TLcfVocabulary::IsEntry(int chunk) {
  return chunk >= 0 && chunk <= kMaxChunk && !Names()[static_cast<size_t>(chunk)].empty();
}

std::string& TLcfVocabulary::Text(int chunk) {
  // All other ids share one scratch string, emptied on each call, so text written through it is
  // lost at the next such call.
  if (!IsEntry(chunk)) {
    none_.clear();
    return none_;
  }
  // Chunk 57 falls in the block from 54, so it is Shops[1].Words[3], the Sell word.
  for (int s = 0; s < 3; ++s)
    if (chunk >= kShopBase[s] && chunk < kShopBase[s] + 11)
      return Shops[s].Words[chunk - kShopBase[s]];
  for (int s = 0; s < 2; ++s)
    if (chunk >= kInnBase[s] && chunk < kInnBase[s] + 5) return Inns[s].Words[chunk - kInnBase[s]];
  return texts_[chunk];
}

const std::string& TLcfVocabulary::Text(int chunk) const {
  static const std::string empty;
  // Testing here keeps the mutable overload from clearing none_ on a const object; for an entry it
  // only picks a reference.
  if (!IsEntry(chunk)) return empty;
  return const_cast<TLcfVocabulary*>(this)->Text(chunk);
}

void TLcfVocabulary::DescribeFields(TCatalogFields& f) {
  const auto& names = Names();
  for (int c = 1; c <= kMaxChunk; ++c) {
    if (names[static_cast<size_t>(c)].empty()) continue;
    // The older layout's own entries are written, like all its entries, even when empty; the
    // current layout has none of them and writes them only when they hold a text.
    bool olderOnly = c == kMonsterEmerges || c == kEscapeSuccess;
    f.String(c, names[static_cast<size_t>(c)].c_str(), Text(c), olderOnly && !f.Older());
  }
}

}  // namespace velkor
