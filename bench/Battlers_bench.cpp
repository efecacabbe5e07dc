// Battlers: one battle frame's update and drawing of eight monsters with every effect running,
// a monster's action choice over sixteen entries, and a condition tick over twelve battlers.
#include <benchmark/benchmark.h>

#include <memory>

#include "battle/LGD_Monster.h"
#include "battle/StandInHero.h"
#include "data/GameData.h"
#include "data/LD_DataBase.h"
#include "graphics/OrvaneBoard.h"
#include "shell/Random.h"
#include "world/LGD_System.h"

namespace {

using namespace velkor;

// A party of two that monsters can target.
class BenchParty : public TBattleParty {
 public:
  BenchParty() {
    for (TStandInHero& h : heroes)
      h.attack = 40;
  }
  TStandInHero heroes[2] = {TStandInHero(1), TStandInHero(2)};
  int MemberCount() const override { return 2; }
  TLcfgUnitItem* MemberAt(int p) const override {
    return p >= 0 && p < 2 ? const_cast<TStandInHero*>(&heroes[p]) : nullptr;
  }
  int BattleTurn() const override { return 4; }
  int PartyAverageLevel() const override { return 10; }
  int Fatigue() const override { return 20; }
  int TeleportCount() const override { return 0; }
  int EscapeMapId() const override { return 0; }
  bool HeroFlying() const override { return false; }
};

// The globals a battle reads, with a database of `members` flying monsters in group 1.
struct Battle {
  explicit Battle(int members) {
    SeedRandom(7);
    db->Monster.Clear();
    TLcfMonsterItem& m = *db->Monster.ItemById(1);
    m.MaxHp = 500;
    m.Flying = 1;
    TLcfMonGroupItem& g = *db->MonGroup.ItemById(1);
    g.Members.Clear();
    for (int i = 0; i < members; ++i) {
      TLcfMonGroupMonsterItem& member = *g.Members.AddItem();
      member.MonsterId = 1;
      member.X = 30 + 36 * i;
      member.Y = 60 + 20 * (i % 4);
    }
    DataBase = db.get();
    system.Scene = 2;
    GameSystem = &system;
    BattleParty = &party;
  }
  ~Battle() {
    DataBase = nullptr;
    GameSystem = nullptr;
    BattleParty = nullptr;
  }
  void Setup() { monsters.SetupFromGroup(1, {}); }

  std::unique_ptr<TLcfDataBase> db = std::make_unique<TLcfDataBase>();
  TLcfgSystem system;
  BenchParty party;
  TLcfgMonster monsters;
};

void FillPattern(TOrvaneSheet& sheet, int width, int height) {
  sheet.SetSize(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      sheet.ScanLine(y)[x] = static_cast<uint8_t>((x * 7 + y * 13) % 200);
  for (int i = 0; i < 256; ++i)
    sheet.SetPaletteEntry(i, i, 255 - i, (i * 5) & 255);
  sheet.Transparent = true;
  sheet.UpdatePalette();
}

// Eight 64×64 monsters, each flashing, shaking, blinking, bobbing and showing a popup, under a
// battle animation of one 96×96 cell on all of them; one frame's update and drawing.
void BM_EightMonstersFrame(benchmark::State& state) {
  Battle battle(8);
  TLcfAnimationItem& anim = *battle.db->Animation.ItemById(1);
  for (int f = 0; f < anim.FrameCount(); ++f) {
    TLcfAnimationCellItem& cell = *anim.Frames.ItemAt(f)->Cells.AddItem();
    cell.Cell = f % 5;
  }
  battle.Setup();
  TLcfgMonster& monsters = battle.monsters;
  for (int i = 0; i < monsters.Count(); ++i) {
    TLcfgMonsterItem& m = *monsters.ItemAt(i);
    FillPattern(m.Image, 64, 64);
    m.MirroredImage.CopyFrom(m.Image);
    m.MirroredImage.Mirror();
  }
  TOrvaneBoard board(320, 240);
  int frame = 0;
  for (auto _ : state) {
    if (frame % 40 == 0) {
      for (int i = 0; i < monsters.Count(); ++i) {
        TLcfgMonsterItem& m = *monsters.ItemAt(i);
        m.StartFlash(31, 8, 8, 31, 40);
        m.StartShake(3, 4, 40);
        m.StartBlink();
        m.LoseHp(1, false);
      }
      monsters.StartMonsterAnimation(1, false, TLcfgMonster::kTargetAll);
      FillPattern(monsters.AnimationPlayer.NormalSheet, 480, 96);
      FillPattern(monsters.AnimationPlayer.MirrorSheet, 480, 96);
    }
    ++frame;
    monsters.UpdateAll();
    monsters.DrawAll(board, 0, 0);
    monsters.DrawAnimation(board, 0, 0);
    for (int i = 0; i < monsters.Count(); ++i)
      monsters.ItemAt(i)->DrawPopup(board, 0, 0);
    benchmark::DoNotOptimize(board.Pixels());
  }
}
BENCHMARK(BM_EightMonstersFrame);

// Sixteen entries of every condition kind, half of them skills, the party's four members
// alive: one choice with its draws.
void BM_ChooseActionSixteenEntries(benchmark::State& state) {
  Battle battle(3);
  for (int s = 1; s <= 4; ++s) {
    TLcfSkillItem& skill = *battle.db->Skill.ItemById(s);
    skill.Scope = static_cast<uint8_t>(s % 5);
    skill.AffectHp = 1;
  }
  TLcfMonsterItem& m = *battle.db->Monster.FindItem(1);
  m.MaxSp = 50;
  m.Actions.Clear();
  for (int i = 0; i < 16; ++i) {
    TLcfMonsterActItem& e = *m.Actions.AddItem();
    e.Kind = static_cast<uint8_t>(i % 2);
    e.Skill = 1 + i % 4;
    e.Condition = static_cast<uint8_t>(i % 8);
    e.ParamA = 0;
    e.ParamB = 100;
    e.Rating = 1 + i % 10;
  }
  battle.Setup();
  TLcfgMonsterItem& monster = *battle.monsters.ItemAt(0);
  monster.Hp = 300;
  for (auto _ : state) {
    monster.ChooseAction();
    benchmark::DoNotOptimize(monster.Action.Kind);
  }
}
BENCHMARK(BM_ChooseActionSixteenEntries);

// Twelve battlers each holding 10 of 100 conditions (each tick draws for every one of them and
// applies a 1% HP loss): one tick of all twelve.
void BM_TickTwelveBattlers(benchmark::State& state) {
  Battle battle(12);
  battle.db->Status.Clear();
  for (int id = 1; id <= 100; ++id) {
    TLcfStatusItem& s = *battle.db->Status.ItemById(id);
    s.Priority = 50;
    s.RecoveryChance = 0;
    s.HpPercent = 1;
  }
  battle.Setup();
  for (int i = 0; i < 12; ++i)
    for (int c = 0; c < 10; ++c)
      battle.monsters.ItemAt(i)->SetConditionTurns(1 + (i * 7 + c * 10) % 100, 1);
  for (auto _ : state) {
    for (int i = 0; i < 12; ++i) {
      TLcfgMonsterItem& m = *battle.monsters.ItemAt(i);
      m.TickConditions();
      m.Hp = 500;
    }
    benchmark::DoNotOptimize(battle.monsters.ItemAt(0)->Hp);
  }
}
BENCHMARK(BM_TickTwelveBattlers);

}  // namespace
