// Battlers on a fuzzed database: every monster group is set up against a stand-in party, and
// rounds of action choice, condition ticks, gauge frames and both damage formulas between all
// pairs run on it. No crash or hang; HP, SP and gauges stay within their bounds.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "battle/LGD_Monster.h"
#include "data/GameData.h"
#include "data/LD_DataBase.h"
#include "data/SampleData.h"
#include "shell/Settings.h"
#include "world/LGD_System.h"

using namespace velkor;

namespace {

constexpr int kMaxPairs = 12;  // battlers taken for the pairwise formulas

class FuzzHero : public TLcfgUnitItem {
 public:
  explicit FuzzHero(int id, int strength) : TLcfgUnitItem(id), strength_(strength) {
    // The maximums are computed from strength_, so it has to be initialised before this body runs.
    // Inside the constructor the virtual calls resolve to this class's own versions.
    Hp = MaxHp();
    Sp = MaxSp();
  }
  void GetName(std::string& out) const override { out = "Hero"; }
  int MaxHp() const override { return 50 + strength_; }
  int MaxSp() const override { return strength_; }
  int BaseAttack() const override { return strength_; }
  int BaseDefense() const override { return strength_ / 2 + 1; }
  int BaseSpirit() const override { return strength_ / 3 + 1; }
  int BaseAgility() const override { return strength_ + 1; }
  int HandAgility() const override { return BaseAgility(); }
  int AttributeRank(int) const override { return 2; }
  int ConditionRank(int) const override { return 2; }
  double CriticalChance() const override { return 0; }
  int HitRate() const override { return 90; }
  bool AttacksWithAttribute(int a) const override { return a % 2 == 1; }
  bool IsSameSide(const TLcfgUnitItem& o) const override { return o.IsHero(); }
  bool IsHero() const override { return true; }
  bool IsMonster() const override { return false; }
  void ChooseAction() override { Action.Clear(); }

