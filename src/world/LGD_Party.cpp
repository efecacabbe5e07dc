/*
 * Moves the party's figure over the map and keeps the map's scroll in step with it. DecideMovement
 * settles what the hero does at rest: a forced route, a pending encounter, a requested menu, then
 * the keys. A step that begins goes through StepToward, which also applies the terrain, and
 * AdvanceStep scrolls the map along with it. The hero's position, the map's scroll and the view
 * offset belong together: position * 256 minus scroll gives the hero's place in the view, so code
 * that changes one of them has to keep the others matching.
 */
#include "world/LGD_Party.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "battle/LGD_Player.h"
#include "data/GameData.h"
#include "data/LD_DataBase.h"
#include "data/LD_Map.h"
#include "data/LD_MapTree.h"
#include "graphics/LGD_Screen.h"
#include "shell/MultiInput.h"
#include "shell/Settings.h"
#include "world/LGD_CommonEvent.h"
#include "world/LGD_Event.h"
#include "world/LGD_Map.h"
#include "world/LGD_PartyInfo.h"
#include "world/LGD_System.h"
#include "world/LS_Field.h"

namespace velkor {

TLcfgParty* GameParty = nullptr;

namespace {

constexpr int kSoundDecisionSlot = kSoundDecision;

// The hero's direction keys (keypad layout: 2 down, 4 left, 6 right, 8 up).
int HeldDirection() {
  if (!GameInput) return -1;
  switch (GameInput->Direction) {
    case 2:
      return kDirDown;
    case 4:
      return kDirLeft;
    case 6:
      return kDirRight;
    case 8:
      return kDirUp;
    default:
      return -1;
  }
}

bool Pressed(int button) {
  return GameInput && GameInput->IsPressed(button);
}

// A difference on a looping axis the shorter way round.
int64_t Around(int64_t d, bool loops, int size) {
  if (!loops || size <= 0) return d;
  const int64_t span = int64_t{size} * 256;
  d %= span;
  if (d < 0) d += span;
  // A difference over half the span is shorter the other way: on a looping map 20 tiles wide the
  // span is 5120, and 4864 (19 tiles ahead) becomes -256, one tile back. Exactly half stays
  // positive.
  if (d * 2 > span) d -= span;
  return d;
}

}  // namespace

void TLcfgParty::DescribeFields(TCatalogFields& f) {
  TLcfgCharacter::DescribeFields(f);
  f.Byte(101, "Boarding", Boarding, 0);
  f.Byte(102, "Aboard", Aboard, 0);
  f.Int(103, "VehicleKind", VehicleKind, 0);
  f.Byte(104, "Leaving", Leaving, 0);
  f.Int(105, "SavedSpeed", SavedSpeed, kWalkSpeed);
  f.Byte(108, "MenuRequested", MenuRequested, 0);
  f.Byte(111, "CameraFollows", CameraFollows, 1);
  f.Int(112, "ViewX", ViewX, TLcfgMap::kHeroViewX);
  f.Int(113, "ViewY", ViewY, TLcfgMap::kHeroViewY);
  f.Int(114, "ViewTargetX", ViewTargetX, TLcfgMap::kHeroViewX);
  f.Int(115, "ViewTargetY", ViewTargetY, TLcfgMap::kHeroViewY);
  f.Int(121, "PanStep", PanStep, 16);
  f.Int(124, "EncounterTotal", EncounterTotal, 0);
  f.Byte(125, "EncounterPending", EncounterPending, 0);
  f.Int(131, "MapSerial", MapSerial, 0);
  f.Int(132, "DatabaseSerial", DatabaseSerial, 0);
}

void TLcfgParty::Clear() {
  TLcfgCharacter::Clear();
  // Set after the base's Clear, so the walking speed holds whatever the base has put there.
  MoveSpeed = kWalkSpeed;
}

// A saved pan step below 1 would never arrive.
void TLcfgParty::AfterRead(TCatalogReader& r) {
  TLcfgCharacter::AfterRead(r);
  PanStep = std::max(PanStep, 1);
}

bool TPartyFieldView::HasItem(int itemId) const {
  return info_.HasItem(itemId);
}

bool TPartyFieldView::HasMember(int heroId) const {
  return info_.HasMember(heroId);
}

int TPartyFieldView::TimerSeconds(int timer) const {
  return info_.TimerSeconds(timer);
}

// Graphics and position ---------------------------------------------------------------------

void TLcfgParty::RefreshGraphic() {
  const TLcfgPlayerItem* leader = GamePartyInfo ? GamePartyInfo->Member(0) : nullptr;
  if (!leader) {
    TLcfgCharacter::SetGraphic(std::string(), 0);
    // Without a leader the flags of an earlier one must not stay behind.
    Transparency = 0;
    return;
  }
  TLcfgCharacter::SetGraphic(leader->EffectiveCharSetName(), leader->EffectiveCharSetIndex());
  Transparency = leader->EffectiveCharSetFlags();
}

void TLcfgParty::ResetPose() {
  AnimFrame = 1;
  AnimCount = 0;
}

void TLcfgParty::SetPosition(int mapId, int x, int y) {
  // Worked out before the base call, because it compares with the map the hero stood on until now.
  // The loaded unit must match too; otherwise the map is loaded even for an equal id.
  const bool sameMap = mapId == MapId && GameMap && GameMap->Unit && GameMap->Unit->Id() == mapId;
  TLcfgCharacter::SetPosition(mapId, x, y);
  EncounterTotal = 0;
  MenuRequested = 0;
  if (GameMap) {
    if (sameMap) {
      // The hero's place on the map less its place in the view: x 20 with a ViewX of 2560 gives
      // 5120 - 2560 = 2560, ten tiles of scroll. The product is taken in 64 bits.
      GameMap->SetScrollX(int64_t{x} * 256 - ViewX);
      GameMap->SetScrollY(int64_t{y} * 256 - ViewY);
    } else {
      ResetPose();
      // Loading comes first, so that the scroll and the map tree's settings are applied to the new
      // map.
      GameMap->LoadMap(true);
      GameMap->SetScrollX(int64_t{x} * 256 - ViewX);
      GameMap->SetScrollY(int64_t{y} * 256 - ViewY);
      ApplyInheritance();
    }
  }
  RefreshGraphic();
}

// The map tree must be loaded before this is called. A missing start throws before anything about
// the hero has changed.
void TLcfgParty::MoveToStart() {
  const TLcfMapStartPosition& start = MapTree->StartPosition;
  if (start.MapId(0) <= 0) throw ELcfNotFound(kNoStartText);
  SetPosition(start.MapId(0), start.X(0), start.Y(0));
}

// Each setting looks up its own entry, so music, permissions and background may come from
// different ones. A setting without an entry stays as it was.
void TLcfgParty::ApplyInheritance() {
  if (!MapTree || !GameSystem) return;
  TLcfgSystem& system = *GameSystem;
  if (const TLcfMapTreeItem* e = MapTree->MusicEntry(MapId); e && e->MusicMode == kMusicPlay) {
    // Aboard a vehicle the map's music is only stored, so the music now playing goes on.
    if (Aboard)
      system.VehicleMapMusic = e->Music;
    else
      system.PlayMusic(e->Music);
  }
  const auto allowed = [&](const TLcfMapTreeItem* e, uint8_t TLcfMapTreeItem::*mode,
                           uint8_t& flag) {
    if (e) flag = e->*mode == kPermissionAllowed;
  };
  allowed(MapTree->TeleportEntry(MapId), &TLcfMapTreeItem::TeleportMode, system.TeleportAllowed);
  allowed(MapTree->EscapeEntry(MapId), &TLcfMapTreeItem::EscapeMode, system.EscapeAllowed);
  allowed(MapTree->SaveEntry(MapId), &TLcfMapTreeItem::SaveMode, system.SaveAllowed);
  if (const TLcfMapTreeItem* e = MapTree->BackdropEntry(MapId)) {
    // The entry names no terrain of its own: a named background goes with terrain 0.
    system.BattleBackgroundName = e->BackdropMode == kBackdropNamed ? e->BackdropName : "";
    system.BattleTerrain = 0;
  }
}

// Pan ---------------------------------------------------------------------------------------

int TLcfgParty::PanSpeedStep(int speed) {
  // The step doubles with each speed: 1 gives 4, 4 gives 32 and 6 gives 128, so speed 4 pans one
  // tile of 256 in 8 frames.
  return 2 << std::clamp(speed, 1, 6);
}

// Moves the target, not the view itself, so a pan ordered before the last one has arrived adds to
// it. An unknown direction leaves both target and step alone.
void TLcfgParty::Pan(int direction, int64_t tiles, int speed) {
  const int64_t d = tiles * 256;
  const auto move = [](int32_t& v, int64_t by) {
    // Repeated pans stop at half the 32-bit range instead of wrapping round.
    v = static_cast<int32_t>(std::clamp<int64_t>(v + by, INT32_MIN / 2, INT32_MAX / 2));
  };
  // The target is the hero's place on the screen, which moves against the pan: looking up puts the
  // hero lower, so Y grows.
  switch (direction) {
    case 0:
      move(ViewTargetY, d);
      break;
    case 1:
      move(ViewTargetX, -d);
      break;
    case 2:
      move(ViewTargetY, -d);
      break;
    case 3:
      move(ViewTargetX, d);
      break;
    default:
      return;
  }
  PanStep = PanSpeedStep(speed);
}

void TLcfgParty::PanReturn(int speed) {
  ViewTargetX = TLcfgMap::kHeroViewX;
  ViewTargetY = TLcfgMap::kHeroViewY;
  PanStep = PanSpeedStep(speed);
}

// Both axes move in the same frames, so the longer one decides, rounded up: 300 units at a step of
// 32 take (300 + 31) / 32 = 10 frames.
int TLcfgParty::PanFramesLeft() const {
  const int64_t step = std::max(PanStep, 1);
  const int64_t dx = std::llabs(int64_t{ViewTargetX} - ViewX);
  const int64_t dy = std::llabs(int64_t{ViewTargetY} - ViewY);
  return static_cast<int>((std::max(dx, dy) + step - 1) / step);
}

void TLcfgParty::MoveViewOffset() {
  if (!GameMap) return;
  const int step = std::max(PanStep, 1);
  // The last move is cut to what is left, so the target is never overshot: 40 units at a step of
  // 32 go as 32 and 8. The offset changes only when the scroll call reports success, which keeps
  // the hero's drawn place and the scroll paired.
  if (ViewX != ViewTargetX) {
    const int d =
        static_cast<int>(std::min<int64_t>(step, std::llabs(int64_t{ViewTargetX} - ViewX)));
    // The hero moves right on the screen while the map scrolls left, and the other way.
    if (ViewX < ViewTargetX ? GameMap->ScrollLeft(d) : GameMap->ScrollRight(d))
      ViewX += ViewX < ViewTargetX ? d : -d;
  }
  if (ViewY != ViewTargetY) {
    const int d =
        static_cast<int>(std::min<int64_t>(step, std::llabs(int64_t{ViewTargetY} - ViewY)));
    if (ViewY < ViewTargetY ? GameMap->ScrollUp(d) : GameMap->ScrollDown(d))
      ViewY += ViewY < ViewTargetY ? d : -d;
  }
}

// Steps -------------------------------------------------------------------------------------

bool TLcfgParty::CanStep(int fromX, int fromY, int toX, int toY) {
  return TLcfgCharacter::CanStep(fromX, fromY, toX, toY);
}

bool TLcfgParty::CollidesWith(const TLcfgCharacter& other, bool alsoLayer1) const {
  // The third vehicle never blocks the hero, on whichever layer it is.
  if (GameMap && GameMap->Vehicles[2] == &other) return false;
  return TLcfgCharacter::CollidesWith(other, alsoLayer1);
}

void TLcfgParty::SetGraphic(const std::string& name, int index) {
  TLcfgCharacter::SetGraphic(name, index);
}

void TLcfgParty::Draw(const TCharacterCanvas& canvas) {
  if (Aboard || Hidden) return;
  TLcfgCharacter::Draw(canvas);
}

void TLcfgParty::TerrainStep() {
  if (!DataBase || !GameMap) return;
  const TLcfGroundItem* ground = DataBase->Ground.FindItem(GameMap->TerrainAt(X, Y));
  if (!ground) return;
  bool damaged = false;
  if (ground->Damage != 0 && GamePartyInfo) {
    for (int i = 0; i < GamePartyInfo->MemberCount(); ++i) {
      TLcfgPlayerItem* hero = GamePartyInfo->Member(i);
      if (!hero) continue;
      if (ground->Damage > 0) {
        // A protected member does not set the damage flag, so a party protected throughout gets
        // neither the flash nor a sound reserved for damage.
        if (hero->NoTerrainDamage()) continue;
        hero->LoseHpNonFatal(ground->Damage);
        damaged = true;
      } else {
        // The most negative damage heals by its size without overflowing.
        hero->GainHp(static_cast<int>(std::min<int64_t>(-int64_t{ground->Damage}, INT_MAX)));
      }
    }
    if (damaged && GameScreen) GameScreen->SetFlash(31, 10, 10, 20, 6, 0);
  }
  // Healing ground does not count as damage here, so with StepSoundOnDamage set it stays silent.
  if (ground->StepSound.FileName != kSoundOff && (!ground->StepSoundOnDamage || damaged) &&
      GameSystem)
    GameSystem->PlaySound(ground->StepSound);
}

bool TLcfgParty::StepToward(int direction) {
  if (!TLcfgCharacter::StepToward(direction)) return false;
  // X and Y already name the new tile when a step begins, so the terrain acts at the start of the
  // step. Vehicle kind 3, the airship, is not touched by it.
  if (VehicleKind != 3) TerrainStep();
  return true;
}

// The view follows a walking step by this frame's amount on each axis the hero is off its
// place in the view, and a jump by the amount times the jump's distance.
void TLcfgParty::AdvanceStep(int amount) {
  // Both flags are read before the base call, which may end the step and change them.
  const bool forced = ForcedActive != 0;
  const bool wasJumping = Jumping != 0;
  if (CameraFollows && GameMap && RemainingStep > 0) {
    // How far the hero is from its place in the view. Scrolling needs this to have the sign of the
    // movement, so a hero walking right from the left edge, still left of its place, does not pull
    // the view along.
    const int64_t dx =
        Around(int64_t{X} * 256 - GameMap->ScrollX - ViewX, GameMap->LoopsH(), GameMap->Width());
    const int64_t dy =
        Around(int64_t{Y} * 256 - GameMap->ScrollY - ViewY, GameMap->LoopsV(), GameMap->Height());
    int64_t ax = amount, ay = amount;
    int sx = DirectionDx(MoveDirection), sy = DirectionDy(MoveDirection);
    if (Jumping) {
      // A jump covers both axes in the time of one step: 3 tiles right and 1 up scroll by three
      // times the amount and once the amount.
      const int64_t tx = int64_t{X} - JumpFromX, ty = int64_t{Y} - JumpFromY;
      sx = tx > 0 ? 1 : tx < 0 ? -1 : 0;
      sy = ty > 0 ? 1 : ty < 0 ? -1 : 0;
      ax = amount * std::llabs(tx);
      ay = amount * std::llabs(ty);
    }
    const int mx = static_cast<int>(std::min<int64_t>(ax, 1 << 20));
    const int my = static_cast<int>(std::min<int64_t>(ay, 1 << 20));
    if (sx > 0 && dx > 0) GameMap->ScrollRight(mx);
    if (sx < 0 && dx < 0) GameMap->ScrollLeft(mx);
    if (sy > 0 && dy > 0) GameMap->ScrollDown(my);
    if (sy < 0 && dy < 0) GameMap->ScrollUp(my);
  }
  // Comes after the scrolling, which still needs the state of the step under way.
  TLcfgCharacter::AdvanceStep(amount);
  if (RemainingStep == 0 && GameMap) {
    // A jump lands the view on whole tiles.
    if (wasJumping && CameraFollows) {
      GameMap->SetScrollX((int64_t{GameMap->ScrollX} + 128) / 256 * 256);
      GameMap->SetScrollY((int64_t{GameMap->ScrollY} + 128) / 256 * 256);
    }
    // Steps that began this frame under a forced route do not report to the map or the field.
    if (!forced) {
      GameMap->CheckHeroStepDone();
      if (GameField) GameField->HeroStepDone();
    }
  }
}

bool TLcfgParty::AutostartPending() const {
  if (CommonEvents)
    for (int i = 0; i < CommonEvents->Count(); ++i)
      if (CommonEvents->ItemAt(i)->WantsAutostart()) return true;
  if (GameMap)
    for (int i = 0; i < GameMap->Events.Count(); ++i)
      if (GameMap->Events.ItemAt(i)->StartRequested) return true;
  return false;
}

// The hero's decision, every frame it is not stepping. Boarding, vehicles and encounters have
// no part here yet; the message window is never open until it exists.
void TLcfgParty::DecideMovement() {
  // Runs before the interpreter test, so a running event can still move the hero by a route.
  RunRoute(ForcedRoute, ForcedIndex, true);
  if (GameInterpreter.IsMainRunning()) {
    MenuRequested = 0;
    return;
  }
  // A pending encounter or menu request is not cleared here; it waits until the hero is at rest.
  if (Processing || ForcedActive || Stepping()) return;
  if (EncounterPending) {
    EncounterPending = 0;
    if (GameField) GameField->BuildEncounter();
    return;
  }
  if (MenuRequested) {
    MenuRequested = 0;
    if (GameSystem) {
      MenuReturnScene = GameSystem->Scene;
      GameSystem->Scene = 1;
      GameSystem->PlaySystemSound(kSoundDecisionSlot);
    }
    ResetPose();
    return;
  }
  if (!GameMap) return;
  GameMap->StartHere(TLcfgEventItem::kEventTouch, false);
  // Without a direction or the decision key the rest changes nothing, so the look for pending
  // starts (over every event) is only made when there is something to hold back.
  const int direction = HeldDirection();
  if (direction < 0 && !Pressed(ibDecision)) return;
  if (AutostartPending()) return;
  // Through holds only for this one attempt: with the control key in test play the hero passes
  // obstacles, and the plain setting is put back right after.
  Through = ThroughSetting || (TestPlayMode && GameInput && GameInput->IsHeld(ibControl));
  const bool stepped = direction >= 0 && StepToward(direction);
  Through = ThroughSetting;
  if (stepped) {
    if (GamePartyInfo) {
      // Only steps taken from the keys are counted here and run the members' step effects; the
      // return below also means the decision key is not looked at in that frame.
      GamePartyInfo->CountStep();
      for (int i = 0; i < GamePartyInfo->MemberCount(); ++i)
        if (TLcfgPlayerItem* hero = GamePartyInfo->Member(i)) hero->StepEffect();
    }
    return;
  }
  if (direction >= 0) GameMap->CheckHeroBlocked();
  if (Pressed(ibDecision)) GameMap->CheckDecision();
}

// The cancel key only leaves a request; DecideMovement opens the menu once nothing of higher rank
// is in the way.
void TLcfgParty::Update() {
  TLcfgCharacter::Update();
  MoveViewOffset();
  if (Pressed(ibCancel) && GameSystem && GameSystem->MenuAllowed &&
      !GameInterpreter.IsMainRunning())
    MenuRequested = 1;
}

}  // namespace velkor
