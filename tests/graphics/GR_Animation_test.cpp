#include "graphics/GR_Animation.h"
#include "graphics/LGD_ScreenAnimation.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

#include "audio/AudioOptions.h"
#include "audio/Melorn.h"
#include "audio/WaveWriter.h"
#include "data/LD_Animation.h"
#include "shell/AssetFinder.h"
#include "support/AudioFixtures.h"
#include "support/GameFolderTest.h"

namespace velkor {
namespace {

// An animation image of `width` pixels and one row of cells of `size`: the pixel at x holds
// index 1 + (x mod size) div 8 + 16 × (x div size), so each 8-pixel band of each cell has its
// own index. The palette shows index i as red i mod 32 and green i div 32.
TOrvaneBitmap CellsBitmap(int width, int size) {
  TOrvaneBitmap b;
  b.SetFormat(width, size, 8);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < width; ++x)
      b.ScanLine(y)[x] = static_cast<uint8_t>(1 + x % size / 8 + 16 * (x / size));
  test::SetIndexPalette(b);
  return b;
}

using test::IndexAt;

struct Spot {
  int x, y, index;
};

// The board shows these indices at these pixels.
void ExpectSpots(const TOrvaneBoard& board, std::initializer_list<Spot> spots) {
  for (const Spot& s : spots)
    EXPECT_EQ(IndexAt(board, s.x, s.y), s.index) << s.x << "," << s.y;
}

// Index of band `band` (0..11 for 96-pixel cells) of pattern `pattern`.
int Band(int pattern, int band) {
  return 1 + band + 16 * pattern;
}

TLcfAnimationCellItem& AddCell(TLcfAnimationItem& a, int frame, int pattern, int x = 0) {
  if (a.Frames.Count() <= frame) a.Frames.SetCount(frame + 1);
  TLcfAnimationCellItem& c = *a.Frames.ItemAt(frame)->Cells.AddItem();
  c.Cell = pattern;
  c.X = x;
  return c;
}

TLcfAnimationTimingItem& AddTiming(TLcfAnimationItem& a, int frame, int scope, int strength) {
  TLcfAnimationTimingItem& t = *a.Timings.AddItem();
  t.Frame = frame;
  t.FlashScope = static_cast<uint8_t>(scope);
  t.FlashLevel = strength;
  t.Sound.FileName = kSoundOff;
  return t;
}

class AnimationTest : public test::GameFolderTest {
 protected:
  void SetUp() override {
    GameFolderTest::SetUp();
    WriteImage("Battle/cells.png", CellsBitmap(480, 96));
    record_.Graphic = "cells";
    board_.SetSize(320, 240);
  }

