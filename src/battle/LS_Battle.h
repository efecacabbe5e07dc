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

#include "battle/BattleWindows.h"
#include "graphics/GameWindows.h"
#include "graphics/LGD_Panorama.h"
#include "graphics/MessageWindow.h"
#include "graphics/OrvaneSheet.h"
#include "interpreter/LGD_Scripter.h"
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
  // A terrain with its own battle background scrolls one or two layers instead.
  TLcfgPanorama BackdropLayer1, BackdropLayer2;
  bool Layered = false, Layer2Shown = false;

  TLcfBattleStatusWindow StatusWindow, TargetWindow;
  TLcfWindow PartyWindow;
  TLcfCommandWindow2 CommandWindow;
  TLcfBattleMonsterWindow MonsterWindow;
  TLcfBattleMessageWindow MessageWindow;
  bool TargetSelecting = false;
  int32_t TargetCursorX = 0, TargetCursorY = 0;

  // The interpreter of the troop's battle event pages.
  TLcfgBattleScripter Events;
  // Starts the next battle event page of the troop for the mode (1 before an action, 2 after a
  // monster's action, 3 as the party command opens) and the battler, pushing its frame onto
  // Events; true when a page started. Without it no page starts.
  std::function<bool(int groupId, int mode, TLcfgUnitItem* unit)> StartNextPage;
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
  void PreviewCommands();
  void BeginHeroInput(int position);
  void ConfirmHeroAction(int position);
  void GiveMonsterTurn(int slot);
  void ProcessQueue();
  bool StartAction(const TQueued& entry);
  // Starts pages until none starts, running frames while one runs; mode as StartNextPage's.
  void RunBattleEvents(TLcfgUnitItem* unit, int mode);
  bool PageRunning() const { return Events.IsRunning(); }
  // The windows' slides between the party command and the gauge phase (layouts 1 and 2).
  void SlideOut();
  void SlideIn();
  // The monster target choice of the current hero: true when one was taken.
  bool ChooseMonsterTarget();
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

  // A nested frame's input and shared update (drawing follows unless this is set). Tests
  // replace it.
  std::function<void()> NestedFrame;

  // The first ready hero that acts without input (auto battle or attacking at random), or -1.
  int FirstAutoReadyHero() const;

  // The basic actions and the rules of a hit.
  int32_t MessageLineStart = 0;  // result texts clear the message lines from here on
  void DoBasicAction(TLcfgUnitItem& actor);
  void StartAttack(TLcfgUnitItem& actor);
  // One attack on one target; hand: a hero's hit with the hand now attacking. True when it hit.
  bool NormalHit(TLcfgUnitItem& attacker, TLcfgUnitItem& target, bool hand);
  void MonsterAttackTarget(TLcfgMonsterItem& monster, TLcfgUnitItem& target, int animationTarget);
  void SelfDestruct(TLcfgMonsterItem& monster);
  void RunAway(TLcfgUnitItem& battler);
  // A single target that fell is replaced by the first living one of its side; false when
  // there is none. Other target modes always succeed.
  bool ResolveTarget(TLcfgUnitItem& actor);
  TLcfgUnitItem* SingleTarget(const TLcfgUnitItem& actor) const;
  void ClearResultLines();
  void ShowMiss(TLcfgUnitItem& target);
  bool DealDamage(TLcfgUnitItem& target, int64_t damage, int popupTimer, int cureChance,
                  int hitPercent);
  bool InflictCondition(TLcfgUnitItem& target, int condition, int64_t chance);
  bool CureCondition(TLcfgUnitItem& target, int condition, int64_t chance);
  void KillEffect(TLcfgUnitItem& battler);
  void CureByDamage(TLcfgUnitItem& battler);
  static int AnimationMirror(const TLcfgUnitItem& battler, bool heroSide);
  // The damage spread: m = max(1, 4d div 10), d + Random(m + 1) - m div 2.
  static int64_t Vary(int64_t damage);
  // Strikes of a hero's weapon attack: combo (at least 1) × (hits, at least 0, + 1), doubled
  // by a double-attack weapon.
  static int StrikeTotal(const TLcfgPlayerItem& hero);
  static constexpr int kStrikeFrames = 20;  // the pose's time per strike
  static constexpr int kStrikeLimit = 1000;
  static constexpr int kAnimationWaitLimit = 6000;

 private:
  void RunFrame();
  void StepFrame();
  void ShowFrame();
  void OpenPartyRows();
  void TakeHero(int position);
  void HeroDecided();
  void FinishHeroInput(bool confirmed, int command);
  TLcfgUnitItem* Battler(const TQueued& entry) const;
  // A counted turn lets every battle event page start again.
  void ReArmPages();
  int Formation() const;
  void MonsterWord(const char* word);
  void WaitForAnimation(bool heroSide);
  void SetLine(int line, const std::string& text);
  void HideMessage();
  void ShowMessagePool();
  void TickAllConditions();
  void DrawBackdrop(TOrvaneBoard& board, int shakeX, int shakeY);
  void DrawBattlers(TOrvaneBoard& board, int shakeX, int shakeY);
  void DrawWindows(TOrvaneBoard& board);
  void RegisterDump();

  bool inCommandInput_ = false;
  // The party's member ids as the battle last saw them; an event that changes the party is
  // noticed against it.
  std::vector<int32_t> partyIds_;
  void FollowPartyChange();
};

extern TLcfBattleScene* BattleScene;

}  // namespace velkor
