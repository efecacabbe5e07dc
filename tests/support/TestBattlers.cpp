/*
 * Installs an emptied database, a system state, a party and default battle rules as globals, then
 * lets a test add just the records it needs through small builders. The destructor brings the
 * previous globals back, except for the two gauge values, which are set to fixed numbers at both
 * ends.
 */
#include "support/TestBattlers.h"

#include "data/GameData.h"

namespace velkor::testing {

BattleFixture::BattleFixture()
    : db(std::make_unique<TLcfDataBase>()),
      savedDataBase_(DataBase),
      savedSystem_(GameSystem),
      savedParty_(BattleParty),
      savedRules_(BattleRules) {
  // No default records: each test states the ones it needs.
  db->Status.Clear();
  db->Attrib.Clear();
  db->Skill.Clear();
  db->Monster.Clear();
  db->MonGroup.Clear();
  DataBase = db.get();
  GameSystem = &system;
  BattleParty = &party;
  BattleRules = TBattleRules{};
  GaugeMax = 300000;
  GaugeSpeedFactor = 100;
  system.Scene = 2;
}

BattleFixture::~BattleFixture() {
  DataBase = savedDataBase_;
  GameSystem = savedSystem_;
  BattleParty = savedParty_;
  BattleRules = savedRules_;
  GaugeMax = 300000;
  GaugeSpeedFactor = 100;
}

TLcfStatusItem& BattleFixture::Condition(int id, int priority, int restriction) {
  // Ids skipped over get priority 0 in place of their default: with last id 2, Condition(5) first
  // creates 3 and 4 this way.
  for (int i = db->Status.LastId() + 1; i < id; ++i)
    db->Status.ItemById(i)->Priority = 0;
  TLcfStatusItem& s = *db->Status.ItemById(id);
  s.Priority = priority;
  s.Restriction = static_cast<uint8_t>(restriction);
  return s;
}

TLcfAttribItem& BattleFixture::Attribute(int id, int kind, std::initializer_list<int> rates) {
  TLcfAttribItem& a = *db->Attrib.ItemById(id);
  a.Kind = static_cast<uint8_t>(kind);
  int i = 0;
  for (int r : rates)
    if (i < 5) a.Rates[i++] = r;
  return a;
}

TLcfSkillItem& BattleFixture::Skill(int id) {
  return *db->Skill.ItemById(id);
}

TLcfMonsterItem& BattleFixture::Monster(int id, int maxHp) {
  TLcfMonsterItem& m = *db->Monster.ItemById(id);
  m.MaxHp = maxHp;
  return m;
}

TLcfMonGroupItem& BattleFixture::Group(int id, std::initializer_list<int> ids) {
  TLcfMonGroupItem& g = *db->MonGroup.ItemById(id);
  // Calling again with the same id replaces the members instead of adding to them.
  g.Members.Clear();
  int i = 0;
  for (int m : ids) {
    TLcfMonGroupMonsterItem& member = *g.Members.AddItem();
    member.MonsterId = m;
    // Three monsters stand at x 60, 140 and 220.
    member.X = 60 + 80 * i++;
    member.Y = 120;
  }
  return g;
}

}  // namespace velkor::testing
