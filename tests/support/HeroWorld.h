// A small database of heroes, items, skills and conditions installed as the running game's,
// with the system state, the party info and the hero catalog, for the hero and party tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/LGD_Player.h"
#include "data/LD_DataBase.h"
#include "world/LGD_PartyInfo.h"
#include "world/LGD_System.h"

namespace velkor::testing {

// Items of the database, by id.
enum HeroWorldItem {
  kSword = 1,       // weapon: attack 10, agility 2, hit 80, critical +5, animation 4
  kShield = 2,      // shield: defense 5, agility 1
  kGreatAxe = 3,    // two-handed weapon: attack 30
  kBolt = 4,        // two-handed weapon with the rule that keeps the other hand: attack 20
  kMail = 5,        // armour: defense 7
  kHelm = 6,        // helmet: spirit 3
  kCursedRing = 7,  // accessory forcing condition 2 (which lasts after battle)
  kPotion = 8,      // medicine, 3 uses
  kRod = 9,         // weapon the hero set of 3 gives only to heroes 1..3
  kCharm = 10,      // accessory that invokes skill 1 when used
  kItemCount = 10
};

class HeroWorld {
 public:
  // Four heroes: 1 Aren (curve 300/300/0, levels 1..99, learns skill 2 at 2 and 3 at 3),
  // 2 Brin (base 0, extra 2497), 3 Cora, 4 Dax; class 1 "Knight" with its own curve and
  // learning list; skills 1..4; conditions 1 death and 2 a persistent curse. Installed as the
  // game's database, system state, party info and hero catalog until destroyed.
  HeroWorld();
  ~HeroWorld();
  HeroWorld(const HeroWorld&) = delete;
  HeroWorld& operator=(const HeroWorld&) = delete;

  // After changing the database: every hero and the party at their new-game state.
  void ResetGame();
  TLcfgPlayerItem& Hero(int id) { return players.Hero(id); }

  TLcfDataBase db;
  TLcfgSystem system;
  TLcfgPartyInfo party;
  TLcfgPlayer players;
  TPartyBattleView view{party};
  std::vector<std::string> lines;  // level-up and skill lines said

 private:
  TLcfDataBase* savedDataBase_;
  TLcfgSystem* savedSystem_;
  TLcfgPartyInfo* savedParty_;
  TLcfgPlayer* savedPlayers_;
  TBattleParty* savedBattleParty_;
};

}  // namespace velkor::testing
