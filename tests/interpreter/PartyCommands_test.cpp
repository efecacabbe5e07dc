// Gold, items, party members, the hero commands and the hero settings run as event lines over
// the hero world.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "support/ScriptRunner.h"
#include "support/ScriptedRandom.h"

namespace velkor::testing {
namespace {

using Lines = std::vector<TLcfEventScriptLine>;

// The numbers are event command codes, passed as the first argument of `Cmd`. The values that
// follow are positional and differ between commands, so each case has to be read against its own
// command.
constexpr int32_t kGold = 10310, kItems = 10320, kParty = 10330, kExp = 10410, kLevel = 10420,
                  kParameter = 10430, kSkills = 10440, kEquip = 10450, kHp = 10460, kSp = 10470,
                  kCondition = 10480, kRecover = 10490, kAttack = 10500, kClass = 1008,
                  kCommands = 1009, kName = 10610, kTitle = 10620, kSprite = 10630, kFace = 10640,
                  kVehicle = 10650;

// The values are operation, id source, id, count source and count. Operation 0 adds and 1 removes.
// A source of 0 takes the next value as it stands, while 1 takes it as the number of a variable,
// so `{0, 1, 1, 1, 2}` reads both the id and the count from variables 1 and 2.
TLcfEventScriptLine AddItem(int id, int count) {
  return Cmd(kItems, {0, 0, id, 0, count});
}
// Operation 0 adds the hero, and the second 0 says the id is given directly rather than through a
// variable.
TLcfEventScriptLine AddHero(int id) {
  return Cmd(kParty, {0, 0, id});
}

// Heroes are dumped in id order.
const nlohmann::json& HeroOf(const nlohmann::json& dump, int id) {
  // The id must be at least 1, since 0 would wrap round to a huge index. The result refers into
  // `dump`, so the dump has to outlive its use.
  return dump["party"]["heroes"][static_cast<size_t>(id - 1)];
}

// Each entry becomes id, count and uses, in the order of the stock itself, so comparing the result
// checks the sorting as well as the contents.
std::vector<std::vector<int>> Stock(const nlohmann::json& dump) {
  std::vector<std::vector<int>> out;
  for (const nlohmann::json& e : dump["party"]["stock"])
    out.push_back({e["id"].get<int>(), e["count"].get<int>(), e["uses"].get<int>()});
  return out;
}

// Gold stays within 0 to 999999 whichever way it moves. A negative amount is not ignored but
// reverses the operation: 30 + -50 gives -20, held at 0, and taking away -50 from 999990 gives
// 1000040, held at 999999. An operation other than 0 or 1 does nothing.
TEST(PartyCommands, Gold) {
  struct Case {
    const char* name;
    Lines lines;
    int32_t gold;
  };
  const std::vector<Case> cases = {
      {"999990 + 20", {Cmd(kGold, {0, 0, 999990}), Cmd(kGold, {0, 0, 20})}, 999999},
      {"10 - 20", {Cmd(kGold, {0, 0, 10}), Cmd(kGold, {1, 0, 20})}, 0},
      {"30 + -50", {Cmd(kGold, {0, 0, 30}), Cmd(kGold, {0, 0, -50})}, 0},
      {"999990 - -50", {Cmd(kGold, {0, 0, 999990}), Cmd(kGold, {1, 0, -50})}, 999999},
      {"from a variable", {Cmd(10220, {0, 3, 0, 0, 0, 41}), Cmd(kGold, {0, 1, 3})}, 41},
      {"operation 2", {Cmd(kGold, {2, 0, 10})}, 0},
  };
  // Every case gets a new runner, so no gold carries over from the case before it.
  for (const Case& c : cases) {
    ScriptRunner r;
    EXPECT_EQ(r.Run(c.lines)["party"]["Gold"], c.gold) << c.name;
  }
}

// A count is capped at 99, so 60 + 50 = 110 ends as 99, and an entry that falls to zero or below
// disappears. Unlike gold, a count of zero or less changes nothing in either direction: 2 items
// stay 2 after adding -3 and after removing -3.
TEST(PartyCommands, Items) {
  struct Case {
    const char* name;
    Lines lines;
    std::vector<std::vector<int>> stock;  // id, count, uses
  };
  const std::vector<Case> cases = {
      {"60 + 50", {AddItem(5, 60), AddItem(5, 50)}, {{5, 99, 0}}},
      {"+ 200", {AddItem(5, 200)}, {{5, 99, 0}}},
      {"3 - 5 removes the entry", {AddItem(5, 3), Cmd(kItems, {1, 0, 5, 0, 5})}, {}},
      {"id 0", {AddItem(0, 3)}, {}},
      {"count 0", {AddItem(5, 0)}, {}},
      {"count -3", {AddItem(5, 2), AddItem(5, -3), Cmd(kItems, {1, 0, 5, 0, -3})}, {{5, 2, 0}}},
      {"unknown id", {AddItem(77, 1)}, {}},
      {"new ids go in order", {AddItem(6, 1), AddItem(2, 4)}, {{2, 4, 0}, {6, 1, 0}}},
      {"id and count from variables",
       {Cmd(10220, {0, 1, 0, 0, 0, 6}), Cmd(10220, {0, 2, 0, 0, 0, 7}),
        Cmd(kItems, {0, 1, 1, 1, 2})},
       {{6, 7, 0}}},
      {"operation 2", {Cmd(kItems, {2, 0, 5, 0, 1})}, {}},
  };
  for (const Case& c : cases) {
    ScriptRunner r;
    EXPECT_EQ(Stock(r.Run(c.lines)), c.stock) << c.name;
    // One refresh per command line, whatever it changed.
    EXPECT_EQ(r.pageRefreshes,
              static_cast<int>(c.lines.size()) - (std::string(c.name) == "operation 2" ? 1 : 0))
        << c.name;
  }
  // Removing some of a used item resets its uses.
  ScriptRunner r;
  // The same runner is used for both scripts, so the second one finds the stock left by the first.
  // Checking for one use in between shows that the zero at the end comes from the removal.
  r.Run({AddItem(8, 2)});
  r.party.UseItem(8);
  ASSERT_EQ(r.party.Stock()[0].Uses, 1);
  EXPECT_EQ(Stock(r.Run({Cmd(kItems, {1, 0, 8, 0, 1})})),
            (std::vector<std::vector<int>>{{8, 1, 0}}));
}

// The party starts with hero 1 alone and holds four at most. A fifth hero, one already present and
// unknown ids are passed over without an error. When the leader goes, the next member leads and
// the figure on the map takes that hero's sprite, here index 1.
TEST(PartyCommands, Members) {
  struct Case {
    const char* name;
    Lines lines;
    std::vector<int> members;
    int leaderSprite;  // the figure's sprite index
  };
  const std::vector<Case> cases = {
      {"a fifth hero", {AddHero(2), AddHero(3), AddHero(4), AddHero(5)}, {1, 2, 3, 4}, 0},
      {"a present hero", {AddHero(1)}, {1}, 0},
      {"an unknown hero", {AddHero(9), AddHero(0), AddHero(-1)}, {1}, 0},
      {"removing the leader", {AddHero(2), Cmd(kParty, {1, 0, 1})}, {2}, 1},
      {"removing a stranger", {Cmd(kParty, {1, 0, 3})}, {1}, 0},
      {"hero from a variable", {Cmd(10220, {0, 1, 0, 0, 0, 3}), Cmd(kParty, {0, 1, 1})}, {1, 3}, 0},
  };
  for (const Case& c : cases) {
    ScriptRunner r;
    const nlohmann::json dump = r.Run(c.lines);
    EXPECT_EQ(dump["party"]["members"].get<std::vector<int>>(), c.members) << c.name;
    EXPECT_EQ(r.figure.GraphicIndex, c.leaderSprite) << c.name;
  }
}

TEST(PartyCommands, SimulatedAttack) {
  {
    ScriptRunner r;
    // With both shares at 0, defence and spirit take no part, so the power of 100 is the damage:
    // 110 - 100 leaves 10 hit points. The last two values ask for the damage to be stored, here in
    // variable 3.
    const nlohmann::json dump = r.Run({Cmd(kAttack, {1, 1, 100, 0, 0, 0, 1, 3})});
    EXPECT_EQ(HeroOf(dump, 1)["Hp"], 10);
    EXPECT_EQ(dump["system"]["variables"]["values"]["3"], 100);
  }
  // Defence 9 + 41 = 50 and spirit 7 + 33 = 40: 100 - 200 * 50 / 400 - 400 * 40 / 800 = 55.
  const Lines raise = {Cmd(kParameter, {1, 1, 0, 3, 0, 41}), Cmd(kParameter, {1, 1, 0, 4, 0, 33}),
                       Cmd(kParameter, {1, 1, 0, 0, 0, 100})};
  struct Case {
    int variance;
    std::vector<int> draws;
    int damage;
  };
  // Variance 5: c = 55 * 5 / 10 = 27, the damage 55 + (0..27) - 13.
  for (const Case& c : std::vector<Case>{{0, {}, 55}, {5, {0}, 42}, {5, {27}, 69}, {5, {10}, 52}}) {
    ScriptRunner r;
    // The runner is never handed this object, so it has to exist before the script runs. Its draws
    // are queued first as well.
    ScriptedRandom random;
    for (int d : c.draws)
      random.Then({d});
    Lines lines = raise;
    // The maximum was just raised from 110 to 210. Recovering fills the hit points up to it, which
    // is why the check below counts down from 210.
    lines.push_back(Cmd(kRecover, {1, 1}));
    lines.push_back(Cmd(kAttack, {1, 1, 100, 200, 400, c.variance, 1, 2}));
    const nlohmann::json dump = r.Run(lines);
    EXPECT_EQ(dump["system"]["variables"]["values"]["2"], c.damage) << c.variance;
    EXPECT_EQ(HeroOf(dump, 1)["Hp"], 210 - c.damage) << c.variance;
    // The single draw has a range of 28, giving 0 to 27. With variance 0 no number may be drawn at
    // all, because an extra draw would shift every later one in a scripted sequence.
    EXPECT_EQ(random.Ranges(), c.variance ? std::vector<int>{28} : std::vector<int>{});
  }
  // A huge power with full variance stays in range and kills.
  ScriptRunner r;
  // A negative defence share adds to the damage. By the formula above, INT_MAX grows by about
  // 2147483648 * 9 / 400, some 48 million, which no longer fits in 32 bits. The stored damage must
  // not have wrapped to a negative number.
  const nlohmann::json dump = r.Run({Cmd(kAttack, {1, 1, INT_MAX, INT_MIN, 0, 10, 1, 1})});
  EXPECT_EQ(HeroOf(dump, 1)["Hp"], 0);
  EXPECT_GE(dump["system"]["variables"]["values"]["1"].get<int64_t>(), 0);
}

// Without the may-kill flag, the last value, a loss stops at 1 hit point. With it the hero reaches
// 0 and gains condition 1, and setting condition 1 directly brings the hit points to 0 too. Scene
// 7 follows only when no member is left standing, so hero 2 prevents it in the case where one of
// two dies. Negative amounts are ignored, leaving the full 110.
TEST(PartyCommands, HitPointsAndDefeat) {
  struct Case {
    const char* name;
    Lines lines;
    int hp;
    bool dead;
    int scene;
  };
  const std::vector<Case> cases = {
      {"lowering without may-kill", {Cmd(kHp, {1, 1, 1, 0, 9999, 0})}, 1, false, 0},
      {"lowering with may-kill ends the game", {Cmd(kHp, {1, 1, 1, 0, 9999, 1})}, 0, true, 7},
      {"a negative amount", {Cmd(kHp, {1, 1, 1, 0, -50, 1})}, 110, false, 0},
      {"one of two dies", {AddHero(2), Cmd(kHp, {1, 1, 1, 0, 9999, 1})}, 0, true, 0},
      {"the whole party dies", {AddHero(2), Cmd(kHp, {0, 0, 1, 0, 9999, 1})}, 0, true, 7},
      {"raising", {Cmd(kHp, {1, 1, 1, 0, 60, 0}), Cmd(kHp, {1, 1, 0, 0, 20, 0})}, 70, false, 0},
      {"a dead hero by condition", {Cmd(kCondition, {1, 1, 0, 1})}, 0, true, 7},
  };
  for (const Case& c : cases) {
    ScriptRunner r;
    // The game over depends on the scene at the time of the command, so each case starts from 0,
    // the map.
    r.system.Scene = 0;
    const nlohmann::json dump = r.Run(c.lines);
    EXPECT_EQ(HeroOf(dump, 1)["Hp"], c.hp) << c.name;
    EXPECT_EQ(r.players.Hero(1).HasCondition(1), c.dead) << c.name;
    EXPECT_EQ(dump["system"]["Scene"], c.scene) << c.name;
  }
  // Off the map (a menu open), no game over.
  ScriptRunner r;
  r.system.Scene = 1;
  EXPECT_EQ(r.Run({Cmd(kHp, {1, 1, 1, 0, 9999, 1})})["system"]["Scene"], 1);
}

// Results are held to their limits and negative amounts are ignored, so level 1 + 3 stays at 4
// after -2 in either direction. The first value picks the target: 0 the whole party, 1 a hero by
// id, 2 a hero whose id is in a variable, and 3 nobody. In the parameter command the fourth value
// is the parameter, and the amount comes last.
TEST(PartyCommands, ExperienceLevelsAndParameters) {
  struct Case {
    const char* name;
    Lines lines;
    const char* field;
    int64_t value;
  };
  const std::vector<Case> cases = {
      {"max HP + 20000", {Cmd(kParameter, {1, 1, 0, 0, 0, 20000})}, "MaxHp", 9999},
      {"attack lowered by 5", {Cmd(kParameter, {1, 1, 1, 2, 0, 5})}, "Attack", 6},
      {"parameter 6", {Cmd(kParameter, {1, 1, 0, 6, 0, 5})}, "MaxHp", 110},
      {"experience + 2^31-1", {Cmd(kExp, {1, 1, 0, 0, INT_MAX, 0})}, "Exp", 9999999},
      {"experience - 2^31-1",
       {Cmd(kExp, {1, 1, 0, 0, 500, 0}), Cmd(kExp, {1, 1, 1, 0, INT_MAX, 0})},
       "Level",
       1},
      {"negative experience", {Cmd(kExp, {1, 1, 0, 0, -300, 0})}, "Exp", 0},
      {"negative experience removed", {Cmd(kExp, {1, 1, 1, 0, -300, 0})}, "Level", 1},
      {"level + 4", {Cmd(kLevel, {1, 1, 0, 0, 4, 0})}, "Level", 5},
      {"level - 98",
       {Cmd(kLevel, {1, 1, 0, 0, 49, 0}), Cmd(kLevel, {1, 1, 1, 0, 98, 0})},
       "Level",
       1},
      {"negative levels up",
       {Cmd(kLevel, {1, 1, 0, 0, 3, 0}), Cmd(kLevel, {1, 1, 0, 0, -2, 0})},
       "Level",
       4},
      {"negative levels down",
       {Cmd(kLevel, {1, 1, 0, 0, 3, 0}), Cmd(kLevel, {1, 1, 1, 0, -2, 0})},
       "Level",
       4},
      {"SP lowered", {Cmd(kSp, {1, 1, 1, 0, 5})}, "Sp", 17},
      {"target 2 through a variable",
       {Cmd(10220, {0, 4, 0, 0, 0, 1}), Cmd(kLevel, {2, 4, 0, 0, 2, 0})},
       "Level",
       3},
      {"target kind 3", {Cmd(kLevel, {3, 1, 0, 0, 2, 0})}, "Level", 1},
  };
  for (const Case& c : cases) {
    ScriptRunner r;
    EXPECT_EQ(HeroOf(r.Run(c.lines), 1)[c.field], c.value) << c.name;
  }
  {
    ScriptRunner r;
    const nlohmann::json dump =
        r.Run({Cmd(kParameter, {1, 1, 0, 0, 0, 20000}), Cmd(kParameter, {1, 1, 1, 5, 0, 5000})});
    // The limits apply to the stored modifiers themselves, not only to the totals: +20000 is kept
    // as 9999 and -5000 as -999. A later change therefore starts from the limit and not from the
    // full sum.
    EXPECT_EQ(HeroOf(dump, 1)["modifiers"], nlohmann::json({9999, 0, 0, 0, 0, -999}));
  }
  {
    ScriptRunner r;
    const nlohmann::json dump = r.Run({Cmd(kExp, {1, 1, 0, 0, INT_MAX, 0})});
    // Experience stops at its cap, and the level must be the one that the cap allows. The second
    // check keeps this from passing with a trivially low limit.
    EXPECT_EQ(HeroOf(dump, 1)["Level"], r.players.Hero(1).MaxReachableLevel());
    EXPECT_GT(r.players.Hero(1).MaxReachableLevel(), 50);
  }
  {
    // Level 2 teaches Aren skill 2 quietly, level 3 teaches "Ice" with its lines.
    ScriptRunner r;
    // The last value decides whether the level-up is announced. The runner is kept for the next
    // command, so that one goes from level 2 to 3.
    r.Run({Cmd(kLevel, {1, 1, 0, 0, 1, 0})});
    EXPECT_TRUE(r.lines.empty());
    r.Run({Cmd(kLevel, {1, 1, 0, 0, 1, 1})});
    ASSERT_FALSE(r.lines.empty());
    bool ice = false;
    for (const std::string& line : r.lines)
      ice = ice || line.find("Ice") != std::string::npos;
    EXPECT_TRUE(ice);
  }
  {
    // Target 0 is every member; with nobody in the party nothing happens.
    ScriptRunner r;
    // Hero 3 exists but is not in the party, and so stays at level 1.
    const nlohmann::json dump = r.Run({AddHero(2), Cmd(kLevel, {0, 0, 0, 0, 2, 0})});
    EXPECT_EQ(HeroOf(dump, 1)["Level"], 3);
    EXPECT_EQ(HeroOf(dump, 2)["Level"], 3);
    EXPECT_EQ(HeroOf(dump, 3)["Level"], 1);
    ScriptRunner empty;
    const nlohmann::json none =
        empty.Run({Cmd(kParty, {1, 0, 1}), Cmd(kLevel, {0, 0, 0, 0, 2, 0})});
    EXPECT_EQ(HeroOf(none, 1)["Level"], 1);
  }
}

// Naming an unknown hero as a direct target throws, whereas the party command ignores the same id
// 9. The text must match exactly. `FAIL` sits inside the `try` so that it is reached only when
// nothing was thrown.
TEST(PartyCommands, UnknownHeroIsTheHeroError) {
  ScriptRunner r;
  try {
    r.Run({Cmd(kLevel, {1, 9, 0, 0, 1, 0})});
    FAIL() << "no error";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), TLcfgPlayerItem::kNotFoundText);
  }
}

