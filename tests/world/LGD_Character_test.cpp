#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "shell/Random.h"
#include "support/CatalogPopulate.h"
#include "support/WorldFixture.h"

namespace velkor {
namespace {

using testing::WorldFixture;

TLcfMoveRoute Route(std::vector<int> codes, bool repeat = false, bool skip = false) {
  TLcfMoveRoute r;
  for (int c : codes)
    r.Commands().push_back({.Code = c});
  r.Repeat = repeat;
  r.Skip = skip;
  return r;
}

// Frames until the character stands still again after a step or jump begun in the first.
int FramesToLand(TLcfgCharacter& c) {
  int frames = 0;
  while (c.Stepping() && frames < 1000) {
    c.UpdatedThisFrame = 0;
    c.Update();
    ++frames;
  }
  return frames;
}

TEST(Character, StepsAndJumpsTakeTheirTableFrames) {
  // A tile is 256; walking 4, 8, 16, 32, 64, 128 a frame; jumping 8, 12, 16, 24, 32, 64 a frame
  // (rounded up: 256 / 12 = 21.3 → 22, 256 / 24 = 10.7 → 11).
  const int walk[6] = {64, 32, 16, 8, 4, 2};
  const int jump[6] = {32, 22, 16, 11, 8, 4};
  for (int speed = 1; speed <= 6; ++speed) {
    WorldFixture w;
    w.hero.MoveSpeed = speed;
    w.hero.SetPosition(1, 5, 5);
    ASSERT_TRUE(w.hero.StepToward(kDirRight));
    EXPECT_EQ(w.hero.X, 6);
    EXPECT_EQ(FramesToLand(w.hero), walk[speed - 1]) << speed;
    ASSERT_TRUE(w.hero.Jump(8, 5));
    EXPECT_EQ(FramesToLand(w.hero), jump[speed - 1]) << speed;
    EXPECT_FALSE(w.hero.Jumping);
  }
}

TEST(Character, JumpHeightIsAParabolaOverTheJump) {
  TLcfgCharacter c;
  c.Jumping = 1;
  // 16 − (|r − 128|)² ÷ 1024: 16 − 0, 16 − 4096 ÷ 1024, 16 − 16384 ÷ 1024.
  for (auto [r, h] : {std::pair{128, 16}, {64, 12}, {0, 0}, {192, 12}}) {
    c.RemainingStep = r;
    EXPECT_EQ(c.JumpHeight(), h) << r;
  }
  c.Jumping = 0;
  c.RemainingStep = 128;
  EXPECT_EQ(c.JumpHeight(), 0);
}

TEST(Character, ScreenPointBacksOffAlongTheStep) {
  WorldFixture w(40, 30);
  w.map.ScrollX = 2304;  // 144 pixels
  TLcfgCharacter& c = w.hero;
  c.X = 10;
  // 10 × 16 − 144 + 8.
  EXPECT_EQ(c.ScreenX(), 24);
  c.RemainingStep = 100;
  c.MoveDirection = kDirRight;  // backing off to the left by 6.25, rounded up
  EXPECT_EQ(c.ScreenX(), 17);
  c.MoveDirection = kDirLeft;  // backing off to the right, rounded down
  EXPECT_EQ(c.ScreenX(), 30);
  c.MoveDirection = kDirUpLeft;
  EXPECT_EQ(c.ScreenX(), 30);
  // A jump from x 6 at r 64: ((192 × 10 + 64 × 6) ÷ 16) − 144 + 8 = 144 − 136 = 8.
  c.Jumping = 1;
  c.JumpFromX = 6;
  c.RemainingStep = 64;
  EXPECT_EQ(c.ScreenX(), 8);
  // The row: 5 × 16 − 0 + 16.
  c.Y = 5;
  c.JumpFromY = 5;
  EXPECT_EQ(c.ScreenY(), 96);
}

TEST(Character, ScreenPointOnLoopingMapsAndFarAway) {
  WorldFixture w(30, 15, 2);
  w.map.ScrollX = 0;
  w.hero.X = 29;  // 29 × 16 + 8 = 472 lies within −8 .. 488
  EXPECT_EQ(w.hero.ScreenX(), 472);
  w.map.ScrollX = 256 * 20;  // the view starts at pixel 320: 472 − 320 = 152
  EXPECT_EQ(w.hero.ScreenX(), 152);
  w.hero.X = 0;  // 0 − 320 + 8 = −312 → + 480 = 168
  EXPECT_EQ(w.hero.ScreenX(), 168);
  // A saved position at the end of the integers neither overflows nor shows.
  WorldFixture plain;
  plain.hero.X = 2147483647;
  plain.hero.Y = -2147483647;
  EXPECT_EQ(plain.hero.ScreenX64(), int64_t{2147483647} * 16 + 8);
  EXPECT_FALSE(plain.hero.IsNearView());
  EXPECT_EQ(plain.hero.ScreenX(), 1 << 20);
}

TEST(Character, DiagonalFacingTakesTheComponentOnTheOldAxis) {
  struct Case {
    int direction, facing, expected;
  } cases[] = {
      {kDirUpRight, kDirDown, kDirUp},   {kDirUpRight, kDirLeft, kDirRight},
      {kDirUpRight, kDirUp, kDirUp},     {kDirUpRight, kDirRight, kDirRight},
      {kDirDownRight, kDirUp, kDirDown}, {kDirDownRight, kDirLeft, kDirRight},
      {kDirDownLeft, kDirUp, kDirDown},  {kDirDownLeft, kDirRight, kDirLeft},
      {kDirUpLeft, kDirRight, kDirLeft}, {kDirUpLeft, kDirDown, kDirUp},
      {kDirLeft, kDirUp, kDirLeft},
  };
  for (const Case& c : cases) {
    TLcfgCharacter ch;
    ch.Facing = static_cast<uint8_t>(c.facing);
    ch.MoveDirection = static_cast<uint8_t>(c.direction);
    ch.UpdateFacing();
    EXPECT_EQ(ch.Facing, c.expected) << c.direction << " from " << c.facing;
  }
  TLcfgCharacter locked;
  locked.FacingLocked = 1;
  locked.MoveDirection = kDirUp;
  locked.UpdateFacing();
  EXPECT_EQ(locked.Facing, kDirDown);
}

TEST(Character, FaceTowardPrefersVerticalAndTakesTheShortWayRound) {
  WorldFixture w;
  w.hero.SetPosition(1, 10, 10);
  w.hero.FaceToward(13, 7);  // equal distances: up or down
  EXPECT_EQ(w.hero.MoveDirection, kDirUp);
  w.hero.FaceToward(14, 7);
  EXPECT_EQ(w.hero.MoveDirection, kDirRight);
  w.hero.FaceToward(10, 10);
  EXPECT_EQ(w.hero.MoveDirection, kDirDown);
  WorldFixture loops(30, 15, 2);
  loops.hero.SetPosition(1, 1, 5);
  loops.hero.FaceToward(28, 5);  // 27 to the right is 3 to the left across the seam
  EXPECT_EQ(loops.hero.MoveDirection, kDirLeft);
}

TEST(Character, DiagonalStepTakesEitherLShapedPath) {
  WorldFixture w;
  // From (5, 5) up-right to (6, 4): by (5, 4) or by (6, 5).
  auto block = [&](int x, int y) { w.unit.UpperLayer.SetTile(x, y, testing::kBlockUpper); };
  block(5, 4);
  w.hero.SetPosition(1, 5, 5);
  EXPECT_TRUE(w.hero.StepToward(kDirUpRight));
  EXPECT_EQ(w.hero.X, 6);
  EXPECT_EQ(w.hero.Y, 4);
  w.hero.SetPosition(1, 5, 5);
  block(6, 5);
  EXPECT_FALSE(w.hero.StepToward(kDirUpRight));
  EXPECT_EQ(w.hero.X, 5);
  EXPECT_EQ(w.hero.MoveDirection, kDirUpRight);  // a refused step still turns
  EXPECT_EQ(w.hero.Facing, kDirUp);
}

TEST(Character, OffMapAndUnlistedTilesBlock) {
  WorldFixture w(5, 5);
  w.hero.SetPosition(1, 4, 2);
  EXPECT_FALSE(w.hero.StepToward(kDirRight));
  w.unit.LowerLayer.SetTile(2, 2, 3500);  // between the animated tiles and the autotiles
  w.unit.LowerLayer.SetTile(3, 3, 5144);  // past the plain tiles
  EXPECT_FALSE(w.map.Passable(2, 2, 0, 4));
  EXPECT_FALSE(w.map.Passable(3, 3, 0, 4));
  EXPECT_EQ(w.map.TerrainAt(3, 3), 0);
  EXPECT_EQ(w.map.TerrainAt(9, 9), 0);
  EXPECT_FALSE(w.map.Passable(-1, 0, 0, 4));
  // Off the map a saved position keeps itself and nothing around it passes.
  w.hero.SetPosition(1, 2147483647, 3);
  EXPECT_FALSE(w.hero.StepToward(kDirLeft));
  EXPECT_EQ(w.hero.X, 2147483647);
}

TEST(Character, ForcedRouteWaitsAndTurnsByTheFrequency) {
  // At frequency 3 the base is 64: a wait lasts 64 ÷ 2 + 20 = 52 frames, a turn 32.
  auto framesBetween = [](int first) {
    WorldFixture w;
    w.hero.SetMoveRoute(Route({first, 13, 12}), 3, false, false);
    w.Frame();  // the first command runs at once
    int frames = 0;
    while (w.hero.Facing != kDirRight && frames < 500) {
      w.Frame();
      ++frames;
    }
    return frames;
  };
  EXPECT_EQ(framesBetween(23), 52);
  EXPECT_EQ(framesBetween(14), 32);
  // At frequency 8 the base is 0: the wait alone is left.
  WorldFixture w;
  w.hero.SetMoveRoute(Route({23, 13}), 8, false, false);
  w.Frame();
  int frames = 0;
  while (w.hero.Facing != kDirRight && frames < 500) {
    w.Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 20);
}

TEST(Character, RouteSpeedAndFrequencyStayInRange) {
  WorldFixture w;
  // Each route ends on a wait, so it is still running when the values are read.
  auto codes = [](int code, int n) {
    std::vector<int> v(static_cast<size_t>(n), code);
    v.push_back(23);
    return v;
  };
  w.hero.SetMoveRoute(Route(codes(28, 10)), 8, false, false);
  w.Frame();
  EXPECT_EQ(w.hero.MoveSpeed, 6);
  w.hero.SetMoveRoute(Route(codes(29, 10)), 8, false, false);
  w.Frame();
  EXPECT_EQ(w.hero.MoveSpeed, 1);
  w.hero.SetMoveRoute(Route(codes(30, 10)), 1, false, false);
  w.Frame();
  EXPECT_EQ(w.hero.MoveFrequency, 8);
  w.hero.SetMoveRoute(Route(codes(31, 12)), 8, false, false);
  w.Frame();
  EXPECT_EQ(w.hero.MoveFrequency, 1);
  w.hero.EndMoveRoute();
  EXPECT_EQ(w.hero.MoveFrequency, 2);  // the frequency from before the first route
  // Out-of-range arguments are clamped.
  w.hero.SetMoveRoute(Route({12, 13}), 40, false, false);
  EXPECT_EQ(w.hero.MoveFrequency, 8);
  w.hero.SetMoveRoute(Route({12, 13}), -3, false, false);
  EXPECT_EQ(w.hero.MoveFrequency, 1);
}

TEST(Character, RepeatingTurnsFromAFarSavedIndexEndWithinTheFrame) {
  WorldFixture w;
  w.hero.SetMoveRoute(Route({16, 16, 16}, true), 8, true, false);
  w.hero.ForcedIndex = 50;  // as a save may hold it
  w.hero.StopCount = 0;
  w.hero.WaitLimit = 0;
  w.hero.Facing = kDirUp;
  w.Frame();
  // Wrapped to 0, three right turns, back at the end where the call began: up → left.
  EXPECT_EQ(w.hero.Facing, kDirLeft);
  EXPECT_EQ(w.hero.ForcedIndex, 3);
  w.hero.ForcedIndex = -7;
  w.Frame();
  EXPECT_EQ(w.hero.Facing, kDirDown);
}

TEST(Character, JumpScanNeedsItsEndAndRetriesOrSkipsWhenRefused) {
  {
    WorldFixture w;
    w.hero.SetPosition(1, 5, 5);
    w.hero.SetMoveRoute(Route({24, 1, 1}), 8, false, false);
    w.Frame();
    EXPECT_FALSE(w.hero.Jumping);
    EXPECT_EQ(w.hero.X, 5);
    EXPECT_EQ(w.hero.MoveDirection, kDirDown);
  }
  {
    // Two to the right lands on water: refused.
    WorldFixture w;
    w.unit.LowerLayer.SetTile(7, 5, testing::kWater);
    w.hero.SetPosition(1, 5, 5);
    w.hero.SetMoveRoute(Route({24, 1, 1, 25}), 8, false, true);
    w.Frame();
    EXPECT_EQ(w.hero.X, 5);
    EXPECT_FALSE(w.hero.Jumping);
    // Skip: direction and facing restored, and the route went on to its end.
    EXPECT_EQ(w.hero.MoveDirection, kDirDown);
    EXPECT_EQ(w.hero.Facing, kDirDown);
    EXPECT_FALSE(w.hero.ForcedActive);
    WorldFixture r;
    r.unit.LowerLayer.SetTile(7, 5, testing::kWater);
    r.hero.SetPosition(1, 5, 5);
    r.hero.SetMoveRoute(Route({24, 1, 1, 25, 12}), 8, false, false);
    r.Frame();
    EXPECT_EQ(r.hero.ForcedIndex, 0);  // back on the 24 to retry
    EXPECT_EQ(r.hero.Facing, kDirRight);
    r.unit.LowerLayer.SetTile(7, 5, testing::kGrass);
    r.Frame();
    EXPECT_TRUE(r.hero.Jumping);
    EXPECT_EQ(r.hero.X, 7);
  }
}

TEST(Character, AnimationTypes) {
  // Spin at speed 6 turns a quarter every 4 frames; a fixed graphic never changes frame.
  TLcfgCharacter spin;
  spin.AnimType = 5;
  spin.MoveSpeed = 6;
  spin.Facing = kDirUp;
  for (int i = 0; i < 4; ++i)
    spin.Animate();
  EXPECT_EQ(spin.Facing, kDirRight);
  for (int i = 0; i < 8; ++i)
    spin.Animate();
  EXPECT_EQ(spin.Facing, kDirLeft);
  TLcfgCharacter fixed;
  fixed.AnimType = 4;
  fixed.AnimFrame = 2;
  for (int i = 0; i < 100; ++i)
    fixed.Animate();
  EXPECT_EQ(fixed.AnimFrame, 2);
  // Standing on a middle pose a walker rests there; stepping in place (type 1) goes on.
  TLcfgCharacter rest, inPlace;
  inPlace.AnimType = 1;
  rest.StopCount = inPlace.StopCount = 5;
  for (int i = 0; i < 100; ++i) {
    rest.Animate();
    inPlace.Animate();
  }
  EXPECT_EQ(rest.AnimFrame, 1);
  // Speed 3 standing: a change every 10 frames, 10 changes from frame 1.
  EXPECT_EQ(inPlace.AnimFrame, (1 + 10) % 4);
  // A saved counter at the end of the integers does not overflow.
  inPlace.AnimCount = 2147483647;
  inPlace.Animate();
  EXPECT_EQ(inPlace.AnimCount, 0);
}

TEST(Character, FlashFadesOverItsFramesAndBadValuesAreHarmless) {
  TLcfgCharacter c;
  c.SetFlash(31, 0, 0, 30, 2);
  c.Update();  // 1 frame left: 30 − 30 ÷ 2
  EXPECT_DOUBLE_EQ(c.FlashLevel, 15);
  c.UpdatedThisFrame = 0;
  c.Update();  // 0 left: all of it goes
  EXPECT_DOUBLE_EQ(c.FlashLevel, 0);
  c.SetFlash(31, 0, 0, 30, -5);
  EXPECT_EQ(c.FlashFrames, 0);
  c.UpdatedThisFrame = 0;
  c.Update();
  EXPECT_DOUBLE_EQ(c.FlashLevel, 0);
}

TEST(Character, ResetRecordWritesItsAlwaysWrittenChunks) {
  TLcfgCharacter c;
  std::vector<int> ids;
  for (auto& [id, payload] : test::RecordChunks(c.SaveToBytes()))
    ids.push_back(id);
  EXPECT_EQ(ids, (std::vector<int>{11, 12, 13, 21, 22, 33, 35, 37}));
  TLcfgCharacter back;
  back.MoveSpeed = 6;
  back.LoadFromBytes(c.SaveToBytes());
  EXPECT_EQ(back.MoveSpeed, 3);
  EXPECT_EQ(back.Layer, 1);
  EXPECT_EQ(back.MoveDirection, kDirDown);
}

TEST(Character, SavedValuesOutsideTheTablesAreBroughtBack) {
  TLcfgCharacter c;
  TCatalogWriter w;
  auto fixed = [&](int id, int v) {
    w.WriteBer(id);
    w.WriteBer(1);
    w.WriteByte(static_cast<uint8_t>(v));
  };
  auto integer = [&](int id, int32_t v) {
    w.WriteBer(id);
    w.WriteBer(static_cast<uint32_t>(v), true);
  };
  fixed(21, 9);
  fixed(22, 4);
  integer(23, -3);
  integer(31, 70000);
  integer(32, 0);
  integer(37, 99);
  w.WriteBer(84);
  w.WriteBer(8);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  w.WriteBytes(&nan, 8);
  integer(85, -4);
  w.WriteByte(0);
  c.LoadFromBytes(w.Bytes());
  EXPECT_EQ(c.MoveDirection, kDirDown);
  EXPECT_EQ(c.Facing, kDirDown);
  EXPECT_EQ(c.AnimFrame, 1);  // −3 mod 4
  EXPECT_EQ(c.RemainingStep, 256);
  EXPECT_EQ(c.MoveFrequency, 1);
  EXPECT_EQ(c.MoveSpeed, 6);
  EXPECT_EQ(c.FlashFrames, 0);
  EXPECT_EQ(c.FlashLevel, 0);
  EXPECT_EQ(c.JumpHeight(), 0);
}

}  // namespace
}  // namespace velkor
