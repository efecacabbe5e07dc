#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "shell/LS_Base.h"
#include "shell/Random.h"
#include "support/ShellFixture.h"

namespace velkor {
namespace {

using testing::FillPattern;
using testing::PatternPixel;

constexpr int kA = 0, kB = 1;  // pattern seeds of the new and the old picture
constexpr int kBlack = -1;     // a probe that must show black
constexpr uint32_t kSeed = 7;  // the random seed every transition below starts from

// One pixel of one step: the screen at (x, y) shows the pixel (sx, sy) of pattern seed, or black.
struct Probe {
  int type, step, x, y, seed, sx, sy;
};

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
    draw->OnTick = [this](uint64_t) { frames.push_back(draw->Board()); };
  }
  TOrvaneBoard& Screen() { return draw->Board(); }
  void StartOnPatternB() {
    FillPattern(Screen(), kB);
    Screen().Brightness = 100;
    frames.clear();
    SeedRandom(kSeed);
  }
  // Runs the transition of each type once (probes come grouped by type) and checks its probes.
  template <size_t N>
  void CheckProbes(const Probe (&probes)[N], const std::function<void(int type)>& run) {
    int ran = -1;
    for (const Probe& p : probes) {
      if (p.type != ran) {
        ran = p.type;
        run(p.type);
      }
      SCOPED_TRACE("type " + std::to_string(p.type) + " step " + std::to_string(p.step) + " at " +
                   std::to_string(p.x) + "," + std::to_string(p.y));
      ASSERT_EQ(frames.size(), 41u);
      uint16_t expected = p.seed == kBlack ? 0 : PatternPixel(p.sx, p.sy, p.seed);
      EXPECT_EQ(frames[p.step].Pixel(p.x, p.y), expected);
    }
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

TEST_F(Transitions, EveryTypeShowsTheNewPictureAndHidesToBlack) {
  for (int type = 0; type <= 19; ++type) {
    SCOPED_TRACE("type " + std::to_string(type));
    StartOnPatternB();
    scene.ShowScene(type);
    EXPECT_EQ(frames.size(), type == trInstant ? 0u : 41u);
    if (type == trWave) {
      // The last step is a wave of strength 1: d = trunc(sin(2π × ((16 + 8y) mod 256) / 256) × 2)
      // is trunc(2 sin 22.5°) = 0 on row 0, trunc(2 sin 67.5°) = 1 on row 4, trunc(2 sin 112.5°)
      // = 1 on row 8 and trunc(2 sin 292.5°) = −1 on row 24.
      for (auto [y, d] : {std::pair{0, 0}, {4, 1}, {8, 1}, {24, -1}}) {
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
  // Showing: the old picture is pattern B, the new one pattern A.
  const Probe probes[] = {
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
      // Mosaic at step 30: block size s = 41 − 30 = 11, and the seed's 31st draw, Random(11),
      // is r = 10, so o = r + s div 2 = 15. A source coordinate is clamp(11 × ((c + 15) div 11)
      // − 5): columns 0..6 take 6, 7 takes 17, 100 takes 105, 314 takes 314, 319 takes
      // 325 → 319; rows 106 and 228 take 116 and 237, row 239 takes 248 → 239.
      {trMosaic, 30, 0, 0, kA, 6, 6},
      {trMosaic, 30, 6, 6, kA, 6, 6},
      {trMosaic, 30, 7, 7, kA, 17, 17},
      {trMosaic, 30, 100, 106, kA, 105, 116},
      {trMosaic, 30, 314, 228, kA, 314, 237},
      {trMosaic, 30, 319, 239, kA, 319, 239},
      {trMosaic, 40, 77, 66, kA, 77, 66},  // block size 1 is a plain copy
      // Wave at step 30: strength s = 11, d = trunc(sin(2π × ((176 + 8y) mod 256) / 256) × 22).
      // Row 0: 176 → 247.5°, 22 × −0.924 = −20.3 → −20, so the row moves 20 to the right and
      // its first 20 pixels are black. Row 2: 192 → 270°, −22. Row 10: 256 mod 256 = 0, no shift.
      // Row 14: 288 mod 256 = 32 → 45°, 22 × 0.707 = 15.6 → 15. Row 18: 64 → 90°, 22.
      {trWave, 30, 19, 0, kBlack, 0, 0},
      {trWave, 30, 20, 0, kA, 0, 0},
      {trWave, 30, 319, 0, kA, 299, 0},
      {trWave, 30, 21, 2, kBlack, 0, 0},
      {trWave, 30, 22, 2, kA, 0, 2},
      {trWave, 30, 0, 10, kA, 0, 10},
      {trWave, 30, 319, 10, kA, 319, 10},
      {trWave, 30, 100, 14, kA, 115, 14},
      {trWave, 30, 0, 18, kA, 22, 18},
      {trWave, 30, 297, 18, kA, 319, 18},
      {trWave, 30, 298, 18, kBlack, 0, 0},
  };
  CheckProbes(probes, [this](int type) {
    StartOnPatternB();
    scene.ShowScene(type);
  });
}

TEST_F(Transitions, HidingStepsFollowTheirGeometry) {
  // Hiding: the old picture is the scene's own, pattern A, and the new one is black.
  const Probe probes[] = {
      // Blinds: steps 0..20 have blackened rows 8b + 0 .. 8b + 20 div 5 = 8b + 4.
      {trBlinds, 20, 5, 8 * 3 + 4, kBlack, 0, 0},
      {trBlinds, 20, 5, 8 * 3 + 5, kA, 5, 8 * 3 + 5},
      // Shutters: rows 6i .. 6i + 2 and 237 − 6i .. 239 − 6i for i ≤ 20; 126 is in neither,
      // 129 came at i = 18 from the bottom, 120 at i = 20 from the top.
      {trHorizontalShutters, 20, 9, 120, kBlack, 0, 0},
      {trHorizontalShutters, 20, 9, 126, kA, 9, 126},
      {trHorizontalShutters, 20, 9, 129, kBlack, 0, 0},
      // Columns 8i .. 8i + 3 for i ≤ 10 reach 80..83.
      {trVerticalShutters, 10, 80, 7, kBlack, 0, 0},
      {trVerticalShutters, 10, 84, 7, kA, 84, 7},
      // Closing box at step 10: rows 0..32 and columns 0..43 are black.
      {trClosingBox, 10, 100, 30, kBlack, 0, 0},
      {trClosingBox, 10, 100, 33, kA, 100, 33},
      {trClosingBox, 10, 43, 100, kBlack, 0, 0},
      {trClosingBox, 10, 44, 100, kA, 44, 100},
      // Growing box at step 20: (80, 60) to (240, 180).
      {trGrowingBox, 20, 79, 60, kA, 79, 60},
      {trGrowingBox, 20, 80, 60, kBlack, 0, 0},
      // Slides at step 20: the old picture has moved 120 rows or 160 columns.
      {trSlideUp, 20, 7, 10, kA, 7, 130},
      {trSlideUp, 20, 7, 130, kBlack, 0, 0},
      {trSlideDown, 20, 7, 10, kBlack, 0, 0},
      {trSlideDown, 20, 7, 130, kA, 7, 10},
      {trSlideLeft, 20, 10, 5, kA, 170, 5},
      {trSlideLeft, 20, 170, 5, kBlack, 0, 0},
      {trSlideRight, 20, 10, 5, kBlack, 0, 0},
      {trSlideRight, 20, 170, 5, kA, 10, 5},
      // Vertical split at step 20: the old top half at (0, −60), its bottom half at (0, 180),
      // black rows 60..179 between them.
      {trVerticalSplit, 20, 3, 10, kA, 3, 70},
      {trVerticalSplit, 20, 3, 100, kBlack, 0, 0},
      {trVerticalSplit, 20, 3, 200, kA, 3, 140},
      // Horizontal split at step 20: old halves at (−80, 0) and (240, 0), black columns 80..239.
      {trHorizontalSplit, 20, 10, 3, kA, 90, 3},
      {trHorizontalSplit, 20, 100, 3, kBlack, 0, 0},
      {trHorizontalSplit, 20, 250, 3, kA, 170, 3},
      // Quarter split at step 20: old quarters at (−80, −60), (240, −60), (−80, 180), (240, 180).
      {trQuarterSplit, 20, 10, 10, kA, 90, 70},
      {trQuarterSplit, 20, 250, 10, kA, 170, 70},
      {trQuarterSplit, 20, 250, 200, kA, 170, 140},
      {trQuarterSplit, 20, 160, 120, kBlack, 0, 0},
      // Zoom at step 10 about (160, 120): sx = (2 × 160 × 10 + 160 × 30) div 50 = 160, sy =
      // (2 × 112 × 10 + 120 × 30) div 50 = 116; the source is 240 × 180 at (160 − 160 + 40,
      // 116 − 120 + 30) = (40, 26), so screen (100, 40) shows (40 + 75, 26 + 30).
      {trZoom, 10, 0, 0, kA, 40, 26},
      {trZoom, 10, 100, 40, kA, 115, 56},
      // Mosaic at step 4: block size 5, and the seed's fifth draw, Random(5), is r = 2, so
      // o = 4 and a source coordinate is clamp(5 × ((c + 4) div 5) − 2): 0 takes −2 → 0, 1 and 5
      // take 3, 6 takes 8, 100 takes 98, 235 takes 233, 319 takes 318 and row 239 takes 238.
      {trMosaic, 4, 0, 0, kA, 0, 0},
      {trMosaic, 4, 1, 1, kA, 3, 3},
      {trMosaic, 4, 5, 6, kA, 3, 8},
      {trMosaic, 4, 100, 235, kA, 98, 233},
      {trMosaic, 4, 319, 239, kA, 318, 238},
      // Wave at step 9: strength 10, d = trunc(sin(2π × ((160 + 8y) mod 256) / 256) × 20).
      // Row 0: 225°, −14.1 → −14; row 4: 270°, −20; row 16: 288 mod 256 = 32 → 45°, 14.1 → 14;
      // row 20: 64 → 90°, 20.
      {trWave, 9, 100, 0, kA, 86, 0},
      {trWave, 9, 19, 4, kBlack, 0, 0},
      {trWave, 9, 20, 4, kA, 0, 4},
      {trWave, 9, 100, 16, kA, 114, 16},
      {trWave, 9, 299, 20, kA, 319, 20},
      {trWave, 9, 300, 20, kBlack, 0, 0},
  };
  CheckProbes(probes, [this](int type) {
    StartOnPatternB();
    scene.HideScene(type);
  });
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

// The clock is put 255 ms behind. Each step waits 1 ms while the clock is still ahead of it, so
// at step k the lag is (255 + k − 16.67 k) / 16.67 frames: 9.66 → 10 at step 6, which may not
// draw (10 is not below 20 / 2), and 8.72 → 9 at step 7, the first step presented. Steps 7 to 40
// are presented: 34 frames.
class LaggingTransitions : public Transitions {
 protected:
  void StartLagging() {
    StartOnPatternB();
    draw->ResetFrameClock();
    platform.AdvanceClock(255);
    presentsBefore = platform.presents();
  }
  uint64_t Presented() const { return platform.presents() - presentsBefore; }
  uint64_t presentsBefore = 0;
};

TEST_F(LaggingTransitions, IncrementalWipesKeepCopyingWhileTheGameLags) {
  StartLagging();
  scene.ShowScene(trBlinds);
  EXPECT_EQ(Presented(), 34u);
  ASSERT_EQ(frames.size(), 41u);
  // Unpresented steps 0..6 copied rows 8b + 7 (steps 0..4) and 8b + 6 (steps 5 and 6).
  EXPECT_EQ(frames[6].Pixel(5, 8 * 3 + 6), PatternPixel(5, 8 * 3 + 6, kA));
  EXPECT_EQ(frames[6].Pixel(5, 8 * 3 + 5), PatternPixel(5, 8 * 3 + 5, kB));
  EXPECT_TRUE(IsPattern(Screen(), kA));
}

TEST_F(LaggingTransitions, RebuildingTypesSkipLaggingStepsEntirely) {
  // Step 7 is the first one computed; mosaic and wave take block size and strength 41 − 7 = 34.
  const Probe probes[] = {
      {trSlideUp, 7, 7, 10, kB, 7, 52},  // B at (0, −42), A at (0, 198)
      {trSlideUp, 7, 7, 200, kA, 7, 2},
      {trSlideDown, 7, 7, 10, kA, 7, 208},  // A at (0, −198), B at (0, 42)
      {trSlideDown, 7, 7, 50, kB, 7, 8},
      {trSlideLeft, 7, 10, 5, kB, 66, 5},  // B at (−56, 0), A at (264, 0)
      {trSlideLeft, 7, 270, 5, kA, 6, 5},
      {trSlideRight, 7, 10, 5, kA, 274, 5},  // A at (−264, 0), B at (56, 0)
      {trSlideRight, 7, 60, 5, kB, 4, 5},
      // A's halves at (0, −99) and (0, 219), B's rows 21..218 between them.
      {trVerticalSplit, 7, 3, 10, kA, 3, 109},
      {trVerticalSplit, 7, 3, 100, kB, 3, 100},
      {trVerticalSplit, 7, 3, 230, kA, 3, 131},
      // A's halves at (−132, 0) and (292, 0), B's columns 28..291 between them.
      {trHorizontalSplit, 7, 10, 3, kA, 142, 3},
      {trHorizontalSplit, 7, 100, 3, kB, 100, 3},
      {trHorizontalSplit, 7, 300, 3, kA, 168, 3},
      // A's quarters at (−132, −99), (292, −99), (−132, 219), (292, 219) over all of B.
      {trQuarterSplit, 7, 10, 10, kA, 142, 109},
      {trQuarterSplit, 7, 300, 230, kA, 168, 131},
      {trQuarterSplit, 7, 160, 120, kB, 160, 120},
      // Zoom: sx = (2 × 160 × 33 + 160 × 7) div 73 = 160, sy = (2 × 112 × 33 + 120 × 7) div 73
      // = 112; the source is 56 × 42 at (160 − 28, 112 − 21) = (132, 91), so screen (40, 40)
      // shows (132 + 40 × 56 / 320, 91 + 40 × 42 / 240) = (139, 98).
      {trZoom, 7, 0, 0, kA, 132, 91},
      {trZoom, 7, 40, 40, kA, 139, 98},
      // Mosaic: skipped steps draw no random number, so this is the seed's first draw,
      // Random(34) = 2: o = 2 + 17 = 19 and a source coordinate is clamp(34 × ((c + 19) div 34)
      // − 17): 14 takes −17 → 0, 15 takes 17, 120 takes 119, 319 takes 289, row 239 takes 221.
      {trMosaic, 7, 14, 0, kA, 0, 0},
      {trMosaic, 7, 15, 120, kA, 17, 119},
      {trMosaic, 7, 319, 239, kA, 289, 221},
      // Wave: d = trunc(sin(2π × ((544 + 8y) mod 256) / 256) × 68): row 0 at 32 → 45°, 48.08 →
      // 48; row 4 at 64 → 90°, 68.
      {trWave, 7, 10, 0, kA, 58, 0},
      {trWave, 7, 271, 0, kA, 319, 0},
      {trWave, 7, 272, 0, kBlack, 0, 0},
      {trWave, 7, 10, 4, kA, 78, 4},
      {trWave, 7, 252, 4, kBlack, 0, 0},
  };
  CheckProbes(probes, [this](int type) {
    SCOPED_TRACE("type " + std::to_string(type));
    StartLagging();
    scene.ShowScene(type);
    EXPECT_EQ(Presented(), 34u);
    // Nothing was computed before step 7: the old picture is untouched.
    ASSERT_EQ(frames.size(), 41u);
    EXPECT_TRUE(IsPattern(frames[6], kB));
  });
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