// Hero 1 starts with skill 1 and battle commands 1 to 4. An item goes to the slot of its kind,
// counted from 0 in the expected arrays. When removing, values 0 to 4 name a slot, 5 clears them
// all and 6 does nothing. The command list has six places, so with 5 and 6 added it is full and 7
// is dropped. Item 9 is equipped without being in the stock.
TEST(PartyCommands, SkillsEquipmentAndCommands) {
  struct Case {
    const char* name;
    Lines lines;
    const char* field;
    // A braced list of numbers becomes a JSON array, but empty braces would give null, so the
    // empty cases spell out `array()` or `object()`.
    nlohmann::json value;
  };
  const std::vector<Case> cases = {
      {"a skill learned twice",
       {Cmd(kSkills, {1, 1, 0, 0, 4}), Cmd(kSkills, {1, 1, 0, 0, 4})},
       "Skills",
       {1, 4}},
      {"a skill forgotten", {Cmd(kSkills, {1, 1, 1, 0, 1})}, "Skills", nlohmann::json::array()},
      {"an unknown skill", {Cmd(kSkills, {1, 1, 0, 0, 40})}, "Skills", {1}},
      {"equip by kind",
       {AddItem(5, 1), AddItem(6, 1), Cmd(kEquip, {1, 1, 0, 0, 5}), Cmd(kEquip, {1, 1, 0, 0, 6})},
       "Equipment",
       {0, 0, 5, 6, 0}},
      {"a two-handed weapon frees the shield slot",
       {AddItem(2, 1), AddItem(3, 1), Cmd(kEquip, {1, 1, 0, 0, 2}), Cmd(kEquip, {1, 1, 0, 0, 3})},
       "Equipment",
       {3, 0, 0, 0, 0}},
      {"a second weapon without two weapons replaces the first",
       {AddItem(1, 2), Cmd(kEquip, {1, 1, 0, 0, 1}), Cmd(kEquip, {1, 1, 0, 0, 9})},
       "Equipment",
       {9, 0, 0, 0, 0}},
      {"an item that fits no slot",
       {AddItem(8, 1), Cmd(kEquip, {1, 1, 0, 0, 8})},
       "Equipment",
       {0, 0, 0, 0, 0}},
      {"remove one slot",
       {AddItem(5, 1), AddItem(6, 1), Cmd(kEquip, {1, 1, 0, 0, 5}), Cmd(kEquip, {1, 1, 0, 0, 6}),
        Cmd(kEquip, {1, 1, 1, 2})},
       "Equipment",
       {0, 0, 0, 6, 0}},
      {"remove all",
       {AddItem(5, 1), AddItem(6, 1), Cmd(kEquip, {1, 1, 0, 0, 5}), Cmd(kEquip, {1, 1, 0, 0, 6}),
        Cmd(kEquip, {1, 1, 1, 5})},
       "Equipment",
       {0, 0, 0, 0, 0}},
      {"remove slot 6",
       {AddItem(5, 1), Cmd(kEquip, {1, 1, 0, 0, 5}), Cmd(kEquip, {1, 1, 1, 6})},
       "Equipment",
       {0, 0, 5, 0, 0}},
      {"remove a battle command shifts the rest",
       {Cmd(kCommands, {1, 1, 2, 0})},
       "commands",
       {1, 3, 4, 0, 0, 0}},
      {"remove command 0 empties the list",
       {Cmd(kCommands, {1, 1, 0, 0})},
       "commands",
       {0, -1, -1, -1, -1, -1}},
      {"add to a list", {Cmd(kCommands, {1, 1, 6, 1})}, "commands", {1, 2, 3, 4, 6, 0}},
      {"add to a full list",
       {Cmd(kCommands, {1, 1, 5, 1}), Cmd(kCommands, {1, 1, 6, 1}), Cmd(kCommands, {1, 1, 7, 1})},
       "commands",
       {1, 2, 3, 4, 5, 6}},
      {"condition cured",
       {Cmd(kCondition, {1, 1, 0, 2}), Cmd(kCondition, {1, 1, 1, 2})},
       "Conditions",
       nlohmann::json::object()},
  };
  for (const Case& c : cases) {
    ScriptRunner r;
    EXPECT_EQ(HeroOf(r.Run(c.lines), 1)[c.field], c.value) << c.name;
  }
  {
    // Knight wields two weapons: a second one-handed weapon goes into the shield slot.
    ScriptRunner r;
    // The class change must come first, since without it the second weapon would replace the
    // first. Two copies are added and both are worn, so the stock ends up empty.
    const nlohmann::json dump = r.Run({Cmd(kClass, {1, 1, 1, 0, 0, 0, 0}), AddItem(1, 2),
                                       Cmd(kEquip, {1, 1, 0, 0, 1}), Cmd(kEquip, {1, 1, 0, 0, 1})});
    EXPECT_EQ(HeroOf(dump, 1)["Equipment"], nlohmann::json({1, 1, 0, 0, 0}));
    EXPECT_EQ(Stock(dump), std::vector<std::vector<int>>{});
  }
  {
    ScriptRunner r;
    // The item pushed out of the shield slot returns to the stock, while the two-handed weapon
    // leaves it.
    const nlohmann::json dump = r.Run(
        {AddItem(2, 1), AddItem(3, 1), Cmd(kEquip, {1, 1, 0, 0, 2}), Cmd(kEquip, {1, 1, 0, 0, 3})});
    EXPECT_EQ(Stock(dump), (std::vector<std::vector<int>>{{2, 1, 0}}));
  }
}

