/*
 * Gives a map event its behaviour by choosing one active page from the game state and then acting
 * on that page's settings. SelectPage copies the page's look, speed and layer into the character
 * fields, and drawing, updating and starting all stop while no page is active. Each update runs a
 * parallel script first and then the base update; DecideMovement turns the page's move type into
 * steps. Starting only raises StartRequested and Processing here, and SelectPage lowers both again
 * when the page changes or none fits.
 */
#include "world/LGD_Event.h"

#include "data/LD_Event.h"
#include "shell/Random.h"
#include "world/LGD_FieldLinks.h"
#include "world/LGD_Map.h"
#include "world/LGD_System.h"

namespace velkor {

namespace {

// Every flagged condition must hold, so a page with no flags always fits. Without GameSystem a
// switch condition fails, but a variable is compared as 0; without party queries the item, hero
// and timer conditions fail.
bool ConditionsHold(const TLcfEventCondition& c) {
  const uint8_t f = c.Flags;
  const TPartyQueries* party = GamePartyQueries;
  if ((f & TLcfEventCondition::kSwitchA) && !(GameSystem && GameSystem->GetSwitch(c.SwitchA)))
    return false;
  if ((f & TLcfEventCondition::kSwitchB) && !(GameSystem && GameSystem->GetSwitch(c.SwitchB)))
    return false;
  if ((f & TLcfEventCondition::kVariable) &&
      !CompareValues(GameSystem ? GameSystem->GetVariable(c.VariableId) : 0, c.VariableValue,
                     c.VariableOperator))
    return false;
  if ((f & TLcfEventCondition::kItem) && !(party && party->HasItem(c.ItemId))) return false;
  if ((f & TLcfEventCondition::kHero) && !(party && party->HasMember(c.HeroId))) return false;
  if ((f & TLcfEventCondition::kTimer1) && !(party && party->TimerSeconds(1) <= c.Timer1Seconds))
    return false;
  if ((f & TLcfEventCondition::kTimer2) && !(party && party->TimerSeconds(2) <= c.Timer2Seconds))
    return false;
  return true;
}

// A page's graphic direction outside the four facings counts as down.
uint8_t PageDirection(const TLcfEventPageItem& page) {
  return page.CharDirection < 4 ? page.CharDirection : 2;
}

}  // namespace

bool CompareValues(int32_t value, int32_t constant, int op) {
  switch (op) {
    case 0:
      return value == constant;
    case 1:
      return value >= constant;
    case 2:
      return value <= constant;
    case 3:
      return value > constant;
    case 4:
      return value < constant;
    case 5:
      return value != constant;
    // An unknown operator never matches, which keeps the page from being chosen.
    default:
      return false;
  }
}

void TLcfgEventItem::DescribeFields(TCatalogFields& f) {
  TLcfgCharacter::DescribeFields(f);
  f.Byte(101, "StartRequested", StartRequested, 0);
  f.Int(102, "PageRouteIndex", PageRouteIndex, 0);
  f.Byte(103, "StartedByDecision", StartedByDecision, 0);
  f.Record(108, "ParallelScript", ParallelScript);
}

void TLcfgEventItem::Clear() {
  TLcfgCharacter::Clear();
  MapEvent = nullptr;
  ActivePage = nullptr;
}

int TLcfgEventItem::ActivePageId() const {
  return ActivePage ? ActivePage->Id() : 0;
}

int TLcfgEventItem::Trigger() const {
  return ActivePage ? static_cast<int>(ActivePage->Trigger) : kNoTrigger;
}

int TLcfgEventItem::MoveType() const {
  return ActivePage ? ActivePage->MoveType : 0;
}

int TLcfgEventItem::DrawWaitLimit(bool forNewPage) const {
  const int base = WaitBase(MoveFrequency);
  // Move type 1 waits three to six fifths of the base: with base 40, a draw of 0 gives 24 and a
  // draw of 3 gives 48.
  if (MoveType() == 1) return (Random(4) + 3) * base / 5;
  if (forNewPage && MoveType() == 6) return base / 2;
  return base;
}

void TLcfgEventItem::SelectPage() {
  const TLcfEventPageItem* chosen = nullptr;
  if (MapEvent) {
    // The search goes from the last page down, so when several pages fit the later one wins.
    for (int i = MapEvent->Pages.Count() - 1; i >= 0 && !chosen; --i) {
      const TLcfEventPageItem* page = MapEvent->Pages.ItemAt(i);
      if (ConditionsHold(page->Condition)) chosen = page;
    }
  }
  if (!chosen) {
    StartRequested = 0;
    Processing = 0;
    ActivePage = nullptr;
    // With no page the event blocks nobody; the next chosen page puts Through back to
    // ThroughSetting.
    Through = 1;
    return;
  }
  // Staying on the same page must change nothing, or each refresh would cancel a pending start and
  // reset the facing.
  if (chosen == ActivePage) return;
  const TLcfEventPageItem* old = ActivePage;
  ActivePage = chosen;
  const TLcfEventPageItem& page = *chosen;
  StartRequested = 0;
  Processing = 0;
  GraphicName = page.CharName;
  GraphicIndex = page.CharIndex;
  const uint8_t direction = PageDirection(page);
  // A step under way keeps its direction. A standing event turns only if the new page's direction
  // or pattern differs from the old one's, so a turn made during play survives a change between
  // pages that look alike.
  if (RemainingStep == 0 &&
      (!old || PageDirection(*old) != direction || old->CharPattern != page.CharPattern)) {
    MoveDirection = direction;
    Facing = direction;
  }
  // The double remainder also brings negative patterns into 0..3: -1 becomes 3, and 5 becomes 1.
  if (page.AnimType == 4 || page.AnimType == 5)
    AnimFrame = static_cast<int32_t>(((page.CharPattern % 4) + 4) % 4);
  Transparency = page.Transparent ? 3 : 0;
  MoveFrequency = ClampFrequency(page.MoveFrequency);
  Layer = page.Layer;
  OverlapForbidden = page.OverlapForbidden;
  AnimType = page.AnimType;
  MoveSpeed = ClampSpeed(page.MoveSpeed);
  if (page.AnimType == 2 || page.AnimType == 3 || page.AnimType == 4) {
    FacingLocked = 1;
    Facing = direction;
  } else {
    FacingLocked = 0;
  }
  // This has to follow the assignments of ActivePage and MoveFrequency, since the draw reads both.
  WaitLimit = DrawWaitLimit(true);
  // A page with the same route commands carries on from the current index instead of beginning
  // again.
  if (!old || !old->MoveRoute.SameCodes(page.MoveRoute)) PageRouteIndex = 0;
  Through = ThroughSetting;
  if (GameInterpreter.ResetParallelEvent) GameInterpreter.ResetParallelEvent(*this);
}

bool TLcfgEventItem::Start() {
  // A second request is refused while the first is pending, so callers can ask repeatedly.
  if (!Active || !ActivePage || StartRequested) return false;
  // A script of only its end line has nothing to run.
  if (ActivePage->Script.Count() <= 1) return false;
  StartRequested = 1;
  Processing = 1;
  const int trigger = ActivePage->Trigger;
  const TLcfgCharacter* hero = GameMap ? GameMap->Hero : nullptr;
  // Only Facing turns to the hero; MoveDirection stays, so later movement keeps its course.
  if (trigger <= kEventTouch && !FacingLocked && ActivePage->AnimType != 5 && hero)
    Facing = static_cast<uint8_t>(DirectionToward(hero->X, hero->Y));
  return true;
}

void TLcfgEventItem::CheckTouchHere() {
  const TLcfgCharacter* hero = GameMap ? GameMap->Hero : nullptr;
  // This covers events below or above the hero, which can share the hero's tile; those on the same
  // level are handled by CheckBump.
  if (!hero || Trigger() != kEventTouch || Layer == 1 || hero->X != X || hero->Y != Y) return;
  if (GameInterpreter.IsMainRunning() || hero->ForcedActive) return;
  StopCount = 0;
  Start();
  StartedByDecision = 0;
}

void TLcfgEventItem::CheckBump() {
  const TLcfgCharacter* hero = GameMap ? GameMap->Hero : nullptr;
  if (!hero || Trigger() != kEventTouch || Layer != 1 || GameInterpreter.IsMainRunning()) return;
  // The tile ahead is wrapped before comparing, so a hero just across a map seam is found as well.
  const int toX = GameMap->WrapX(X + DirectionDx(MoveDirection));
  const int toY = GameMap->WrapY(Y + DirectionDy(MoveDirection));
  if (hero->X != toX || hero->Y != toY) return;
  if (Start()) StartedByDecision = 0;
}

void TLcfgEventItem::Draw(const TCharacterCanvas& canvas) {
  if (ActivePage) TLcfgCharacter::Draw(canvas);
}

void TLcfgEventItem::UpdateFacing() {
  if (!ActivePage || ActivePage->AnimType == 5) return;
  TLcfgCharacter::UpdateFacing();
}

bool TLcfgEventItem::StepToward(int direction) {
  const bool began = TLcfgCharacter::StepToward(direction);
  // A refused step is what reveals a bump, and as this method is virtual, steps asked for by the
  // base class are checked too.
  if (!began) CheckBump();
  return began;
}

void TLcfgEventItem::Update() {
  if (!Active || !ActivePage || UpdatedThisFrame) return;
  if (Trigger() == kParallel && GameInterpreter.RunParallelEvent) {
    GameInterpreter.RunParallelEvent(*this);
    // The script may have changed the page or the map.
    if (!ActivePage || UpdatedThisFrame) return;
  }
  TLcfgCharacter::Update();
}

void TLcfgEventItem::Moved(int oldX, int oldY) {
  // Only the object the map holds under this id may report a move; another object with the same id
  // would disturb the tile index.
  if (GameMap && GameMap->Events.FindItem(Id()) == this) GameMap->EventMoved(*this, oldX, oldY);
}

void TLcfgEventItem::DecideMovement() {
  if (!ActivePage) return;
  // The forced route goes first, because a step it begins ends this update's decisions below.
  RunRoute(ForcedRoute, ForcedIndex, true);
  if (Trigger() == kAutostart) {
    Start();
    StartedByDecision = 0;
  }
  if (Stepping()) return;
  CheckTouchHere();
  if (!ActivePage || Processing || ForcedActive || MoveType() == 0 || StopCount < WaitLimit) return;
  if (GameInterpreter.IsMainRunning() && !(GameSystem && GameSystem->MessageEventsMove)) return;
  const uint8_t before = MoveDirection;
  const int base = WaitBase(MoveFrequency);
  bool began = false;
  switch (MoveType()) {
    case 1: {
      // Draws 0-1 turn left, 2-3 right, 4 around, 5-7 go straight on, and 8-9 rest.
      const int r = Random(10);
      if (r <= 1)
        TurnLeft();
      else if (r <= 3)
        TurnRight();
      else if (r == 4)
        TurnAround();
      else if (r >= 8) {
        // A rest begins part way through the wait: with WaitLimit 40 and a draw of 30, only 10
        // counts remain.
        StopCount = Random(WaitLimit);
        return;
      }
      began = StepToward(MoveDirection);
      break;
    }
    case 2:
    case 3: {
      const bool vertical = MoveType() == 2;
      const int a = vertical ? kDirUp : kDirRight, b = vertical ? kDirDown : kDirLeft;
      const int fallback = vertical ? kDirDown : kDirRight;
      if (MoveDirection != a && MoveDirection != b) MoveDirection = static_cast<uint8_t>(fallback);
      began = StepToward(MoveDirection);
      // A blocked event holds its direction for a while before trying the other way: with base 40,
      // from a StopCount of 60.
      if (!began && StopCount >= base + 20) {
        TurnAround();
        began = StepToward(MoveDirection);
      }
      break;
    }
    case 4:
    case 5: {
      // Out of view the direction is always random. In view, 0 is random, 1 goes straight on, and
      // the other eight draws face the hero or turn away.
      const int r = IsNearView() ? Random(10) : 0;
      if (r == 0)
        FaceRandom();
      else if (r != 1 && MoveType() == 4)
        FaceHero();
      else if (r != 1)
        FaceAwayFromHero();
      began = StepToward(MoveDirection);
      break;
    }
    case 6:
      if (MapEvent) RunRoute(ActivePage->MoveRoute, PageRouteIndex, false);
      // The page's route keeps its own index and returns here, so the handling of refused steps
      // below does not apply to it.
      return;
    default:
      return;
  }
  if (!began) {
    // The new direction stays if the event was started, or once it has been stuck long enough (100
    // with base 40). Otherwise the attempt is undone, and StopCount is kept so that the next
    // update tries again.
    if (StartRequested || StopCount >= base + 60) {
      StopCount = 0;
    } else {
      MoveDirection = before;
      // Diagonal directions 4..7 are not facings, so they are never copied into Facing.
      if (!FacingLocked && before < 4) Facing = before;
    }
  } else {
    WaitLimit = DrawWaitLimit(false);
  }
}

TLcfgEventItem& TLcfgEvent::At(int index) const {
  TLcfgEventItem* e = ItemAt(index);
  // A negative index or a null item throws, so the returned reference always names an existing
  // event.
  if (index < 0 || !e) throw ELcfNotFound(TLcfgEventItem::kNotFoundText);
  return *e;
}

TLcfgEventItem& TLcfgEvent::Find(int32_t id) const {
  return Get(id);
}

void TLcfgEvent::RefreshPages() {
  for (int i = 0; i < Count(); ++i)
    ItemAt(i)->SelectPage();
}

}  // namespace velkor
