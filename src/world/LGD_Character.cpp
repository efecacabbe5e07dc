/*
 * Moves, animates and draws one map character. Update works once until UpdatedThisFrame is
 * cleared: at rest it lets DecideMovement run the forced route, then it advances a running step
 * and animates. A step or jump puts X and Y on the target tile at once and sets RemainingStep to
 * 256; the screen methods work back from that to show the way. StopCount links the parts:
 * AdvanceStep zeroes it, Update counts it up at rest, RunRoute compares it with WaitLimit, and
 * Animate reads zero as walking.
 */
#include "world/LGD_Character.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/GameData.h"
#include "data/LD_ChipSet.h"
#include "data/LD_DataBase.h"
#include "data/LD_Ground.h"
#include "data/LD_Sound.h"
#include "graphics/GR_CharSet.h"
#include "pluginhost/Hooks.h"
#include "shell/FloorDivision.h"
#include "shell/Random.h"
#include "world/LGD_FieldLinks.h"
#include "world/LGD_Map.h"
#include "world/LGD_System.h"

namespace velkor {

namespace {

// Indexed by direction: 0 up, 1 right, 2 down, 3 left, then the diagonals 4 up-right, 5
// down-right, 6 down-left, 7 up-left. The turn tables and the route codes 0 to 7 rely on this
// order.
constexpr int kDx[8] = {0, 1, 0, -1, 1, 1, -1, -1};
constexpr int kDy[8] = {-1, 0, 1, 0, -1, 1, 1, -1};

// Indexed by speed - 1, in 1/256 tile per frame: at speed 1 a tile takes 256 / 4 = 64 frames, at
// speed 6 it takes 2.
constexpr int kWalkStep[6] = {4, 8, 16, 32, 64, 128};
constexpr int kJumpStep[6] = {8, 12, 16, 24, 32, 64};
constexpr int kStepAnim[6] = {12, 10, 8, 6, 5, 4};
constexpr int kStandAnim[6] = {16, 12, 10, 8, 7, 6};
constexpr int kSpin[6] = {24, 16, 12, 8, 6, 4};
// Indexed by frequency - 1: the frames StopCount must reach before the next route command. At
// frequency 8 there is no wait.
constexpr int kWaitBase[8] = {256, 128, 64, 32, 16, 8, 4, 0};

// Frame counters count up without overflowing (a saved counter may stand anywhere).
int32_t CountUp(int32_t v) {
  return v < std::numeric_limits<int32_t>::max() ? v + 1 : v;
}

// Stepping up to this many characters deep, each first updates the one standing on its target;
// deeper ones treat it as standing still, so a long line cannot exhaust the stack.
constexpr int kMaxStepDepth = 1500;
// Counts the updates nested through CanStep, across all characters together.
int stepDepth = 0;

// The screen point is clamped this far off the screen before it is used.
constexpr int64_t kFarOff = 1 << 20;

// On a looping axis a screen value is brought into −8 .. size + 8 (exclusive) by whole map
// sizes; values already inside stay, even where the range is longer than one size.
int64_t IntoLoopRange(int64_t v, int64_t size) {
  // Rounded up to whole sizes: with size 320, -20 becomes 300, while -8 stays.
  if (v < -8) v += (-8 - v + size - 1) / size * size;
  // With size 320 the upper limit is 328, so 330 becomes 10.
  if (v >= size + 8) v -= (v - size - 8) / size * size + size;
  return v;
}

// The shorter way between two positions on an axis: across the seam where the map loops.
int64_t AxisDelta(int64_t d, bool horizontal) {
  if (!GameMap) return d;
  const int size = horizontal ? GameMap->Width() : GameMap->Height();
  if (!(horizontal ? GameMap->LoopsH() : GameMap->LoopsV()) || size <= 0) return d;
  // On a looping axis 20 tiles long, a distance of 19 becomes -1. Exactly half, 10 or -10, comes
  // out as +10.
  d = FloorMod(d, size);
  return d * 2 > size ? d - size : d;
}

}  // namespace

// An unknown direction counts as down: 0 here and 1 in DirectionDy, as StepDirection also treats
// it.
int DirectionDx(int direction) {
  return direction >= 0 && direction < 8 ? kDx[direction] : 0;
}
int DirectionDy(int direction) {
  return direction >= 0 && direction < 8 ? kDy[direction] : 1;
}

// Takes 64 bits so that a caller can add or subtract 1 before clamping without overflow. The
// result less 1 is a valid index into the six-entry speed tables.
int TLcfgCharacter::ClampSpeed(int64_t speed) {
  return static_cast<int>(std::clamp<int64_t>(speed, 1, 6));
}
int TLcfgCharacter::ClampFrequency(int64_t frequency) {
  return static_cast<int>(std::clamp<int64_t>(frequency, 1, 8));
}
int TLcfgCharacter::WalkStep(int speed) {
  return kWalkStep[ClampSpeed(speed) - 1];
}
int TLcfgCharacter::JumpStep(int speed) {
  return kJumpStep[ClampSpeed(speed) - 1];
}
int TLcfgCharacter::StepAnimFrames(int speed) {
  return kStepAnim[ClampSpeed(speed) - 1];
}
int TLcfgCharacter::StandAnimFrames(int speed) {
  return kStandAnim[ClampSpeed(speed) - 1];
}
int TLcfgCharacter::SpinFrames(int speed) {
  return kSpin[ClampSpeed(speed) - 1];
}
int TLcfgCharacter::WaitBase(int frequency) {
  return kWaitBase[ClampFrequency(frequency) - 1];
}

// One description serves reading and writing; Reading() tells which is going on. SavedFrequency is
// not among the fields, so Clear and AfterRead derive it from MoveFrequency.
void TLcfgCharacter::DescribeFields(TCatalogFields& f) {
  f.Byte(1, "Active", Active, 1);
  // Position and speed are always written: their unwritten value is not their cleared one.
  f.Int(11, "MapId", MapId, 2147483647, 0);
  f.Int(12, "X", X, 2147483647, 0);
  f.Int(13, "Y", Y, 2147483647, 0);
  f.Fixed(21, "MoveDirection", &MoveDirection, 1);
  f.Fixed(22, "Facing", &Facing, 1);
  f.Int(23, "AnimFrame", AnimFrame, 1);
  f.Int(24, "Transparency", Transparency, 0);
  f.Int(31, "RemainingStep", RemainingStep, 0);
  f.Int(32, "MoveFrequency", MoveFrequency, 2);
  f.Fixed(33, "Layer", &Layer, 1);
  f.Byte(34, "OverlapForbidden", OverlapForbidden, 0);
  f.Fixed(35, "AnimType", &AnimType, 1);
  f.Byte(36, "FacingLocked", FacingLocked, 0);
  f.Int(37, "MoveSpeed", MoveSpeed, 2147483647, 3);
  // The route is left out while it is the cleared one (repeating, no commands).
  if (f.Reading() || ForcedRoute.Count() > 0 || !ForcedRoute.Repeat || ForcedRoute.Skip ||
      !ForcedRoute.OtherChunks.empty())
    f.Record(41, "ForcedRoute", ForcedRoute);
  f.Int(42, "ForcedActive", ForcedActive, 0);
  f.Int(43, "ForcedIndex", ForcedIndex, 0);
  f.Byte(44, "ForcedDone", ForcedDone, 0);
  f.Byte(46, "Hidden", Hidden, 0);
  f.Byte(47, "ThroughSetting", ThroughSetting, 0);
  f.Byte(48, "AnimPaused", AnimPaused, 0);
  f.Byte(51, "Through", Through, 0);
  f.Int(52, "StopCount", StopCount, 0);
  f.Int(53, "AnimCount", AnimCount, 0);
  f.Int(54, "WaitLimit", WaitLimit, 0);
  f.Byte(61, "Jumping", Jumping, 0);
  f.Int(62, "JumpFromX", JumpFromX, 0);
  f.Int(63, "JumpFromY", JumpFromY, 0);
  f.Byte(71, "Processing", Processing, 0);
  f.Byte(72, "Flying", Flying, 0);
  f.String(73, "GraphicName", GraphicName, true);
  f.Int(74, "GraphicIndex", GraphicIndex, 0);
  f.Byte(75, "UpdatedThisFrame", UpdatedThisFrame, 0);
  f.Int(81, "FlashRed", FlashRed, 100);
  f.Int(82, "FlashGreen", FlashGreen, 100);
  f.Int(83, "FlashBlue", FlashBlue, 100);
  f.Real(84, "FlashLevel", FlashLevel, 0);
  f.Int(85, "FlashFrames", FlashFrames, 0);
}

void TLcfgCharacter::Clear() {
  ClearFields();
  MoveDirection = kDirDown;
  Facing = kDirDown;
  Layer = 1;
  // Copied after ClearFields, so that it matches the cleared frequency.
  SavedFrequency = MoveFrequency;
}

// Saved values index the frame and direction tables: out-of-range ones are brought back.
void TLcfgCharacter::AfterRead(TCatalogReader& r) {
  TCatalogItem::AfterRead(r);
  if (MoveDirection > 7) MoveDirection = kDirDown;
  if (Facing > 3) Facing = kDirDown;
  // FloorMod also brings negative values into 0 to 3: -1 becomes 3.
  AnimFrame = static_cast<int32_t>(FloorMod(AnimFrame, 4));
  // A step is never longer than one tile of 256 units.
  RemainingStep = std::clamp(RemainingStep, 0, 256);
  MoveFrequency = ClampFrequency(MoveFrequency);
  MoveSpeed = ClampSpeed(MoveSpeed);
  SavedFrequency = MoveFrequency;
  FlashFrames = std::max(FlashFrames, 0);
  // A NaN or infinite level would not fade: the subtraction in Update cannot bring it back to a
  // finite number.
  if (!std::isfinite(FlashLevel)) FlashLevel = 0;
}

// Sets the tile without any check for walls or map edges, which is the caller's task. Moved is
// called only for a real change and after X and Y hold the new values.
void TLcfgCharacter::MoveTo(int x, int y) {
  const int oldX = X, oldY = Y;
  X = x;
  Y = y;
  if (oldX != x || oldY != y) Moved(oldX, oldY);
}

bool TLcfgCharacter::IsNearView() const {
  if (!hooks::CheckOnScreen(*this)) return true;
  const int64_t x = ScreenX64(), y = ScreenY64();
  // The 320x240 screen with a margin of 32 pixels on each side. The unclamped 64-bit point is
  // used, so far positions compare correctly.
  return x >= -32 && x <= 352 && y >= -32 && y <= 272;
}

bool TLcfgCharacter::CollidesWith(const TLcfgCharacter& other, bool alsoLayer1) const {
  // Flying or passing through on either side is enough to rule out a collision.
  if (!Active || !other.Active || Flying || other.Flying || Through || other.Through) return false;
  // Between two characters with an event id, one that forbids overlap blocks the other on any
  // layer.
  if (EventId() && other.EventId() && (OverlapForbidden || other.OverlapForbidden)) return true;
  return Layer == other.Layer || (alsoLayer1 && other.Layer == 1);
}

// Gives the number of the passability bit for a one-tile move: 0 down, 1 left, 2 right, 3 up.
// Anything else, such as a diagonal or no move, gives 4. On a looping map 20 wide, going from 19
// to 0 is one tile to the right, so 2.
int PassDirectionBit(int fromX, int fromY, int toX, int toY) {
  const int64_t dx = AxisDelta(int64_t{toX} - fromX, true),
                dy = AxisDelta(int64_t{toY} - fromY, false);
  if (dx == 0 && dy == 1) return 0;
  if (dx == -1 && dy == 0) return 1;
  if (dx == 1 && dy == 0) return 2;
  if (dx == 0 && dy == -1) return 3;
  return 4;
}

// Asks in turn whether the target is on the map, the source can be left, someone stands in the
// way, and the target can be entered. It is not a pure question: it may update other characters,
// which can move them. kNoSource as fromX means arriving without crossing an edge, as a jump does.
bool TLcfgCharacter::CanStep(int fromX, int fromY, int toX, int toY) {
  if (!GameMap || !GameMap->OnMap(toX, toY)) return false;
  if (Through) return true;
  bool alsoLayer1 = false;
  if (fromX != kNoSource) {
    const int bit = PassDirectionBit(fromX, fromY, toX, toY);
    if (!GameMap->Passable(fromX, fromY, EventId(), bit)) return false;
    // A tile event below the hero blocks what its own tile blocks, also for the hero's level.
    if (EventId() && Layer == 0 && GraphicName.empty() && bit < 4) {
      const int flags = GameMap->UpperFlags(GraphicIndex + int64_t{10000});
      // A clear bit means the character's own tile is closed in that direction.
      if (!(flags & (1 << bit))) alsoLayer1 = true;
    }
  }
  for (TLcfgCharacter* other : GameMap->CharactersAt(toX, toY)) {
    if (other == this) continue;
    // Giving the other its turn first lets it leave the target, so a row of characters can walk on
    // together. UpdatedThisFrame stops a circle of characters from updating each other endlessly.
    if (!other->UpdatedThisFrame && stepDepth < kMaxStepDepth) {
      // Counted back also when the update raises (a sheet that cannot be loaded).
      struct Deeper {
        Deeper() { ++stepDepth; }
        ~Deeper() { --stepDepth; }
      } deeper;
      other->Update();
    }
    // The position is compared again because the update may have moved the other one away.
    if (other->X == toX && other->Y == toY && CollidesWith(*other, alsoLayer1)) return false;
  }
  // The target is entered from the opposite side: a step right leaves by bit 2 and enters by bit
  // 1.
  const int back = fromX == kNoSource ? 4 : PassDirectionBit(toX, toY, fromX, fromY);
  return GameMap->Passable(toX, toY, EventId(), back);
}

// A diagonal is free when one of its two L-shaped ways is: first vertical then horizontal, else
// the other way round. Both halves of a way must pass. GameMap must be set, which StepDirection
// checks before calling.
bool TLcfgCharacter::CanStepDiagonal(int dx, int dy, int toX, int toY) {
  const int midVX = X, midVY = GameMap->WrapY(Y + dy);
  if (CanStep(X, Y, midVX, midVY) && CanStep(midVX, midVY, toX, toY)) return true;
  const int midHX = GameMap->WrapX(X + dx), midHY = Y;
  return CanStep(X, Y, midHX, midHY) && CanStep(midHX, midHY, toX, toY);
}

// Starts a one-tile step, or returns false. During a running step nothing changes, but when the
// way is blocked the character has already turned; a caller that does not want this must restore
// the direction and facing, as RunCommand does for skippable routes.
bool TLcfgCharacter::StepDirection(int direction) {
  if (RemainingStep != 0 || !GameMap) return false;
  if (direction < 0 || direction > 7) direction = kDirDown;
  MoveDirection = static_cast<uint8_t>(direction);
  UpdateFacing();
  const int dx = kDx[direction], dy = kDy[direction];
  // Added in 64 bits and clamped, so a position at the edge of the int range cannot overflow
  // before it is wrapped.
  const int toX =
      GameMap->WrapX(static_cast<int>(std::clamp<int64_t>(int64_t{X} + dx, INT32_MIN, INT32_MAX)));
  const int toY =
      GameMap->WrapY(static_cast<int>(std::clamp<int64_t>(int64_t{Y} + dy, INT32_MIN, INT32_MAX)));
  const bool ok = dx && dy ? CanStepDiagonal(dx, dy, toX, toY) : CanStep(X, Y, toX, toY);
  if (!ok) return false;
  // The tile counts as taken from this moment, which lets others see the target as occupied while
  // the step is still being shown.
  MoveTo(toX, toY);
  RemainingStep = 256;
  return true;
}

bool TLcfgCharacter::StepToward(int direction) {
  return StepDirection(direction);
}

void TLcfgCharacter::UpdateFacing() {
  if (FacingLocked) return;
  const int d = MoveDirection;
  if (d < 4) {
    Facing = static_cast<uint8_t>(d);
    return;
  }
  // A diagonal's two components: the vertical one and the horizontal one.
  const int vertical = kDy[d] < 0 ? kDirUp : kDirDown;
  const int horizontal = kDx[d] > 0 ? kDirRight : kDirLeft;
  // A diagonal keeps a facing that is one of its components. Otherwise the facing flips on its own
  // axis: moving up-right, left becomes right and down becomes up.
  if (Facing == vertical || Facing == horizontal) return;
  Facing = static_cast<uint8_t>(Facing == kDirUp || Facing == kDirDown ? vertical : horizontal);
}

int TLcfgCharacter::DirectionToward(int x, int y) const {
  const int64_t dx = AxisDelta(int64_t{x} - X, true), dy = AxisDelta(int64_t{y} - Y, false);
  const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  // The larger distance decides, and a tie goes to the vertical: 3 right and 3 down gives down. No
  // distance at all also gives down.
  if (ady < adx) return dx > 0 ? kDirRight : kDirLeft;
  return dy < 0 ? kDirUp : kDirDown;
}

// Takes the target before wrapping, since the way across a seam is worked out from it. A refused
// jump has already turned the character; JumpCommand undoes that where the route allows skipping.
bool TLcfgCharacter::Jump(int x, int y) {
  if (!GameMap) return false;
  const int toX = GameMap->WrapX(x), toY = GameMap->WrapY(y);
  // A jump on the spot keeps its direction and needs no landing check.
  if (toX != X || toY != Y) {
    MoveDirection = static_cast<uint8_t>(DirectionToward(x, y));
    if (!FacingLocked) Facing = MoveDirection;
    if (!CanStep(kNoSource, 0, toX, toY)) return false;
  }
  // The start in the target's frame: across a seam it lies off the map next to the target.
  JumpFromX = static_cast<int32_t>(int64_t{toX} - (int64_t{x} - X));
  // On a looping map 20 high, a jump from 19 to 21 lands on 1 and starts from 1 - 2 = -1, so the
  // arc covers two tiles and not eighteen.
  JumpFromY = static_cast<int32_t>(int64_t{toY} - (int64_t{y} - Y));
  Jumping = 1;
  RemainingStep = 256;
  MoveTo(toX, toY);
  return true;
}

// Turns by a quarter: straight directions stay straight and diagonals stay diagonal. The mask
// keeps the index inside the table. Only MoveDirection changes; the turn helper in RunCommand
// carries it over to Facing.
void TLcfgCharacter::TurnLeft() {
  static constexpr uint8_t kLeft[8] = {3, 0, 1, 2, 7, 4, 5, 6};
  MoveDirection = kLeft[MoveDirection & 7];
}
void TLcfgCharacter::TurnRight() {
  static constexpr uint8_t kRight[8] = {1, 2, 3, 0, 5, 6, 7, 4};
  MoveDirection = kRight[MoveDirection & 7];
}
void TLcfgCharacter::TurnAround() {
  static constexpr uint8_t kAround[8] = {2, 3, 0, 1, 6, 7, 4, 5};
  MoveDirection = kAround[MoveDirection & 7];
}
void TLcfgCharacter::TurnRandomLeftRight() {
  if (Random(2) == 0)
    TurnLeft();
  else
    TurnRight();
}
void TLcfgCharacter::FaceRandom() {
  MoveDirection = static_cast<uint8_t>(Random(4));
}
int TLcfgCharacter::HeroDirection(bool away) const {
  const TLcfgCharacter* hero = GameMap ? GameMap->Hero : nullptr;
  // Without a hero the direction stays as it is, also when asked for the way away from it.
  if (!hero) return MoveDirection;
  const int d = DirectionToward(hero->X, hero->Y);
  return away ? (d + 2) % 4 : d;
}
void TLcfgCharacter::FaceHero() {
  MoveDirection = static_cast<uint8_t>(HeroDirection(false));
}
void TLcfgCharacter::FaceAwayFromHero() {
  MoveDirection = static_cast<uint8_t>(HeroDirection(true));
}

void TLcfgCharacter::SetMoveRoute(const TLcfMoveRoute& route, int frequency, bool repeat,
                                  bool skip) {
  // Saved only when no forced route is running, so one route replacing another still ends with the
  // frequency from before the first.
  if (!ForcedActive) SavedFrequency = MoveFrequency;
  Processing = 0;
  ForcedRoute = route;
  ForcedRoute.Repeat = repeat;
  ForcedRoute.Skip = skip;
  ForcedIndex = 0;
  ForcedActive = 1;
  ForcedDone = 0;
  StopCount = 65535;  // the first command runs at once
  const int f = ClampFrequency(frequency);
  if (f != MoveFrequency) {
    // WaitLimit follows only when the frequency really changes.
    MoveFrequency = f;
    WaitLimit = WaitBase(f);
  }
  // An empty route ends at once, even a repeating one, and gives the frequency back.
  if (ForcedRoute.Count() == 0) EndMoveRoute();
}

void TLcfgCharacter::EndMoveRoute() {
  // Without this check a second call would set the frequency back to an outdated saved value.
  if (!ForcedActive) return;
  MoveFrequency = ClampFrequency(SavedFrequency);
  WaitLimit = WaitBase(MoveFrequency);
  ForcedActive = 0;
  ForcedDone = 0;
}

void TLcfgCharacter::SetFlash(int red, int green, int blue, double level, int frames) {
  FlashRed = red;
  FlashGreen = green;
  FlashBlue = blue;
  FlashLevel = std::isfinite(level) ? level : 0;
  FlashFrames = std::max(frames, 0);
}

void TLcfgCharacter::SetGraphic(const std::string& name, int index) {
  // Loaded before the fields change: if loading raises, the old graphic stays in place.
  if (GameMap && GameMap->CharSets && !name.empty()) GameMap->CharSets->Load(name);
  GraphicName = name;
  GraphicIndex = index;
}

void TLcfgCharacter::SetPosition(int mapId, int x, int y) {
  MapId = mapId;
  MoveTo(x, y);
  // Drops what is left of a step, so the character appears on the tile and does not glide in.
  RemainingStep = 0;
}

void TLcfgCharacter::DecideMovement() {
  RunRoute(ForcedRoute, ForcedIndex, true);
}

void TLcfgCharacter::Update() {
  if (!Active || UpdatedThisFrame) return;
  // Set before anything else, because DecideMovement can lead back here through another
  // character's CanStep.
  UpdatedThisFrame = 1;
  // A step begun here already makes its first advance below, in the same frame.
  if (RemainingStep == 0) DecideMovement();
  if (FlashFrames > 0) --FlashFrames;
  // Fades evenly to zero: a level of 30 with 3 frames goes 30 - 30/3 = 20, 20 - 20/2 = 10, 10 -
  // 10/1 = 0. With no frames left the level drops to 0 at once.
  FlashLevel -= FlashLevel / (std::max(FlashFrames, 0) + 1);
  if (RemainingStep > 0) {
    AdvanceStep(Jumping ? JumpStep(MoveSpeed) : WalkStep(MoveSpeed));
  } else if (ForcedActive) {
    // A forced route keeps counting also while the main interpreter runs.
    StopCount = CountUp(StopCount);
  } else if (!Processing &&
             (!GameInterpreter.IsMainRunning() || (GameSystem && GameSystem->MessageEventsMove))) {
    StopCount = CountUp(StopCount);
  } else if (StopCount == 0) {
    // Counting is held here, but 0 would still read as walking in Animate, so it moves on to 1.
    StopCount = 1;
  }
  Animate();
}

void TLcfgCharacter::AdvanceStep(int amount) {
  RemainingStep -= amount;
  // Not every amount divides 256: jumping with 12, the 22nd frame reaches -8 and is cut to 0.
  if (RemainingStep <= 0) {
    RemainingStep = 0;
    Jumping = 0;
    // When the last command was this step, the route ends on arrival. Left to RunRoute, it would
    // end only after the wait was over. ForcedDone stays 1 only for a repeating route, as
    // EndMoveRoute clears it.
    if (ForcedActive && ForcedIndex >= ForcedRoute.Count()) {
      ForcedDone = 1;
      ForcedIndex = 0;
      if (!ForcedRoute.Repeat) EndMoveRoute();
    }
  }
  StopCount = 0;
}

void TLcfgCharacter::Animate() {
  const int stepping = StepAnimFrames(MoveSpeed), standing = StandAnimFrames(MoveSpeed);
  switch (AnimType) {
    case 0:
    case 2:
      if (Jumping) break;
      // Standing on a middle pose, the count stops short of the change: it rests there.
      if (StopCount > 0 && (AnimFrame & 1))
        AnimCount = std::min(CountUp(AnimCount), std::max(AnimCount, stepping - 1));
      else
        AnimCount = CountUp(AnimCount);
      break;
    case 1:
    case 3:
      // These types count while standing too, so they step on the spot.
      if (!Jumping) AnimCount = CountUp(AnimCount);
      break;
    case 4:
      break;
    case 5:
      AnimCount = CountUp(AnimCount);
      break;
    default:
      break;
  }
  if (AnimType <= 3) {
    // StopCount chooses the limit: the shorter one while walking, the longer one at rest.
    if ((StopCount == 0 && AnimCount >= stepping) || (StopCount > 0 && AnimCount >= standing)) {
      AnimFrame = static_cast<int32_t>(FloorMod(int64_t{AnimFrame} + 1, 4));
      AnimCount = 0;
    }
    // In the air or paused, the character shows frame 1 and starts counting afresh afterwards.
    if (Jumping || AnimPaused) {
      AnimFrame = 1;
      AnimCount = 0;
    }
  } else if (AnimType == 5 && AnimCount >= SpinFrames(MoveSpeed)) {
    // Spinning changes only what is shown; MoveDirection stays, so steps still go the way they
    // were going.
    Facing = static_cast<uint8_t>((Facing + 1) % 4);
    AnimCount = 0;
  }
}

// Runs commands until one starts a movement or a wait, the route ends, or it has come round once.
// index belongs to the caller and is where the next call goes on.
void TLcfgCharacter::RunRoute(const TLcfMoveRoute& route, int32_t& index, bool forced) {
  if (forced && !ForcedActive) return;
  const int count = route.Count();
  // A saved index beyond the route would never be met again: it stands at the end.
  if (index < 0 || index > count) index = count;
  const int32_t begin = index;
  for (;;) {
    if (RemainingStep > 0 || StopCount < WaitLimit) return;
    if (index >= count) {
      if (forced) ForcedDone = 1;
      if (!route.Repeat) {
        if (forced) EndMoveRoute();
        return;
      }
      index = 0;
      // Keeps a repeating route of commands that take no time from looping forever: with two
      // switch commands begun at 0, the index goes 1, 2, back to 0, and the call ends.
      if (index == begin) return;
    }
    const int32_t before = index;
    RunCommand(route, index);
    if (forced && !ForcedActive) return;  // the command replaced or ended the route
    // An unchanged index means a blocked command that may not be skipped; it is tried again on a
    // later frame.
    if (index == before || index == begin) return;
  }
}

void TLcfgCharacter::RunCommand(const TLcfMoveRoute& route, int32_t& index) {
  const TLcfMoveRouteItem& c = *route.Command(index);
  const int base = WaitBase(MoveFrequency);
  // A started step moves the index on. A blocked one does so only with Skip, and then takes its
  // turn back; without Skip the character stays turned toward the obstacle.
  auto step = [&](int direction) {
    const uint8_t oldDirection = MoveDirection, oldFacing = Facing;
    const bool began = StepToward(direction);
    WaitLimit = base;
    if (began) {
      ++index;
    } else if (route.Skip) {
      MoveDirection = oldDirection;
      Facing = oldFacing;
      ++index;
    }
  };
  // Starts from Facing, so relative turns go by what is shown and a diagonal direction is left
  // behind. A turn waits half as long as a step, and clearing StopCount starts that wait.
  auto turn = [&](auto how) {
    MoveDirection = Facing;
    how();
    Facing = static_cast<uint8_t>(MoveDirection & 3);
    WaitLimit = base / 2;
    StopCount = 0;
    ++index;
  };
  switch (c.Code) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
      step(c.Code);
      break;
    case 8:
      step(Random(4));
      break;
    case 9:
      step(HeroDirection(false));
      break;
    case 10:
      step(HeroDirection(true));
      break;
    case 11: {
      // Going forward must not turn the character: MoveDirection may differ from Facing, and
      // StepDirection would adjust the facing to it.
      const uint8_t facing = Facing;
      step(MoveDirection);
      Facing = facing;
      break;
    }
    case 12:
    case 13:
    case 14:
    case 15:
      turn([&] { MoveDirection = static_cast<uint8_t>(c.Code - 12); });
      break;
    case 16:
      turn([&] { TurnRight(); });
      break;
    case 17:
      turn([&] { TurnLeft(); });
      break;
    case 18:
      turn([&] { TurnAround(); });
      break;
    case 19:
      turn([&] { TurnRandomLeftRight(); });
      break;
    case 20:
      turn([&] { FaceRandom(); });
      break;
    case 21:
      turn([&] { FaceHero(); });
      break;
    case 22:
      turn([&] { FaceAwayFromHero(); });
      break;
    case 23:
      // At frequency 3 the base is 64, so the wait is 64 / 2 + 20 = 52 frames.
      WaitLimit = base / 2 + 20;
      StopCount = 0;
      ++index;
      break;
    case 24:
      JumpCommand(route, index);
      break;
    case 26:
      FacingLocked = 1;
      ++index;
      break;
    case 27:
      // Animation types 2, 3 and 4 keep their facing locked; the command then only passes.
      if (AnimType != 2 && AnimType != 3 && AnimType != 4) FacingLocked = 0;
      ++index;
      break;
    case 28:
      MoveSpeed = ClampSpeed(int64_t{MoveSpeed} + 1);
      ++index;
      break;
    case 29:
      MoveSpeed = ClampSpeed(int64_t{MoveSpeed} - 1);
      ++index;
      break;
    case 30:
      // The present WaitLimit stays; the new frequency counts from the next step, turn, wait or
      // jump.
      MoveFrequency = ClampFrequency(int64_t{MoveFrequency} + 1);
      ++index;
      break;
    case 31:
      MoveFrequency = ClampFrequency(int64_t{MoveFrequency} - 1);
      ++index;
      break;
    case kMoveSwitchOn:
    case kMoveSwitchOff:
      // Moved on before the calls: if they raise, the command is not repeated, and if they set the
      // index anew, it is not raised by one afterwards.
      ++index;
      if (GameSystem) GameSystem->SetSwitch(c.Switch, c.Code == kMoveSwitchOn);
      if (GameMap) GameMap->RefreshPages();
      break;
    case kMoveChangeGraphic:
      ++index;
      SetGraphic(c.Name, c.Index);
      break;
    case kMovePlaySound:
      ++index;
      if (GameSystem) {
        TLcfSound sound;
        sound.FileName = c.SoundName;
        sound.Volume = c.Volume;
        sound.Tempo = c.Tempo;
        sound.Balance = c.Balance;
        GameSystem->PlaySound(sound);
      }
      break;
    case 36:
    case 37:
      ThroughSetting = Through = c.Code == 36;
      ++index;
      break;
    case 38:
    case 39:
      AnimPaused = c.Code == 38;
      ++index;
      break;
    case 40:
      // Held within 0 to 7.
      Transparency = std::min(Transparency + 1, 7);
      ++index;
      break;
    case 41:
      Transparency = std::max(Transparency - 1, 0);
      ++index;
      break;
    default:
      // Unknown codes are passed over, as is a 25 without its 24; standing still on one would
      // block the route for good.
      ++index;
      break;
  }
}