  TLcfAnimationItem record_;
  TLcfAnimationGraphic player_;
  TOrvaneBoard board_;
};

TEST_F(AnimationTest, FlashTablesFadeOverSixFramesAndLaterTimingsOverwrite) {
  record_.Frames.SetCount(10);  // tables of 20
  AddTiming(record_, 1, 2, 30).Shake = 1;
  AddTiming(record_, 3, 2, 12).Shake = 2;
  player_.SetAnimation(&record_, false, false);
  ASSERT_EQ(player_.ScreenFlash.size(), 20u);
  // Frame 1 at 30: 30 × 7 div 6 = 35 capped to 31, then 30; frame 3 at 12 takes over from index
  // 2: 12 × 7 div 6 = 14, 12, 10, 8, 6, 4.
  const int levels[] = {31, 30, 14, 12, 10, 8, 6, 4, 0, 0};
  const int shakes[] = {1, 1, 2, 2, 2, 2, 2, 2, 0, 0};
  for (int k = 0; k < 10; ++k) {
    EXPECT_EQ(player_.ScreenFlashAt(k).Level, levels[k]) << k;
    EXPECT_EQ(player_.ScreenFlashAt(k).Red, k < 8 ? 31 : 0) << k;
    EXPECT_EQ(player_.TargetFlashAt(k), TAnimationFlash{}) << k;
    EXPECT_EQ(player_.ShakeAt(k), shakes[k]) << k;
  }
  player_.Prepare(true);
  EXPECT_EQ(player_.ScreenFlashAt(0), TAnimationFlash{});
  EXPECT_EQ(player_.ShakeAt(3), 0);
}

TEST_F(AnimationTest, FlashValuesAreClampedAndAccessorsAreNeutralOutsideTheTables) {
  record_.Frames.SetCount(1);  // tables of 11
  TLcfAnimationTimingItem& strong = AddTiming(record_, 1, 1, 1000000000);
  strong.FlashRed = 40;
  strong.FlashGreen = -3;
  strong.FlashBlue = 7;
  AddTiming(record_, 9, 2, -20);       // negative strength: no flash
  AddTiming(record_, INT_MAX, 2, 31);  // past the tables
  AddTiming(record_, INT_MIN, 1, 31).Shake = 70000;
  player_.SetAnimation(&record_, false, false);
  EXPECT_EQ(player_.TargetFlashAt(0), (TAnimationFlash{31, 0, 7, 31}));
  // The strength is brought to 31 before the fade: 31 × 2 div 6 at the sixth index.
  EXPECT_EQ(player_.TargetFlashAt(5), (TAnimationFlash{31, 0, 7, 10}));
  EXPECT_EQ(player_.TargetFlashAt(6), TAnimationFlash{});
  EXPECT_EQ(player_.ScreenFlashAt(8).Level, 0);
  EXPECT_EQ(player_.ScreenFlashAt(10).Level, 0);
  for (int frame : {-1, 11, INT_MAX, INT_MIN}) {
    EXPECT_EQ(player_.TargetFlashAt(frame), TAnimationFlash{}) << frame;
    EXPECT_EQ(player_.ScreenFlashAt(frame), TAnimationFlash{}) << frame;
    EXPECT_EQ(player_.ShakeAt(frame), 0) << frame;
  }
}

TEST_F(AnimationTest, LastTimingFrameIsTheLastInListOrderWithinZeroToTwenty) {
  EXPECT_EQ(player_.LastTimingFrame(), 0);  // no record
  player_.SetAnimation(&record_, false, false);
  EXPECT_EQ(player_.LastTimingFrame(), 0);  // no timings
  const struct { int frame, expected; } cases[] = {{7, 7}, {3, 3}, {25, 20}, {-4, 0}};
  for (const auto& c : cases) {
    AddTiming(record_, c.frame, 0, 0);
    EXPECT_EQ(player_.LastTimingFrame(), c.expected) << c.frame;
  }
}

TEST_F(AnimationTest, CellOpacityComesFromTransparencyAndItsColoursFromTheCell) {
  TLcfAnimationCellItem& cell = AddCell(record_, 0, 0);
  cell.Red = 150;
  cell.Green = 60;
  cell.Blue = 100;
  cell.Saturation = 0;
  AddTiming(record_, 1, 2, 31).FlashGreen = 0;
  player_.SetAnimation(&record_, false, false);
  const struct {
    int transparency, opacity;
  } cases[] = {{40, 153}, {0, 255}, {100, 0}, {-5, 255}, {250, 0}, {1, 252}};
  for (const auto& c : cases) {
    cell.Transparency = c.transparency;
    player_.DrawFrame(board_, 160, 120, 0, false);
    EXPECT_EQ(player_.NormalSheet.Opacity, c.opacity) << c.transparency;
  }
  const TOrvaneColorControl& own = player_.NormalSheet.OwnColor;
  EXPECT_EQ(own.Red, 150);
  EXPECT_EQ(own.Green, 60);
  EXPECT_EQ(own.Gray, 0);
  EXPECT_EQ(own.FlashLevel, 0);
  // The frame's screen flash reaches the sheet's screen colour, and only when asked for.
  const TOrvaneColorControl& screen = player_.NormalSheet.ScreenColor;
  EXPECT_EQ(screen.FlashLevel, 31);
  EXPECT_EQ(screen.FlashGreen, 0);
  player_.DrawCell(board_, 160, 120, 0, 0, false, false);
  EXPECT_EQ(screen.FlashLevel, 0);
  // The tinted form puts its flash on the cell's own colour, keeping the tone.
  player_.DrawCellTinted(board_, 160, 120, 0, 0, false, false, {31, 31, 31, 16});
  EXPECT_EQ(own.FlashLevel, 16);
  EXPECT_EQ(own.Red, 150);
  EXPECT_EQ(screen.FlashLevel, 0);
}

TEST_F(AnimationTest, CellsDrawCentredOnThePointAtTheirOffsetAndScale) {
  AddCell(record_, 0, 1, 20);
  player_.SetAnimation(&record_, false, false);
  player_.DrawFrame(board_, 160, 120, 0, false);
  // Centre 180, half size 48: pattern 1 from x 132 to 227, y 72 to 167.
  ExpectSpots(board_, {{131, 120, 0},
                       {132, 120, Band(1, 0)},
                       {227, 120, Band(1, 11)},
                       {228, 120, 0},
                       {180, 71, 0},
                       {180, 72, Band(1, 6)},
                       {180, 167, Band(1, 6)},
                       {180, 168, 0}});

  // At 150 % the cell spans 144 pixels about the centre: 108 .. 251.
  board_.Clear();
  record_.Frames.ItemAt(0)->Cells.ItemAt(0)->Zoom = 150;
  player_.DrawFrame(board_, 160, 120, 0, false);
  ExpectSpots(board_,
              {{107, 120, 0}, {108, 120, Band(1, 0)}, {251, 120, Band(1, 11)}, {252, 120, 0}});
}

TEST_F(AnimationTest, MirroredCellsDrawMirroredAtTheNegatedOffset) {
  AddCell(record_, 0, 1, 20);
  player_.SetAnimation(&record_, true, false);
  player_.DrawFrame(board_, 160, 120, 0, false);
  // Centre 140: from x 92 to 187, the last band of pattern 1 on the left.
  ExpectSpots(board_, {{91, 120, 0},
                       {92, 120, Band(1, 11)},
                       {99, 120, Band(1, 11)},
                       {100, 120, Band(1, 10)},
                       {187, 120, Band(1, 0)},
                       {188, 120, 0}});
  // Every pattern keeps its place: the mirror of pattern p is found where p is.
  for (int p = 0; p < 5; ++p) {
    EXPECT_EQ(player_.MirrorSheet.Pixel(p * 96, 0), Band(p, 11)) << p;
    EXPECT_EQ(player_.MirrorSheet.Pixel(p * 96 + 95, 0), Band(p, 0)) << p;
  }
  player_.Clear();
  EXPECT_FALSE(player_.Mirrored);
  EXPECT_TRUE(player_.ImageName.empty());
  EXPECT_EQ(player_.MirrorSheet.Width(), 0);
}

TEST_F(AnimationTest, NarrowImagesMirrorEachCellInPlace) {
  // Two and a half cells: the third is cut off after 48 pixels, six bands.
  WriteImage("Battle/narrow.png", CellsBitmap(240, 96));
  record_.Graphic = "narrow";
  for (int p = 0; p < 3; ++p)
    AddCell(record_, p, p);
  player_.SetAnimation(&record_, true, false);
  for (int p = 0; p < 3; ++p) {
    board_.Clear();
    player_.DrawFrame(board_, 160, 120, p, false);
    for (int band = 0; band < 12; ++band) {
      // Band b of the cell lands at band 11 − b of the box at 112..207; the cut-off bands of
      // the third cell are empty.
      const int expected = p < 2 || band < 6 ? Band(p, band) : 0;
      EXPECT_EQ(IndexAt(board_, 112 + (11 - band) * 8, 120), expected) << p << " " << band;
      EXPECT_EQ(IndexAt(board_, 112 + (11 - band) * 8 + 7, 120), expected) << p << " " << band;
    }
  }
}

TEST_F(AnimationTest, LargeAnimationsUse128PixelCellsFromTheirOwnFolder) {
  WriteImage("Battle2/cells.png", CellsBitmap(640, 128));
  AddCell(record_, 0, 1);
  player_.SetAnimation(&record_, false, false);
  EXPECT_EQ(player_.NormalSheet.Width(), 480);
  // The same name in the other folder is another image.
  record_.LargeCells = 1;
  player_.SetAnimation(&record_, false, false);
  EXPECT_EQ(player_.NormalSheet.Width(), 640);
  player_.DrawFrame(board_, 160, 120, 0, true);
  // Centre 160, half size 64: 96 .. 223, pattern 1 starting at x 128 of the image.
  ExpectSpots(board_, {{95, 120, 0},
                       {96, 120, Band(1, 0)},
                       {223, 120, Band(1, 15)},
                       {224, 120, 0},
                       {160, 56, Band(1, 8)},
                       {160, 55, 0}});
}

TEST_F(AnimationTest, TheSameImageIsNotLoadedAgainAndAMissingOneIsAnError) {
  AddCell(record_, 0, 0);
  player_.SetAnimation(&record_, false, false);
  std::filesystem::remove(dir_.Path() / "Battle/cells.png");
  ClearAssetCache();
  TLcfAnimationItem other = record_;
  AddCell(other, 0, 2);
  EXPECT_NO_THROW(player_.SetAnimation(&other, true, false));
  EXPECT_EQ(player_.NormalSheet.Pixel(0, 0), Band(0, 0));
  other.Graphic = "missing";
  EXPECT_ANY_THROW(player_.SetAnimation(&other, false, false));
  // The failed name is kept, so the next frame does not try again, and nothing is drawn.
  EXPECT_NO_THROW(player_.SetAnimation(&other, false, false));
  player_.DrawFrame(board_, 160, 120, 0, false);
  EXPECT_EQ(IndexAt(board_, 160, 120), 0);
}

TEST_F(AnimationTest, HiddenCellsAndIndicesOutsideTheRecordDrawNothing) {
  AddCell(record_, 0, 0).Visible = 0;
  AddCell(record_, 1, -1);
  AddCell(record_, 1, 5);  // second row of a one-row image
  AddCell(record_, 1, INT_MAX);
  AddCell(record_, 2, 0, INT_MAX).Y = INT_MIN;
  AddCell(record_, 2, 0).Zoom = -100;
  player_.SetAnimation(&record_, false, false);
  for (int frame : {-1, 0, 1, 2, 3, INT_MAX})
    player_.DrawFrame(board_, 160, 120, frame, false);
  player_.DrawCell(board_, 160, 120, 0, 7, false, true);
  player_.DrawCell(board_, 160, 120, 0, -1, false, true);
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x)
      ASSERT_EQ(board_.Pixel(x, y), 0) << x << "," << y;
  // The cell drawn by its index is shown, as the battle poses use it.
  board_.Clear();
  player_.DrawCell(board_, 160, 120, 0, 0, false, true);
  EXPECT_EQ(IndexAt(board_, 160, 120), Band(0, 6));
}

