// TLcfBattleScene: the battle scene, which runs one battle from the set-up its caller wrote to
// the return to the map: the start sequence, the party command, the active-time gauges, hero
// command input, the action queue with the basic actions, and the ends by victory, defeat,
// escape or outside order. ELcfBattleEnd unwinds its nested frame loops.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "graphics/GameWindows.h"
#include "graphics/MessageWindow.h"
#include "graphics/OrvaneSheet.h"
#include "shell/LS_Base.h"

namespace velkor {

class TLcfgUnitItem;
class TLcfgPlayerItem;
class TLcfgMonsterItem;

// Leaves the battle from inside any nested wait; only the scene's Update catches it.
class ELcfBattleEnd : public std::runtime_error {
 public:
  ELcfBattleEnd() : std::runtime_error("battle end") {}
};

// Written by whoever starts a battle (encounter, event command, battle test) before it sets
// the scene to the battle; every caller writes every field.
struct TBattleSceneSetup {
  int32_t GroupId = 0;
  std::string BackdropName;
  bool EscapeAllowed = true;
  bool DefeatBranch = false;
  bool PartyFirstStrike = false;
  TResultTarget ResultTarget;  // 0 victory, 1 escape, 2 defeat, 3 ended otherwise
  int32_t BackgroundLayout = 0;
  int32_t Formation = 0;  // a value outside 0..4 is taken as 0
  int32_t TerrainId = 0;
  bool StartedByEvent = false;
  bool ScreenWasDark = false;
};

// The battle's results.
enum TBattleResult : int { kBattleWon = 0, kBattleEscaped = 1, kBattleLost = 2, kBattleEnded = 3 };

class TLcfBattleScene : public TLcfScene {
 public:
  enum : uint8_t { kPartyCommand = 0, kGaugePhase = 1, kHeroInput = 2, kEscaping = 4 };
  static constexpr int kReadySlots = 5;
  static constexpr int kEndCountdown = 60;
  // With nobody able to act the conditions still wear off at this pace.
  static constexpr int kIdleTickFrames = 60;

  TLcfBattleScene();
  ~TLcfBattleScene() override;

  TBattleSceneSetup Setup;

  uint8_t State = 0;
  bool Started = false;
  TOrvaneSheet BackdropSheet;
  int32_t CurrentHeroIndex = -1;
  int32_t EscapeChance = 0;
  // Battlers by reference: a hero as "its party position", a monster by slot.
  struct TQueued {
    bool hero = false;
    int32_t heroId = 0;  // a hero is followed by id, so a party change keeps it right
    int32_t slot = 0;
    bool operator==(const TQueued&) const = default;
  };
  std::vector<TQueued> ActionQueue;
  std::array<int32_t, kReadySlots> ReadyHeroes{};
  int32_t ResultState = 0;
  int32_t EndCountdown = 0;
  bool DefeatPending = false, VictoryPending = false;
  bool AutoBattleAll = false;
  uint8_t LastTargetMode = 0;
  int32_t LastTargetIndex = -1, LastActorId = 0;
  bool RunEvents = false;
  bool MonstersMayAct = true;
  bool Hold = false;
  int32_t PartyCursor = 0;    // the party command's row
  int32_t CommandCursor = 0;  // the hero command's row
  int32_t TargetCursor = -1;  // the monster slot being chosen, -1 none
  bool CommandOpen = false;
  bool PartyOpen = false;  // the party command window is shown
  std::array<std::string, 4> MessageLines;
  bool MessageShown = false;
  int32_t StatusTick = 0;
  int32_t IdleFrames = 0;
  // Survive the reset: the last result and how many battles ran.
  int32_t LastResult = -1;
  int32_t BattleCount = 0;

  void Reset() override;
  void Update() override;
  void Draw() override;

  void StartSequence();
  void CommonUpdate();
  void BattleWait(int minFrames, int maxFrames);
  void LoadBackdrop();
  void OpenPartyCommand();
  void EnterGaugePhase();
  void BeginHeroInput(int position);
  void ConfirmHeroAction(int position);
  void GiveMonsterTurn(int slot);
  void ProcessQueue();
  bool StartAction(const TQueued& entry);
  void CheckBattleOver();
  void Victory();
  void Defeat();
  bool TryEscape();
  void Flee();
  [[noreturn]] void FinishBattle(int result);
  bool EscapeAllowedNow() const;
  bool EscapeCommandAllowed() const;
  // One frame of the gauge phase (the status window's update).
  void GaugePhase();
  // The hero command input (the command window's update).
  void HeroCommandInput();

  // Escape chance from the average agilities: clamp(150 - round-half-even(100 m / p), 0, 100).
  static int ComputeEscapeChance(int monsterAverage, int partyAverage);
  // The victory rewards over present monsters: experience, gold (each reward at least 0,
  // sums clamped) and the dropped items.
  struct TRewards {
    int32_t exp = 0, gold = 0;
    std::vector<int32_t> drops;
  };
  static TRewards CollectRewards();

  // Battlers of the running battle.
  static TLcfgPlayerItem* HeroAt(int position);
  static int PositionOf(int heroId);
  bool Queued(const TQueued& entry) const;
  // Removes entries naming no party position and moves the rest up.
  void CompactReadyHeroes();

  // Asked at the start of every battle: a caller that hands its battle over late (the field)
  // writes the set-up here and answers true.
  std::function<bool(TBattleSceneSetup&)> TakeSetup;

  // A nested frame: input, the shared update, drawing. Tests replace it.
  std::function<void()> NestedFrame;

 private:
  void RunFrame();
  int Formation() const;
  void CarryOut(TLcfgUnitItem& actor);
  void Attack(TLcfgUnitItem& actor, TLcfgUnitItem& target);
  TLcfgUnitItem* ResolveTarget(TLcfgUnitItem& actor);
  void SetLine(int line, const std::string& text);
  void HideMessage();
  void ShowMessagePool();
  void TickAllConditions();
  void DrawWindows(TOrvaneBoard& board);
  void RegisterDump();

  TLcfWindow status_, party_, command_, message_;
};

extern TLcfBattleScene* BattleScene;

}  // namespace velkor