// Skill mode 0 keeps the known skills, 1 replaces them with those of the class, and 2 joins the
// two sets.
TEST(PartyCommands, ClassChangeSkillModes) {
  struct Case {
    int skillMode;
    nlohmann::json skills;
  };
  // Aren knows skill 1; the knight teaches 4 at level 1, learned when staying at level 1.
  for (const Case& c : std::vector<Case>{{0, {1}}, {1, {4}}, {2, {1, 4}}}) {
    ScriptRunner r;
    const nlohmann::json dump = r.Run({Cmd(kClass, {1, 1, 1, 1, c.skillMode, 0, 0})});
    EXPECT_EQ(HeroOf(dump, 1)["Skills"], c.skills) << c.skillMode;
    EXPECT_EQ(HeroOf(dump, 1)["classInEffect"], 1);
  }
  // Both lines ask for class 1, but each carries a mode outside its range, 3 in one and 4 in the
  // other. The whole change is refused, so the hero stays without a class.
  ScriptRunner r;
  const nlohmann::json dump =
      r.Run({Cmd(kClass, {1, 1, 1, 0, 3, 0, 0}), Cmd(kClass, {1, 1, 1, 0, 0, 4, 0})});
  EXPECT_EQ(HeroOf(dump, 1)["classInEffect"], 0);
}

