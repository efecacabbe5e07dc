/*
 * Checks the state a party carries through a game: members, item stock, gold, two timers, step and
 * turn counters, averages, and its save record and dump. The tests change the party of a small
 * prepared world and read it back, often with values far outside the range, which must be clamped
 * or ignored rather than overflow. Heroes and items come from that world's database, so several
 * tests edit the database first and then ask the party again. Timers advance only through
 * UpdateTimers, one frame for each call.
 */
#include "world/LGD_PartyInfo.h"

#include <gtest/gtest.h>

#include <climits>

#include "support/HeroWorld.h"
#include "world/PartyDump.h"

namespace velkor {
namespace {

using testing::HeroWorld;
namespace hw = testing;

class PartyInfoTest : public ::testing::Test {
 protected:
  HeroWorld world;
  // Declared after world, so the object it refers into is already built.
  TLcfgPartyInfo& party = world.party;
};

// Keeps the party's order, so comparisons with the result also check who stands where.
std::vector<int> Members(const TLcfgPartyInfo& party) {
  std::vector<int> ids;
  for (int i = 0; i < party.MemberCount(); ++i)
    ids.push_back(party.MemberId(i));
  return ids;
}

TEST_F(PartyInfoTest, MembersAreAtMostFourDistinctExistingHeroes) {
  EXPECT_EQ(Members(party), std::vector<int>({1}));  // the starting party
  // The second 2 is a duplicate, 0 and −1 are no ids, and 5 and 70000 have no hero yet, so only 2,
  // 3 and 4 join hero 1.
  for (int id : {2, 2, 0, -1, 5, 70000, 3, 4})
    party.AddMember(id);
  EXPECT_EQ(Members(party), std::vector<int>({1, 2, 3, 4}));
  // Hero 5 has to exist here; otherwise the refusal below would come from the unknown id and not
  // from the limit of four.
  world.db.Player.ItemById(5)->Name = "Eve";
  world.players.Reset();
  party.AddMember(5);  // a fifth member
  EXPECT_EQ(party.MemberCount(), 4);
  EXPECT_EQ(party.MemberId(4), 0);
  EXPECT_EQ(party.MemberId(-1), 0);
  EXPECT_EQ(party.Member(4), nullptr);
  // Removing the first member moves the others up, so no gap is left at index 0.
  party.RemoveMember(1);
  EXPECT_EQ(Members(party), std::vector<int>({2, 3, 4}));
  EXPECT_EQ(party.Member(0)->Id(), 2);
  EXPECT_FALSE(party.HasMember(1));
}

TEST_F(PartyInfoTest, StartingPartySkipsUnknownHeroes) {
  // The order of the list is kept: 3 joins, 9 is unknown, 1 joins, and the second 3 is a
  // duplicate.
  world.db.System.StartParty.Assign({3, 9, 1, 3});
  world.ResetGame();
  EXPECT_EQ(Members(party), std::vector<int>({3, 1}));
}

TEST_F(PartyInfoTest, StockCountsAndUses) {
  party.GainItem(hw::kSword, 200);
  EXPECT_EQ(party.HeldCount(hw::kSword), 99);
  // The stock already holds 99, so adding this amount plainly in 64 bits would overflow before the
  // cap applies.
  party.GainItem(hw::kSword, INT64_MAX);
  EXPECT_EQ(party.HeldCount(hw::kSword), 99);
  // 65537 would turn into item 1 if the id were cut to 16 bits; it has to be refused instead.
  for (int id : {0, -1, hw::kItemCount + 1, 65537})
    party.GainItem(id, 1);
  // Gaining nothing or a negative amount must not create an entry, which the stock size of 2 below
  // confirms.
  party.GainItem(hw::kMail, 0);
  party.GainItem(hw::kMail, -3);
  party.GainItem(hw::kShield, 3);
  ASSERT_EQ(party.Stock().size(), 2u);
  EXPECT_EQ(party.Stock()[0].Id, hw::kSword);  // ascending ids
  EXPECT_EQ(party.Stock()[1].Id, hw::kShield);
  // A negative loss is ignored for items, while LoseGold with a negative amount adds gold.
  party.LoseItem(hw::kShield, -2);
  EXPECT_EQ(party.HeldCount(hw::kShield), 3);
  party.LoseItem(hw::kShield, 5);
  EXPECT_EQ(party.HeldCount(hw::kShield), 0);
  EXPECT_EQ(party.Stock().size(), 1u);

  // A three-use potion is gone after three uses; unlimited and skill-invoking items stay.
  party.GainItem(hw::kPotion, 1);
  party.UseItem(hw::kPotion);
  party.UseItem(hw::kPotion);
  EXPECT_EQ(party.HeldCount(hw::kPotion), 1);
  // Index 1 because the sword is still at index 0. Uses counts what has been spent of the current
  // potion, so the third use takes one from the stock.
  EXPECT_EQ(party.Stock()[1].Uses, 2);
  party.UseItem(hw::kPotion);
  EXPECT_EQ(party.HeldCount(hw::kPotion), 0);
  // With a single use allowed, an item that is used up would be gone after this one call; the
  // charm has to stay.
  world.db.Item.FindItem(hw::kCharm)->Uses = 1;
  party.GainItem(hw::kCharm, 1);
  party.UseItem(hw::kCharm);
  EXPECT_EQ(party.HeldCount(hw::kCharm), 1);
}

TEST_F(PartyInfoTest, EquippedItemsCountAsOwned) {
  world.Hero(1).SetEquipmentRaw(2, hw::kMail);
  party.AddMember(2);
  world.Hero(2).SetEquipmentRaw(2, hw::kMail);
  world.Hero(3).SetEquipmentRaw(2, hw::kMail);  // not a member
  EXPECT_EQ(party.EquippedCount(hw::kMail), 2);
  EXPECT_EQ(party.HeldCount(hw::kMail), 0);
  EXPECT_TRUE(party.HasItem(hw::kMail));
  EXPECT_FALSE(party.HasItem(hw::kHelm));
  // Empty equipment slots hold 0, so counting id 0 plainly would report them as items.
  EXPECT_EQ(party.EquippedCount(0), 0);
}

TEST_F(PartyInfoTest, GoldStaysWithinItsRange) {
  party.GainGold(30);
  party.LoseGold(50);
  EXPECT_EQ(party.Gold, 0);
  party.GainGold(INT_MAX);
  EXPECT_EQ(party.Gold, 999999);
  party.GainGold(-5);
  EXPECT_EQ(party.Gold, 999994);
  // 999994 + 100 is above the limit, so the cap applies on this path as well.
  party.LoseGold(-100);
  EXPECT_EQ(party.Gold, 999999);
  // The sum with the smallest 64-bit value must be clamped to 0 and not wrap to a positive amount.
  party.GainGold(INT64_MIN);
  EXPECT_EQ(party.Gold, 0);
}

TEST_F(PartyInfoTest, TimerCountsDownAndRefreshesPagesEachSecond) {
  std::vector<int> refreshedAt;
  // Records the frames left at each refresh, which shows exactly when the callback fires.
  party.OnRefreshPages = [&] { refreshedAt.push_back(party.Timer(1)->Frames); };
  party.SetTimer(1, 10);
  // 10 × 60 + 59: the extra 59 frames keep the first second on display for its full length, since
  // the seconds shown are the frames divided by 60, rounded down.
  EXPECT_EQ(party.Timer(1)->Frames, 659);
  party.StartTimer(1, true, false);
  int frame = 0;
  for (; frame < 59; ++frame)
    party.UpdateTimers();
  EXPECT_EQ(party.TimerSeconds(1), 10);  // the first 60 running frames read 10
  party.UpdateTimers();
  EXPECT_EQ(party.TimerSeconds(1), 9);
  // The frame bound ends the loop if the timer should fail to stop itself.
  while (party.Timer(1)->Running && frame < 1000) {
    party.UpdateTimers();
    ++frame;
  }
  EXPECT_EQ(party.Timer(1)->Frames, 59);  // stops itself with 59 frames left
  EXPECT_FALSE(party.Timer(1)->Visible);
  // A refresh comes whenever a count of the form 60 × n + 59 is reached, that is, when the
  // displayed second changes. The last one falls on the frame at which the timer stops.
  EXPECT_EQ(refreshedAt, std::vector<int>({599, 539, 479, 419, 359, 299, 239, 179, 119, 59}));
}

TEST_F(PartyInfoTest, TimerEdgeCases) {
  // Started at 0 frames (a negative time): it stops at its first update.
  party.SetTimer(2, -5);
  EXPECT_EQ(party.Timer(2)->Frames, 0);
  party.StartTimer(2, true, true);
  party.UpdateTimers();
  EXPECT_FALSE(party.Timer(2)->Running);
  // Seconds × 60 in 64 bits, then the range.
  party.SetTimer(1, INT_MAX);
  // 359999 is 5999 whole seconds plus 59 frames.
  EXPECT_EQ(party.Timer(1)->Frames, 359999);
  party.SetTimer(1, INT64_MIN);
  EXPECT_EQ(party.Timer(1)->Frames, 0);
  // Timers other than 1 and 2 do nothing.
  for (int t : {0, 3, -1}) {
    party.SetTimer(t, 5);
    party.StartTimer(t, true, true);
    EXPECT_EQ(party.TimerSeconds(t), 0);
    EXPECT_EQ(party.Timer(t), nullptr);
  }
  // In battle only timers that run in battle count down.
  party.SetTimer(1, 5);
  // The second argument is visibility, the third whether the timer runs in battle. Both timers
  // start at 5 × 60 + 59 = 359, and one battle update takes a frame from timer 2 alone.
  party.StartTimer(1, false, false);
  party.SetTimer(2, 5);
  party.StartTimer(2, false, true);
  party.UpdateTimers(true);
  EXPECT_EQ(party.Timer(1)->Frames, 359);
  EXPECT_EQ(party.Timer(2)->Frames, 358);
}

// A turn matches when it is start plus a whole multiple of every, not before start: 7 = 1 + 2 × 3
// matches, while 1 with start 3 does not. With every at 0 only the start turn itself matches, so
// there must be no division by it.
TEST_F(PartyInfoTest, TurnTestAndCounters) {
  struct Case {
    int turn, every, start;
    bool match;
  } cases[] = {{3, 0, 3, true},  {4, 0, 3, false}, {3, 2, 3, true}, {5, 2, 3, true},
               {4, 2, 3, false}, {1, 2, 3, false}, {7, 3, 1, true}, {0, 1, 0, true}};
  for (const Case& c : cases) {
    party.BattleTurn = c.turn;
    EXPECT_EQ(party.TurnMatches(c.every, c.start), c.match)
        << c.turn << " " << c.every << " " << c.start;
  }
  // The step counter stays at its largest value instead of overflowing.
  party.StepCount = INT_MAX;
  party.CountStep();
  EXPECT_EQ(party.StepCount, INT_MAX);
}

TEST_F(PartyInfoTest, AveragesAndFatigue) {
  party.AddMember(2);
  world.Hero(1).GainExp(1500, false);      // level 3
  world.Hero(2).GainExp(2497 * 6, false);  // level 4: 2497 × 3 × 4 / 2
  EXPECT_EQ(world.Hero(2).Level, 4);
  EXPECT_EQ(party.PartyAverageLevel(), 3);  // 7 div 2
  // Agility 5 + L: 8 and 9 → 8.
  EXPECT_EQ(party.PartyAverageAgility(), 8);
  party.RemoveMember(1);
  party.RemoveMember(2);
  // With no members the averages are 1, which also avoids dividing by zero.
  EXPECT_EQ(party.PartyAverageLevel(), 1);
  EXPECT_EQ(party.PartyAverageAgility(), 1);
  EXPECT_EQ(party.Fatigue(), 100);  // nobody: 0 of a maximum counted as 1

  // HP 50 of 100 and SP 10 of 80: N = (0.5 × 2 + 0.125) × 100 / 3 = 37.5, to even 38.
  TLcfgPlayerItem& aren = world.Hero(1);
  party.AddMember(1);
  aren.LowerLevel(5);
  // Each modifier makes up the difference to a round maximum, whatever the level gives. This gives
  // 100 and 80 only while the modifiers are still 0 beforehand.
  aren.MaxHpMod = 100 - aren.MaxHp();
  aren.MaxSpMod = 80 - aren.MaxSp();
  aren.Hp = 50;
  aren.Sp = 10;
  // Fatigue is what is missing from 100: 100 − 38 = 62, and 100 − 42 = 58 below.
  EXPECT_EQ(party.Fatigue(), 62);
  aren.Sp = 20;  // (1 + 0.25) × 100 / 3 = 41.67 → 42
  EXPECT_EQ(party.Fatigue(), 58);
}

TEST_F(PartyInfoTest, ItemUsableNowByScene) {
  TLcfItemItem& potion = *world.db.Item.FindItem(hw::kPotion);
  TLcfItemItem& charm = *world.db.Item.FindItem(hw::kCharm);
  // Scene 1 is the menu and scene 2 is battle; in scene 0 the charm is refused.
  world.system.Scene = 1;
  EXPECT_TRUE(party.ItemUsableNow(hw::kPotion));
  EXPECT_TRUE(party.ItemUsableNow(hw::kCharm));  // invokes skill 1 on one ally
  EXPECT_FALSE(party.ItemUsableNow(hw::kSword));
  EXPECT_FALSE(party.ItemUsableNow(0));
  EXPECT_FALSE(party.ItemUsableNow(hw::kItemCount + 1));
  world.system.Scene = 2;
  EXPECT_TRUE(party.ItemUsableNow(hw::kPotion));
  // The flag bars the potion in battle only by its own record; the charm stays usable.
  potion.FieldOnly = 1;
  EXPECT_FALSE(party.ItemUsableNow(hw::kPotion));
  EXPECT_TRUE(party.ItemUsableNow(hw::kCharm));
  world.system.Scene = 0;
  EXPECT_FALSE(party.ItemUsableNow(hw::kCharm));

  // A skill item on the menu: members who may use it and can act.
  world.system.Scene = 1;
  charm.Type = 9;
  charm.InvokeSkill = 0;
  charm.Heroes.Clear();
  charm.Heroes.Set(2, 0);  // set of size 2, hero 1 not allowed
  EXPECT_FALSE(party.ItemUsableNow(hw::kCharm));
  // Hero 1 is the only member, so allowing this one hero is enough, and the death condition below
  // leaves nobody able to use the item.
  charm.Heroes.Set(1, 1);
  EXPECT_TRUE(party.ItemUsableNow(hw::kCharm));
  world.Hero(1).AddCondition(1);  // death: cannot act
  EXPECT_FALSE(party.ItemUsableNow(hw::kCharm));
  // Switch items by their flags.
  charm.Type = 10;
  charm.UsableOnMap = 0;
  EXPECT_FALSE(party.ItemUsableNow(hw::kCharm));
  world.system.Scene = 2;
  charm.UsableInBattle = 1;
  // Hero 1 is still dead, so a switch item depends on its flags and not on a member who can act.
  EXPECT_TRUE(party.ItemUsableNow(hw::kCharm));
}

TEST_F(PartyInfoTest, SaveRecordKeepsMembersStockAndAlwaysWritesTheCounts) {
  TLcfgPartyInfo empty;
  // The bytes read as id, length and payload: 1, 1, 0 is chunk 1 with one byte 0, then 2, 0 is
  // chunk 2 with no payload. The last 0 ends the record.
  const std::vector<uint8_t> bytes = empty.SaveToBytes();
  // Chunks 1 and 11 with count 0, nothing else.
  EXPECT_EQ(bytes, std::vector<uint8_t>({1, 1, 0, 2, 0, 11, 1, 0, 12, 0, 13, 0, 14, 0, 0}));
  party.AddMember(3);
  party.GainItem(hw::kHelm, 4);
  party.GainItem(hw::kPotion, 2);
  party.UseItem(hw::kPotion);
  party.GainGold(1234);
  party.SetTimer(2, 3);
  party.StartTimer(2, true, false);
  TLcfgPartyInfo back;
  // Loading into a fresh party makes sure the values come from the bytes and are not left over
  // from the one saved.
  back.LoadFromBytes(party.SaveToBytes());
  EXPECT_EQ(Members(back), std::vector<int>({1, 3}));
  ASSERT_EQ(back.Stock().size(), 2u);
  EXPECT_EQ(back.Stock()[1].Id, hw::kPotion);
  EXPECT_EQ(back.Stock()[1].Count, 2);
  EXPECT_EQ(back.Stock()[1].Uses, 1);
  EXPECT_EQ(back.Gold, 1234);
  EXPECT_EQ(back.TimerSeconds(2), 3);
  EXPECT_TRUE(back.Timer(2)->Visible);
}

TEST_F(PartyInfoTest, DumpShowsMembersHeroesStockAndTimers) {
  party.AddMember(3);
  party.GainItem(hw::kPotion, 2);
  party.GainGold(77);
  party.SetTimer(1, 2);
  world.Hero(3).SetEquipmentRaw(0, hw::kSword);
  nlohmann::json j;
  DumpPartyState(party, world.players, j);
  EXPECT_EQ(j["members"], nlohmann::json({1, 3}));
  // The dump lists all four heroes, members or not, so index 2 is hero 3.
  ASSERT_EQ(j["heroes"].size(), 4u);
  const nlohmann::json& cora = j["heroes"][2];
  EXPECT_EQ(cora["Name"], "Cora");
  EXPECT_EQ(cora["Level"], 1);
  EXPECT_EQ(cora["MaxHp"], 110);
  EXPECT_EQ(cora["Attack"], 11 + 10);
  EXPECT_EQ(cora["Equipment"], nlohmann::json({hw::kSword, 0, 0, 0, 0}));
  EXPECT_EQ(cora["commands"], nlohmann::json({1, 2, 3, 4, 0, 0}));
  EXPECT_EQ(cora["sprite"]["index"], 2);
  EXPECT_EQ(j["stock"], nlohmann::json::parse(R"([{"id":8,"count":2,"uses":0}])"));
  EXPECT_EQ(j["Gold"], 77);
  // 2 × 60 + 59; index 0 is timer 1.
  EXPECT_EQ(j["timers"][0]["Frames"], 179);
  EXPECT_EQ(j["timers"][0]["Seconds"], 2);
}

}  // namespace
}  // namespace velkor