TEST_F(AnimationTest, StateDumpNamesWhatIsPlayed) {
  record_.SetId(7);
  record_.Frames.SetCount(3);
  AddTiming(record_, 3, 0, 0);
  player_.SetAnimation(&record_, true, false);
  nlohmann::json j;
  player_.DumpState(j);
  EXPECT_EQ(j, nlohmann::json({{"animation", 7},
                               {"image", "cells"},
                               {"large", false},
                               {"mirrored", true},
                               {"frames", 3},
                               {"lastTimingFrame", 3}}));
}

// The sounds go through the audio front end into the headless WAV output.
class AnimationSoundTest : public AnimationTest {
 protected:
  // The WAV file of twelve ticks rendered after PlaySounds(frame).
  std::string Run(int frame, const std::string& name) {
    TAudioConfig config;
    config.headless = true;
    config.outputPath = (dir_.Path() / (name + ".wav")).string();
    SetAudioConfig(config);
    EXPECT_EQ(MelornCreate(), -1);
    MelornInitWave();
    player_.PlaySounds(frame);
    for (int tick = 0; tick < 12; ++tick)
      AudioHeadlessTick();
    MelornRelease();
    AudioFinish();
    SetAudioConfig({});
    return config.outputPath;
  }
};

TEST_F(AnimationSoundTest, AFrameOneSoundIsHeardFromTheFirstTick) {
  dir_.Write("Sound/bell.wav",
             EncodePcmWave(22050, 1, 16, velkor::testing::SineTone(22050, 1, 440, 0.5)));
  AddCell(record_, 3, 0);
  AddTiming(record_, 1, 0, 0).Sound.FileName = "bell";
  AddTiming(record_, 2, 0, 0);                            // "(OFF)"
  AddTiming(record_, 3, 0, 0).Sound.FileName = "absent";  // no such file: not heard
  player_.SetAnimation(&record_, false, false);
  const std::string first = Run(0, "first");
  EXPECT_LT(velkor::testing::SoxLeadingSilence(first, "0.5%"), 1.0 / 60);
  for (int frame : {1, 2, -1}) {
    const std::string quiet = Run(frame, "quiet" + std::to_string(frame + 1));
    EXPECT_EQ(velkor::testing::SoxStat(quiet, 1, "Maximum amplitude"), 0.0) << frame;
  }
}

