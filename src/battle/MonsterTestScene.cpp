/*
 * Runs a small battle rig for looking at monsters. The first update sets up the monster group, the
 * backdrop and a party of two fixed heroes; later updates advance the effects and answer two keys.
 * Reset just lowers the entered flag, so the set-up is repeated on the next update. The scene
 * lends its own party to the global BattleParty and withdraws it in its destructor. During an
 * update a scope object makes the system state name the battle scene, and puts the old value back
 * afterwards.
 */
#include "battle/MonsterTestScene.h"

#include <algorithm>
#include <vector>

#include "battle/LGD_Monster.h"
#include "battle/StandInHero.h"
#include "data/GameData.h"
#include "data/LD_DataBase.h"
#include "graphics/LGD_Screen.h"
#include "graphics/OrvaneBoard.h"
#include "graphics/SheetAssets.h"
#include "shell/MultiInput.h"
#include "shell/OrvaneDraw.h"
#include "world/LGD_System.h"

namespace velkor {

namespace {

constexpr int kSceneBattle = 2;

class TStandInParty : public TBattleParty {
 public:
  TStandInParty() : heroes_{TStandInHero(1), TStandInHero(2)} {
    for (int i = 0; i < 2; ++i) {
      // Hero 0 stands at y 96 and hero 1 at 96 + 40 = 136. Position and home start equal.
      heroes_[i].X = heroes_[i].HomeX = 264;
      heroes_[i].Y = heroes_[i].HomeY = 96 + 40 * i;
    }
  }
  int MemberCount() const override { return 2; }
  TLcfgUnitItem* MemberAt(int p) const override {
    // A position outside 0..1 gives null. The cast lets this const method hand out a hero that
    // callers may change.
    return p >= 0 && p < 2 ? const_cast<TStandInHero*>(&heroes_[p]) : nullptr;
  }
  int BattleTurn() const override { return 0; }
  int PartyAverageLevel() const override { return 1; }
  int Fatigue() const override { return 0; }
  int TeleportCount() const override { return 0; }
  int EscapeMapId() const override { return 0; }
  bool HeroFlying() const override { return false; }
  TStandInHero& Attacker() { return heroes_[0]; }

 private:
  TStandInHero heroes_[2];
};

// While the scene applies battle rules the system state says a battle runs; the scene itself
// stays in its own slot.
class TBattleSceneScope {
 public:
  TBattleSceneScope() : saved_(GameSystem->Scene) { GameSystem->Scene = kSceneBattle; }
  ~TBattleSceneScope() { GameSystem->Scene = saved_; }

 private:
  uint8_t saved_;
};

class TMonsterTestScene : public TLcfScene {
 public:
  explicit TMonsterTestScene(int group) : group_(group) {}
  ~TMonsterTestScene() override {
    // Clears the global while it still points here, so it does not outlive party_; a party that
    // something else has set since then is left alone.
    if (BattleParty == &party_) BattleParty = nullptr;
  }

  void Reset() override {
    TLcfScene::Reset();
    entered_ = false;
    next_ = 0;
  }

  void Update() override {
    // The first frame after a reset does the set-up alone; keys and effects start with the next
    // one.
    if (!entered_) {
      Enter();
      return;
    }
    // Must come before the calls below, which are meant to run under the battle scene's number.
    // Its destructor restores the old number when Update returns.
    TBattleSceneScope battle;
    GameScreen->Update();
    GameMonsters->UpdateAll();
    for (int i = 0; i < party_.MemberCount(); ++i)
      party_.MemberAt(i)->UpdateEffects();
    if (GameInput->IsPressed(ibDecision)) Hit();
    if (GameInput->IsPressed(ibCancel)) ChooseAndAnimate();
  }

  void Draw() override {
    TOrvaneBoard& board = GameDraw->Board();
    board.FillRect(board.BoundsRect(), 0, 0, 0);
    if (backdrop_.Width() > 0) {
      GameScreen->ApplyTo(backdrop_);
      board.Draw(0, 0, backdrop_, backdrop_.BoundsRect());
    }
    const int sx = GameScreen->ShakeX, sy = GameScreen->ShakeY;
    GameMonsters->DrawAll(board, sx, sy);
    GameMonsters->DrawAnimation(board, sx, sy);
    // Popups come after the monsters and the animation, so that the numbers stay on top.
    for (int i = 0; i < GameMonsters->Count(); ++i)
      GameMonsters->ItemAt(i)->DrawPopup(board, sx, sy);
    for (int i = 0; i < party_.MemberCount(); ++i)
      party_.MemberAt(i)->DrawPopup(board, sx, sy);
  }

 private:
  void Enter() {
    entered_ = true;
    BattleParty = &party_;
    BattleRules = TBattleRules{};
    TMonsterGroupSetup setup;
    setup.Formation = kFormationNormal;
    setup.AutoPlacement = DataBase->Battle.Placement != 0;
    setup.PartySize = party_.MemberCount();
    setup.Terrain = FirstTerrain();
    setup.Layout = DataBase->Battle.Layout;
    // The rules keep the formation that SetupFromGroup returns, which need not be the one asked
    // for.
    BattleRules.Formation = GameMonsters->SetupFromGroup(group_, setup);
    backdrop_.AutoSize = true;
    if (const TLcfGroundItem* ground = DataBase->Ground.FindItem(setup.Terrain))
      LoadImageAsset(backdrop_, ground->Backdrop, "Backdrop", false);
    ShowScene(trFade);
  }

  // The first terrain the group is met on; 0 when the database has none.
  int FirstTerrain() const {
    const TLcfMonGroupItem& group = DataBase->MonGroup.Get(group_);
    for (int i = 0; i < DataBase->Ground.Count(); ++i) {
      int id = DataBase->Ground.ItemAt(i)->Id();
      if (group.MetOnTerrain(id)) return id;
    }
    return 0;
  }

  // The attacker strikes the next living monster after the last one struck.
  void Hit() {
    const int n = GameMonsters->Count();
    for (int step = 0; step < n; ++step) {
      // The search wraps round. With 3 monsters, next_ 2 and monster 2 dead, step 1 reaches
      // monster 0 and next_ becomes (2 + 1 + 1) % 3 = 1. With no monsters the loop does not run,
      // so there is no division by zero.
      TLcfgMonsterItem& target = *GameMonsters->ItemAt((next_ + step) % n);
      if (!target.IsAlive()) continue;
      next_ = (next_ + step + 1) % n;
      target.LoseHp(party_.Attacker().NormalAttackDamage(target), true);
      target.StartBlink();
      target.StartShake(3, 4, 30);
      if (target.Hp == 0) target.StartFade();
      return;
    }
  }

  void ChooseAndAnimate() {
    for (int i = 0; i < GameMonsters->Count(); ++i)
      GameMonsters->ItemAt(i)->ChooseAction();
    // A database need not hold animation 1, so it is looked up before it is started.
    if (DataBase->Animation.FindItem(1))
      GameMonsters->StartMonsterAnimation(1, false, TLcfgMonster::kTargetAll);
  }

  int group_;
  bool entered_ = false;
  int next_ = 0;
  TStandInParty party_;
  TOrvaneSheet backdrop_;
};

}  // namespace

std::unique_ptr<TLcfScene> MakeMonsterTestScene(int group) {
  return std::make_unique<TMonsterTestScene>(group);
}

}  // namespace velkor
