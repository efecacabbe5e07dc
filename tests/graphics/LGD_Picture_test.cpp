/*
 * Exercises the numbered picture slots of TLcfgPicture against small palette images written for
 * the tests. Show fills a slot and Move sets its targets, while positions, tone, angle and wave
 * advance in UpdateAll, so the tests step tick by tick and read the slot's fields in between.
 * Drawing is checked on the pixels of an OrvaneBoard and on the colours left in the sheet. The
 * last tests send slots through SaveToBytes and LoadFromBytes, first with ordinary values and then
 * with values far out of range.
 */
#include "graphics/LGD_Picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include <nlohmann/json.hpp>

#include "graphics/ImageErrors.h"
#include "graphics/OrvaneBoard.h"
#include "graphics/OrvaneSheet.h"
#include "shell/Errors.h"
#include "support/GameFolderTest.h"

namespace velkor {
namespace {

// Pictures need their images: every test gets a game folder with "Picture/Dot" (4×4 of
// index 5), "Picture/Rows" (2×4, row r of index r + 1) and "Picture/Big" (16×16 of index 9).
class PictureTest : public test::GameFolderTest {
 protected:
  void SetUp() override {
    GameFolderTest::SetUp();
    WriteImage("Picture/Dot.png", Filled(4, 4, [](int, int) { return 5; }));
    // Indices start at 1 so that no row is index 0, which the halves test reads as the empty part
    // of a split image.
    WriteImage("Picture/Rows.png", Filled(2, 4, [](int, int y) { return y + 1; }));
    WriteImage("Picture/Big.png", Filled(16, 16, [](int, int) { return 9; }));
  }

  template <class F>
  static TOrvaneBitmap Filled(int w, int h, F index) {
    TOrvaneBitmap b;
    // The format comes before any ScanLine call, since it gives the bitmap its rows; 8 bits mean
    // one byte a pixel, so index must return 0..255 to survive the cast.
    b.SetFormat(w, h, 8);
    test::SetIndexPalette(b);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        b.ScanLine(y)[x] = static_cast<uint8_t>(index(x, y));
    return b;
  }

  // Returns a reference to the slot itself, not a copy, so a test can hold it and watch later
  // moves, updates, scrolls and even an erase through it.
  TLcfgPictureItem& ShowAt(int id, double x, double y, const std::string& name = "Dot",
                           bool scroll = false, bool transparentColour = false) {
    TPictureParams p;
    p.X = x;
    p.Y = y;
    pictures.Show(id, name, scroll, transparentColour, p);
    return pictures.Item(id);
  }