// Jump (24 … 25): the steps and turns between the two add up to the jump's target.
void TLcfgCharacter::JumpCommand(const TLcfMoveRoute& route, int32_t& index) {
  const int32_t at = index;
  ++index;
  int64_t dx = 0, dy = 0;
  // The heading of a walk that is only added up; the character does not turn. Codes 1, 11, 16, 11
  // go right, right, turn to down, down, which makes an offset of 2 across and 1 down.
  int direction = MoveDirection;
  const int count = route.Count();
  auto offset = [&](int d) {
    direction = d;
    dx += kDx[d & 7];
    dy += kDy[d & 7];
  };
  // Commands with no meaning for the offset, such as switches and sounds, have no effect between
  // the two ends.
  for (; index < count && route.Command(index)->Code != 25; ++index) {
    const int code = route.Command(index)->Code;
    if (code >= 0 && code <= 7)
      offset(code);
    else if (code == 8)
      offset(Random(4));
    else if (code == 9)
      offset(HeroDirection(false));
    else if (code == 10)
      offset(HeroDirection(true));
    else if (code == 11)
      offset(direction);
    else if (code >= 12 && code <= 15)
      direction = code - 12;
    else if (code == 16)
      direction = (direction & 3) == direction ? (direction + 1) % 4 : direction;
    else if (code == 17)
      direction = (direction & 3) == direction ? (direction + 3) % 4 : direction;
    else if (code == 18)
      direction = (direction & 3) == direction ? (direction + 2) % 4 : direction;
    else if (code == 19)
      direction = (direction + (Random(2) ? 1 : 3)) % 4;
    else if (code == 20)
      direction = Random(4);
    else if (code == 21)
      direction = HeroDirection(false);
    else if (code == 22)
      direction = HeroDirection(true);
  }
  if (index >= count) return;  // no end of the jump: nothing happens
  ++index;
  WaitLimit = WaitBase(MoveFrequency);
  const uint8_t oldDirection = MoveDirection, oldFacing = Facing;
  // Not wrapped here, because Jump needs the plain distance to find its starting point.
  const int toX = static_cast<int>(std::clamp<int64_t>(X + dx, INT32_MIN, INT32_MAX));
  const int toY = static_cast<int>(std::clamp<int64_t>(Y + dy, INT32_MIN, INT32_MAX));
  if (Jump(toX, toY)) return;
  if (route.Skip) {
    MoveDirection = oldDirection;
    Facing = oldFacing;
  } else {
    // Goes back to the start of the jump, so the whole offset, with its random parts and the
    // hero's position, is worked out anew on the next try.
    index = at;
  }
}

