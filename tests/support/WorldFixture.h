// A small world for the map-state and character tests: a game built in memory (map 1 on
// tileset 1 with grass, water and a few upper tiles), the system, map and hero states set as
// the globals, and a stand-in party whose answers the tests set.
#pragma once

#include <set>

#include "data/LD_ChipSet.h"
#include "support/GameBuilder.h"
#include "world/LGD_Character.h"
#include "world/LGD_Event.h"
#include "world/LGD_FieldLinks.h"
#include "world/LGD_Map.h"
#include "world/LGD_System.h"

namespace velkor::testing {

// Tile ids of the fixture's tileset.
enum : int {
  kGrass = 5000,          // lower, every direction
  kWater = 5001,          // lower, none
  kEmptyUpper = 10000,    // upper, every direction and the star
  kOpenUpper = 10001,     // upper, every direction, no star
  kBlockUpper = 10002,    // upper, no direction, no star
  kCounterUpper = 10003,  // upper, the counter flag only
  kStarBlock = 10004,     // upper, the star alone
};

class StandInParty : public TPartyQueries {
 public:
  std::set<int> items, members;
  int timer1 = 1000, timer2 = 1000;
  int32_t serial = 0;
  bool HasItem(int id) const override { return items.count(id) > 0; }
  bool HasMember(int id) const override { return members.count(id) > 0; }
  int TimerSeconds(int timer) const override { return timer == 1 ? timer1 : timer2; }
  int32_t MapSerial() const override { return serial; }
};

class WorldFixture {
 public:
  WorldFixture(int width = 20, int height = 15, int scrollType = 0);
  ~WorldFixture();
  WorldFixture(const WorldFixture&) = delete;
  WorldFixture& operator=(const WorldFixture&) = delete;

  GameBuilder game;
  TLcfMap& unit;
  TLcfChipSetItem& tileset;
  TLcfgSystem system;
  TLcfgMap map;
  TLcfgCharacter hero;
  StandInParty party;
  bool mainRunning = false;

  // An event on map 1 with one page that runs a script of one line (so it can start); the
  // page can be changed before Enter.
  TLcfEventPageItem& AddEvent(int x, int y, int trigger = 0);
  // Creates the event states from the map (as map loading does, without the file).
  void Enter();
  TLcfgEventItem& Event(int id) { return map.Events.Find(id); }
  // One field frame of the characters: flags cleared, events in list order, then the hero.
  void Frame();
};

}  // namespace velkor::testing
