// Battlers for tests: a battler whose parameters are plain fields, a party of such battlers
// behind the party interface, and a fixture that installs a database, a system state in a
// chosen scene, a party and a monster catalog as the globals the battle rules read.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/LGD_Monster.h"
#include "battle/LGD_Unit.h"
#include "data/LD_DataBase.h"
#include "world/LGD_System.h"

namespace velkor::testing {

class TestBattler : public TLcfgUnitItem {
 public:
  explicit TestBattler(bool hero = true, int id = 1) : TLcfgUnitItem(id), hero(hero) {}

  bool hero;
  int maxHp = 100, maxSp = 50;
  int attack = 10, defense = 10, spirit = 10, agility = 10;
  std::map<int, int> attributeRanks;  // others rank C
  std::set<int> weaponAttributes;
  bool halfSpCost = false, firstStrike = false;
  int chooseCalls = 0;

  void GetName(std::string& out) const override { out = hero ? "Hero" : "Foe"; }
  int MaxHp() const override { return maxHp; }
  int MaxSp() const override { return maxSp; }
  int BaseAttack() const override { return attack; }
  int BaseDefense() const override { return defense; }
  int BaseSpirit() const override { return spirit; }
  int BaseAgility() const override { return agility; }
  int HandAgility() const override { return agility; }
  int AttributeRank(int a) const override {
    auto it = attributeRanks.find(a);
    return it == attributeRanks.end() ? 2 : it->second;
  }
  int ConditionRank(int) const override { return 2; }
  bool AttacksWithAttribute(int a) const override { return weaponAttributes.count(a) != 0; }
  double CriticalChance() const override { return 0; }
  int HitRate() const override { return 90; }
  bool HalfSpCost() const override { return halfSpCost; }
  bool FirstStrike() const override { return firstStrike; }
  bool IsSameSide(const TLcfgUnitItem& o) const override { return o.IsHero() == hero; }
  bool IsHero() const override { return hero; }
  bool IsMonster() const override { return !hero; }
  void ChooseAction() override { ++chooseCalls; }
};

class TestParty : public TBattleParty {
 public:
  std::vector<TLcfgUnitItem*> members;
  int turn = 0, averageLevel = 1, fatigue = 0, teleports = 0, escapeMap = 0;
  bool flying = false;

  int MemberCount() const override { return static_cast<int>(members.size()); }
  TLcfgUnitItem* MemberAt(int p) const override {
    return p >= 0 && p < MemberCount() ? members[static_cast<size_t>(p)] : nullptr;
  }
  int BattleTurn() const override { return turn; }
  int PartyAverageLevel() const override { return averageLevel; }
  int Fatigue() const override { return fatigue; }
  int TeleportCount() const override { return teleports; }
  int EscapeMapId() const override { return escapeMap; }
  bool HeroFlying() const override { return flying; }
};

class BattleFixture : public ::testing::Test {
 protected:
  BattleFixture();
  ~BattleFixture() override;

  // A condition record (id from 1) with the given priority and restriction; the database's
  // condition count grows to it.
  TLcfStatusItem& Condition(int id, int priority = 50, int restriction = 0);
  TLcfAttribItem& Attribute(int id, int kind, std::initializer_list<int> rates);
  TLcfSkillItem& Skill(int id);
  TLcfMonsterItem& Monster(int id, int maxHp = 100);
  // A group of the given monster ids at (x, y) = (60 + 80 i, 120).
  TLcfMonGroupItem& Group(int id, std::initializer_list<int> monsters);
  void SetScene(int scene) { system.Scene = static_cast<uint8_t>(scene); }

  std::unique_ptr<TLcfDataBase> db;
  TLcfgSystem system;
  TestParty party;
  TLcfgMonster monsters;

 private:
  TLcfDataBase* savedDataBase_;
  TLcfgSystem* savedSystem_;
  TBattleParty* savedParty_;
  TBattleRules savedRules_;
};

}  // namespace velkor::testing
