#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "shell/LS_Base.h"
#include "shell/Random.h"
#include "support/ShellFixture.h"

namespace velkor {
namespace {

using testing::FillPattern;
using testing::PatternPixel;

constexpr int kA = 0, kB = 1;  // pattern seeds of the new and the old picture

// Paints pattern A at full brightness, black at 0 and a flat colour in between.
class PatternScene : public TLcfScene {
 public:
  void Draw() override {
    TOrvaneBoard& board = GameDraw->Board();
    if (board.Brightness == 100)
      FillPattern(board, kA);
    else
      board.FillRect(board.BoundsRect(), 200, 120, 40);
  }
};

class Transitions : public testing::ShellFixture {
 protected:
  Transitions() {
    SeedRandom(7);
    draw->OnTick = [this](uint64_t) { frames.push_back(draw->Board()); };
  }
  TOrvaneBoard& Screen() { return draw->Board(); }
  void StartOnPatternB() {
    FillPattern(Screen(), kB);
    Screen().Brightness = 100;
    frames.clear();
  }
  bool IsPattern(const TOrvaneBoard& board, int seed) {
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x)
        if (board.Pixel(x, y) != PatternPixel(x, y, seed)) return false;
    return true;
  }
  bool IsBlack(const TOrvaneBoard& board) {
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x)
        if (board.Pixel(x, y) != 0) return false;
    return true;
  }
  PatternScene scene;
  std::vector<TOrvaneBoard> frames;  // the screen at every frame wait
};

int WaveShift(int s, int y) {
  double angle = 2 * std::numbers::pi * ((s * 16 + y * 8) % 256) / 256.0;
  return static_cast<int>(std::trunc(std::sin(angle) * 2 * s));
}

TEST_F(Transitions, EveryTypeShowsTheNewPictureAndHidesToBlack) {
  for (int type = 0; type <= 19; ++type) {
    SCOPED_TRACE("type " + std::to_string(type));
    StartOnPatternB();
    scene.ShowScene(type);
    EXPECT_EQ(frames.size(), type == trInstant ? 0u : 41u);
    if (type == trWave) {
      // The last step is a wave of strength 1.
      for (int y : {0, 4, 8, 24}) {
        int d = WaveShift(1, y);
        for (int x : {2, 100, 317})
          EXPECT_EQ(Screen().Pixel(x, y), PatternPixel(x + d, y, kA)) << x << "," << y;
      }
    } else {
      EXPECT_TRUE(IsPattern(Screen(), kA));
    }

    frames.clear();
    scene.HideScene(type);
    EXPECT_EQ(frames.size(), type == trInstant ? 0u : type == trFade ? 34u : 41u);
    EXPECT_TRUE(IsBlack(Screen()));
    EXPECT_EQ(Screen().Brightness, 0);
  }
}

TEST_F(Transitions, FadeInAfterAHideTakes34FramesAndCrossFadeAt100Takes41) {
  Screen().Clear();
  Screen().Brightness = 0;
  frames.clear();
  scene.ShowScene(trFade);
  EXPECT_EQ(frames.size(), 34u);
  EXPECT_EQ(Screen().Brightness, 100);
  EXPECT_EQ(frames[32].Brightness, 99);  // 3 % a frame, the last step clipped to 100

  StartOnPatternB();
  scene.ShowScene(trFade);
  ASSERT_EQ(frames.size(), 41u);
  // Step 20: e = trunc(6.4 × 20) = 128, f = 128; each 5-6-5 channel blended on its own.
  for (auto [x, y] : {std::pair{0, 0}, {123, 45}, {319, 239}}) {
    uint16_t b = PatternPixel(x, y, kB), a = PatternPixel(x, y, kA);
    uint16_t expected =
        Rgb565((Red5(b) * 128 + Red5(a) * 129) / 256, (Green6(b) * 128 + Green6(a) * 129) / 256,
               (Blue5(b) * 128 + Blue5(a) * 129) / 256);
    EXPECT_EQ(frames[20].Pixel(x, y), expected);
  }
  EXPECT_TRUE(IsPattern(frames[40], kA));
}

TEST_F(Transitions, AWipeAfterAFadeRaisesTheBrightnessFirst) {
  Screen().Clear();
  Screen().Brightness = 0;
  scene.ShowScene(trBlinds);
  EXPECT_EQ(Screen().Brightness, 100);
  EXPECT_TRUE(IsPattern(Screen(), kA));
}

TEST_F(Transitions, DissolvesCopyEachBlockExactlyOnce) {
  for (int type : {trRandomDissolve, trDissolveDown, trDissolveUp}) {
    SCOPED_TRACE("type " + std::to_string(type));
    StartOnPatternB();
    scene.ShowScene(type);
    ASSERT_EQ(frames.size(), 41u);
    std::vector<int> copiedAt(4800, -1);
    for (int step = 0; step < 41; ++step) {
      int copied = 0;
      for (int n = 0; n < 4800; ++n) {
        int x = 4 * (n % 80), y = 4 * (n / 80);
        if (copiedAt[n] < 0 && frames[step].Pixel(x, y) == PatternPixel(x, y, kA)) {
          copiedAt[n] = step;
          ++copied;
        }
      }
      EXPECT_EQ(copied, step < 40 ? 120 : 0) << "step " << step;
    }
    // The ordered dissolves start at their own edge.
    if (type != trRandomDissolve) {
      for (int n = 0; n < 4800; ++n) {
        if (copiedAt[n] != 0) continue;
        int row = n / 80;
        EXPECT_TRUE(type == trDissolveDown ? row < 30 : row >= 30) << "block row " << row;
      }
    }
  }
}

