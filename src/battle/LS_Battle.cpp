/*
 * Runs one battle as a scene. Update steps a small state machine (party command, gauge phase, hero
 * input, escaping), while CommonUpdate moves battlers, windows, event pages and timers by one
 * frame. Full gauges lead to turns, turns to entries in ActionQueue, and ProcessQueue works that
 * queue off from its head. Steps that take time run whole frames from inside their own call
 * through RunFrame, so state can change under any caller that waits. CheckBattleOver marks the
 * outcome, Victory or Defeat reports it, and FinishBattle resets the scene, picks the next one and
 * throws ELcfBattleEnd, which Update catches.
 */
#include "battle/LS_Battle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "battle/LGD_Monster.h"
#include "battle/LGD_Player.h"
#include "data/GameData.h"
#include "data/LD_DataBase.h"
#include "graphics/GR_System.h"
#include "graphics/LGD_Screen.h"
#include "graphics/OrvaneBoard.h"
#include "graphics/SheetAssets.h"
#include "interpreter/ScriptWorld.h"
#include "shell/MultiInput.h"
#include "shell/OrvaneDraw.h"
#include "shell/Random.h"
#include "shell/Settings.h"
#include "shell/StateDump.h"
#include "world/LGD_PartyInfo.h"
#include "world/LGD_System.h"

