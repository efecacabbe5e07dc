// TLcfgPartyInfo: who is in the party and what it owns: up to four members with their faces,
// the item stock, gold, the two timers, the battle statistics and the step count.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "battle/LGD_Unit.h"
#include "data/Catalog.h"
#include "graphics/OrvaneSheet.h"

namespace velkor {

class TLcfgPlayerItem;

// One held item: id, count 1..99 and the uses already spent of the front item.
struct TLcfStockEntry {
  int Id = 0;
  int Count = 0;
  int Uses = 0;
};

// One of the two countdown timers.
struct TLcfPartyTimer {
  int32_t Frames = 0;  // remaining frames
  uint8_t Running = 0, Visible = 0, InBattle = 0;
};

class TLcfgPartyInfo : public TCatalogBaseItem {
 public:
  static constexpr int kMaxMembers = 4;
  static constexpr int kMaxCount = 99;
  static constexpr int32_t kMaxGold = 999999;
  static constexpr int32_t kMaxTimerFrames = 359999;

  TLcfgPartyInfo() { Clear(); }

  int32_t Gold;
  TLcfPartyTimer Timers[2];
  int32_t BattleCount, VictoryCount, DefeatCount, EscapeCount;
  int32_t BattleTurn;
  int32_t StepCount;
  // The face cell of each member, index 0 transparent.
  std::array<TOrvaneSheet, kMaxMembers> Faces;
  // Called whenever a timer's shown second changes, so pages that test timers are chosen
  // anew; the map state sets it.
  std::function<void()> OnRefreshPages;

  void DescribeFields(TCatalogFields& f) override;
  void Clear() override;
  // New game: cleared, then the database's starting party.
  void Reset();
  // After a save was read: the faces again.
  void AfterLoad();

  // Members.
  int MemberCount() const { return static_cast<int>(members_.size()); }
  // Hero id at a party position; 0 outside.
  int MemberId(int index) const;
  // The runtime hero at a party position; nullptr outside.
  TLcfgPlayerItem* Member(int index) const;
  bool HasMember(int heroId) const;
  // Party position of a hero, -1 when absent.
  int IndexOf(int heroId) const;
  // Only ids of existing heroes, at most four, each once.
  void AddMember(int heroId);
  void RemoveMember(int heroId);
  void LoadFace(int index);
  void LoadFaces();

  // Stock.
  const std::vector<TLcfStockEntry>& Stock() const { return stock_; }
  int HeldCount(int id) const;
  int EquippedCount(int id) const;
  bool HasItem(int id) const { return HeldCount(id) > 0 || EquippedCount(id) > 0; }
  // Ids the database does not have are not taken: every later look-up would fail.
  void GainItem(int id, int64_t n);
  void LoseItem(int id, int64_t n);
  void UseItem(int id);

  void GainGold(int64_t n);
  void LoseGold(int64_t n);

  // Timers 1 and 2; other numbers do nothing (and read 0).
  void SetTimer(int timer, int64_t seconds);
  void StartTimer(int timer, bool visible, bool inBattle);
  void StopTimer(int timer);
  int TimerSeconds(int timer) const;
  const TLcfPartyTimer* Timer(int timer) const;
  // Once a map frame; in battle only the timers that run in battle.
  void UpdateTimers(bool inBattle = false);

  void CountBattle() { Count(BattleCount); }
  void CountVictory() { Count(VictoryCount); }
  void CountDefeat() { Count(DefeatCount); }
  void CountEscape() { Count(EscapeCount); }
  void ResetTurns() { BattleTurn = 0; }
  void CountTurn() { Count(BattleTurn); }
  void CountStep() { Count(StepCount); }
  // Turn test on BattleTurn: every 0 means exactly turn `start`.
  bool TurnMatches(int every, int start) const;

  // The members' averages (1 for none, and where they would be 0).
  int PartyAverageAgility() const;
  int PartyAverageLevel() const;
  // 100 minus the party's rounded HP/SP standing in percent.
  int Fatigue() const;
  // Whether an item can be used in the scene now running (menu or battle).
  bool ItemUsableNow(int id) const;

 protected:
  void AfterRead(TCatalogReader& r) override;

 public:
  void ExtraFromJson(const nlohmann::ordered_json& object, int codePage) override;

 private:
  void Encode();
  void Decode();
  void DropBlocks();
  static void Count(int32_t& counter) {
    if (counter < INT32_MAX) ++counter;
  }
  template <class Value>
  int Average(Value value) const;
  TLcfPartyTimer* TimerRef(int timer);
  TLcfStockEntry* Find(int id);
  void RemoveEntry(int id);
  void UpdateTimer(TLcfPartyTimer& t);

  std::vector<int> members_;
  std::vector<TLcfStockEntry> stock_;
  // The chunks' forms of members and stock, filled only while the record is read or written.
  int32_t memberCount_ = 0, stockCount_ = 0;
  std::vector<uint8_t> memberBlock_, stockIds_, stockCounts_, stockUses_;
};

extern TLcfgPartyInfo* GamePartyInfo;

// The party as the battler rules see it, answered by the party info. There is no teleport
// list or escape target yet, and the hero does not fly.
class TPartyBattleView : public TBattleParty {
 public:
  explicit TPartyBattleView(const TLcfgPartyInfo& party) : party_(party) {}
  int MemberCount() const override { return party_.MemberCount(); }
  TLcfgUnitItem* MemberAt(int position) const override;
  int BattleTurn() const override { return party_.BattleTurn; }
  int PartyAverageLevel() const override { return party_.PartyAverageLevel(); }
  int Fatigue() const override { return party_.Fatigue(); }
  int TeleportCount() const override { return 0; }
  int EscapeMapId() const override { return 0; }
  bool HeroFlying() const override { return false; }

 private:
  const TLcfgPartyInfo& party_;
};

}  // namespace velkor
