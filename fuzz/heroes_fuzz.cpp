// Heroes and the party on an arbitrary database: every hero and the starting party are set up,
// then level and class changes in every mode, every item in every slot and auto-battle against
// each monster group. Levels, experience, HP/SP and stock counts stay within their ranges and
// the party holds at most four distinct members.
#include <algorithm>
#include <memory>
#include <set>

#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "battle/LGD_Monster.h"
#include "data/GameData.h"
#include "data/LD_DataBase.h"
#include "data/SampleData.h"
#include "shell/Random.h"
#include "world/LGD_System.h"
#include "world/PartyState.h"

using namespace velkor;

namespace {

// Enough of each list to reach every rule without making one input take long.
constexpr int kMaxHeroes = 6, kMaxClasses = 3, kMaxItems = 40, kMaxGroups = 4;

// Called after each group of changes. Sp between 0 and MaxSp also keeps MaxSp from being negative,
// which is why only its upper limit is tested. The skill test demands ascending order but lets
// equal neighbours pass.
void CheckHero(const TLcfgPlayerItem& hero) {
  fuzz::Check(hero.Level >= 1 && hero.Level <= 99);
  fuzz::Check(hero.Exp >= 0 && hero.Exp <= 9999999);
  fuzz::Check(hero.Hp >= 0 && hero.Hp <= hero.MaxHp());
  fuzz::Check(hero.Sp >= 0 && hero.Sp <= hero.MaxSp());
  fuzz::Check(hero.MaxHp() >= 1 && hero.MaxHp() <= 9999 && hero.MaxSp() <= 999);
  fuzz::Check(std::is_sorted(hero.Skills.begin(), hero.Skills.end()));
}

// The set drops repeated ids, so members 1, 2, 2 give a size of 2 against a count of 3 and fail.
// With last starting at 0, stock ids must be positive and strictly ascending, which rules out two
// entries for one item.
void CheckParty(const TLcfgPartyInfo& party) {
  fuzz::Check(party.MemberCount() <= 4);
  std::set<int> ids;
  for (int i = 0; i < party.MemberCount(); ++i)
    ids.insert(party.MemberId(i));
  fuzz::Check(static_cast<int>(ids.size()) == party.MemberCount());
  int last = 0;
  for (const TLcfStockEntry& e : party.Stock()) {
    fuzz::Check(e.Count >= 1 && e.Count <= 99 && e.Id > last);
    last = e.Id;
  }
  fuzz::Check(party.Gold >= 0 && party.Gold <= 999999);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  auto small = std::make_unique<TLcfDataBase>();
  MakeLargeDataBase(*small, 3, 2, 4);
  auto demo = std::make_unique<TLcfDataBase>();
  MakeDemoDataBase(*demo);
  fuzz::WriteSeedsIfEmpty(argc, argv, {demo->SaveToBytes(), small->SaveToBytes()});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto db = std::make_unique<TLcfDataBase>();
  try {
    db->LoadFromBytes(std::vector<uint8_t>(data, data + size), "fuzz.ldb");
  } catch (const ECatalogReadError&) {
    return 0;
  }
  DataBase = db.get();
  // A fixed seed before each run lets the same input repeat the same random choices.
  SeedRandom(1);
  TLcfgSystem system;
  GameSystem = &system;
  TLcfgMonster monsters;
  GameMonsters = &monsters;
  {
    // The inner block ends the party state's life while the database, system and monster globals
    // are still set.
    TLcfgPartyState state;
    state.Reset();
    TLcfgPartyInfo& party = state.Info;
    const int heroes = std::min(state.Heroes.Count(), kMaxHeroes);
    // With six heroes this asks for more members than the four allowed, and it may name some that
    // Reset already put in the party. CheckParty then confirms that neither breaks the limits.
    for (int id = 1; id <= heroes; ++id)
      party.AddMember(id);
    CheckParty(party);
    const int items = std::min(db->Item.Count(), kMaxItems);
    for (int i = 0; i < heroes; ++i) {
      TLcfgPlayerItem& hero = *state.Heroes.ItemAt(i);
      CheckHero(hero);
      // The largest 32-bit amount: added to any positive experience in plain int arithmetic it
      // would overflow, yet the result must stay within 9999999.
      hero.GainExp(2147483647, true);
      CheckHero(hero);
      hero.LowerLevel(50);
      hero.RaiseLevel(3, true);
      hero.LoseExp(12345);
      // Heroes at even positions get the large decrease, those at odd positions the increase. The
      // negative value is one above the 32-bit minimum, so it can still be negated.
      hero.ChangeParameter(i % 6, i % 2 ? 2147483647 : -2147483647);
      CheckHero(hero);
      const int classes = std::min(db->Job.Count(), kMaxClasses);
      for (int c = 0; c <= classes; ++c) {
        const int classId = c == 0 ? 0 : db->Job.ItemAt(c - 1)->Id();
        // Twelve modes cover every pairing of mode % 4 with mode % 3; mode 7, for example, passes
        // 1, 3 and 1.
        for (int mode = 0; mode < 12; ++mode) {
          hero.ChangeClass(classId, mode % 2, true, mode % 4, mode % 3);
          CheckHero(hero);
        }
      }
      for (int k = 0; k < items; ++k) {
        const int id = db->Item.ItemAt(k)->Id();
        party.GainItem(id, 2);
        for (int slot = 0; slot < TLcfgPlayerItem::kSlots; ++slot) {
          hero.Equip(slot, id);
          CheckHero(hero);
        }
      }
      hero.CountEquippable(1);
      hero.BuildBattleItems();
      for (const TLcfBattleItem& e : hero.BattleItems)
        fuzz::Check(e.Count >= 1 && e.Count <= 99);
      for (int command = 0; command < 8; ++command)
        hero.ChangeBattleCommand(command, command % 3 != 0);
      CheckParty(party);
    }
    system.Scene = 2;
    const int groups = std::min(db->MonGroup.Count(), kMaxGroups);
    for (int g = 0; g < groups; ++g) {
      try {
        monsters.SetupFromGroup(db->MonGroup.ItemAt(g)->Id(), {});
      } catch (const ELcfNotFound&) {
        // A group that names something not found is skipped, and the next one is tried.
        continue;
      }
      for (int i = 0; i < party.MemberCount(); ++i) {
        TLcfgPlayerItem* hero = party.Member(i);
        hero->ChooseAction();
        fuzz::Check(hero->Action.Kind <= 5);
      }
    }
    // Removes ids 1, 3 and 5 as far as they exist, including a hero who never got into a full
    // party.
    for (int id = 1; id <= heroes; ++id)
      if (id % 2) party.RemoveMember(id);
    CheckParty(party);
  }
  GameMonsters = nullptr;
  GameSystem = nullptr;
  DataBase = nullptr;
  return 0;
}