int64_t TLcfgCharacter::ScreenX64() const {
  // Without a map there is neither scroll nor looping. The point lies in the middle of the tile's
  // lower edge, hence 8 across here and 16 down in ScreenY64.
  if (!GameMap) return AxisScreen(X, JumpFromX, kDx[MoveDirection & 7], 0, 8, false, 0);
  return AxisScreen(X, JumpFromX, kDx[MoveDirection & 7], GameMap->ScrollX, 8, GameMap->LoopsH(),
                    GameMap->Width());
}

int64_t TLcfgCharacter::ScreenY64() const {
  if (!GameMap) return AxisScreen(Y, JumpFromY, kDy[MoveDirection & 7], 0, 16, false, 0);
  return AxisScreen(Y, JumpFromY, kDy[MoveDirection & 7], GameMap->ScrollY, 16, GameMap->LoopsV(),
                    GameMap->Height());
}

// One axis of the screen point: the tile, backed off along the step or between the jump's two
// ends, less the scroll, plus the foot offset, and on a looping axis into its range.
int64_t TLcfgCharacter::AxisScreen(int32_t tile, int32_t jumpFrom, int stepSign, int32_t scroll,
                                   int foot, bool loops, int size) const {
  int64_t v;
  if (Jumping) {
    const int64_t r = RemainingStep;
    // Runs in a straight line from start to target: from tile 4 to 6 with 128 left, (128 * 6 + 128
    // * 4) / 16 = 80, which is tile 5.
    v = ((256 - r) * tile + r * int64_t{jumpFrom}) / 16;
  } else {
    // A tile is 16 pixels or 256 step units. On tile 5 with 100 units left, moving right gives 80
    // - 7 = 73 and moving left 80 + 6 = 86.
    v = int64_t{tile} * 16;
    // Backing off to the left or up rounds up, to the right or down it rounds down.
    if (RemainingStep > 0 && stepSign > 0) v -= (RemainingStep + 15) / 16;
    if (RemainingStep > 0 && stepSign < 0) v += RemainingStep / 16;
  }
  v = v - scroll / 16 + foot;
  return loops && size > 0 ? IntoLoopRange(v, int64_t{size} * 16) : v;
}

