/*
 * Holds the party's members, item stock, gold, timers and battle counters. Members are kept as
 * hero ids in party order, and Member looks up the record in GamePlayer on each call, so changes
 * to a hero show at once. The stock is a list ascending by item id, an order that both searching
 * and inserting rely on. Byte blocks for members and stock exist only around reading and writing:
 * Encode fills them and Decode empties them again. The face sheets follow the party order and are
 * reloaded when it changes.
 */
#include "world/LGD_PartyInfo.h"

#include <algorithm>
#include <cmath>

#include "battle/LGD_Player.h"
#include "data/GameData.h"
#include "data/LD_DataBase.h"
#include "graphics/SheetAssets.h"
#include "world/LGD_System.h"

namespace velkor {

TLcfgPartyInfo* GamePartyInfo = nullptr;

namespace {

// The count chunks are always written: their "not written" value is one no count takes.
constexpr int32_t kAlwaysWritten = 2147483647;

// Without a database there are no heroes, so AddMember refuses each id.
int HeroCount() {
  return DataBase ? DataBase->Player.Count() : 0;
}

const TLcfItemItem* ItemRecord(int id) {
  return DataBase && id > 0 ? DataBase->Item.FindItem(id) : nullptr;
}

// Low byte first: 300 is stored as 44, 1.
void PutWord(std::vector<uint8_t>& block, int v) {
  block.push_back(static_cast<uint8_t>(v));
  block.push_back(static_cast<uint8_t>(v >> 8));
}

// The index counts words, not bytes; the bytes 44, 1 give 44 + 256 = 300 again.
int WordAt(const std::vector<uint8_t>& block, size_t i) {
  return block[i * 2] | block[i * 2 + 1] << 8;
}

}  // namespace

// Members and stock live decoded; their chunk forms are made afresh whenever the record is
// written (bytes or JSON) and decoded again after a read (bytes or JSON).
void TLcfgPartyInfo::DescribeFields(TCatalogFields& f) {
  if (!f.Reading()) Encode();
  f.Int(1, "MemberCount", memberCount_, kAlwaysWritten, 0);
  f.Dynamic(2, "PartyMembers", memberBlock_, TBlockElem::U16);
  f.Int(11, "StockCount", stockCount_, kAlwaysWritten, 0);
  f.Dynamic(12, "StockIds", stockIds_, TBlockElem::U16);
  f.Dynamic(13, "StockCounts", stockCounts_);
  f.Dynamic(14, "StockUses", stockUses_);
  f.Int(21, "Gold", Gold, 0);
  static const char* const kNames[2][4] = {
      {"Timer1Frames", "Timer1Running", "Timer1Visible", "Timer1InBattle"},
      {"Timer2Frames", "Timer2Running", "Timer2Visible", "Timer2InBattle"}};
  for (int t = 0; t < 2; ++t) {
    // Four chunks for each timer: 23 to 26 for the first, 27 to 30 for the second.
    f.Int(23 + t * 4, kNames[t][0], Timers[t].Frames, 0);
    f.Byte(24 + t * 4, kNames[t][1], Timers[t].Running, 0);
    f.Byte(25 + t * 4, kNames[t][2], Timers[t].Visible, 0);
    f.Byte(26 + t * 4, kNames[t][3], Timers[t].InBattle, 0);
  }
  f.Int(32, "BattleCount", BattleCount, 0);
  f.Int(33, "DefeatCount", DefeatCount, 0);
  f.Int(34, "EscapeCount", EscapeCount, 0);
  f.Int(35, "VictoryCount", VictoryCount, 0);
  f.Int(41, "BattleTurn", BattleTurn, 0);
  f.Int(42, "StepCount", StepCount, 0);
}

void TLcfgPartyInfo::Clear() {
  TCatalogBaseItem::Clear();
  members_.clear();
  stock_.clear();
  DropBlocks();
  for (TOrvaneSheet& face : Faces)
    face.Clear();
}

// The starting heroes go through AddMember, so unknown ids, repeated ones and those beyond the
// party's size are dropped.
void TLcfgPartyInfo::Reset() {
  Clear();
  if (!DataBase) return;
  const TLcfSystem& sys = DataBase->System;
  for (int i = 0; i < sys.StartPartyCount(); ++i)
    AddMember(sys.StartPartyHero(i));
}

// Decode restores only the ids, so the faces are loaded in this separate step.
void TLcfgPartyInfo::AfterLoad() {
  LoadFaces();
}

// Members and stock are taken as far as the counts and blocks agree; bringing saved ids into
// range belongs to loading a save.
void TLcfgPartyInfo::AfterRead(TCatalogReader&) {
  Decode();
}

void TLcfgPartyInfo::ExtraFromJson(const nlohmann::ordered_json&, int) {
  Decode();
}

void TLcfgPartyInfo::Decode() {
  members_.clear();
  // The smaller of the stated count and what the block holds: a count of 4 with 6 bytes gives 3
  // members, and a negative count gives none.
  const size_t members =
      std::min<size_t>(static_cast<size_t>(std::max(0, memberCount_)), memberBlock_.size() / 2);
  for (size_t i = 0; i < members && members_.size() < kMaxMembers; ++i)
    members_.push_back(WordAt(memberBlock_, i));
  stock_.clear();
  // The shortest of count, ids and counts sets the number of entries. The uses may be shorter
  // still; entries beyond their end start with 0 uses.
  size_t n = std::min(
      {static_cast<size_t>(std::max(0, stockCount_)), stockIds_.size() / 2, stockCounts_.size()});
  for (size_t i = 0; i < n; ++i)
    stock_.push_back(
        {WordAt(stockIds_, i), stockCounts_[i], i < stockUses_.size() ? stockUses_[i] : 0});
  DropBlocks();
}

void TLcfgPartyInfo::Encode() {
  // The blocks are filled by appending, so what an earlier write left must go first.
  DropBlocks();
  memberCount_ = MemberCount();
  for (int id : members_)
    PutWord(memberBlock_, id);
  stockCount_ = static_cast<int32_t>(stock_.size());
  for (const TLcfStockEntry& e : stock_) {
    PutWord(stockIds_, e.Id);
    // Count and uses take one byte each, unlike the two-byte ids.
    stockCounts_.push_back(static_cast<uint8_t>(e.Count));
    stockUses_.push_back(static_cast<uint8_t>(e.Uses));
  }
}

void TLcfgPartyInfo::DropBlocks() {
  memberCount_ = stockCount_ = 0;
  memberBlock_.clear();
  stockIds_.clear();
  stockCounts_.clear();
  stockUses_.clear();
}

int TLcfgPartyInfo::MemberId(int index) const {
  // 0 stands for an empty position, so a caller need not check the index first.
  return index >= 0 && index < MemberCount() ? members_[static_cast<size_t>(index)] : 0;
}

// Null for an empty position, but also when the heroes are not loaded or have no such record, so
// callers test the result even within MemberCount.
TLcfgPlayerItem* TLcfgPartyInfo::Member(int index) const {
  const int id = MemberId(index);
  return id && GamePlayer ? GamePlayer->FindItem(id) : nullptr;
}

TLcfgUnitItem* TPartyBattleView::MemberAt(int position) const {
  return party_.Member(position);
}

bool TLcfgPartyInfo::HasMember(int heroId) const {
  return IndexOf(heroId) >= 0;
}

int TLcfgPartyInfo::IndexOf(int heroId) const {
  auto it = std::find(members_.begin(), members_.end(), heroId);
  return it == members_.end() ? -1 : static_cast<int>(it - members_.begin());
}

void TLcfgPartyInfo::AddMember(int heroId) {
  if (heroId < 1 || heroId > HeroCount()) return;
  // A full party or a hero already in it leaves everything unchanged, which keeps each id unique.
  if (MemberCount() >= kMaxMembers || HasMember(heroId)) return;
  members_.push_back(heroId);
  // New members go to the end, so only the last face is new.
  LoadFace(MemberCount() - 1);
}

void TLcfgPartyInfo::RemoveMember(int heroId) {
  const int index = IndexOf(heroId);
  if (index < 0) return;
  members_.erase(members_.begin() + index);
  // Those behind the removed member move up, so each face from there on changes. With four
  // members, removing the second gives positions 1 and 2 new faces and clears position 3.
  for (int i = index; i < kMaxMembers; ++i)
    LoadFace(i);
}

void TLcfgPartyInfo::LoadFace(int index) {
  if (index < 0 || index >= kMaxMembers) return;
  TOrvaneSheet& sheet = Faces[static_cast<size_t>(index)];
  const TLcfgPlayerItem* hero = Member(index);
  if (!hero) {
    sheet.Clear();
    return;
  }
  // The namespace is needed because the method of the same name hides the free function.
  velkor::LoadFace(sheet, hero->EffectiveFaceName(), hero->EffectiveFaceIndex(), false);
}

void TLcfgPartyInfo::LoadFaces() {
  for (int i = 0; i < kMaxMembers; ++i)
    LoadFace(i);
}

TLcfStockEntry* TLcfgPartyInfo::Find(int id) {
  // A binary search, so it finds entries only while the stock is ascending by id.
  auto it = std::lower_bound(stock_.begin(), stock_.end(), id,
                             [](const TLcfStockEntry& e, int v) { return e.Id < v; });
  return it != stock_.end() && it->Id == id ? &*it : nullptr;
}

int TLcfgPartyInfo::HeldCount(int id) const {
  for (const TLcfStockEntry& e : stock_)
    if (e.Id == id) return e.Count;
  return 0;
}

// Counts slots, not heroes: an item worn in two slots of one hero counts twice. The stock is not
// included.
int TLcfgPartyInfo::EquippedCount(int id) const {
  if (id < 1) return 0;
  int n = 0;
  for (int i = 0; i < MemberCount(); ++i)
    if (const TLcfgPlayerItem* hero = Member(i))
      for (int slot = 0; slot < TLcfgPlayerItem::kSlots; ++slot)
        n += hero->Equipment[slot] == id;
  return n;
}

void TLcfgPartyInfo::GainItem(int id, int64_t n) {
  if (n <= 0 || !ItemRecord(id)) return;
  // Cut to the most one entry may hold before it is added, so the sum cannot overflow.
  const int add = static_cast<int>(std::min<int64_t>(n, kMaxCount));
  if (TLcfStockEntry* e = Find(id)) {
    e->Count = std::min(kMaxCount, e->Count + add);
    return;
  }
  auto at = std::lower_bound(stock_.begin(), stock_.end(), id,
                             [](const TLcfStockEntry& e, int v) { return e.Id < v; });
  // Inserted at its place by id, never appended, to keep the order Find needs.
  stock_.insert(at, {id, add, 0});
}

void TLcfgPartyInfo::RemoveEntry(int id) {
  std::erase_if(stock_, [id](const TLcfStockEntry& e) { return e.Id == id; });
}

void TLcfgPartyInfo::LoseItem(int id, int64_t n) {
  TLcfStockEntry* e = n > 0 ? Find(id) : nullptr;
  if (!e) return;
  // Losing more than is held stops at 0.
  e->Count = static_cast<int>(std::max<int64_t>(0, e->Count - n));
  // Started uses belong to the item just lost, so the next one begins unused.
  e->Uses = 0;
  // Comes last, since removing the entry makes the pointer invalid.
  if (e->Count == 0) RemoveEntry(id);
}

void TLcfgPartyInfo::UseItem(int id) {
  const TLcfItemItem* item = ItemRecord(id);
  TLcfStockEntry* e = Find(id);
  if (!item || !e || item->Uses <= 0 || item->InvokeSkill) return;
  // One item goes when its uses are spent: with 3 uses the first two calls only count, and the
  // third removes one and resets the count. Items with a use number of 0 or less, or that invoke a
  // skill, are not used up here.
  if (++e->Uses >= item->Uses) LoseItem(id, 1);
}

// Computed in 64 bits and held between 0 and kMaxGold; a negative amount takes gold away.
void TLcfgPartyInfo::GainGold(int64_t n) {
  Gold = static_cast<int32_t>(std::clamp<int64_t>(int64_t{Gold} + n, 0, kMaxGold));
}

void TLcfgPartyInfo::LoseGold(int64_t n) {
  Gold = static_cast<int32_t>(std::clamp<int64_t>(int64_t{Gold} - n, 0, kMaxGold));
}

TLcfPartyTimer* TLcfgPartyInfo::TimerRef(int timer) {
  return timer == 1 || timer == 2 ? &Timers[timer - 1] : nullptr;
}

const TLcfPartyTimer* TLcfgPartyInfo::Timer(int timer) const {
  return timer == 1 || timer == 2 ? &Timers[timer - 1] : nullptr;
}

// The 59 extra frames make a timer show its full seconds for a whole second first.
void TLcfgPartyInfo::SetTimer(int timer, int64_t seconds) {
  if (TLcfPartyTimer* t = TimerRef(timer)) {
    // Limited first so that the product stays small. 10 seconds give 659 frames, 0 seconds give
    // 59, and a negative time ends at 0 frames.
    const int64_t s = std::clamp<int64_t>(seconds, -1, kMaxTimerFrames / 60 + 1);
    t->Frames = static_cast<int32_t>(std::clamp<int64_t>(s * 60 + 59, 0, kMaxTimerFrames));
  }
}

void TLcfgPartyInfo::StartTimer(int timer, bool visible, bool inBattle) {
  if (TLcfPartyTimer* t = TimerRef(timer)) {
    t->Running = 1;
    t->Visible = visible;
    t->InBattle = inBattle;
  }
}

// The frames stay, so a later StartTimer goes on from where the timer stood.
void TLcfgPartyInfo::StopTimer(int timer) {
  if (TLcfPartyTimer* t = TimerRef(timer)) t->Running = t->Visible = t->InBattle = 0;
}

int TLcfgPartyInfo::TimerSeconds(int timer) const {
  const TLcfPartyTimer* t = Timer(timer);
  return t ? std::max(0, t->Frames) / 60 : 0;
}

// A timer that reads 0 seconds after its frame stops, also one started at 0 frames.
void TLcfgPartyInfo::UpdateTimer(TLcfPartyTimer& t) {
  if (t.Frames > 0) {
    --t.Frames;
    // A remainder of 59 means the seconds have just gone down, as from 600 to 599 frames (10 to
    // 9), so pages that depend on the timer are looked at again only then.
    if (t.Frames % 60 == 59 && OnRefreshPages) OnRefreshPages();
  }
  if (std::max(0, t.Frames) / 60 == 0) t.Running = t.Visible = t.InBattle = 0;
}

void TLcfgPartyInfo::UpdateTimers(bool inBattle) {
  // In battle only the timers marked for it go on; the others keep their frames until it is over.
  for (TLcfPartyTimer& t : Timers)
    if (t.Running && (!inBattle || t.InBattle)) UpdateTimer(t);
}

bool TLcfgPartyInfo::TurnMatches(int every, int start) const {
  if (every == 0) return BattleTurn == start;
  // Every 3 from turn 2 matches 2, 5 and 8. With a start of 5 the remainder is the same, but turn
  // 2 is too early and the first match is 5.
  return BattleTurn >= start && BattleTurn % every == start % every;
}

// The members' average by integer division; 1 for an empty party and where it would be 0.
template <class Value>
int TLcfgPartyInfo::Average(Value value) const {
  // Positions whose hero has no record count neither in the sum nor in the divisor.
  int64_t sum = 0;
  int n = 0;
  for (int i = 0; i < MemberCount(); ++i)
    if (const TLcfgPlayerItem* hero = Member(i)) {
      sum += value(*hero);
      ++n;
    }
  const int64_t average = n ? sum / n : 0;
  return average == 0 ? 1 : static_cast<int>(average);
}

int TLcfgPartyInfo::PartyAverageAgility() const {
  return Average([](const TLcfgPlayerItem& hero) { return hero.EffectiveAgility(); });
}

int TLcfgPartyInfo::PartyAverageLevel() const {
  return Average([](const TLcfgPlayerItem& hero) { return hero.Level; });
}

int TLcfgPartyInfo::Fatigue() const {
  int64_t hp = 0, maxHp = 0, sp = 0, maxSp = 0;
  for (int i = 0; i < MemberCount(); ++i)
    if (const TLcfgPlayerItem* hero = Member(i)) {
      hp += hero->Hp;
      maxHp += hero->MaxHp();
      sp += hero->Sp;
      maxSp += hero->MaxSp();
    }
  // A total maximum of 0 counts as 1, for HP as for SP (an empty party is not fatigued).
  const double h = static_cast<double>(hp) / static_cast<double>(maxHp ? maxHp : 1);
  const double s = static_cast<double>(sp) / static_cast<double>(maxSp ? maxSp : 1);
  // Halves go to the even neighbour, as the default rounding mode does.
  const double n = std::nearbyint((h * 2 + s) * 100 / 3);
  // HP weighs twice as much as SP: 150 of 200 HP and 20 of 40 SP give (0.75 * 2 + 0.5) * 100 / 3,
  // rounded to 67, so the fatigue is 33.
  return 100 - static_cast<int>(n);
}

bool TLcfgPartyInfo::ItemUsableNow(int id) const {
  const TLcfItemItem* item = ItemRecord(id);
  if (!item || !GameSystem) return false;
  // May be null, so each use below tests it. The database itself is there, since the item was
  // found in it.
  const TLcfSkillItem* skill = DataBase->Skill.FindItem(item->SkillId);
  const auto allySkill = [](const TLcfSkillItem* s) { return s && s->Scope >= 2 && s->Scope <= 4; };
  const auto effectSkill = [](const TLcfSkillItem* s) {
    return s && (s->Type == 0 || s->Type > 3);
  };
  if (GameSystem->Scene == 1) {
    // An item that invokes a skill for the party's side is usable whatever its type; with another
    // scope the tests by type still apply.
    if (item->InvokeSkill && allySkill(skill)) return true;
    if (item->Type >= 6 && item->Type <= 8) return true;
    if (item->Type == 10) return item->UsableOnMap != 0;
    if (item->Type != 9 || !skill) return false;
    switch (skill->Type) {
      // Without a teleport list and an escape target yet, neither kind has a place to go.
      case 1:
      case 2:
        return false;
      case 3:
        return skill->UsableOnField != 0;
      default:
        break;
    }
    if (!allySkill(skill)) return false;
    bool someone = false;
    // One member who may use the item and is able to act is enough, and the search ends there.
    for (int i = 0; i < MemberCount() && !someone; ++i)
      if (const TLcfgPlayerItem* hero = Member(i))
        someone = hero->MayUseItem(*item, true) && hero->CanAct();
    if (!someone) return false;
    if (skill->AffectHp || skill->AffectSp) return true;
    // A skill that changes neither HP nor SP must name at least one condition to be of use here.
    // Conditions are numbered from 1.
    for (int c = 1; c <= skill->Conditions.Usable(); ++c)
      if (skill->Conditions.At(c)) return true;
    return false;
  }
  if (GameSystem->Scene == 2) {
    if (item->InvokeSkill) return true;
    if (item->Type == 6) return !item->FieldOnly;
    if (item->Type == 10) return item->UsableInBattle != 0;
    // In battle a type 3 skill needs its own flag, while types 1 and 2 are never usable.
    if (item->Type == 9)
      return effectSkill(skill) || (skill && skill->Type == 3 && skill->UsableInBattle);
    return false;
  }
  return false;
}

}  // namespace velkor