// The screen plays map animations through this player: its flash tables reach the screen and its
// cells the board.
TEST_F(AnimationTest, TheScreenPlaysItsAnimationsThroughThePlayer) {
  TLcfAnimation animations;
  TLcfAnimationItem& a = *animations.ItemById(1);
  a.Graphic = "cells";
  a.Scope = 1;  // placed on the screen: at (160, 120), no target needed
  a.Frames.SetCount(3);
  AddCell(a, 0, 0);
  // Frame 2, red 31, strength 30: index 1 gets min(31, 30 × 7 div 6) = 31, index 2 gets 30.
  TLcfAnimationTimingItem& t = AddTiming(a, 2, 2, 30);
  t.FlashRed = 31;
  t.FlashGreen = t.FlashBlue = 0;
  TLcfgScreen screen;
  screen.SetAnimations(&animations);
  screen.SetAnimationPlayer(std::make_unique<TScreenAnimationGraphic>());
  screen.Reset();
  screen.ShowAnimation(1, 10001, false);
  screen.DrawAnimation(board_);
  // Frame 0 has no flash: the cell's band 6 (x 48 of 96) shows at the centre.
  EXPECT_EQ(IndexAt(board_, 160, 120), Band(0, 6));
  // Two ticks a frame: frame 0 on tick 1, frame 1 on ticks 2 and 3, frame 2 on tick 4.
  int levels[] = {0, 31, 31, 30};
  for (int tick = 1; tick <= 4; ++tick) {
    screen.Update();
    TScreenFlash f = screen.CurrentFlash();
    EXPECT_EQ(f.Level, levels[tick - 1]) << tick;
    EXPECT_EQ(f.Red, f.Level ? 31 : 0) << tick;
  }
}

}  // namespace
}  // namespace velkor
