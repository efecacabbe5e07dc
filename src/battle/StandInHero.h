// A party member of fixed parameters for battles without heroes: the monsters test scene and
// the battler benchmarks fight with it.
#pragma once

#include <string>

#include "battle/LGD_Unit.h"

namespace velkor {

class TStandInHero : public TLcfgUnitItem {
 public:
  explicit TStandInHero(int id);
  void GetName(std::string& out) const override;
  int MaxHp() const override { return 100; }
  int MaxSp() const override { return 20; }
  int BaseAttack() const override { return attack; }
  int BaseDefense() const override { return 20; }
  int BaseSpirit() const override { return 20; }
  int BaseAgility() const override { return 20; }
  int HandAgility() const override { return 20; }
  int AttributeRank(int) const override { return 2; }
  int ConditionRank(int) const override { return 2; }
  double CriticalChance() const override { return 0; }
  int HitRate() const override { return 90; }
  bool IsSameSide(const TLcfgUnitItem& other) const override { return other.IsHero(); }
  bool IsHero() const override { return true; }
  bool IsMonster() const override { return false; }
  void ChooseAction() override { Action.Clear(); }

  int attack = 60;
};

}  // namespace velkor