 private:
  int strength_;
};

// Answers the battle code's questions about the party with constants, so only the database, the
// hero strengths and the knob byte vary between inputs.
class FuzzParty : public TBattleParty {
 public:
  std::vector<std::unique_ptr<FuzzHero>> heroes;
  int MemberCount() const override { return static_cast<int>(heroes.size()); }
  // Positions outside the party give nullptr. The party keeps ownership of the heroes, so the
  // returned pointer is valid only while the party lives.
  TLcfgUnitItem* MemberAt(int p) const override {
    return p >= 0 && p < MemberCount() ? heroes[static_cast<size_t>(p)].get() : nullptr;
  }
  int BattleTurn() const override { return 3; }
  int PartyAverageLevel() const override { return 5; }
  int Fatigue() const override { return 10; }
  int TeleportCount() const override { return 2; }
  int EscapeMapId() const override { return 1; }
  bool HeroFlying() const override { return false; }
};

void CheckBounds(const TLcfgUnitItem& u) {
  // The limit is at least 1, so a battler whose maximum HP comes out as 0 or less may still hold 1
  // HP. The SP limit bottoms out at 0 instead.
  fuzz::Check(u.Hp >= 0 && u.Hp <= std::max(1, u.MaxHp()));
  fuzz::Check(u.Sp >= 0 && u.Sp <= std::max(0, u.MaxSp()));
  fuzz::Check(u.Gauge >= 0);
  fuzz::Check(u.Conditions.Count >= 0 && u.AttributeShift(1) >= -1 && u.AttributeShift(1) <= 1);
}

// Finds the built demo database relative to the running program, two levels above the executable.
// An unreadable link or a file that does not open gives an empty vector, which the caller leaves
// out of the seeds.
std::vector<uint8_t> BuiltDemoDataBase() {
  std::error_code error;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  std::ifstream in(exe.parent_path().parent_path() / "games/demo/Velkor.ldb", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Pictures and sounds named by the fuzzed records are never found.
  GameDir = "/nonexistent-velkor-game/";
  setenv("VELKOR_RUNTIME_PACKAGE", "/nonexistent-velkor-package", 1);
  std::vector<std::vector<uint8_t>> seeds;
  if (std::vector<uint8_t> demo = BuiltDemoDataBase(); !demo.empty()) seeds.push_back(demo);
  auto sample = std::make_unique<TLcfDataBase>();
  MakeDemoDataBase(*sample);
  seeds.push_back(sample->SaveToBytes());
  auto large = std::make_unique<TLcfDataBase>();
  MakeLargeDataBase(*large, 3, 1, 2);
  seeds.push_back(large->SaveToBytes());
  fuzz::WriteSeedsIfEmpty(argc, argv, seeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto db = std::make_unique<TLcfDataBase>();
  try {
    // Only ECatalogReadError counts as a rejected input; another exception type would escape and
    // end the run as a finding.
    db->LoadFromBytes(std::vector<uint8_t>(data, data + size), "fuzz.ldb");
  } catch (const ECatalogReadError&) {
    return 0;
  }
  DataBase = db.get();
  TLcfgSystem system;
  system.Scene = 2;
  GameSystem = &system;
  FuzzParty party;
  // Strengths are spaced 40 apart from a base below 97. An input of 1000 bytes has base 30 and
  // gives 30, 70 and 110.
  for (int i = 0; i < 3; ++i)
    party.heroes.push_back(std::make_unique<FuzzHero>(i + 1, static_cast<int>(size % 97) + i * 40));
  BattleParty = &party;
  TLcfgMonster monsters;
  // One byte from the middle of the input steers the whole setup. For 13 the gauge factor is 0,
  // group 0 gets formation 3, the first strike is on, and terrain and layout are both 1.
  const uint8_t knob = size > 0 ? data[size / 2] : 0;
  GaugeSpeedFactor = knob % 4 == 0 ? INT_MAX : knob % 4 == 1 ? 0 : 100;
  for (int g = 0; g < db->MonGroup.Count(); ++g) {
    TMonsterGroupSetup setup;
    setup.Formation = (g + knob) % 5;
    setup.FirstStrike = knob & 8;
    setup.AutoPlacement = db->Battle.Placement != 0;
    setup.PartySize = party.MemberCount();
    setup.Terrain = knob % 3;
    setup.Layout = knob % 3;
    try {
      // The formation that the setup returns is kept for UpdateFacings below. A group that refers
      // to a missing record is skipped, and the loop goes on with the next one.
      BattleRules.Formation = monsters.SetupFromGroup(db->MonGroup.ItemAt(g)->Id(), setup);
    } catch (const ELcfNotFound&) {
      continue;
    }
    std::vector<TLcfgUnitItem*> all;
    for (int i = 0; i < monsters.Count(); ++i)
      all.push_back(monsters.ItemAt(i));
    for (int i = 0; i < party.MemberCount(); ++i)
      all.push_back(party.MemberAt(i));
    // Limits the pairwise work to 144 combinations a round. Monsters come first in the list, so a
    // group of 12 or more pushes the heroes out of the pairs, though they still tick and get
    // checked.
    const size_t pairs = std::min<size_t>(all.size(), kMaxPairs);
    int agilitySum = 0;
    // Capping the running sum at 1 << 30 after each addition leaves room in an int for another
    // agility value below 1 << 30.
    for (TLcfgUnitItem* u : all)
      agilitySum = std::min(1 << 30, agilitySum + u->EffectiveAgility());
    for (int round = 0; round < 3; ++round) {
      for (int i = 0; i < monsters.Count(); ++i)
        monsters.ItemAt(i)->ChooseAction();
      for (TLcfgUnitItem* u : all) {
        u->TickConditions();
        u->AdvanceGauge(agilitySum);
      }
      // Rounds walk through the first skills and wrap around: with two skills they use 0, 1, 0.
      // Without any skill only normal attacks run.
      const TLcfSkillItem* skill =
          db->Skill.Count() > 0 ? db->Skill.ItemAt(round % db->Skill.Count()) : nullptr;
      for (size_t a = 0; a < pairs; ++a)
        for (size_t b = 0; b < pairs; ++b) {
          // Pairs include a battler with itself and with its own side, so the formulas meet
          // combinations beyond hero against monster.
          all[b]->LoseHp(all[a]->NormalAttackDamage(*all[b]), true);
          if (!skill) continue;
          int effect = all[a]->SkillEffect(*skill, *all[b]);
          // The same number goes to GainHp negated and to LoseHp as it is, so unless it is 0 one
          // of the two receives a negative amount.
          all[b]->GainHp(-effect);
          all[b]->LoseHp(effect, round == 1);
          // Condition ids start at 1, and the cap of 64 keeps a long list from multiplying the
          // work of every pair.
          for (int c = 1; c <= skill->Conditions.Usable() && c <= 64; ++c)
            if (skill->Conditions.At(c)) all[b]->AddCondition(c);
          all[b]->SkillAffects(*skill);
          all[a]->CanUseSkill(skill->Id());
        }
      for (int frame = 0; frame < 4; ++frame)
        monsters.UpdateAll();
      // Bounds are checked once the round's damage, conditions and monster frames are all applied.
      for (TLcfgUnitItem* u : all)
        CheckBounds(*u);
    }
    for (int i = 0; i < monsters.Count(); ++i) {
      TLcfgMonsterItem& m = *monsters.ItemAt(i);
      // Carries out a transformation still chosen after the last round. If the target monster does
      // not exist, the monster's bounds are checked all the same.
      if (m.Action.Kind == TLcfgUnitActItem::kTransform) {
        try {
          m.Transform(m.Action.TransformInto);
        } catch (const ELcfNotFound&) {
        }
      }
      CheckBounds(m);
      m.EndBattle();
    }
    monsters.AverageAgility();
    monsters.UpdateFacings(BattleRules.Formation);
  }
  // These globals point at locals of this call, so they are cleared before the locals go away. The
  // gauge factor and rules are reset to keep one input from influencing the next.
  BattleParty = nullptr;
  GameSystem = nullptr;
  DataBase = nullptr;
  GaugeSpeedFactor = 100;
  BattleRules = TBattleRules{};
  return 0;
}