  TLcfgPicture pictures;
};

// Sets the position and leaves the rest at the defaults; the tests below rely on 100 for Magnify
// and for the tone values.
TPictureParams At(double x, double y) {
  TPictureParams p;
  p.X = x;
  p.Y = y;
  return p;
}

// ---- Movement ----

TEST_F(PictureTest, AMoveReachesItsTargetInEqualStepsAndAZeroTickMoveOnTheNextUpdate) {
  TLcfgPictureItem& pic = ShowAt(1, 0, 0);
  TPictureParams to = At(30, 60);
  // Both start from the default 100: Magnify goes down by (100 − 40) / 3 = 20 a tick and Red goes
  // up by (160 − 100) / 3 = 20.
  to.Magnify = 40;
  to.Red = 160;
  pictures.Move(1, to, 3);
  // d = 3, 2, 1: 30/3 = 10, then (30 − 10)/2 = 10, then the rest.
  const double xs[] = {10, 20, 30}, ys[] = {20, 40, 60}, mags[] = {80, 60, 40},
               reds[] = {120, 140, 160};
  for (int t = 0; t < 3; ++t) {
    pictures.UpdateAll();
    EXPECT_DOUBLE_EQ(pic.X, xs[t]) << t;
    EXPECT_DOUBLE_EQ(pic.Y, ys[t]) << t;
    EXPECT_DOUBLE_EQ(pic.Magnify, mags[t]) << t;
    EXPECT_DOUBLE_EQ(pic.Red, reds[t]) << t;
  }
  EXPECT_EQ(pic.MoveFrames, 0);

  pictures.Move(1, At(-5, 7), 0);
  EXPECT_DOUBLE_EQ(pic.X, 30);  // nothing until the update
  pictures.UpdateAll();
  EXPECT_DOUBLE_EQ(pic.X, -5);
  EXPECT_DOUBLE_EQ(pic.Y, 7);
  // A negative duration is none at all (it would divide by zero).
  pictures.Move(1, At(100, 7), -4);
  EXPECT_EQ(pic.MoveFrames, 0);
  pictures.UpdateAll();
  EXPECT_DOUBLE_EQ(pic.X, 100);
}

TEST_F(PictureTest, ScrollWithMapMovesEveryPositionAlsoDuringAMove) {
  // Shown without scroll, this picture is the control: ScrollAll must leave it at 100, 50.
  TLcfgPictureItem& fixed = ShowAt(2, 100, 50);
  TLcfgPictureItem& pic = ShowAt(1, 100, 50, "Dot", true);
  pictures.Move(1, At(200, 50), 4);
  EXPECT_DOUBLE_EQ(pic.StartX, 100);
  pictures.UpdateAll();
  EXPECT_DOUBLE_EQ(pic.X, 125);  // 100 + 100 / 4
  // The view moves 10 pixels right and 2 down: the picture moves the other way with the map.
  pictures.ScrollAll(160, 32);
  // ScrollAll counts in sixteenths of a pixel, so 160 is 10 and 32 is 2. Position, start and
  // target shift together; if the target stayed at 200, the next step would be too long.
  EXPECT_DOUBLE_EQ(pic.X, 115);
  EXPECT_DOUBLE_EQ(pic.StartX, 90);
  EXPECT_DOUBLE_EQ(pic.TargetX, 190);
  EXPECT_DOUBLE_EQ(pic.Y, 48);
  EXPECT_DOUBLE_EQ(fixed.X, 100);
  EXPECT_DOUBLE_EQ(fixed.Y, 50);
  pictures.UpdateAll();
  EXPECT_DOUBLE_EQ(pic.X, 140);  // 115 + (190 − 115) / 3
  // A new move in the middle keeps the distance the last one had left ahead of its target:
  // 300 + (190 − 140), starting from where the picture is.
  pictures.Move(1, At(300, 48), 2);
  EXPECT_DOUBLE_EQ(pic.StartX, 140);
  EXPECT_DOUBLE_EQ(pic.TargetX, 350);
  pictures.ScrollAll(-16, 0);
  EXPECT_DOUBLE_EQ(pic.StartX, 141);
  EXPECT_DOUBLE_EQ(pic.TargetX, 351);
  // Two ticks are left from 141: (351 − 141) / 2 = 105 leads to 246, and the last step covers the
  // rest.
  pictures.UpdateAll();
  pictures.UpdateAll();
  EXPECT_DOUBLE_EQ(pic.X, 351);
  EXPECT_DOUBLE_EQ(pic.Y, 48);
  EXPECT_DOUBLE_EQ(fixed.X, 100);
}

TEST_F(PictureTest, MovesChangeTheEffectByItsRules) {
  // The running values are what the picture is shown with, effect and power are what Move is then
  // given, and the want values are the slot's fields right after Move.
  struct Case {
    const char* what;
    int runningEffect, runningPower;
    int effect, power;
    int wantEffect;
    double wantPower;
    int wantTarget;
  };
  // The two ways of stopping differ. A wave keeps effect 2 and heads for power 0, while a rotation
  // goes to effect 0 at once but keeps its power, which is the speed it still needs to turn back
  // upright.
  const Case cases[] = {
      {"same effect: only the target power", 1, 4, 1, 9, 1, 4, 9},
      {"the wave stopped fades out", 2, 4, 0, 9, 2, 4, 0},
      {"the rotation stopped turns back upright", 1, 4, 0, 9, 0, 4, 4},
      {"another effect switches at once", 1, 4, 2, 9, 2, 9, 9},
      {"an effect where there was none", 0, 0, 1, 6, 1, 6, 6},
      {"no effect stays none", 0, 0, 0, 6, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TPictureParams p = At(0, 0);
    p.Effect = c.runningEffect;
    p.EffectPower = c.runningPower;
    pictures.Show(1, "Dot", false, false, p);
    p.Effect = c.effect;
    p.EffectPower = c.power;
    // No update follows, so the checks see what Move itself sets; a tick would already start
    // changing the power of a fading wave.
    pictures.Move(1, p, 10);
    const TLcfgPictureItem& pic = pictures.Item(1);
    EXPECT_EQ(pic.Effect, c.wantEffect);
    EXPECT_DOUBLE_EQ(pic.EffectPower, c.wantPower);
    EXPECT_EQ(pic.TargetEffectPower, c.wantTarget);
  }
  // Showing without an effect drops its power.
  TPictureParams p = At(0, 0);
  p.EffectPower = 7;
  pictures.Show(1, "Dot", false, false, p);
  EXPECT_EQ(pictures.Item(1).EffectPower, 0);
}

TEST_F(PictureTest, AStoppedRotationFinishesItsTurnAndStopsUpright) {
  TPictureParams p = At(0, 0);
  p.Effect = 1;
  p.EffectPower = 64;  // a turn in 4 ticks
  pictures.Show(1, "Dot", false, false, p);
  TLcfgPictureItem& pic = pictures.Item(1);
  pictures.UpdateAll();
  pictures.UpdateAll();
  EXPECT_DOUBLE_EQ(pic.Angle, 128);
  // Stopped by a move of 10 ticks: it keeps turning while more than a turn of the move is left
  // (4 ticks < MoveFrames), wrapping at 256, and stops when it comes round with 4 left.
  p.Effect = 0;
  pictures.Move(1, p, 10);
  const double angles[] = {192, 256, 64, 128, 192, 0, 0, 0};
  // On tick 2 the angle stays at 256 and wraps on the next step: 256 + 64 = 320 becomes 64. On
  // tick 6, 192 + 64 completes a turn again, but now the rotation ends and the angle is held at 0.
  for (size_t t = 0; t < std::size(angles); ++t) {
    pictures.UpdateAll();
    EXPECT_DOUBLE_EQ(pic.Angle, angles[t]) << "tick " << t + 1;
  }
  EXPECT_EQ(pic.AngleIndex(), 0);
  EXPECT_EQ(pic.Effect, 0);
  // Stopped with no move left: it goes on to the end of the turn it is in.
  p.Effect = 1;
  pictures.Show(1, "Dot", false, false, p);
  pictures.UpdateAll();
  p.Effect = 0;
  pictures.Move(1, p, 0);
  // The one update before the stop left the angle at 64, so the turn is finished by 128, 192 and
  // then 256, which is stored as 0.
  const double after[] = {128, 192, 0, 0};
  for (size_t t = 0; t < std::size(after); ++t) {
    pictures.UpdateAll();
    EXPECT_DOUBLE_EQ(pic.Angle, after[t]) << "tick " << t + 1;
  }
}

TEST_F(PictureTest, AStoppedWaveDecaysOverTheMove) {
  TPictureParams p = At(0, 0);
  p.Effect = 2;
  p.EffectPower = 4;
  pictures.Show(1, "Dot", false, false, p);
  p.Effect = 0;
  pictures.Move(1, p, 4);
  TLcfgPictureItem& pic = pictures.Item(1);
  // (0 − 4) / 4 = −1, then (0 − 3) / 3, …: one unit a tick; the phase steps by 8.
  for (int t = 1; t <= 4; ++t) {
    pictures.UpdateAll();
    EXPECT_DOUBLE_EQ(pic.EffectPower, 4 - t) << t;
    EXPECT_EQ(pic.WavePhase, 8 * t) << t;
  }
  // Power 0 is what ends the wave visibly; the effect number is still 2 after the move.
  EXPECT_EQ(pic.Effect, 2);
}

// ---- Images and drawing ----

TEST_F(PictureTest, TheTransparentColourSplitsTheImageIntoHalves) {
  TLcfgPictureItem& plain = ShowAt(1, 0, 0, "Rows");
  ASSERT_NE(plain.TopSheet(), nullptr);
  EXPECT_FALSE(plain.TopSheet()->Transparent);
  EXPECT_EQ(plain.BottomSheet(), nullptr);
  for (int y = 0; y < 4; ++y)
    EXPECT_EQ(plain.TopSheet()->Pixel(1, y), y + 1);

  TLcfgPictureItem& split = ShowAt(2, 0, 0, "Rows", false, true);
  const TOrvaneSheet* top = split.TopSheet();
  const TOrvaneSheet* bottom = split.BottomSheet();
  ASSERT_TRUE(top && bottom);
  EXPECT_TRUE(top->Transparent && bottom->Transparent);
  // The cut is at half the height, row 2 of 4. Both sheets keep the full image size and hold index
  // 0 in the rows that belong to the other half.
  const int wantTop[] = {1, 2, 0, 0}, wantBottom[] = {0, 0, 3, 4};
  for (int y = 0; y < 4; ++y) {
    EXPECT_EQ(top->Pixel(0, y), wantTop[y]) << y;
    EXPECT_EQ(bottom->Pixel(1, y), wantBottom[y]) << y;
  }
  pictures.Erase(2);
  // The reference stays usable after Erase because the slot remains and only its contents go.
  EXPECT_FALSE(split.InUse());
  EXPECT_EQ(split.TopSheet(), nullptr);
  EXPECT_EQ(pictures.UsedIds(), std::vector<int>{1});
  EXPECT_THROW(ShowAt(3, 0, 0, "Gone"), EImageError);
}

TEST_F(PictureTest, OpacityComesFromTransparencyWithTiesToEven) {
  struct Case {
    int transparency, opacity;
  };
  // 255 − t × 2.55: 178.5 → 178 and 127.5 → 128 (ties to even); beyond 100 nothing shows.
  for (Case c : {Case{0, 255}, {30, 178}, {50, 128}, {100, 0}, {250, 0}, {-20, 255}}) {
    // Out of range values are clamped: −20 would otherwise give 255 + 51 = 306.
    TPictureParams p = At(0, 0);
    p.TopTransparency = c.transparency;
    p.BottomTransparency = c.transparency;
    // The picture is not split and has no bottom sheet, so BottomOpacity must follow from the
    // transparency alone.
    pictures.Show(1, "Dot", false, false, p);
    EXPECT_EQ(pictures.Item(1).TopOpacity(), c.opacity) << c.transparency;
    EXPECT_EQ(pictures.Item(1).BottomOpacity(), c.opacity) << c.transparency;
  }
}

TEST_F(PictureTest, DrawsCentredWithItsOwnToneTheScreenFlashAndTheShake) {
  TPictureParams p = At(10, 20);
  p.Red = 50;
  p.Gray = 150;
  pictures.Show(7, "Dot", false, false, p);
  TOrvaneBoard board(40, 40);
  TPictureScreen screen;
  screen.ShakeX = 3;
  screen.Flash = {31, 0, 0, 0};  // a flash colour at level 0 changes no pixel
  pictures.DrawAll(board, screen);
  // DrawAll stores the picture's tone and the screen's flash in the sheet, so they are read after
  // drawing. Green was not set and stays at 100.
  const TOrvaneSheet& sheet = *pictures.Item(7).TopSheet();
  EXPECT_EQ(sheet.ScreenColor.Red, 50);
  EXPECT_EQ(sheet.ScreenColor.Green, 100);
  EXPECT_EQ(sheet.ScreenColor.Gray, 150);
  EXPECT_EQ(sheet.ScreenColor.FlashRed, 31);
  // Half sizes 2: the 4×4 image covers x 11..14 (centre 10 + shake 3), y 18..21.
  TOrvaneBoard neutral(40, 40);
  // Same image, place, shake and flash but no tone of its own, so a pixel that differs between the
  // boards comes from the tone.
  TLcfgPicture plainPictures;
  plainPictures.Show(7, "Dot", false, false, At(10, 20));
  plainPictures.DrawAll(neutral, screen);
  for (int y = 16; y < 24; ++y)
    for (int x = 8; x < 17; ++x) {
      const bool inside = x >= 11 && x < 15 && y >= 18 && y < 22;
      EXPECT_EQ(test::IndexAt(neutral, x, y), inside ? 5 : 0) << x << "," << y;
    }
  EXPECT_NE(board.Pixel(12, 19), neutral.Pixel(12, 19));  // the own tone tints it

  // Invisible at transparency 100.
  TPictureParams gone = At(10, 20);
  gone.TopTransparency = 100;
  plainPictures.Move(7, gone, 0);
  // Even a move of zero ticks takes effect only in an update, so without this call the picture
  // would still be drawn opaque.
  plainPictures.UpdateAll();
  TOrvaneBoard empty(40, 40);
  plainPictures.DrawAll(empty, {});
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      ASSERT_EQ(empty.Pixel(x, y), 0);
}

TEST_F(PictureTest, IdsOutsideTheSlotsAreAnAssertion) {
  // Valid ids run from 1 to 2000. Both neighbours of that range are tried, and the largest int,
  // where id + 1 would overflow.
  for (int id : {0, -1, 2001, std::numeric_limits<int>::max()}) {
    EXPECT_THROW(pictures.Item(id), EAssertionFailed) << id;
    EXPECT_THROW(ShowAt(id, 0, 0), EAssertionFailed) << id;
    EXPECT_THROW(pictures.Move(id, At(0, 0), 1), EAssertionFailed) << id;
    EXPECT_THROW(pictures.Erase(id), EAssertionFailed) << id;
  }
  EXPECT_EQ(pictures.Item(1).Id(), 1);
  EXPECT_EQ(pictures.Item(2000).Id(), 2000);
  // The loop has already shown that 2001 throws, so this block only looks at the message, which
  // must contain the unit's name.
  try {
    pictures.Item(2001);
  } catch (const EAssertionFailed& e) {
    EXPECT_NE(std::string(e.what()).find("LGD_Picture"), std::string::npos) << e.what();
  }
}

TEST_F(PictureTest, AMapChangeErasesOnlyTheFirstThousand) {
  // 1000 and 1001 lie on either side of the border between the pictures a map change erases and
  // those it keeps.
  for (int id : {1, 3, 1000, 1001, 1500, 2000})
    ShowAt(id, 0, 0);
  pictures.EraseMapPictures();
  EXPECT_EQ(pictures.UsedIds(), (std::vector<int>{1001, 1500, 2000}));
  pictures.Reset();
  EXPECT_TRUE(pictures.UsedIds().empty());
}

// ---- Saved pictures ----

TEST_F(PictureTest, SavedPicturesReadBackWithTheirImagesAndIdenticalBytes) {
  // A fraction and a negative coordinate must both survive the save.
  ShowAt(4, 12.5, -3, "Rows", true, true);
  TPictureParams p = At(40, 8);
  p.Effect = 1;
  p.EffectPower = 5;
  pictures.Move(4, p, 9);
  // One of the 9 ticks is played, so the picture is saved in the middle of a move and must come
  // back with 8 left.
  pictures.UpdateAll();
  ShowAt(1999, 1, 2, "Dot");
  const std::vector<uint8_t> bytes = pictures.SaveToBytes();

  TLcfgPicture read;
  read.LoadFromBytes(bytes);
  EXPECT_EQ(read.Count(), TLcfgPicture::kCount);
  EXPECT_EQ(read.UsedIds(), (std::vector<int>{4, 1999}));
  const TLcfgPictureItem& pic = read.Item(4);
  ASSERT_NE(pic.BottomSheet(), nullptr);  // the halves are cut again
  EXPECT_EQ(pic.BottomSheet()->Pixel(0, 0), 0);
  EXPECT_EQ(pic.TopSheet()->Pixel(0, 0), 1);
  EXPECT_EQ(pic.MoveFrames, 8);
  // Saving the loaded pictures again compares the whole stored state, including fields that have
  // no check of their own here.
  EXPECT_EQ(read.SaveToBytes(), bytes);
  nlohmann::json a, b;
  pictures.WriteState(a);
  read.WriteState(b);
  EXPECT_EQ(a, b);
  // The state lists used slots only, in order of id: entry 0 is picture 4 and entry 1 is picture
  // 1999.
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(a[0]["id"], 4);
  EXPECT_EQ(a[1]["Name"], "Dot");
}

TEST_F(PictureTest, HostileSavedPicturesDrawWithoutUndefinedBehaviour) {
  TLcfgPicture source;
  source.Show(5, "Big", false, true, At(0, 0));
  TLcfgPictureItem& bad = source.Item(5);
  bad.MoveFrames = -1;
  // Converting NaN, infinity or a double beyond the integer range to an integer is undefined in
  // C++, so such values must be caught before drawing turns them into pixels.
  bad.X = std::numeric_limits<double>::quiet_NaN();
  bad.Y = std::numeric_limits<double>::infinity();
  bad.Angle = -300;
  bad.TopTransparency = 250;
  bad.Magnify = 1e300;
  bad.EffectPower = std::numeric_limits<double>::quiet_NaN();
  bad.Red = -1e12;
  bad.WavePhase = std::numeric_limits<int32_t>::max();
  TLcfgPictureItem& wave = source.Item(6);
  wave.Name = "Big";
  wave.Effect = 2;
  wave.EffectPower = 1e200;
  // Three below the maximum, so the step of 8 a tick would overflow a signed 32-bit integer on the
  // first update.
  wave.WavePhase = std::numeric_limits<int32_t>::max() - 3;
  source.Item(7).Name = "Dot";
  source.Item(7).Effect = 0;
  source.Item(7).EffectPower = 1e30;  // a turn in no ticks at all
  source.Item(7).Angle = 1e20;

  TLcfgPicture read;
  read.LoadFromBytes(source.SaveToBytes());
  const TLcfgPictureItem& pic = read.Item(5);
  // Read before the first update, so it is loading itself that turns the negative frame count and
  // the non-finite coordinates into 0.
  EXPECT_EQ(pic.MoveFrames, 0);
  EXPECT_EQ(pic.X, 0);
  EXPECT_EQ(pic.Y, 0);
  EXPECT_EQ(pic.AngleIndex(), 212);  // −300 mod 256
  EXPECT_EQ(pic.TopOpacity(), 0);
  TOrvaneBoard board(320, 240);
  // The pixels are not compared; the loop runs the updates and the drawing on these values, with a
  // shake of half the largest int added to the positions.
  for (int t = 0; t < 3; ++t) {
    read.UpdateAll();
    read.DrawAll(board, {std::numeric_limits<int>::max() / 2, -5, {31, 31, 31, 31}});
  }
  EXPECT_GE(read.Item(6).WavePhase, std::numeric_limits<int32_t>::min());
  EXPECT_TRUE(std::isfinite(read.Item(5).Angle));
}

}  // namespace
}  // namespace velkor
