// TLcfgCharacter: the base of everything that stands and walks on a map (events, the hero,
// vehicles): grid position, steps and jumps, facing and the walking animation, flash, collision
// between characters and the interpreter of move routes.
#pragma once

#include <cstdint>
#include <string>

#include "data/Catalog.h"
#include "data/LD_MoveRoute.h"
#include "graphics/GR_ChipSet.h"

namespace velkor {

class TOrvaneBoard;
class TLcfCharSetGraphic;

// Directions: the four straight ones are also the facings.
enum : int {
  kDirUp = 0,
  kDirRight = 1,
  kDirDown = 2,
  kDirLeft = 3,
  kDirUpRight = 4,
  kDirDownRight = 5,
  kDirDownLeft = 6,
  kDirUpLeft = 7,
};

// Tile offsets of a direction 0..7.
int DirectionDx(int direction);
int DirectionDy(int direction);

// What drawing a character reads besides the character: where, with which sheets, and the
// screen's shake, colour and animation clock.
struct TCharacterCanvas {
  TOrvaneBoard* Board = nullptr;
  TLcfCharSetGraphic* CharSets = nullptr;
  TLcfChipSetGraphic* Tiles = nullptr;
  int ShakeX = 0, ShakeY = 0;
  TScreenColor Screen;
  int32_t FrameCount = 0;
};

class TLcfgCharacter : public TCatalogItem {
 public:
  // The frame tables, by speed 1..6 and frequency 1..8 (values outside are clamped).
  static int WalkStep(int speed);
  static int JumpStep(int speed);
  static int StepAnimFrames(int speed);
  static int StandAnimFrames(int speed);
  static int SpinFrames(int speed);
  static int WaitBase(int frequency);
  static int ClampFrequency(int64_t frequency);
  static int ClampSpeed(int64_t speed);
  // No source tile: a jump's target is checked for entering only.
  static constexpr int kNoSource = INT32_MIN;

  explicit TLcfgCharacter(int32_t id = 0) : TCatalogItem(id) { Clear(); }

  uint8_t Active;
  int32_t MapId, X, Y;
  uint8_t MoveDirection;  // 0..7
  uint8_t Facing;         // 0..3
  int32_t AnimFrame;      // 0..3, 1 and 3 the middle pose
  int32_t Transparency;   // 0..7
  int32_t RemainingStep;  // 1/256 tile still to cover
  int32_t MoveFrequency;  // 1..8
  uint8_t Layer;          // 0 below, 1 same level as, 2 above the hero
  uint8_t OverlapForbidden;
  uint8_t AnimType;  // 0..5
  uint8_t FacingLocked;
  int32_t MoveSpeed;  // 1..6
  TLcfMoveRoute ForcedRoute;
  int32_t ForcedActive;
  int32_t ForcedIndex;
  uint8_t ForcedDone;
  uint8_t Hidden;
  uint8_t ThroughSetting;
  uint8_t AnimPaused;
  uint8_t Through;
  int32_t StopCount;
  int32_t AnimCount;
  int32_t WaitLimit;
  uint8_t Jumping;
  int32_t JumpFromX, JumpFromY;
  uint8_t Processing;
  uint8_t Flying;
  std::string GraphicName;  // empty: a tile graphic
  int32_t GraphicIndex;
  uint8_t UpdatedThisFrame;
  int32_t FlashRed, FlashGreen, FlashBlue;
  double FlashLevel;
  int32_t FlashFrames;
  int32_t SavedFrequency = 2;  // before the forced route; not saved

  void DescribeFields(TCatalogFields& f) override;
  void Clear() override;

  // The virtual operations, in the order the hero and vehicles override them.
  virtual bool IsNearView() const;
  virtual bool CollidesWith(const TLcfgCharacter& other, bool alsoLayer1) const;
  virtual bool CanStep(int fromX, int fromY, int toX, int toY);
  // True when the step began.
  virtual bool StepToward(int direction);
  virtual void AdvanceStep(int amount);
  virtual void Animate();
  // By default only the forced route moves the character.
  virtual void DecideMovement();
  virtual void UpdateFacing();
  virtual void SetGraphic(const std::string& name, int index);
  virtual void SetPosition(int mapId, int x, int y);
  virtual void Update();
  virtual void Draw(const TCharacterCanvas& canvas);

  // The id a passability question ignores: the event id for events, 0 for the others.
  virtual int EventId() const { return 0; }

  bool Stepping() const { return RemainingStep > 0; }
  bool Jump(int x, int y);
  // The straight direction to a tile, the shorter way across a seam.
  int DirectionToward(int x, int y) const;
  void FaceToward(int x, int y) { MoveDirection = static_cast<uint8_t>(DirectionToward(x, y)); }
  void TurnLeft();
  void TurnRight();
  void TurnAround();
  void TurnRandomLeftRight();
  void FaceRandom();
  void FaceHero();
  void FaceAwayFromHero();

  void SetMoveRoute(const TLcfMoveRoute& route, int frequency, bool repeat, bool skip);
  void EndMoveRoute();
  void SetFlash(int red, int green, int blue, double level, int frames);
  // Runs a route from the index until it waits, steps or comes back to where it began.
  void RunRoute(const TLcfMoveRoute& route, int32_t& index, bool forced);

  // Screen point (bottom centre of the tile) in 64 bits, and clamped far off screen for use.
  int64_t ScreenX64() const;
  int64_t ScreenY64() const;
  int ScreenX() const;
  int ScreenY() const;
  int JumpHeight() const;
  int TerrainId() const;
  int BushDepth() const;

 protected:
  void AfterRead(TCatalogReader& r) override;
  // The sheet or tile at a screen foot point; without ownFlash the character's flash is left
  // out.
  void DrawAt(const TCharacterCanvas& canvas, int x, int y, bool ownFlash = true);
  // Puts the character on a tile; the events keep the map's tile index up to date.
  void MoveTo(int x, int y);
  virtual void Moved(int oldX, int oldY) {
    (void)oldX;
    (void)oldY;
  }

 private:
  bool StepDirection(int direction);
  bool CanStepDiagonal(int dx, int dy, int toX, int toY);
  // Executes one command; returns false for a refused step without skip-if-blocked.
  void RunCommand(const TLcfMoveRoute& route, int32_t& index);
  void JumpCommand(const TLcfMoveRoute& route, int32_t& index);
  int HeroDirection(bool away) const;
  int64_t AxisScreen(int32_t tile, int32_t jumpFrom, int stepSign, int32_t scroll, int foot,
                     bool loops, int size) const;
};

// The passability bit of the direction between two neighbour tiles (0 down, 1 left, 2 right,
// 3 up, 4 none or diagonal), the shorter way across a seam.
int PassDirectionBit(int fromX, int fromY, int toX, int toY);

}  // namespace velkor