TEST(PartyCommands, HeroSettings) {
  ScriptRunner r;
  // The order matters at the end: the branch compares hero 1's name after the rename, and its
  // indented line turns on switch 7. That switch being on shows that conditions see the new name.
  const nlohmann::json dump = r.Run(
      {Cmd(kName, {1}, "Gatebreaker"), Cmd(kTitle, {1}, "Warden"),
       Cmd(kSprite, {1, 5, 1}, "Rangers"), Cmd(kFace, {1, 2}, "Faces2"),
       Cmd(kVehicle, {1, 3}, "Ships"), Cmd(kVehicle, {3, 3}, "None"),
       Cmd(12010, {5, 1, 1}, "Gatebreaker"), Cmd(10210, {0, 7, 0, 0}, "", 1), Cmd(22011, {})});
  const nlohmann::json& aren = HeroOf(dump, 1);
  EXPECT_EQ(aren["Name"], "Gatebreaker");
  EXPECT_EQ(aren["Title"], "Warden");
  EXPECT_EQ(aren["sprite"], nlohmann::json({{"name", "Rangers"}, {"index", 5}, {"flags", 3}}));
  EXPECT_EQ(aren["face"], nlohmann::json({{"name", "Faces2"}, {"index", 2}}));
  // Hero 1 leads the party, so the new sprite must reach the figure on the map as well as the
  // hero's own data.
  EXPECT_EQ(r.figure.GraphicName, "Rangers");
  EXPECT_EQ(r.figure.GraphicIndex, 5);
  EXPECT_EQ(r.vehicles[1].GraphicName, "Ships");
  EXPECT_EQ(r.vehicles[1].GraphicIndex, 3);
  // Vehicle number 3 is out of range, and its graphic must not land on the neighbouring entry.
  EXPECT_EQ(r.vehicles[2].GraphicName, "");
  EXPECT_EQ(dump["system"]["switches"]["on"], nlohmann::json({7}));
}

}  // namespace
}  // namespace velkor::testing