namespace velkor {

// Points at the scene constructed last. The destructor clears it only if it still points at the
// scene being destroyed.
TLcfBattleScene* BattleScene = nullptr;

namespace {

// Values written to GameSystem->Scene when a battle ends. RunBattleEvents also compares against
// game over to notice that an event page has ended the game.
constexpr int kSceneMap = 0, kSceneGameOver = 7;
// Vocabulary chunks the flow shows.
constexpr int kWordFirstStrike = 2, kWordEscapeFailed = 4, kWordVictory = 5, kWordDefeat = 6,
              kWordExpGained = 7, kWordGoldFound1 = 8, kWordGoldFound2 = 9, kWordItemFound = 10,
              kWordAppeared = 38, kWordMiss = 39, kWordMoneyUnit = 95,
              kWordFight = 101;  // auto and escape follow it

// Returns a reference, so the case without a database needs an empty string that outlives the
// call; hence the static.
const std::string& Word(int chunk) {
  static const std::string empty;
  return DataBase ? DataBase->Vocabulary.Text(chunk) : empty;
}

// True while an animation plays on either side. No gauge fills and no queued action starts during
// that time.
bool AnimationPlaying() {
  return (GamePlayer && GamePlayer->AnimationPlaying) ||
         (GameMonsters && GameMonsters->AnimationPlaying);
}

// Zero without a party, which makes the loops over heroes in this scene do nothing instead of
// reaching through a null pointer.
int PartyCount() {
  return GamePartyInfo ? GamePartyInfo->MemberCount() : 0;
}

// Keys of the frame; without input (tests drive the scene directly) nothing is pressed.
bool Pressed(int button) {
  return GameInput && GameInput->IsPressed(button);
}
// Used beside Pressed for cursor movement, where a key that stays down has to count again.
bool Repeated(int button) {
  return GameInput && GameInput->IsRepeated(button);
}
bool Held(int button) {
  return GameInput && GameInput->IsHeld(button);
}

// Rounds to the nearest integer, halves to even.
int64_t RoundHalfEven(int64_t numerator, int64_t denominator) {
  // Expects a numerator of zero or more and a positive denominator, since the remainder decides
  // the rounding. 250 / 100 gives q = 2, r = 50: exactly half and q even, so 2. 350 / 100 gives q
  // = 3, also half but odd, so 4.
  int64_t q = numerator / denominator, r = numerator % denominator;
  if (r * 2 > denominator || (r * 2 == denominator && (q & 1))) ++q;
  return q;
}

// A snapshot of who stands where. FollowPartyChange compares it with the previous one to notice
// joining, leaving and reordering alike.
std::vector<int32_t> PartyIds() {
  std::vector<int32_t> ids;
  for (int i = 0; i < PartyCount(); ++i)
    ids.push_back(GamePartyInfo->MemberId(i));
  return ids;
}

}  // namespace

// GaugePhase and HeroCommandInput are driven by the OnUpdate hooks of two windows, not called by
// Update. Whatever keeps CommonUpdate from updating those windows therefore also stops the gauges
// and the command input. The hooks capture this, so they are valid only as long as the scene
// lives.
TLcfBattleScene::TLcfBattleScene() {
  BattleScene = this;
  BackdropSheet.AutoSize = true;
  // -1 marks an empty slot; the other values are party positions, not hero ids.
  ReadyHeroes.fill(-1);
  StatusWindow.OwnInput = true;
  StatusWindow.OnUpdate = [this] { GaugePhase(); };
  CommandWindow.OnUpdate = [this] { HeroCommandInput(); };
  CommandWindow.EscapeAllowed = [this] { return EscapeCommandAllowed(); };
  RegisterDump();
}

TLcfBattleScene::~TLcfBattleScene() {
  // The section's callback captures this scene and reads its members, so it has to go before they
  // do.
  UnregisterStateSection("battle");
  if (BattleScene == this) BattleScene = nullptr;
}

// Any number outside 0 to 4 counts as formation 0, so the comparisons elsewhere need no range
// check as long as they go through here.
int TLcfBattleScene::Formation() const {
  return Setup.Formation >= 0 && Setup.Formation <= 4 ? Setup.Formation : 0;
}

// Called both at the start of a battle and by FinishBattle. It leaves Setup, LastResult and
// BattleCount alone: FinishBattle still reads Setup afterwards to decide where the game goes on.
void TLcfBattleScene::Reset() {
  TLcfScene::Reset();
  ReadyHeroes.fill(-1);
  // With Started false the next Update begins a new battle through StartSequence.
  Started = false;
  State = kPartyCommand;
  BackdropSheet.SetSize(0, 0);
  for (TLcfWindow* w :
       std::initializer_list<TLcfWindow*>{&StatusWindow, &TargetWindow, &PartyWindow,
                                          &CommandWindow, &MonsterWindow, &MessageWindow})
    w->Hide();
  StatusWindow.CancelRequest = false;
  StatusWindow.FlashedIndex = -1;
  CurrentHeroIndex = 0;
  EscapeChance = 0;
  ActionQueue.clear();
  // Back to undecided. A caller that wants another value, as FinishBattle does, must set it after
  // the reset.
  ResultState = 0;
  EndCountdown = 0;
  DefeatPending = VictoryPending = false;
  TargetSelecting = false;
  AutoBattleAll = false;
  LastTargetMode = 0;
  LastTargetIndex = -1;
  LastActorId = 0;
  MonstersMayAct = true;
  Hold = false;
  RunEvents = false;
  IdleFrames = 0;
  if (GameMonsters) GameMonsters->Reset();
  Events.Reset();
  BackdropLayer1.Reset();
  BackdropLayer2.Reset();
  Layered = Layer2Shown = false;
}

// May be asked with a position that PositionOf returned as -1, so callers with such a position
// test the result for null.
TLcfgPlayerItem* TLcfBattleScene::HeroAt(int position) {
  return GamePartyInfo ? GamePartyInfo->Member(position) : nullptr;
}

// Translates a hero id to his present party position, or -1 if he is not in the party. Queue
// entries hold ids because positions can shift while an action waits.
int TLcfBattleScene::PositionOf(int heroId) {
  for (int i = 0; i < PartyCount(); ++i)
    if (GamePartyInfo->MemberId(i) == heroId) return i;
  return -1;
}

// Percentage for the first escape attempt: 150 minus the monsters' agility as a percentage of the
// party's. Averages 60 against 50 give 120, so 30; equal averages give 50. At half the party's
// agility or less the chance is 100, at one and a half times or more it is 0. Both averages are
// lifted to at least 1, which rules out a division by zero.
int TLcfBattleScene::ComputeEscapeChance(int monsterAverage, int partyAverage) {
  const int64_t m = std::max(monsterAverage, 1), p = std::max(partyAverage, 1);
  const int64_t n = RoundHalfEven(100 * m, p);
  return static_cast<int>(std::clamp<int64_t>(150 - n, 0, 100));
}

// Opens the message window on demand, so callers can write a line without caring whether an
// earlier message was hidden.
void TLcfBattleScene::SetLine(int line, const std::string& text) {
  if (!MessageWindow.IsVisible()) MessageWindow.OpenMessage();
  MessageWindow.SetLine(line, text);
}

// The lines are emptied as well as hidden. SetLine writes one line at a time, and the next message
// would otherwise stand among old text.
void TLcfBattleScene::HideMessage() {
  MessageWindow.Lines = {};
  MessageWindow.Hide();
}

// Ends with one of two backdrops: the scrolling layers of a terrain whose BackdropKind is 1, or
// the single picture named in the setup. Both are cleared first, because DrawBackdrop goes by
// Layered and the sheet widths to decide what to draw.
void TLcfBattleScene::LoadBackdrop() {
  BackdropSheet.SetSize(0, 0);
  BackdropLayer1.Reset();
  BackdropLayer2.Reset();
  Layered = Layer2Shown = false;
  const TLcfGroundItem* terrain =
      Setup.TerrainId > 0 && DataBase ? DataBase->Ground.FindItem(Setup.TerrainId) : nullptr;
  if (terrain && terrain->BackdropKind == 1) {
    // The terrain's own layers scroll as panoramas of the screen's size.
    auto load = [](TLcfgPanorama& layer, const TLcfGroundLayer& from, bool transparent) {
      TPanoramaSettings settings;
      settings.Name = from.Picture;
      settings.Enabled = true;
      // A layer with scrolling enabled for a direction both loops and moves by itself in that
      // direction.
      settings.LoopX = settings.AutoX = from.ScrollH != 0;
      settings.LoopY = settings.AutoY = from.ScrollV != 0;
      settings.SpeedX = from.SpeedH;
      settings.SpeedY = from.SpeedV;
      // The map is as large as the visible part of the cell grid in DrawBackdrop, which covers x
      // from 0 to 19 and y from 0 to 14 and adds one cell on each side.
      settings.MapWidth = 20;
      settings.MapHeight = 15;
      settings.Transparent = transparent;
      layer.Set(settings);
      layer.LoadFrame(from.Picture);
    };
    load(BackdropLayer1, terrain->Layer1, false);
    Layered = true;
    if (terrain->Layer2Used) {
      // The upper layer is transparent so that the first one shows through it.
      load(BackdropLayer2, terrain->Layer2, true);
      Layer2Shown = true;
    }
    // Terrain layers take precedence: a backdrop name in the setup is not loaded beside them.
    return;
  }
  if (!Setup.BackdropName.empty())
    LoadImageAsset(BackdropSheet, Setup.BackdropName, "Backdrop", true);
}

// Prepares a battle from the setup and plays its opening. Monsters are set up first because that
// settles the formation, the escape chance needs both sides in place, and the party command opens
// last. The opening messages already run full frames, so everything CommonUpdate touches must be
// ready before the first of them.
void TLcfBattleScene::StartSequence() {
  if (TakeSetup) TakeSetup(Setup);
  // Must come before Started is set, as it clears that flag again.
  Reset();
  Started = true;
  ++BattleCount;
  LoadBackdrop();
  const int formation = Formation();
  // In these two formations the party gets no first strike, whatever the setup asked for.
  if (formation == 2 || formation == 4) Setup.PartyFirstStrike = false;
  TMonsterGroupSetup group;
  group.Formation = formation;
  group.FirstStrike = Setup.PartyFirstStrike;
  group.AutoPlacement = DataBase->Battle.Placement != 0;
  // The group is laid out for at least one hero, even if the party is empty.
  group.PartySize = std::max(PartyCount(), 1);
  group.Terrain = Setup.TerrainId;
  group.Layout = Setup.BackgroundLayout;
  BattleRules = TBattleRules{};
  BattleRules.Formation = GameMonsters->SetupFromGroup(Setup.GroupId, group);
  // Surround and pincer attacks fall back to initiative and back attack where the battlers
  // cannot be placed for them; the battle goes on in the formation it got.
  Setup.Formation = BattleRules.Formation;
  THeroBattleSetup heroes;
  heroes.FirstStrike = Setup.PartyFirstStrike;
  heroes.Terrain = Setup.TerrainId;
  heroes.Layout = Setup.BackgroundLayout;
  GamePlayer->PlaceParty(heroes);
  GamePartyInfo->ResetTurns();
  // Taken now so that the first CommonUpdate does not mistake the starting party for a change.
  partyIds_ = PartyIds();
  for (int i = 0; i < PartyCount(); ++i)
    HeroAt(i)->TurnCount = 0;
  GameMonsters->ResetTurnCounts();
  if (GameScreen) GameScreen->StopFlash();
  int64_t agility = 0;
  for (int i = 0; i < PartyCount(); ++i)
    agility += HeroAt(i)->EffectiveAgility();
  // The average drops its fraction: agilities of 50, 45 and 42 add up to 137 and give 45. An empty
  // party gives 0, which ComputeEscapeChance lifts to 1.
  const int partyAverage = PartyCount() > 0 ? static_cast<int>(agility / PartyCount()) : 0;
  // Worked out once per battle. Later changes of agility do not enter it; failed attempts raise it
  // in TryEscape.
  EscapeChance = ComputeEscapeChance(GameMonsters->AverageAgility(), partyAverage);
  if (GameDraw) ShowScene(GameSystem->GetTransition(kTransBattleStartShow));
  if (!Word(kWordAppeared).empty()) {
    SetLine(0, Word(kWordAppeared));
    BattleWait(10, 80);
    HideMessage();
  }
  bool shown = false;
  // Asked again because the monsters' setup may have replaced the formation read at the top.
  const int fought = Formation();
  if (fought == 1 || fought == 3 || (Setup.PartyFirstStrike && fought == 0)) {
    SetLine(0, Word(kWordFirstStrike));
    BattleWait(30, 70);
    shown = true;
  }
  HideMessage();
  // Reached with formations 2 and 4, which show no first strike message; they get a pause of the
  // same length instead.
  if (!shown && fought > 0) BattleWait(30, 70);
  for (int i = 0; i < PartyCount(); ++i)
    HeroAt(i)->UpdateFacing(i);
  GameMonsters->UpdateFacings(BattleRules.Formation);
  OpenPartyCommand();
}

// Input and update of one frame, without drawing. With NestedFrame set, that callback stands in
// for both. Otherwise keys are refreshed before the update, so the windows see the keys of this
// frame.
void TLcfBattleScene::StepFrame() {
  if (NestedFrame) {
    NestedFrame();
    return;
  }
  if (GameInput) GameInput->UpdateFrame();
  CommonUpdate();
}

// Draws nothing while NestedFrame is set: whoever installed the callback is then in charge of
// showing the frame.
void TLcfBattleScene::ShowFrame() {
  if (!NestedFrame) DrawOneFrame();
}

// One complete frame for code that waits deep inside a call. The update in it can finish the
// battle, so ELcfBattleEnd may pass through any caller, and party, queue and targets may have
// changed on return.
void TLcfBattleScene::RunFrame() {
  StepFrame();
  ShowFrame();
}

// Lets the battle run for a while. BattleWait(10, 80) runs at least 10 frames, ends from the tenth
// on as soon as decision or shift is held, and ends after 80 at the latest. With equal limits, as
// in BattleWait(30, 30), those keys cannot shorten it.
void TLcfBattleScene::BattleWait(int minFrames, int maxFrames) {
  Hold = false;
  if (GameDraw) GameDraw->ResetFrameClock();
  for (int n = 0; n < maxFrames; ++n) {
    RunFrame();
    if (n + 1 >= minFrames && GameInput && (Held(ibDecision) || Held(ibShift))) break;
  }
  // Holding cancel prolongs the pause for as long as the key stays down. Hold makes CommonUpdate
  // skip the battle windows, and with them the gauges.
  while (Held(ibCancel)) {
    Hold = true;
    RunFrame();
  }
  Hold = false;
  if (GameInput) GameInput->RefreshTwice();
}

// Runs the event pages due before the first command, then lays out the windows. Layout 0 has no
// party rows: there the state lasts only until the next Update, which goes straight on to the
// gauge phase.
void TLcfBattleScene::OpenPartyCommand() {
  // Has to be set before the next call, which waits until a running page is finished. Pages
  // advance in CommonUpdate only while this flag is set.
  RunEvents = true;
  RunBattleEvents(nullptr, 3);
  HideMessage();
  CommandWindow.SetActive(false);
  const int layout = BattleLayout();
  // 76 is the width of the party rows, so the status window starts where they end.
  StatusWindow.PlaceStatus(layout == 0 ? TLcfBattleStatusWindow::kPlaceX : 76);
  if (layout == 0) {
    MonsterWindow.PlaceMonsters();
    MonsterWindow.SetActive(false);
  } else {
    OpenPartyRows();
    PartyWindow.SetFocused(true);
  }
  State = kPartyCommand;
}

// Draws three rows at heights 8, 24 and 40, or 2, 17 and 32 with small windows. The escape row
// stays in place when escaping is not allowed and only changes its colour, so the row numbers
// tested in Update keep their meaning.
void TLcfBattleScene::OpenPartyRows() {
  const bool small = BattleSmallWindows();
  if (small)
    PartyWindow.Setup(0, 172, 76, 68, false);
  else
    PartyWindow.Setup(0, 160, 76, 80, false);
  const int top = small ? 2 : 8, step = small ? 15 : 16;
  for (int r = 0; r < 3; ++r)
    PartyWindow.DrawText(8, top + step * r, Word(kWordFight + r),
                         r == 2 && !EscapeAllowedNow() ? 3 : 0, true);
  PartyWindow.ItemCount = 3;
}

// Moves the windows left by 8 pixels a frame for nine frames. The party rows go from -12 to -76,
// which is their full width off the screen, the status window from 64 to 0 and the command window
// from 308 to 244.
void TLcfBattleScene::SlideOut() {
  if (GameDraw) GameDraw->ResetFrameClock();
  if (BattleLayout() != 0)
    for (int i = 1; i <= 9; ++i) {
      // Updates without StepFrame, so the keys are not read anew during the slide. The positions
      // are written after the update and are therefore the ones drawn.
      CommonUpdate();
      PartyWindow.X = -8 * i - 4;
      StatusWindow.X = -8 * i + 72;
      CommandWindow.X = -8 * i + 316;
      ShowFrame();
    }
  if (GameInput) GameInput->RefreshTwice();
}

// The reverse of SlideOut: the last pass, with n = 0, leaves the party rows at 0, the status
// window at 76 and the command window at 320, the right edge of the screen.
void TLcfBattleScene::SlideIn() {
  if (GameDraw) GameDraw->ResetFrameClock();
  if (BattleLayout() != 0)
    for (int n = 8; n >= 0; --n) {
      CommonUpdate();
      PartyWindow.X = -8 * n;
      StatusWindow.X = -8 * n + 76;
      CommandWindow.X = -8 * n + 320;
      ShowFrame();
    }
  if (GameInput) GameInput->RefreshTwice();
}

// Rule for the party's escape row, which leads to Flee without a draw. It is open only while
// BattleTurn is 0 and the party has the first strike or formation 1 or 3.
bool TLcfBattleScene::EscapeAllowedNow() const {
  const int f = Formation();
  return Setup.EscapeAllowed && GamePartyInfo->BattleTurn == 0 &&
         (Setup.PartyFirstStrike || f == 1 || f == 3);
}

// Rule for a single hero's escape command. It is wider than EscapeAllowedNow, excluding only
// formation 4, but the attempt then depends on the draw in TryEscape.
bool TLcfBattleScene::EscapeCommandAllowed() const {
  return Setup.EscapeAllowed && Formation() <= 3;
}

void TLcfBattleScene::Update() {
  // A battle ends by an exception that may start many nested frames down. Catching it here
  // abandons whatever was waiting, so nothing runs on after FinishBattle has reset the scene.
  try {
    if (!Started) StartSequence();
    CommonUpdate();
    switch (State) {
      case kPartyCommand:
        // This layout has no party menu, so there is nothing to wait for.
        if (BattleLayout() == 0) {
          CurrentHeroIndex = -1;
          EnterGaugePhase();
          break;
        }
        if (!Pressed(ibDecision) || !PartyWindow.Focused) break;
        if (PartyWindow.Index < 2) {
          GameSystem->PlaySystemSound(kSoundDecision);
          AutoBattleAll = PartyWindow.Index == 1;
          // Choosing fight after auto gives every hero his own setting back; auto overrides it for
          // the whole party.
          for (int i = 0; i < PartyCount(); ++i)
            HeroAt(i)->AutoBattleNow = AutoBattleAll ? 1 : HeroAt(i)->AutoBattle;
          CurrentHeroIndex = -1;
          SlideOut();
          EnterGaugePhase();
        } else if (EscapeAllowedNow()) {
          GameSystem->PlaySystemSound(kSoundDecision);
          Flee();
        } else {
          GameSystem->PlaySystemSound(kSoundBuzzer);
        }
        break;
      case kGaugePhase:
        // GaugePhase only raises the request. The windows are moved here because SlideIn runs
        // frames, which would call GaugePhase again from within itself.
        if (BattleLayout() != 0 && StatusWindow.CancelRequest) {
          GameSystem->PlaySystemSound(kSoundCancel);
          OpenPartyRows();
          StatusWindow.SetActive(false);
          if (BattleLayout() == 2) CommandWindow.Hide();
          SlideIn();
          PartyWindow.SetFocused(true);
          State = kPartyCommand;
          // Cleared last on purpose. The state is still the gauge phase while the windows slide
          // in, and the open request is what keeps GaugePhase from filling gauges during those
          // frames.
          StatusWindow.CancelRequest = false;
          break;
        }
        ProcessQueue();
        break;
      case kHeroInput:
        // Queued actions go on while the player looks at a hero's commands; they rest while the
        // party menu is open.
        ProcessQueue();
        break;
      case kEscaping:
        // Reached on the Update after Flee. Actions are dropped first, then the escaping pose
        // stays visible for 10 to 30 frames.
        for (int i = 0; i < PartyCount(); ++i)
          HeroAt(i)->Action.Kind = TLcfgUnitActItem::kNone;
        GameSystem->PlaySystemSound(kSoundEscape);
        BattleWait(10, 30);
        FinishBattle(kBattleEscaped);
    }
  } catch (const ELcfBattleEnd&) {
  }
}

// Lets one step of time pass for conditions without anybody acting. Monsters that are no longer
// present are left out.
void TLcfBattleScene::TickAllConditions() {
  for (int i = 0; i < PartyCount(); ++i)
    HeroAt(i)->TickConditions();
  for (int i = 0; i < GameMonsters->Count(); ++i)
    if (GameMonsters->ItemAt(i)->Present) GameMonsters->ItemAt(i)->TickConditions();
}

// Called at the head of CommonUpdate, before anything uses a party position. Ready list, cursor,
// current hero and chosen targets hold positions and must be translated; ActionQueue holds ids and
// needs nothing. If the party 1, 2, 3 loses hero 1, position 2 names hero 3, who is now found at
// position 1.
void TLcfBattleScene::FollowPartyChange() {
  const std::vector<int32_t> now = PartyIds();
  if (now == partyIds_) return;
  const std::vector<int32_t> before = std::move(partyIds_);
  partyIds_ = now;
  // Party positions that name a hero follow him to his new place; a leaver's are dropped.
  auto follow = [&](int32_t position) -> int32_t {
    if (position < 0 || position >= static_cast<int>(before.size())) return -1;
    return PositionOf(before[static_cast<size_t>(position)]);
  };
  std::array<int32_t, kReadySlots> ready;
  ready.fill(-1);
  int n = 0;
  // Leavers fall out and the rest move up in their old order. The last slot is not filled: it
  // stays -1, as the loops that shift the list copy from the slot behind.
  for (int r = 0; r < kReadySlots - 1; ++r) {
    const int32_t moved = follow(ReadyHeroes[r]);
    if (moved >= 0) ready[n++] = moved;
  }
  ReadyHeroes = ready;
  // Becomes -1 if the hero whose commands are open has left.
  if (CurrentHeroIndex >= 0) CurrentHeroIndex = follow(CurrentHeroIndex);
  const int32_t cursor = follow(StatusWindow.Index);
  StatusWindow.Index = std::max(cursor, 0);
  // A target who left becomes -1. ResolveTarget then finds nobody alive there and picks another
  // hero when the action starts.
  auto retarget = [&](TLcfgUnitItem& unit) {
    if (unit.Action.TargetMode == TLcfgUnitActItem::kOneHero)
      unit.Action.TargetIndex = follow(unit.Action.TargetIndex);
  };
  for (int i = 0; i < PartyCount(); ++i)
    retarget(*HeroAt(i));
  for (int i = 0; i < GameMonsters->Count(); ++i)
    retarget(*GameMonsters->ItemAt(i));
  // Newcomers stand in their places; nobody's gauge is touched.
  THeroBattleSetup setup;
  setup.FirstStrike = Setup.PartyFirstStrike;
  setup.Terrain = Setup.TerrainId;
  setup.Layout = Setup.BackgroundLayout;
  for (int i = 0; i < PartyCount(); ++i)
    HeroAt(i)->PlaceForBattle(i, PartyCount(), setup, false);
  // The window is laid out again for the new party, so place, cursor, activity and focus are saved
  // and put back around that, with the cursor kept inside the smaller party.
  if (StatusWindow.IsVisible()) {
    const int x = StatusWindow.X;
    const bool active = StatusWindow.Active, focused = StatusWindow.Focused;
    const int index = StatusWindow.Index;
    StatusWindow.PlaceStatus(x);
    StatusWindow.Index = std::min(index, std::max(PartyCount() - 1, 0));
    if (active) StatusWindow.SetActive(true);
    if (focused) StatusWindow.SetFocused(true);
  }
}

// One frame of the battle, shared by Update and by code that waits. The order matters: party
// changes first, then battlers, outcome, windows, event pages and timers. It may call Victory,
// Defeat or FinishBattle, so it may not return normally, and it is entered again by the frames
// those run.
void TLcfBattleScene::CommonUpdate() {
  FollowPartyChange();
  if (GameScreen) GameScreen->Update();
  // Set before the battlers update, so they see whether an event page is running in this frame.
  BattleRules.EventRunning = PageRunning();
  GamePlayer->UpdateAll(ResultState == 2);
  // Flashes, shakes and popups of the heroes fade as the monsters' do, every frame.
  for (int i = 0; i < PartyCount(); ++i)
    HeroAt(i)->UpdateEffects();
  GameMonsters->UpdateAll();
  if (ResultState == 0) {
    // After the last battler fell, the effects play on for the countdown. The early return keeps
    // windows, event pages and battle timers still meanwhile. If both flags were set, defeat would
    // win.
    if (DefeatPending || VictoryPending) {
      // Advanced by hand because the window's own Update is not reached during the countdown.
      ++StatusWindow.TickCount;
      if (--EndCountdown < 1) {
        if (DefeatPending)
          Defeat();
        else
          Victory();
      }
      return;
    }
    CheckBattleOver();
    const bool messageReady = GameMessage && GameMessage->IsReady();
    // While an event page runs, a message is up or the player holds the pause, all battle windows
    // rest, and so do gauges and commands.
    if (!PageRunning() && !messageReady && !Hold) {
      MonsterWindow.RefreshList();
      MonsterWindow.Update();
      CommandWindow.Update();
      StatusWindow.Update();
      PartyWindow.Update();
      TargetWindow.Update();
    }
  } else if (ResultState == 2) {
    // Keeps the status window moving during the victory messages. GaugePhase, hooked to it,
    // returns at once because the battle is decided.
    StatusWindow.Update();
  }
  if (!PageRunning()) {
    MessageWindow.Update();
    if (GameMessage && GameMessage->IsVisible()) GameMessage->Update();
  }
  if (RunEvents && !AnimationPlaying()) {
    // A page that waits (a message, a window, frames, a key) keeps the interpreter running
    // across frames: only a finished interpreter lets the events rest.
    if (PageRunning()) Events.UpdateBattle();
    if (!PageRunning()) RunEvents = false;
  }
  BackdropLayer1.Update();
  BackdropLayer2.Update();
  // Nobody alive can act and the battle is undecided: conditions only wear off at an action's
  // start, so without this the battle would never move again.
  bool anyCanAct = false;
  // Everyone alive is asked, on both sides: a single battler able to act is enough for the battle
  // to move on by itself.
  for (int i = 0; i < PartyCount(); ++i)
    anyCanAct |= HeroAt(i)->IsAlive() && HeroAt(i)->CanAct();
  for (int i = 0; i < GameMonsters->Count(); ++i)
    anyCanAct |= GameMonsters->ItemAt(i)->IsAlive() && GameMonsters->ItemAt(i)->CanAct();
  if (ResultState == 0 && !DefeatPending && !VictoryPending && !anyCanAct && ActionQueue.empty()) {
    // After each full count of idle frames, conditions get one step; the count then starts over
    // until somebody can act again. A waiting action resets it, since starting an action ticks
    // conditions itself.
    if (++IdleFrames >= kIdleTickFrames) {
      IdleFrames = 0;
      TickAllConditions();
    }
  } else {
    IdleFrames = 0;
  }
  // Timers that ran in battle before the update are the ones whose end counts.
  if (GamePartyInfo) {
    const bool ran1 = GamePartyInfo->Timers[0].Running && GamePartyInfo->Timers[0].InBattle;
    const bool ran2 = GamePartyInfo->Timers[1].Running && GamePartyInfo->Timers[1].InBattle;
    if (ran1 || ran2) {
      GamePartyInfo->UpdateTimers();
      // Timers are numbered from 1 here but stored from 0. A timer that reaches zero ends the
      // battle with neither side winning.
      if ((ran1 && GamePartyInfo->TimerSeconds(1) == 0) ||
          (ran2 && GamePartyInfo->TimerSeconds(2) == 0))
        FinishBattle(kBattleEnded);
    }
  }
  // The debug scene's step (F9 in test play) belongs here once that scene exists.
}

// Compares whole entries, so a battler can be found regardless of how far his turn is from the
// head.
bool TLcfBattleScene::Queued(const TQueued& entry) const {
  return std::find(ActionQueue.begin(), ActionQueue.end(), entry) != ActionQueue.end();
}

// Drops empty slots and positions beyond the party while keeping the order in which heroes became
// ready. In a party of three, a list of 3, 0, 1 becomes 0, 1. Later code relies on the list having
// no gaps and on its positions being valid.
void TLcfBattleScene::CompactReadyHeroes() {
  std::array<int32_t, kReadySlots> kept;
  kept.fill(-1);
  int n = 0;
  for (int i = 0; i < kReadySlots - 1; ++i)
    if (ReadyHeroes[i] >= 0 && ReadyHeroes[i] < PartyCount()) kept[n++] = ReadyHeroes[i];
  ReadyHeroes = kept;
}

// Position of the first ready hero who needs no player, or -1. That covers auto battle and
// conditions that make him attack at random. The loop stops at the first empty slot, which relies
// on the list having no gaps.
int TLcfBattleScene::FirstAutoReadyHero() const {
  for (int r = 0; r < kReadySlots - 1 && ReadyHeroes[r] >= 0; ++r) {
    const TLcfgPlayerItem* hero = HeroAt(ReadyHeroes[r]);
    if (hero && hero->IsAlive() &&
        (hero->AutoBattleNow || hero->AttacksOtherSideAtRandom() || hero->AttacksOwnSideAtRandom()))
      return ReadyHeroes[r];
  }
  return -1;
}

// Runs through the status window's update. It fills the gauges, lists heroes whose gauge is full,
// gives at most one monster its turn, and then, in the gauge phase, picks the hero whose commands
// open next. Cursor upkeep comes before the early returns so that it also works while gauges stand
// still.
void TLcfBattleScene::GaugePhase() {
  if (ResultState != 0 || PartyCount() == 0) return;
  bool allDown = true;
  for (int i = 0; i < PartyCount(); ++i)
    allDown &= HeroAt(i)->Incapacitated();
  // With nobody standing there is nothing to fill; CheckBattleOver takes care of the defeat.
  if (allDown) return;
  const int layout = BattleLayout();
  // Rows follow the party: a member who left takes his entries with him.
  CompactReadyHeroes();
  if (StatusWindow.Index >= PartyCount()) StatusWindow.Index = std::max(PartyCount() - 1, 0);
  TLcfgPlayerItem* cursorHero = HeroAt(StatusWindow.Index);
  if (layout != 0 && StatusWindow.Active && StatusWindow.Focused && cursorHero) {
    // The hero under the cursor flashes at once when the cursor reaches him and again every 30
    // ticks.
    if (StatusWindow.Index != StatusWindow.FlashedIndex || StatusWindow.TickCount % 30 == 0) {
      cursorHero->StartFlash(31, 31, 31, 24, 16);
      StatusWindow.FlashedIndex = StatusWindow.Index;
    }
  } else {
    StatusWindow.FlashedIndex = -1;
  }
  if (PageRunning() || !StatusWindow.IsReady()) return;
  // Only layouts with a party menu can go back to it. The request is carried out by Update.
  if (layout != 0 && State == kGaugePhase && Pressed(ibCancel)) {
    StatusWindow.CancelRequest = true;
    StatusWindow.SetActive(false);
  }
  if (State != kPartyCommand && StatusWindow.CancelRequest) return;
  // The agility of everyone present is the common measure handed to AdvanceGauge on both sides. It
  // is summed in 64 bits and cut to the largest int, so extreme data cannot overflow.
  int64_t sum = 0;
  for (int i = 0; i < PartyCount(); ++i)
    if (HeroAt(i)->Present) sum += HeroAt(i)->EffectiveAgility();
  for (int i = 0; i < GameMonsters->Count(); ++i)
    if (GameMonsters->ItemAt(i)->Present) sum += GameMonsters->ItemAt(i)->EffectiveAgility();
  const int s = static_cast<int>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
  const bool animation = AnimationPlaying();
  // Gauges stand still in the party menu and during animations. With AtbWait they also stand still
  // while a hero's commands are open; without it, time goes on during the choice.
  const bool mayFill =
      State != kPartyCommand && !animation && (!GameSystem->AtbWait || State == kGaugePhase);
  for (int k = 0; k < PartyCount(); ++k) {
    TLcfgPlayerItem& hero = *HeroAt(k);
    if (!hero.CanAct()) continue;
    // A battler with an action still pending does not fill, so nobody collects a second turn
    // before the first is carried out.
    if (hero.ActionPending == 0 && mayFill) hero.AdvanceGauge(s);
    if (hero.Gauge >= GaugeMax && hero.ActionPending == 0 &&
        !(GamePlayer && GamePlayer->AnimationPlaying)) {
      hero.Gauge = GaugeMax;
      bool listed = false;
      // A hero with a full gauge comes by here every frame until he acts, so he is entered only if
      // he is not in the list yet. The first free slot keeps the order of readiness.
      for (int r = 0; r < kReadySlots - 1; ++r)
        listed |= ReadyHeroes[r] == k;
      for (int r = 0; r < kReadySlots - 1 && !listed; ++r)
        if (ReadyHeroes[r] < 0) {
          ReadyHeroes[r] = k;
          listed = true;
        }
    }
  }
  if (!animation) {
    for (int i = 0; i < GameMonsters->Count(); ++i) {
      TLcfgMonsterItem& monster = *GameMonsters->ItemAt(i);
      if (!monster.IsAlive()) continue;
      // The gauge is emptied and the action marked pending before the turn is given, so the next
      // frame cannot give it again. Leaving the loop limits this to one monster per call; those
      // behind it neither fill nor act in this frame.
      if (monster.Gauge > GaugeMax && MonstersMayAct && monster.ActionPending == 0) {
        monster.Gauge = 0;
        monster.ActionPending = 1;
        LastActorId = -1;
        GiveMonsterTurn(i);
        break;
      }
      if (monster.ActionPending == 0 && mayFill && monster.CanAct()) monster.AdvanceGauge(s);
    }
  }
  if (State != kGaugePhase) return;
  // A listed hero who can no longer act, for instance through a condition, is taken out and the
  // rest move up. One is removed per call; another follows in the next frame. The positions are
  // valid here because CompactReadyHeroes ran above.
  for (int r = 0; r < kReadySlots - 1; ++r)
    if (ReadyHeroes[r] >= 0 && !HeroAt(ReadyHeroes[r])->CanAct()) {
      for (int q = r; q < kReadySlots - 1; ++q)
        ReadyHeroes[q] = ReadyHeroes[q + 1];
      ReadyHeroes[kReadySlots - 1] = -1;
      break;
    }
  // Here the player does not choose among ready heroes: the one listed first gets his commands.
  if (layout == 0) {
    if (CommandWindow.Focused)
      State = kHeroInput;
    else if (ReadyHeroes[0] >= 0) {
      CurrentHeroIndex = ReadyHeroes[0];
      BeginHeroInput(ReadyHeroes[0]);
    }
    return;
  }
  if (StatusWindow.Focused) {
    // Heroes who act by themselves go before the player's choice, so they do not wait for a key.
    const int automatic = FirstAutoReadyHero();
    if (automatic >= 0) {
      TakeHero(automatic);
      return;
    }
    const TLcfgPlayerItem* hero = HeroAt(StatusWindow.Index);
    if (Pressed(ibDecision) && hero && hero->Gauge >= GaugeMax) {
      GameSystem->PlaySystemSound(kSoundDecision);
      TakeHero(StatusWindow.Index);
      return;
    }
  }
  // The first hero to become ready pulls the cursor to himself. From then on the player may move
  // it, and the command preview follows.
  if (ReadyHeroes[0] >= 0) {
    if (!StatusWindow.Focused) {
      StatusWindow.SetIndex(ReadyHeroes[0]);
      StatusWindow.SetFocused(true);
      PreviewCommands();
    }
    if (StatusWindow.Index < PartyCount() && (Repeated(ibUp) || Repeated(ibDown)))
      PreviewCommands();
  } else {
    StatusWindow.SetFocused(false);
  }
}

// The status window must give up the focus, or GaugePhase would go on offering the choice of a
// hero.
void TLcfBattleScene::TakeHero(int position) {
  StatusWindow.SetIndex(position);
  StatusWindow.SetFocused(false);
  CurrentHeroIndex = position;
  BeginHeroInput(position);
}

// Common way back to the gauge phase after a command, and into it from the party menu. In layout 1
// the command window stays on view without being active, filled for the first ready hero or, with
// none ready, for the first in the party.
void TLcfBattleScene::EnterGaugePhase() {
  PartyWindow.SetFocused(false);
  StatusWindow.SetActive(false);
  if (ReadyHeroes[0] >= 0) StatusWindow.SetIndex(ReadyHeroes[0]);
  if (BattleLayout() == 1) {
    const TLcfgPlayerItem* hero = HeroAt(ReadyHeroes[0] >= 0 ? ReadyHeroes[0] : 0);
    if (hero) CommandWindow.SetupFor(hero->Id(), 244, 160);
    CommandWindow.SetActive(false);
  }
  TargetSelecting = false;
  State = kGaugePhase;
}

// Fills the command window for the hero under the cursor without giving it the focus, so the
// commands can be seen but not used until BeginHeroInput.
void TLcfBattleScene::PreviewCommands() {
  const int layout = BattleLayout();
  const TLcfgPlayerItem* hero = HeroAt(std::max(StatusWindow.Index, 0));
  if (!hero) return;
  CommandWindow.SetupFor(hero->Id(),
                         layout == 2   ? 0
                         : layout == 1 ? 244
                                       : 16,
                         layout == 2 ? 80 : 160);
}

// Opens the commands of one hero. If the command window already has the focus it is left as it is,
// and only the current hero and the state are set.
void TLcfBattleScene::BeginHeroInput(int position) {
  const int layout = BattleLayout();
  if (!CommandWindow.Focused)
    if (const TLcfgPlayerItem* hero = HeroAt(position)) {
      PartyWindow.SetFocused(false);
      StatusWindow.SetFocused(false);
      if (layout == 0) {
        StatusWindow.SetActive(true);
        StatusWindow.SetIndex(position);
      }
      CommandWindow.SetupFor(hero->Id(),
                             layout == 0   ? 28
                             : layout == 1 ? 244
                                           : 0,
                             layout == 2 ? 80 : 160);
      CommandWindow.SetFocused(true);
    }
  CurrentHeroIndex = position;
  State = kHeroInput;
}

// Runs its own frames until the player decides or cancels; true means the target is stored in the
// hero's action. CommonUpdate goes on in those frames, so monsters can vanish and gauges can fill,
// but queued actions wait, since ProcessQueue is called from Update alone.
bool TLcfBattleScene::ChooseMonsterTarget() {
  MonsterWindow.PlaceMonsters();
  if (BattleLayout() == 1) {
    StatusWindow.PlaceStatus(0);
    PreviewCommands();
  }
  if (GameDraw) GameDraw->ResetFrameClock();
  TargetSelecting = true;
  MonsterWindow.SetActive(true);
  MonsterWindow.SetFocused(true);
  for (;;) {
    // Keys are read right after the update and before drawing, so the frame that decides is not
    // shown with the cursor any more.
    StepFrame();
    // With no monster left to choose (the last fell meanwhile) a decision does nothing.
    if (Pressed(ibDecision) && MonsterWindow.SelectedSlot() >= 0) break;
    if (Pressed(ibCancel)) {
      GameSystem->PlaySystemSound(kSoundCancel);
      StatusWindow.Hide();
      MonsterWindow.SetActive(false);
      // Cleared on both ways out, as DrawWindows shows the target cursor by it. If the battle ends
      // during the loop, Reset clears it.
      TargetSelecting = false;
      if (GameInput) GameInput->RefreshTwice();
      MonsterWindow.Hide();
      return false;
    }
    ShowFrame();
  }
  TargetSelecting = false;
  GameSystem->PlaySystemSound(kSoundDecision);
  // Looked up now rather than before the loop: the party may have changed in the meantime, and
  // CurrentHeroIndex has followed the hero.
  if (TLcfgPlayerItem* hero = HeroAt(CurrentHeroIndex)) {
    hero->Action.TargetMode = TLcfgUnitActItem::kOneMonster;
    hero->Action.TargetIndex = MonsterWindow.SelectedSlot();
  }
  if (GameInput) GameInput->RefreshTwice();
  MonsterWindow.Hide();
  return true;
}

// Puts the windows in place once a command has been dealt with. It also runs after a cancelled
// target choice, before FinishHeroInput opens the commands again.
void TLcfBattleScene::HeroDecided() {
  const int layout = BattleLayout();
  if (layout == 1) StatusWindow.Hide();
  StatusWindow.PlaceStatus(layout == 0 ? TLcfBattleStatusWindow::kPlaceX : 0);
  if (layout == 0) {
    MonsterWindow.PlaceMonsters();
    MonsterWindow.SetActive(false);
  }
}

// Reads the open command window and turns the chosen row into the hero's action. Each accepted
// command goes through HeroDecided and FinishHeroInput; refused ones sound the buzzer and leave
// the window open. Which rows exist is up to the hero's commands in the database.
void TLcfBattleScene::HeroCommandInput() {
  if (State != kHeroInput || inCommandInput_) return;
  TLcfgPlayerItem* hero = HeroAt(CurrentHeroIndex);
  // A hero may lose the ability to act while his commands are open; the choice is then taken away.
  if (!hero || !hero->CanAct()) {
    CommandWindow.SetActive(false);
    State = kGaugePhase;
    return;
  }
  if (!CommandWindow.Focused) return;
  // A choice runs frames of its own, whose updates must not enter the input again.
  inCommandInput_ = true;
  // Clears the flag on every way out, including ELcfBattleEnd thrown from the frames of the target
  // choice. A flag left set would block command input in the next battle.
  struct TLeave {
    bool& flag;
    ~TLeave() { flag = false; }
  } leave{inCommandInput_};
  const int layout = BattleLayout();
  // Nobody is asked here. The action is marked automatic and ConfirmHeroAction has the hero
  // choose; -1 stands for no command.
  if (hero->AutoBattleNow || hero->AttacksOtherSideAtRandom() || hero->AttacksOwnSideAtRandom()) {
    hero->Action.Clear();
    hero->Action.Kind = TLcfgUnitActItem::kAuto;
    if (layout != 1) CommandWindow.Hide();
    FinishHeroInput(true, -1);
    return;
  }
  // Back to the choice of a hero. He stays in the ready list with a full gauge and can be taken
  // again.
  if (layout != 0 && Pressed(ibCancel)) {
    GameSystem->PlaySystemSound(kSoundCancel);
    if (layout == 2)
      CommandWindow.Hide();
    else
      CommandWindow.SetActive(false);
    State = kGaugePhase;
    return;
  }
  if (!Pressed(ibDecision)) return;
  const int rows = CommandWindow.CommandRows();
  // A row past the hero's own commands yields 0, which is treated as changing the row below.
  const int command = CommandWindow.Index < rows ? hero->BattleCommandAt(CommandWindow.Index) : 0;
  const TLcfBattleCMDItem* record =
      command > 0 ? DataBase->Battle.Commands.FindItem(command) : nullptr;
  // -1 if the database has no such command; it then falls through to the buzzer at the end.
  const int type = record ? record->Type : -1;
  bool confirmed = true;
  if (command <= 0) {
    // The last hero whose Row equals Mirrored may not change. With one such hero his request is
    // refused; with two, either may go.
    int inOwnRow = 0;
    for (int i = 0; i < PartyCount(); ++i)
      inOwnRow += HeroAt(i)->Row == HeroAt(i)->Mirrored;
    if (inOwnRow < 2 && hero->Row == hero->Mirrored) {
      GameSystem->PlaySystemSound(kSoundBuzzer);
      return;
    }
    GameSystem->PlaySystemSound(kSoundDecision);
    hero->Action.Clear();
    hero->Action.Kind = TLcfgUnitActItem::kBasic;
    hero->Action.Basic = TLcfgUnitActItem::kChangeRow;
    CommandWindow.SetActive(false);
  } else if (type == 0) {
    GameSystem->PlaySystemSound(kSoundDecision);
    CommandWindow.SetFocused(false);
    hero->Action.Clear();
    hero->Action.Kind = TLcfgUnitActItem::kBasic;
    hero->Action.Basic = TLcfgUnitActItem::kAttack;
    // False if the player backed out; the basic attack stays set, but nothing is queued and the
    // commands open again.
    confirmed = ChooseMonsterTarget();
  } else if (type == 3) {
    GameSystem->PlaySystemSound(kSoundDecision);
    CommandWindow.SetFocused(false);
    hero->Action.Clear();
    hero->Action.Kind = TLcfgUnitActItem::kBasic;
    hero->Action.Basic = TLcfgUnitActItem::kDefend;
    CommandWindow.SetActive(false);
  } else if (type == 5) {
    if (!EscapeCommandAllowed()) {
      GameSystem->PlaySystemSound(kSoundBuzzer);
      return;
    }
    GameSystem->PlaySystemSound(kSoundDecision);
    hero->Action.Clear();
    hero->Action.Kind = TLcfgUnitActItem::kBasic;
    hero->Action.Basic = TLcfgUnitActItem::kEscape;
    hero->Motion = 15;
    CommandWindow.SetActive(false);
  } else if (type >= 6) {
    // Silently, and the action stays what it was: battle events react to the command.
  } else {
    // Skills and items choose from lists that are not part of the battle yet.
    GameSystem->PlaySystemSound(kSoundBuzzer);
    return;
  }
  HeroDecided();
  FinishHeroInput(confirmed, command);
}

// Closes a command in one of three ways. If the hero is no longer listed as ready, the command is
// dropped and the next ready hero becomes current. If the target choice was cancelled, his
// commands open again. Otherwise the action is confirmed.
void TLcfBattleScene::FinishHeroInput(bool confirmed, int command) {
  TLcfgPlayerItem* hero = HeroAt(CurrentHeroIndex);
  bool ready = false;
  for (int r = 0; r < kReadySlots - 1; ++r)
    ready |= ReadyHeroes[r] == CurrentHeroIndex;
  if (!ready || !hero) {
    CompactReadyHeroes();
    if (ReadyHeroes[0] >= 0) CurrentHeroIndex = ReadyHeroes[0];
  } else if (!confirmed) {
    // A cancelled target choice goes back to the commands; the hero stays ready.
    BeginHeroInput(CurrentHeroIndex);
    CommandWindow.SetFocused(true);
    return;
  } else {
    // Copied before ConfirmHeroAction, where an automatic hero picks a new action and may change
    // his target.
    LastTargetMode = hero->Action.TargetMode;
    LastTargetIndex = hero->Action.TargetIndex;
    LastActorId = hero->Id();
    // StrikeTotal compares this with the combo command to decide whether a combo applies.
    hero->LastCommand = command;
    ConfirmHeroAction(CurrentHeroIndex);
  }
  EnterGaugePhase();
}

// Turns a chosen action into a queue entry and takes the hero off the ready list. The turn is
// counted for the party and for the hero even when no entry is added.
void TLcfBattleScene::ConfirmHeroAction(int position) {
  TLcfgPlayerItem* hero = HeroAt(position);
  if (!hero) return;
  GamePartyInfo->CountTurn();
  ++hero->TurnCount;
  const uint8_t basic = hero->Action.Basic;
  const bool noTarget = hero->Action.Kind == TLcfgUnitActItem::kBasic &&
                        (basic == 1 || basic == 3 || basic == 4 || basic == 5) &&
                        hero->Action.TargetMode == 0;
  // A hero whose earlier action turned invalid still stands at the head of the queue: that
  // entry carries the new action, a second one would give an extra turn.
  const TQueued entry{true, hero->Id(), 0};
  if (!noTarget && !Queued(entry)) ActionQueue.push_back(entry);
  // The entry names only the hero, so the action chosen here is the one found when his turn comes.
  if (hero->Action.Kind == TLcfgUnitActItem::kAuto) hero->ChooseAction();
  CommandWindow.SetActive(false);
  for (int r = 0; r < kReadySlots - 1; ++r)
    if (ReadyHeroes[r] == position) {
      for (int q = r; q < kReadySlots - 1; ++q)
        ReadyHeroes[q] = ReadyHeroes[q + 1];
      ReadyHeroes[kReadySlots - 1] = -1;
      // The empty gauge does not fill while the action is pending; ProcessQueue releases it when
      // the action is done.
      hero->Gauge = 0;
      hero->ActionPending = 1;
      break;
    }
  ReArmPages();
}

// Zeroes the flags of all event pages. It runs each time a hero's action is confirmed or a monster
// is given its turn.
void TLcfBattleScene::ReArmPages() {
  std::fill(Events.PageFlags.begin(), Events.PageFlags.end(), 0);
}

// Expects the caller to have emptied the gauge and marked the action pending. The battle turn
// counts even if the slot holds no monster; a monster that is not present gets its own turn
// counted but no queue entry.
void TLcfBattleScene::GiveMonsterTurn(int slot) {
  GamePartyInfo->CountTurn();
  TLcfgMonsterItem* monster = GameMonsters->MonsterAt(slot);
  if (!monster) return;
  ++monster->TurnCount;
  if (monster->Present) {
    const TQueued entry{false, 0, slot};
    if (!Queued(entry)) ActionQueue.push_back(entry);
    monster->ChooseAction();
  }
  ReArmPages();
}

// Tries to carry out the entry at the head of the queue, at most one per call. Event pages run
// before every attempt, and after the action if it was a monster's. The entry is copied because
// those pages run frames in which queue and party can change.
void TLcfBattleScene::ProcessQueue() {
  if (VictoryPending || DefeatPending || ActionQueue.empty()) return;
  const TQueued head = ActionQueue.front();
  RunBattleEvents(Battler(head), 1);
  // The pages may have removed or replaced the entry; then the next Update starts over with the
  // new head.
  if (ActionQueue.empty() || !(ActionQueue.front() == head)) return;
  // Not possible yet: the entry stays at the head and is tried again next time.
  if (!StartAction(head)) return;
  if (!head.hero) {
    RunBattleEvents(Battler(head), 2);
    // Defending outlasts the turn. DealDamage looks at the target's action to lessen the damage,
    // so that action must stand until the battler's next one. Other actions are cleared.
    if (TLcfgMonsterItem* monster = GameMonsters->MonsterAt(head.slot)) {
      if (monster->Action.Basic != TLcfgUnitActItem::kDefend)
        monster->Action.Kind = TLcfgUnitActItem::kNone;
      monster->ActionPending = 0;
    }
    RunEvents = true;
  } else if (TLcfgPlayerItem* hero = HeroAt(PositionOf(head.heroId))) {
    if (!(hero->Action.Kind == TLcfgUnitActItem::kBasic &&
          hero->Action.Basic == TLcfgUnitActItem::kDefend))
      hero->Action.Kind = TLcfgUnitActItem::kNone;
    hero->ActionPending = 0;
  }
  // Erased only if it is still at the head, so an entry that moved up during the action is not
  // lost.
  if (!ActionQueue.empty() && ActionQueue.front() == head) ActionQueue.erase(ActionQueue.begin());
  CheckBattleOver();
}

// Null if the hero has left the party or there are no monsters; callers must expect that.
TLcfgUnitItem* TLcfBattleScene::Battler(const TQueued& entry) const {
  if (entry.hero) return HeroAt(PositionOf(entry.heroId));
  return GameMonsters ? GameMonsters->MonsterAt(entry.slot) : nullptr;
}

// Starts event pages one after another until none is due, and waits for each with frames of its
// own. The mode tells when it is called: 1 before an action, 2 after a monster's action, 3 before
// the party command, where there is no unit. Mode 2 gives up at once if a message or a page is
// already waiting.
void TLcfBattleScene::RunBattleEvents(TLcfgUnitItem* unit, int mode) {
  if (mode == 2 && ((MessageWindow.IsReady()) || PageRunning() || Events.IsWaiting() ||
                    (GameMessage && GameMessage->IsReady())))
    return;
  CheckBattleOver();
  for (;;) {
    while (PageRunning()) {
      StepFrame();
      if (PageRunning()) ShowFrame();
    }
    // A page may have sent the game to game over. The battle is left by the same exception,
    // without the result handling of FinishBattle.
    if (GameSystem->Scene == kSceneGameOver) throw ELcfBattleEnd();
    CheckBattleOver();
    // Without a StartNextPage callback there are no pages, and the call ends here.
    if (!StartNextPage || !StartNextPage(Setup.GroupId, mode, unit)) return;
    // A started page runs from the next frame, waits included.
    RunEvents = true;
  }
}

// The battler an action is aimed at, or null when it is aimed at a whole side or at nobody.
TLcfgUnitItem* TLcfBattleScene::SingleTarget(const TLcfgUnitItem& actor) const {
  const TLcfgUnitActItem& a = actor.Action;
  if (a.TargetMode == TLcfgUnitActItem::kOneHero) return HeroAt(a.TargetIndex);
  if (a.TargetMode == TLcfgUnitActItem::kOneMonster) return GameMonsters->MonsterAt(a.TargetIndex);
  return nullptr;
}

// Redirects an action whose single target is gone or dead to the first living battler of the same
// side. With target 2 dead, 0 dead and 1 alive, the target becomes 1. False means that nobody is
// left there; actions without a single target pass unchanged.
bool TLcfBattleScene::ResolveTarget(TLcfgUnitItem& actor) {
  TLcfgUnitActItem& a = actor.Action;
  if (a.TargetMode != TLcfgUnitActItem::kOneHero && a.TargetMode != TLcfgUnitActItem::kOneMonster)
    return true;
  // A position outside the party is not alive either.
  const TLcfgUnitItem* target = SingleTarget(actor);
  if (target && target->IsAlive()) return true;
  const bool heroes = a.TargetMode == TLcfgUnitActItem::kOneHero;
  const int count = heroes ? PartyCount() : GameMonsters->Count();
  for (int i = 0; i < count; ++i) {
    const TLcfgUnitItem* u = heroes ? static_cast<TLcfgUnitItem*>(HeroAt(i))
                                    : static_cast<TLcfgUnitItem*>(GameMonsters->ItemAt(i));
    if (u && u->IsAlive()) {
      a.TargetIndex = i;
      return true;
    }
  }
  return false;
}

// The result tells ProcessQueue what to do with the entry. False means not now: keep it and try
// again. True means it is used up, whether the action was carried out or dropped, for example
// because the hero has fallen.
bool TLcfBattleScene::StartAction(const TQueued& entry) {
  if (AnimationPlaying()) return false;
  // 2 marks an action being carried out, 1 one that waits in the queue. Two actions must not
  // overlap.
  for (int i = 0; i < GameMonsters->Count(); ++i)
    if (GameMonsters->ItemAt(i)->ActionPending == 2) return false;
  TLcfgUnitItem* actor = nullptr;
  if (entry.hero) {
    const int position = PositionOf(entry.heroId);
    TLcfgPlayerItem* hero = HeroAt(position);
    if (!hero || hero->Incapacitated()) return true;
    for (int i = 0; i < PartyCount(); ++i) {
      TLcfgPlayerItem* other = HeroAt(i);
      if (i == position || other->ActionPending != 2) continue;
      // A hero who fell during his action would block the queue for good, so his mark is removed.
      // The entry still waits until the next attempt.
      if (other->Incapacitated()) {
        other->ActionPending = 0;
        RunEvents = true;
      }
      return false;
    }
    actor = hero;
  } else {
    for (int i = 0; i < PartyCount(); ++i)
      if (HeroAt(i)->ActionPending == 2) return false;
    // While the party has the first strike, monsters' turns are used up without effect. The flag
    // is cleared below after the first action that is carried out.
    if (Setup.PartyFirstStrike) return true;
    actor = GameMonsters->MonsterAt(entry.slot);
    if (!actor) return true;
  }
  // A target position beyond the party is no longer a valid action.
  if (actor->Action.TargetMode == TLcfgUnitActItem::kOneHero &&
      actor->Action.TargetIndex >= PartyCount() && actor->Action.Kind != TLcfgUnitActItem::kAuto) {
    actor->ActionPending = 0;
    RunEvents = true;
    // A hero's entry stays to carry the new action he is asked for; a monster's is dropped. With
    // no action pending, his gauge fills again.
    return !entry.hero;
  }
  if (actor->Action.Kind == TLcfgUnitActItem::kAuto) actor->ChooseAction();
  if (actor->IsMonster()) actor->StartFlash(31, 31, 31, 24, 16);
  // Time passes for conditions whenever an action starts. The actor's own come last, directly
  // before the test whether he still has an action.
  for (int i = 0; i < PartyCount(); ++i)
    if (HeroAt(i) != actor) HeroAt(i)->TickConditions();
  for (int i = 0; i < GameMonsters->Count(); ++i)
    if (GameMonsters->ItemAt(i) != actor && GameMonsters->ItemAt(i)->Present)
      GameMonsters->ItemAt(i)->TickConditions();
  actor->TickConditions();
  if (actor->Action.Kind == TLcfgUnitActItem::kNone) {
    // Takes back the flash started above, as the monster will not do anything.
    if (actor->IsMonster()) actor->FlashFrames = 0;
    return true;
  }
  if (actor->Action.Kind == TLcfgUnitActItem::kSkill ||
      actor->Action.Kind == TLcfgUnitActItem::kTransform ||
      actor->Action.Kind == TLcfgUnitActItem::kItem) {
    std::fprintf(stderr,
                 "velkor: skills, items and transformation in battle come later; the "
                 "action is skipped\n");
    actor->Action.Kind = TLcfgUnitActItem::kNone;
    return true;
  }
  // Attacks run frames of their own. During them the mark tells the rest of the scene that this
  // hero is acting.
  if (actor->IsHero()) actor->ActionPending = 2;
  DoBasicAction(*actor);
  // The advantage lasts until the first action that gets this far.
  Setup.PartyFirstStrike = false;
  if (actor->Action.SwitchOnId > 0) GameSystem->SetSwitch(actor->Action.SwitchOnId, true);
  if (actor->Action.SwitchOffId > 0) GameSystem->SetSwitch(actor->Action.SwitchOffId, false);
  if (actor->IsHero()) actor->ActionPending = 0;
  return true;
}

void TLcfBattleScene::ClearResultLines() {
  for (int i = std::clamp(MessageLineStart, 0, 4); i < 4; ++i)
    MessageWindow.Lines[static_cast<size_t>(i)].clear();
  if (MessageWindow.IsVisible()) MessageWindow.Refresh();
}

void TLcfBattleScene::ShowMiss(TLcfgUnitItem& target) {
  ClearResultLines();
  GameSystem->PlaySystemSound(kSoundEvasion);
  target.ShowText(Word(kWordMiss));
}

// 0 unless the database lets animations follow the facing. Then the hero side uses the battler's
// own facing and the other side the opposite one.
int TLcfBattleScene::AnimationMirror(const TLcfgUnitItem& battler, bool heroSide) {
  if (!DataBase || !DataBase->System.AnimationFollowsFacing) return 0;
  return heroSide ? battler.Mirrored : 1 - battler.Mirrored;
}

// One strike: miss test, critical test, damage, then the conditions of a hero's weapon. True if it
// hit. With hand set the attacker must be a hero, since he is cast to one. Nothing here checks
// whether the target is alive; callers do.
bool TLcfBattleScene::NormalHit(TLcfgUnitItem& attacker, TLcfgUnitItem& target, bool hand) {
  MessageLineStart = 1;
  ClearResultLines();
  // Such a target is missed before any draw is made.
  if (target.HasConditionFlag36()) {
    ShowMiss(target);
    return false;
  }
  // Chances are reals and compared as reals: no out-of-range value is ever made an integer.
  double h =
      100.0 - static_cast<double>(int64_t{attacker.HitRate()} * attacker.ConditionHitRate() / 100);
  // h is the chance to miss in percent. A hit rate of 90 with a condition rate of 100 gives 10. If
  // the target has twice the attacker's agility, the factor is (2 - 1) * 0.5 + 1 = 1.5, so 15; one
  // bonus of 25 makes it 40, and a draw below 4000 of 10000 misses.
  if (!attacker.WeaponIgnoresEvasion()) {
    const int agility = attacker.EffectiveAgility();
    const bool slow = hand ? attacker.HandAgility() < 1 : agility < 1;
    // At least 1, as it is the divisor of the agility ratio.
    const double a = slow ? 1.0 : std::max(agility, 1);
    h *= (target.EffectiveAgility() / a - 1.0) * 0.5 + 1.0;
    if (target.RaisedEvasion()) h += 25;
    // A hero is harder to hit by 25 depending on where he stands: in row 1 for formations 0 and 1,
    // in row 0 for formation 2, in either row for formation 3. Formation 4 gives no such bonus.
    if (target.IsHero()) {
      const int f = Formation(), row = static_cast<const TLcfgPlayerItem&>(target).Row;
      if (((f == 0 || f == 1) && row == 1) || (f == 2 && row == 0) || f == 3) h += 25;
    }
  }
  // Overrides everything above: a target that cannot act does not evade.
  if (!target.CanAct()) h = 0;
  // The miss and critical draws are made on every hit that reaches them, even at a chance of
  // 0: replays rely on the number of draws.
  if (Random(10000) < h * 100) {
    ShowMiss(target);
    return false;
  }
  double c = attacker.CriticalChance();
  // Only the chance is set to 0; the draw below still takes place.
  if (target.PreventsCriticals() || attacker.IsSameSide(target)) c = 0;
  const bool critical = Random(10000) < c * 100;
  if (critical && GameScreen) GameScreen->SetFlash(28, 28, 28, 20, 8, 0);
  int64_t d = hand ? static_cast<TLcfgPlayerItem&>(attacker).HandAttackDamage(target)
                   : attacker.NormalAttackDamage(target);
  // A critical hit triples the damage and a charge doubles it, but they do not add up. The charge
  // is spent by any hit; a miss returns earlier and keeps it.
  if (critical)
    d *= 3;
  else if (attacker.Charged)
    d *= 2;
  attacker.Charged = 0;
  d = Vary(d);
  DealDamage(target, d, 128, 10, 100);
  // Monsters have no weapon here, and a target that has just fallen gets no further conditions.
  if (!attacker.IsHero() || target.Hp == 0) return true;
  // The weapon's conditions: inflicted, or cured by a weapon that reverses them.
  const auto& hero = static_cast<const TLcfgPlayerItem&>(attacker);
  const TLcfItemItem* weapon = hand ? hero.HandWeapon() : hero.EquippedItem(hero.FirstHand());
  if (!weapon || !DataBase) return true;
  for (int i = 1; i <= DataBase->Status.Count(); ++i) {
    if (!weapon->Conditions.At(i) || weapon->ConditionChance <= 0) continue;
    // ForceConditions decides the direction: 0 inflicts the weapon's conditions, any other value
    // cures them. The target's present state is tested first, so no draw is spent where nothing
    // could change.
    if (weapon->ForceConditions == 0) {
      if (!target.HasCondition(i)) InflictCondition(target, i, weapon->ConditionChance);
    } else if (target.HasCondition(i)) {
      CureCondition(target, i, weapon->ConditionChance);
    }
  }
  return true;
}

int64_t TLcfBattleScene::Vary(int64_t d) {
  // Zero and negative amounts stay as they are and use no draw.
  if (d <= 0) return d;
  // The spread is 40 percent of the damage, centred on it. 100 gives m = 40, so the result lies
  // between 80 and 120. For small damage m is at least 1, so 1 becomes 1 or 2. The cap below keeps
  // the argument within an int.
  const int64_t m = std::max<int64_t>(1, d * 4 / 10);
  return d + Random(static_cast<int>(std::min<int64_t>(m + 1, 1 << 30))) - m / 2;
}

// Applies damage with its sound, pose, popup and consequences. False means the first draw against
// hitPercent failed and nothing happened. A negative amount heals instead. With cureChance 10 the
// draw of 10 cannot fail, so every survivor goes through CureByDamage.
bool TLcfBattleScene::DealDamage(TLcfgUnitItem& target, int64_t d, int popupTimer, int cureChance,
                                 int hitPercent) {
  if (Random(100) >= hitPercent) return false;
  ClearResultLines();
  // Relies on the defend action being left in place after the turn. 100 becomes 50, or 25 with a
  // strong defence.
  if (target.Action.Kind == TLcfgUnitActItem::kBasic &&
      target.Action.Basic == TLcfgUnitActItem::kDefend)
    d /= target.StrongDefense() ? 4 : 2;
  d = std::min<int64_t>(d, 9999);
  if (target.IsMonster()) {
    GameSystem->PlaySystemSound(kSoundEnemyDamaged);
    static_cast<TLcfgMonsterItem&>(target).StartBlink();
  } else {
    if (d > 0) {
      target.AnimationTick = 0;
      // The present pose is kept before the hit pose replaces it.
      target.StanceMotion = static_cast<uint8_t>(target.Motion);
      target.Motion = 8;
    }
    GameSystem->PlaySystemSound(kSoundAllyDamaged);
  }
  if (d >= 0) target.LoseHp(static_cast<int>(d), true);
  // Set after LoseHp, so that this duration is the one that holds.
  target.PopupTimer = popupTimer;
  // Healing has a draw of its own, made only for a negative amount, and does not raise a battler
  // who is down.
  if (d < 0 && Random(100) < hitPercent && target.Hp > 0)
    target.GainHp(static_cast<int>(std::min<int64_t>(-d, 9999)));
  if (target.Hp == 0)
    KillEffect(target);
  else if (Random(10) < cureChance)
    CureByDamage(target);
  return true;
}

// True if the target has the condition in the end, also when it had it before. The chance is
// lowered by the target's rank and then by armour: 50 at a rate of 60 gives 30, and a guard of 50
// leaves 15. Both divisions drop their fraction.
bool TLcfBattleScene::InflictCondition(TLcfgUnitItem& target, int condition, int64_t chance) {
  if (target.HasCondition(condition)) return true;
  const TLcfStatusItem* record = DataBase ? DataBase->Status.FindItem(condition) : nullptr;
  if (!record) return false;
  const int rank = target.ConditionRank(condition);
  if (rank >= 0 && rank <= 4) chance = chance * record->Rates[rank] / 100;
  // 64 bits: a chance and a rate from the file multiply past 32.
  if (Random(100) >= chance * (100 - int64_t{target.ArmorConditionGuard(condition)}) / 100)
    return false;
  target.AddCondition(condition);
  // The battler may not have taken the condition, so the outcome is checked instead of assumed.
  if (!target.HasCondition(condition)) return false;
  ClearResultLines();
  // A condition can bring the target to 0 HP, which needs the same effect as a fall through
  // damage.
  if (target.Hp == 0) KillEffect(target);
  return true;
}

bool TLcfBattleScene::CureCondition(TLcfgUnitItem& target, int condition, int64_t chance) {
  // The draw comes before the test of the condition: replays rely on the number of draws.
  if (Random(100) >= chance || !target.HasCondition(condition)) return false;
  target.RemoveCondition(condition);
  return true;
}

void TLcfBattleScene::KillEffect(TLcfgUnitItem& battler) {
  if (battler.IsMonster()) {
    GameSystem->PlaySystemSound(kSoundEnemyDefeated);
    static_cast<TLcfgMonsterItem&>(battler).StartFade();
  }
  // A hero's dead pose follows from its conditions.
}

// Every condition the battler has gets its own draw against its chance to go when hit. Ids start
// at 1.
void TLcfBattleScene::CureByDamage(TLcfgUnitItem& battler) {
  if (!DataBase) return;
  for (int i = 1; i <= DataBase->Status.Count(); ++i) {
    if (!battler.HasCondition(i)) continue;
    const TLcfStatusItem* c = DataBase->Status.FindItem(i);
    if (c && Random(100) < c->HitRemoveChance) battler.RemoveCondition(i);
  }
}

// Shows the name of a monster's action before it happens, for 10 to 40 frames. The wait runs
// frames, so the battle may end in here.
void TLcfBattleScene::MonsterWord(const char* word) {
  SetLine(0, word);
  BattleWait(10, 40);
  HideMessage();
}

// One hit, and a second one for a double attack. The second waits for the first animation and is
// dropped if the target fell or the monster's action was cleared in the meantime.
void TLcfBattleScene::MonsterAttackTarget(TLcfgMonsterItem& monster, TLcfgUnitItem& target,
                                          int animationTarget) {
  if (target.IsAlive()) NormalHit(monster, target, false);
  if ((monster.WeaponDoubleAttack() || monster.Action.Basic == TLcfgUnitActItem::kDoubleAttack) &&
      target.IsAlive() && monster.Action.Kind != TLcfgUnitActItem::kNone) {
    WaitForAnimation(true);
    GamePlayer->StartHeroAnimation(1, AnimationMirror(monster, false) != 0, animationTarget);
    NormalHit(monster, target, false);
  }
}

void TLcfBattleScene::WaitForAnimation(bool heroSide) {
  // The limit keeps an animation that does not end from stopping the battle.
  for (int n = 0; n < kAnimationWaitLimit; ++n) {
    const bool playing = heroSide ? GamePlayer->AnimationPlaying : GameMonsters->AnimationPlaying;
    if (!playing) return;
    RunFrame();
  }
}

// Number of strikes in one attack. Hits in the weapon's data counts those beyond the first: a
// combo of 2 with Hits 1 gives 2 * (1 + 1) = 4, and a weapon that attacks twice makes it 8. The
// total is capped at kStrikeLimit.
int TLcfBattleScene::StrikeTotal(const TLcfgPlayerItem& hero) {
  int combo = 1;
  const TLcfBattleCMDItem* command =
      DataBase ? DataBase->Battle.Commands.FindItem(hero.ComboCommand) : nullptr;
  // A combo applies only if the command just given is the combo's own and its type is 0, 1 or 2.
  if (hero.LastCommand == hero.ComboCommand && command && command->Type >= 0 && command->Type <= 2)
    combo = hero.ComboCount;
  // A combo count or hit number from the data that would make no strike still makes one.
  combo = std::max(combo, 1);
  const TLcfItemItem* weapon = hero.HandWeapon();
  const TLcfCBADataItem* setting = weapon ? weapon->WeaponAnimations.FindItem(hero.Id()) : nullptr;
  const int64_t hits = setting ? std::max(setting->Hits, 0) : 0;
  int64_t total = combo * (hits + 1);
  if (hero.WeaponDoubleAttack()) total *= 2;
  return static_cast<int>(std::min<int64_t>(total, kStrikeLimit));
}

// A hero strikes several times with a wait after each; a monster hits its target or a whole side
// under one animation. If no living target can be found at the start, nothing happens.
void TLcfBattleScene::StartAttack(TLcfgUnitItem& actor) {
  if (!ResolveTarget(actor)) return;
  TLcfgUnitActItem& a = actor.Action;
  if (actor.IsHero()) {
    // The strikes follow one another at the pace of the attack pose.
    auto& hero = static_cast<TLcfgPlayerItem&>(actor);
    hero.CurrentHand = hero.FirstHand();
    const int total = StrikeTotal(hero);
    for (int s = 0; s < total; ++s) {
      // Resolved again before each strike, so that the remaining ones go to the next living target
      // when the first falls, and stop when nobody is left.
      if (!ResolveTarget(hero)) break;
      if (a.TargetMode == TLcfgUnitActItem::kAllMonsters) {
        for (int i = 0; i < GameMonsters->Count(); ++i)
          if (GameMonsters->ItemAt(i)->IsAlive()) NormalHit(hero, *GameMonsters->ItemAt(i), true);
      } else if (TLcfgUnitItem* target = SingleTarget(hero)) {
        NormalHit(hero, *target, true);
      }
      BattleWait(kStrikeFrames, kStrikeFrames);
      // The wait ran frames in which the hero himself may have dropped out.
      if (hero.Incapacitated()) break;
    }
    return;
  }
  auto& monster = static_cast<TLcfgMonsterItem&>(actor);
  // The animation is told a hero's position, -1 for the whole party, or -2 when the target is
  // among the monsters.
  const int animationTarget = a.TargetMode == TLcfgUnitActItem::kOneHero     ? a.TargetIndex
                              : a.TargetMode == TLcfgUnitActItem::kAllHeroes ? -1
                                                                             : -2;
  GameSystem->PlaySystemSound(kSoundEnemyAttack);
  GamePlayer->StartHeroAnimation(1, AnimationMirror(monster, false) != 0, animationTarget);
  switch (a.TargetMode) {
    case TLcfgUnitActItem::kOneHero:
      if (TLcfgUnitItem* target = SingleTarget(monster))
        MonsterAttackTarget(monster, *target, animationTarget);
      break;
    case TLcfgUnitActItem::kAllHeroes:
      for (int i = 0; i < PartyCount(); ++i)
        MonsterAttackTarget(monster, *HeroAt(i), animationTarget);
      break;
    case TLcfgUnitActItem::kAllMonsters:
      for (int i = 0; i < GameMonsters->Count(); ++i)
        MonsterAttackTarget(monster, *GameMonsters->ItemAt(i), animationTarget);
      break;
    case TLcfgUnitActItem::kOneMonster:
      if (TLcfgUnitItem* target = SingleTarget(monster))
        MonsterAttackTarget(monster, *target, animationTarget);
      break;
    default:
      break;
  }
  BattleWait(kStrikeFrames, kStrikeFrames);
}

// The monster leaves first, so CollectRewards passes it over. Each living hero then takes the
// attack minus half his defence: 120 against 80 gives 80, before the variation. The result is not
// allowed below 0, which would heal.
void TLcfBattleScene::SelfDestruct(TLcfgMonsterItem& monster) {
  monster.Present = 0;
  GameSystem->PlaySystemSound(kSoundEnemyDefeated);
  monster.StartVanish();
  for (int i = 0; i < PartyCount(); ++i) {
    TLcfgPlayerItem& hero = *HeroAt(i);
    if (!hero.IsAlive()) continue;
    MessageLineStart = 1;
    ClearResultLines();
    const int64_t d =
        std::max<int64_t>(0, int64_t{monster.EffectiveAttack()} - hero.EffectiveDefense() / 2);
    DealDamage(hero, Vary(d), 128, 10, 100);
  }
  BattleWait(kStrikeFrames, kStrikeFrames);
}

// A hero's attempt decides for the whole party through TryEscape; if it fails, his turn becomes a
// wait. A monster simply leaves, and no longer being present it gives no reward.
void TLcfBattleScene::RunAway(TLcfgUnitItem& battler) {
  if (battler.IsHero()) {
    if (!TryEscape()) {
      battler.Action.Basic = TLcfgUnitActItem::kWait;
      battler.Motion = 15;
    }
    return;
  }
  GameSystem->PlaySystemSound(kSoundEscape);
  battler.Present = 0;
  static_cast<TLcfgMonsterItem&>(battler).StartFade();
}

// Carries out a basic action. Monsters announce theirs with a word first; heroes show a pose
// instead. Observing and self-destruction do nothing for a hero.
void TLcfBattleScene::DoBasicAction(TLcfgUnitItem& actor) {
  TLcfgUnitActItem& a = actor.Action;
  if (a.Kind != TLcfgUnitActItem::kBasic) return;
  const bool hero = actor.IsHero();
  switch (a.Basic) {
    case TLcfgUnitActItem::kAttack:
      StartAttack(actor);
      break;
    case TLcfgUnitActItem::kDoubleAttack:
      if (!hero) MonsterWord("Double Attack");
      StartAttack(actor);
      break;
    // Nothing is stored here: the protection comes from DealDamage, which sees this action on the
    // target.
    case TLcfgUnitActItem::kDefend:
      if (hero)
        actor.Motion = 10;
      else
        MonsterWord("Defend");
      break;
    case TLcfgUnitActItem::kObserve:
      if (!hero) MonsterWord("Observe Battle");
      break;
    case TLcfgUnitActItem::kChargeUp:
      if (!hero) MonsterWord("Charge Up");
      // Kept until the battler's next hit, where NormalHit doubles the damage.
      actor.Charged = 1;
      break;
    case TLcfgUnitActItem::kSelfDestruct:
      if (!hero) {
        MonsterWord("Self-Destruct");
        SelfDestruct(static_cast<TLcfgMonsterItem&>(actor));
      }
      break;
    case TLcfgUnitActItem::kEscape:
      if (!hero) {
        MonsterWord("Escape");
        // Surrounded monsters have nowhere to run.
        if (Formation() == 3) {
          // Becomes a wait, so the monster stays present and can still be fought for its reward.
          a.Basic = TLcfgUnitActItem::kWait;
          break;
        }
      }
      RunAway(actor);
      break;
    case TLcfgUnitActItem::kWait:
      actor.Motion = 17;
      break;
    case TLcfgUnitActItem::kChangeRow:
      if (hero) {
        auto& h = static_cast<TLcfgPlayerItem&>(actor);
        h.Motion = 11;
        // Switches between 0 and 1; ApplyRowChange then acts on the request.
        h.RequestedRow = (h.RequestedRow + 1) % 2;
        h.ApplyRowChange(false);
      }
      break;
    default:
      break;
  }
}

// Marks the outcome as soon as it is certain and starts the countdown; the result itself comes
// from CommonUpdate. Once something is pending it does nothing. Defeat is tested before victory,
// so if both sides are down the party has lost.
void TLcfBattleScene::CheckBattleOver() {
  if (ResultState != 0 || DefeatPending || VictoryPending) return;
  bool present = false, allDown = true;
  for (int i = 0; i < PartyCount(); ++i) {
    present |= HeroAt(i)->Present != 0;
    allDown &= HeroAt(i)->Incapacitated();
  }
  // Nobody of the party is present, which includes an empty party: the battle ends as escaped at
  // once. FinishBattle throws, so the tests below are not reached.
  if (!present) FinishBattle(kBattleEscaped);
  if (allDown) {
    DefeatPending = true;
    EndCountdown = kEndCountdown;
    return;
  }
  if (GameMonsters->AliveCount() == 0) {
    VictoryPending = true;
    EndCountdown = kEndCountdown;
    MonsterWindow.RefreshList();
  }
}

// Adds up what the monsters still marked present give. Those that ran away or destroyed themselves
// are not. The sums are kept in 64 bits and cut to the largest 32-bit value. Drops are drawn here,
// so it must be called once per victory.
TLcfBattleScene::TRewards TLcfBattleScene::CollectRewards() {
  TRewards r;
  int64_t exp = 0, gold = 0;
  for (int i = 0; i < GameMonsters->Count(); ++i) {
    const TLcfgMonsterItem& m = *GameMonsters->ItemAt(i);
    if (!m.Present) continue;
    // A negative reward from the data gives nothing; it never takes.
    exp += std::max(0, m.ExpReward());
    gold += std::max(0, m.GoldReward());
    if (m.DropItem() > 0 && m.DropRate() >= Random(100)) r.drops.push_back(m.DropItem());
  }
  r.exp = static_cast<int32_t>(std::min<int64_t>(exp, std::numeric_limits<int32_t>::max()));
  r.gold = static_cast<int32_t>(std::min<int64_t>(gold, std::numeric_limits<int32_t>::max()));
  return r;
}

// Shows the collected lines in pages of up to four and waits until each page is closed: six lines
// make one page of four and one of two. The frames run here also update the message, which is what
// lets it close. The pool is empty afterwards.
void TLcfBattleScene::ShowMessagePool() {
  if (!MessagePool || !GameMessage) return;
  while (MessagePool->Count() > 0) {
    GameSystem->FaceAllowed = 0;
    GameMessage->Begin();
    while (MessagePool->Count() > 0 && GameMessage->LineCount() < 4)
      GameMessage->AddLine(MessagePool->TakeFirst());
    while (GameMessage->IsVisible())
      RunFrame();
  }
  HideMessage();
}

void TLcfBattleScene::Victory() {
  // Set before anything waits. The frames below run CommonUpdate again, which would otherwise find
  // the victory still pending and start it anew.
  ResultState = 2;
  GameSystem->PlayMusic(GameSystem->GetMusic(kMusicBattleEnd));
  BattleWait(30, 30);
  HideMessage();
  // Collected once and used for both the messages and the rewards, so that what is shown is what
  // is given.
  const TRewards rewards = CollectRewards();
  if (MessagePool) {
    MessagePool->Clear();
    MessagePool->Add(Word(kWordVictory) + "\\|");
    if (rewards.exp > 0)
      MessagePool->Add(std::to_string(rewards.exp) + "\x01" + Word(kWordExpGained) + "\\.");
    if (rewards.gold > 0)
      MessagePool->Add(Word(kWordGoldFound1) + "\x01" + std::to_string(rewards.gold) +
                       Word(kWordMoneyUnit) + Word(kWordGoldFound2) + "\\.");
    for (int item : rewards.drops)
      if (const TLcfItemItem* record = DataBase->Item.FindItem(item))
        MessagePool->Add(record->Name + Word(kWordItemFound) + "\\.");
  }
  ShowMessagePool();
  // Every hero still alive gets the full experience; it is not divided among them.
  for (int i = 0; i < PartyCount(); ++i)
    if (HeroAt(i)->Hp > 0) HeroAt(i)->GainExp(rewards.exp, true);
  GamePartyInfo->GainGold(rewards.gold);
  for (int item : rewards.drops)
    GamePartyInfo->GainItem(item, 1);
  // A second round shows lines that came into the pool while the rewards were given.
  ShowMessagePool();
  FinishBattle(kBattleWon);
}

void TLcfBattleScene::Defeat() {
  // As in Victory, set first so that the frames below do not enter Defeat again.
  ResultState = 1;
  GameSystem->PlayMusic(GameSystem->GetMusic(kMusicGameOver));
  BattleWait(60, 60);
  HideMessage();
  if (MessagePool) {
    MessagePool->Clear();
    MessagePool->Add(Word(kWordDefeat));
  }
  ShowMessagePool();
  FinishBattle(kBattleLost);
}

// A first strike makes the escape certain, though the draw is made all the same. Each failure adds
// 10 to the chance for later attempts: 30, then 40, then 50.
bool TLcfBattleScene::TryEscape() {
  if (Random(100) < EscapeChance || Setup.PartyFirstStrike) {
    for (int i = 0; i < PartyCount(); ++i)
      HeroAt(i)->Action.Kind = TLcfgUnitActItem::kNone;
    Flee();
    return true;
  }
  SetLine(0, Word(kWordEscapeFailed));
  BattleWait(10, 30);
  HideMessage();
  EscapeChance += 10;
  return false;
}

// Only starts the escape: heroes still standing take the pose and the state changes. The next
// Update waits a moment and finishes the battle.
void TLcfBattleScene::Flee() {
  GameSystem->PlaySystemSound(kSoundEscape);
  State = kEscaping;
  for (int i = 0; i < PartyCount(); ++i)
    if (!HeroAt(i)->Incapacitated()) HeroAt(i)->Motion = 16;
}

// The one way out of a battle. It stores the result, hides and resets the scene, chooses the next
// one and throws ELcfBattleEnd on every path, so no code behind a call to it runs.
void TLcfBattleScene::FinishBattle(int result) {
  LastResult = result;
  // Stored before the scene is reset, for whoever asked for the result in the setup.
  if (Setup.ResultTarget.IsSet()) Setup.ResultTarget.Store(result);
  // Goes through all heroes of GamePlayer, not only the party, so members who left during the
  // battle are covered too.
  for (int i = 0; i < GamePlayer->Count(); ++i)
    GamePlayer->ItemAt(i)->EndBattle();
  // The transition needs the battle still intact, so it comes before the reset.
  if (GameDraw) HideScene(GameSystem->GetTransition(kTransBattleEndHide));
  Reset();
  // After the reset, which puts it to 0. With 3, CommonUpdate neither checks the outcome nor
  // updates the battle windows in the frames that may still follow.
  ResultState = 3;
  if (GameScreen) GameScreen->StopFlash();
  // A test battle has no map to return to and counts for nothing.
  if (BattleTestMode) {
    BattleWait(30, 30);
    GameSystem->Scene = kSceneGameOver;
    throw ELcfBattleEnd();
  }
  // A lost battle means game over unless the setup has a branch for defeat, or the battle was not
  // started by an event and the database lets play go on.
  if (result == kBattleLost && !Setup.DefeatBranch &&
      (Setup.StartedByEvent || DataBase->Battle.DefeatContinues == 0)) {
    GameSystem->Scene = kSceneGameOver;
    throw ELcfBattleEnd();
  }
  GamePartyInfo->CountBattle();
  if (result == kBattleWon) GamePartyInfo->CountVictory();
  if (result == kBattleEscaped) GamePartyInfo->CountEscape();
  if (result == kBattleLost) GamePartyInfo->CountDefeat();
  GameSystem->Scene = kSceneMap;
  // Changed in a copy, so the remembered music keeps its own fade.
  TLcfMusic music = GameSystem->BeforeBattleMusic;
  music.FadeIn = 0;
  GameSystem->PlayMusic(music);
  throw ELcfBattleEnd();
}

// The order of the calls is the stacking: later windows cover earlier ones, and the target cursor
// comes on top.
void TLcfBattleScene::DrawWindows(TOrvaneBoard& board) {
  if (!GameSystem || !GameSystem->Graphic) return;
  StatusWindow.Draw(board);
  PartyWindow.Draw(board);
  TargetWindow.Draw(board);
  MonsterWindow.Draw(board);
  const TLcfgPlayerItem* cursorHero = HeroAt(StatusWindow.Index);
  // In layout 2 the commands are left out while the cursor is on a hero in auto battle.
  if (!(BattleLayout() == 2 && cursorHero && cursorHero->AutoBattleNow)) CommandWindow.Draw(board);
  // The message gives way to the list of the selected monster's conditions during the target
  // choice.
  if (!(TargetSelecting && MonsterWindow.SelectedHasConditions())) MessageWindow.Draw(board);
  if (GameMessage && GameMessage->IsVisible()) GameMessage->Draw(board);
  if (!TargetSelecting) return;
  MonsterWindow.DrawConditions(board);
  // No cursor while nothing is left to choose.
  if (const TLcfgMonsterItem* m = GameMonsters->MonsterAt(MonsterWindow.SelectedSlot())) {
    // Centred on the monster: its left edge plus half its width. The values are kept in members.
    TargetCursorX = m->X + m->HalfWidth();
    TargetCursorY = m->Y;
    GameSystem->Graphic->DrawBattleCursorA(board, TargetCursorX, TargetCursorY,
                                           MonsterWindow.TickCount);
  }
}

// Draws either the single picture, cut to 320 pixels in width, or the terrain layers from back to
// front. Screen effects are applied to the sheets before drawing, and an empty sheet is passed
// over.
void TLcfBattleScene::DrawBackdrop(TOrvaneBoard& board, int shakeX, int shakeY) {
  if (!Layered) {
    if (BackdropSheet.Width() == 0) return;
    if (GameScreen) GameScreen->ApplyTo(BackdropSheet);
    board.Draw(shakeX, shakeY, BackdropSheet,
               TRect::Sized(0, 0, std::min(BackdropSheet.Width(), 320), BackdropSheet.Height()));
    return;
  }
  for (TLcfgPanorama* layer : {&BackdropLayer1, &BackdropLayer2}) {
    if (layer == &BackdropLayer2 && !Layer2Shown) break;
    if (layer->Sheet().Width() == 0) continue;
    if (GameScreen) GameScreen->ApplyTo(layer->Sheet());
    // One cell more on every side than the screen holds, so a small shift does not bare the edge.
    for (int y = -1; y <= 15; ++y)
      for (int x = -1; x <= 20; ++x)
        layer->DrawCell(board, x, y, shakeY, shakeX);
  }
}

// Draws both sides in one order, by ascending key, so that battlers lower on the screen cover
// those behind them. Popups follow in a second pass and are not covered by any battler.
void TLcfBattleScene::DrawBattlers(TOrvaneBoard& board, int shakeX, int shakeY) {
  // The index is a slot for a monster but an id for a hero, who is translated back to his position
  // when drawn.
  struct TOrder {
    int index, key;
    bool hero;
  };
  std::vector<TOrder> order;
  for (int i = 0; i < GameMonsters->Count(); ++i)
    if (GameMonsters->ItemAt(i)->IsVisible())
      order.push_back({i, GameMonsters->ItemAt(i)->DrawOrderKey(), false});
  for (int i = 0; i < PartyCount(); ++i)
    order.push_back({HeroAt(i)->Id(), HeroAt(i)->Y + 24, true});
  // Equal keys: the larger index is drawn first.
  std::stable_sort(order.begin(), order.end(), [](const TOrder& a, const TOrder& b) {
    return a.key != b.key ? a.key < b.key : a.index > b.index;
  });
  for (const TOrder& o : order) {
    if (o.hero) {
      if (TLcfgPlayerItem* hero = HeroAt(PositionOf(o.index)))
        hero->DrawBattler(board, shakeX, shakeY);
    } else {
      GameMonsters->ItemAt(o.index)->DrawMonster(board, shakeX, shakeY);
    }
  }
  for (const TOrder& o : order) {
    TLcfgUnitItem* unit = o.hero ? static_cast<TLcfgUnitItem*>(HeroAt(PositionOf(o.index)))
                                 : GameMonsters->ItemAt(o.index);
    if (unit) unit->DrawPopup(board, shakeX, shakeY);
  }
}

// Back to front on a black board: backdrop, battlers, windows. The shake moves the first two but
// not the windows.
void TLcfBattleScene::Draw() {
  TOrvaneBoard& board = GameDraw->Board();
  board.FillRect(board.BoundsRect(), 0, 0, 0);
  const int sx = GameScreen ? GameScreen->ShakeX : 0, sy = GameScreen ? GameScreen->ShakeY : 0;
  DrawBackdrop(board, sx, sy);
  DrawBattlers(board, sx, sy);
  DrawWindows(board);
}

// Registers a section that reads the live scene whenever a dump is taken, also outside a battle,
// hence the tests for a missing party or missing monsters. Queue entries are written as "hero:"
// with the id or "monster:" with the slot, matching the names in the battlers list.
void TLcfBattleScene::RegisterDump() {
  RegisterStateSection("battle", [this](nlohmann::json& j) {
    j["GroupId"] = Setup.GroupId;
    j["Formation"] = Formation();
    j["EscapeAllowed"] = Setup.EscapeAllowed;
    j["DefeatBranch"] = Setup.DefeatBranch;
    j["PartyFirstStrike"] = Setup.PartyFirstStrike;
    j["StartedByEvent"] = Setup.StartedByEvent;
    j["State"] = State;
    j["ResultState"] = ResultState;
    j["EndCountdown"] = EndCountdown;
    j["DefeatPending"] = DefeatPending;
    j["VictoryPending"] = VictoryPending;
    j["EscapeChance"] = EscapeChance;
    j["ReadyHeroes"] = ReadyHeroes;
    nlohmann::json queue = nlohmann::json::array();
    for (const TQueued& q : ActionQueue)
      queue.push_back(q.hero ? "hero:" + std::to_string(q.heroId)
                             : "monster:" + std::to_string(q.slot));
    j["ActionQueue"] = queue;
    j["RunEvents"] = RunEvents;
    j["MonstersMayAct"] = MonstersMayAct;
    j["Hold"] = Hold;
    j["LastTargetMode"] = LastTargetMode;
    j["LastTargetIndex"] = LastTargetIndex;
    j["LastActorId"] = LastActorId;
    j["CurrentHeroIndex"] = CurrentHeroIndex;
    j["TargetSelecting"] = TargetSelecting;
    j["PageRunning"] = PageRunning();
    j["Layered"] = Layered;
    nlohmann::json windows;
    auto place = [&](const char* name, const TLcfWindow& w) {
      windows[name] = {{"visible", w.IsVisible()},
                       {"X", w.X},
                       {"Y", w.Y},
                       {"Width", w.Width},
                       {"Height", w.Height},
                       {"Index", w.Index},
                       {"Active", w.Active},
                       {"Focused", w.Focused}};
    };
    place("status", StatusWindow);
    place("target", TargetWindow);
    place("party", PartyWindow);
    place("command", CommandWindow);
    place("monster", MonsterWindow);
    place("message", MessageWindow);
    windows["message"]["Lines"] = MessageWindow.Lines;
    windows["monster"]["SlotList"] = MonsterWindow.SlotList;
    windows["command"]["HeroId"] = CommandWindow.HeroId;
    windows["status"]["CancelRequest"] = StatusWindow.CancelRequest;
    j["windows"] = windows;
    j["BattleTurn"] = GamePartyInfo ? GamePartyInfo->BattleTurn : 0;
    j["lastResult"] = LastResult;
    j["battleCount"] = BattleCount;
    nlohmann::json battlers = nlohmann::json::array();
    auto add = [&](const TLcfgUnitItem& u, const std::string& who) {
      battlers.push_back({{"who", who},
                          {"Hp", u.Hp},
                          {"Gauge", u.Gauge},
                          {"ActionPending", u.ActionPending},
                          {"Kind", u.Action.Kind},
                          {"Basic", u.Action.Basic},
                          {"TurnCount", u.TurnCount},
                          {"Motion", u.Motion}});
    };
    for (int i = 0; i < PartyCount(); ++i)
      add(*HeroAt(i), "hero:" + std::to_string(HeroAt(i)->Id()));
    if (GameMonsters)
      for (int i = 0; i < GameMonsters->Count(); ++i)
        add(*GameMonsters->ItemAt(i), "monster:" + std::to_string(i));
    j["battlers"] = battlers;
  });
}

}  // namespace velkor