TEST_F(Transitions, StepsFollowTheirGeometry) {
  // Each case: type, step, a pixel, and the seed and source position it must show.
  struct Probe {
    int type, step, x, y, seed, sx, sy;
  } probes[] = {
      {trBlinds, 20, 5, 8 * 3 + 2, kB, 5, 8 * 3 + 2},
      {trBlinds, 20, 5, 8 * 3 + 3, kA, 5, 8 * 3 + 3},
      {trHorizontalShutters, 20, 9, 120, kA, 9, 120},
      {trHorizontalShutters, 20, 9, 126, kB, 9, 126},
      {trHorizontalShutters, 20, 9, 129, kA, 9, 129},
      {trHorizontalShutters, 20, 9, 3, kB, 9, 3},
      {trVerticalShutters, 10, 80, 7, kA, 80, 7},
      {trVerticalShutters, 10, 84, 7, kB, 84, 7},
      {trClosingBox, 10, 100, 30, kA, 100, 30},
      {trClosingBox, 10, 100, 33, kB, 100, 33},
      {trGrowingBox, 20, 79, 60, kB, 79, 60},
      {trGrowingBox, 20, 80, 60, kA, 80, 60},
      {trSlideUp, 20, 7, 10, kB, 7, 130},
      {trSlideUp, 20, 7, 130, kA, 7, 10},
      {trSlideDown, 20, 7, 10, kA, 7, 130},
      {trSlideDown, 20, 7, 130, kB, 7, 10},
      {trSlideLeft, 20, 10, 5, kB, 170, 5},
      {trSlideLeft, 20, 170, 5, kA, 10, 5},
      {trSlideRight, 20, 10, 5, kA, 170, 5},
      {trSlideRight, 20, 170, 5, kB, 10, 5},
      {trVerticalSplit, 20, 3, 10, kA, 3, 70},
      {trVerticalSplit, 20, 3, 100, kB, 3, 100},
      {trVerticalSplit, 20, 3, 200, kA, 3, 140},
      {trHorizontalSplit, 20, 10, 3, kA, 90, 3},
      {trHorizontalSplit, 20, 100, 3, kB, 100, 3},
      {trHorizontalSplit, 20, 250, 3, kA, 170, 3},
      {trQuarterSplit, 20, 10, 10, kA, 90, 70},
      {trQuarterSplit, 20, 250, 200, kA, 170, 140},
      {trQuarterSplit, 20, 160, 120, kB, 160, 120},
      // Zoom about the screen centre: at step 20 the source is 160×120 at (80, 54).
      {trZoom, 20, 0, 0, kA, 80, 54},
      {trZoom, 20, 101, 37, kA, 80 + 50, 54 + 18},
      {trZoom, 0, 33, 44, kB, 33, 44},  // an empty source leaves the old picture
      {trMosaic, 40, 77, 66, kA, 77, 66},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE("type " + std::to_string(p.type) + " step " + std::to_string(p.step) + " at " +
                 std::to_string(p.x) + "," + std::to_string(p.y));
    StartOnPatternB();
    scene.ShowScene(p.type);
    ASSERT_EQ(frames.size(), 41u);
    EXPECT_EQ(frames[p.step].Pixel(p.x, p.y), PatternPixel(p.sx, p.sy, p.seed));
  }
}

TEST_F(Transitions, HidingZoomEndsOnAnEmptySourceWithoutDrawing) {
  StartOnPatternB();
  Screen().Brightness = 100;
  scene.HideScene(trZoom);
  ASSERT_EQ(frames.size(), 41u);
  EXPECT_EQ(frames[40].Pixel(160, 120), frames[39].Pixel(160, 120));
  // Step 0 stretches the whole old picture onto the whole screen.
  EXPECT_TRUE(IsPattern(frames[0], kA));
}

TEST_F(Transitions, InstantDoesNotWaitAndPresentsOnce) {
  StartOnPatternB();
  uint64_t presents = platform.presents();
  scene.ShowScene(trInstant);
  EXPECT_TRUE(frames.empty());
  EXPECT_EQ(platform.presents(), presents + 1);
}

TEST_F(Transitions, IncrementalWipesKeepCopyingWhileTheGameLags) {
  StartOnPatternB();
  draw->ResetFrameClock();
  platform.AdvanceClock(15 * 17);  // 15 frames behind: steps are not presented for a while
  uint64_t presents = platform.presents();
  scene.ShowScene(trBlinds);
  EXPECT_LT(platform.presents() - presents, 41u);
  EXPECT_TRUE(IsPattern(Screen(), kA));
}

TEST_F(Transitions, FlashTakesTwentyFramesAndEndsAtFullBrightness) {
  StartOnPatternB();
  scene.FlashScene();
  ASSERT_EQ(frames.size(), 20u);
  EXPECT_EQ(frames[0].Brightness, 200);
  EXPECT_EQ(frames[9].Brightness, 110);
  EXPECT_EQ(frames[10].Brightness, 200);
  EXPECT_EQ(Screen().Brightness, 100);
  EXPECT_TRUE(IsPattern(Screen(), kA));
}

}  // namespace
}  // namespace velkor