// The clamp leaves room for Draw to add shake and map sizes in plain int.
int TLcfgCharacter::ScreenX() const {
  return static_cast<int>(std::clamp(ScreenX64(), -kFarOff, kFarOff));
}
int TLcfgCharacter::ScreenY() const {
  return static_cast<int>(std::clamp(ScreenY64(), -kFarOff, kFarOff));
}

int TLcfgCharacter::JumpHeight() const {
  if (!Jumping) return 0;
  const int d = std::abs(std::clamp(RemainingStep, 0, 256) - 128);
  // A parabola: 0 at both ends, where d is 128, and 16 pixels in the middle; with 64 units left,
  // 16 - 64 * 64 / 1024 = 12.
  return 16 - d * d / 1024;
}

int TLcfgCharacter::TerrainId() const {
  return GameMap ? GameMap->TerrainAt(X, Y) : 0;
}

int TLcfgCharacter::BushDepth() const {
  // Only a character on layer 1 with its feet on the ground sinks in.
  if (Jumping || Flying || Layer != 1 || !DataBase) return 0;
  const TLcfGroundItem* ground = DataBase->Ground.FindItem(TerrainId());
  return ground ? ground->BushDepth : 0;
}

// Draws at a given foot point and leaves the position alone. With ownFlash false the character's
// own flash is left out, though the screen's colours still apply.
void TLcfgCharacter::DrawAt(const TCharacterCanvas& canvas, int x, int y, bool ownFlash) {
  // Far off the board nothing shows; this also keeps huge positions out of the drawing.
  if (x < -64 || x > 384 || y < -64 || y > 320) return;
  if (!GraphicName.empty()) {
    if (!canvas.CharSets) return;
    TLcfCharSetGraphic& sheets = *canvas.CharSets;
    int sheet = sheets.IndexOf(GraphicName);
    if (sheet < 0) sheet = sheets.Load(GraphicName);
    TOrvaneSheet& s = sheets.SheetAt(sheet);
    // The sheet is shared by everyone drawn with it, so each character sets its own flash; a
    // saved level beyond the flash colour alone (32) shows as that.
    const int level =
        ownFlash ? static_cast<int>(std::lround(std::clamp(FlashLevel, 0.0, 32.0))) : 0;
    s.OwnColor.SetFlash(FlashRed, FlashGreen, FlashBlue, level, true);
    const TScreenColor& c = canvas.Screen;
    s.ScreenColor.SetAll(c.Red, c.Green, c.Blue, c.Gray, c.FlashRed, c.FlashGreen, c.FlashBlue,
                         c.FlashLevel, true);
    // Set for every draw, as the sheets are shared and would keep the previous character's value.
    sheets.Translucency = Transparency;
    sheets.DrawCharacter(*canvas.Board, x, y, sheet, GraphicIndex, Facing, AnimFrame & 3,
                         BushDepth());
    return;
  }
  // A tile graphic: an index outside the upper tiles draws nothing.
  if (!canvas.Tiles || GraphicIndex < 0 || GraphicIndex >= TLcfChipSetGraphic::kUpperTiles) return;
  canvas.Tiles->SetTranslucency(Transparency);
  // Moves from the foot point to the tile's upper left corner. The offset 10000 is the same
  // upper-tile numbering that CanStep uses.
  canvas.Tiles->DrawTile(*canvas.Board, x - 8, y - 16, 16, GraphicIndex + 10000, canvas.FrameCount);
  // Put back so that later drawing with these tiles is not translucent.
  canvas.Tiles->SetTranslucency(0);
}

void TLcfgCharacter::Draw(const TCharacterCanvas& canvas) {
  if (!Active || Hidden || !canvas.Board) return;
  const int x = ScreenX() + canvas.ShakeX;
  // The jump lifts only the picture; the tile used for collisions stays the target.
  const int y = ScreenY() + canvas.ShakeY - JumpHeight();
  DrawAt(canvas, x, y);
  if (!GameMap) return;
  const int w = GameMap->Width(), h = GameMap->Height();
  // Small looping maps show the character on the repeated copy of the map too.
  const bool copyH = GameMap->LoopsH() && w <= 21, copyV = GameMap->LoopsV() && h <= 16;
  // On a looping map 20 wide, a character at x = -4 is cut off at the left edge; the copy at 316
  // shows the other half. When both axes loop, the corner needs a copy too.
  if (copyH) DrawAt(canvas, x + w * 16, y);
  if (copyH && copyV) DrawAt(canvas, x + w * 16, y + h * 16);
  if (copyV) DrawAt(canvas, x, y + h * 16);
}

}  // namespace velkor
