/*
 * Drives frame timing on a simulated clock and checks when a frame waits, catches up, re-bases or
 * may not draw. AdvanceClock makes time pass between calls, WaitFrame answers it, and FrameBase,
 * FrameIndex and FrameLag show the outcome. The timing tests reset the frame clock before they
 * advance it, so that lag counts from a known point. The last test sends key events through
 * ProcessMessages, first outside Run and then inside it.
 */
#include <gtest/gtest.h>

#include "shell/Errors.h"
#include "shell/LS_Base.h"
#include "support/ShellFixture.h"

namespace velkor {
namespace {

using FrameClock = testing::ShellFixture;

TEST_F(FrameClock, SixtyFramesAdvanceTheBaseByExactlyOneSecond) {
  draw->ResetFrameClock();
  int64_t base = draw->FrameBase();
  for (int i = 0; i < 60; ++i)
    draw->WaitFrame();
  EXPECT_EQ(draw->FrameBase(), base + 1000);
  // The index wraps to 0 after 60 frames as the base moves on 1000 ms, so the fractional 16.67 ms
  // period leaves no rounding error behind.
  EXPECT_EQ(draw->FrameIndex(), 0);
  // And again: the virtual clock stays on the frame grid, no drift.
  for (int i = 0; i < 600; ++i)
    draw->WaitFrame();
  EXPECT_EQ(draw->FrameBase(), base + 11000);
  EXPECT_LE(draw->Now(), static_cast<uint64_t>(base + 11000 + 17));
}

TEST_F(FrameClock, AStallBeyondMaxLagRebasesInsteadOfCatchingUp) {
  draw->ResetFrameClock();
  for (int i = 0; i < 10; ++i)
    draw->WaitFrame();
  platform.AdvanceClock(25 * 1000 / 60);  // 25 frames lost
  // 25 × 1000 / 60 is 416 in integers, or 24.96 periods, hence 24 and not 25.
  EXPECT_GE(draw->FrameLag(), 24);
  draw->WaitFrame();
  EXPECT_EQ(draw->FrameIndex(), 1);  // re-based, then one frame
  EXPECT_LE(draw->FrameLag(), 0);
}

TEST_F(FrameClock, ASmallLagIsCaughtUpWithoutWaiting) {
  draw->ResetFrameClock();
  // 83 + 1 = 84 ms is just over five periods.
  platform.AdvanceClock(5 * 1000 / 60 + 1);
  uint64_t before = draw->Now();
  draw->WaitFrame();
  EXPECT_EQ(draw->Now(), before + 1);  // only the 1 ms sleep: the frame was due already
  EXPECT_EQ(draw->FrameIndex(), 1);
}

TEST_F(FrameClock, AWaitOverTwoPeriodsRebases) {
  draw->ResetFrameClock();
  for (int i = 0; i < 3; ++i)
    draw->WaitFrame();
  // The first poll after the wait started takes 40 ms (longer than two periods).
  int sleeps = 0;
  platform.onSleep = [&] {
    if (++sleeps == 2) platform.AdvanceClock(40);
  };
  uint64_t start = draw->Now();
  draw->WaitFrame();
  // The callback holds a reference to the local sleeps, so it must not outlive this body.
  platform.onSleep = nullptr;
  EXPECT_EQ(draw->FrameIndex(), 0);
  // The re-base makes the present moment frame 0; no frame is counted after it, unlike in the
  // stall test.
  EXPECT_EQ(draw->FrameBase(), static_cast<int64_t>(draw->Now()));
  EXPECT_GT(draw->Now(), start + 33);
}

TEST_F(FrameClock, NoDrawingFromHalfTheLagLimit) {
  draw->ResetFrameClock();
  for (int lost : {9, 10, 11}) {
    draw->ResetFrameClock();
    // Rounded to the nearest millisecond: 9, 10 and 11 frames give 150, 167 and 183 ms.
    platform.AdvanceClock(static_cast<uint64_t>(lost * 1000 / 60.0 + 0.5));
    EXPECT_EQ(FrameMayDraw(), lost < 10) << lost << " frames behind";
  }
}

TEST_F(FrameClock, PropertySettersKeepTheirLimits) {
  struct Case {
    int set, stored;
  } lags[] = {{0, 1}, {1, 1}, {-5, 1}, {2, 2}, {20, 20}};
  for (const Case& c : lags) {
    draw->SetMaxLag(c.set);
    EXPECT_EQ(draw->MaxLag(), c.stored) << c.set;
  }
  draw->SetFrameRate(0);
  EXPECT_EQ(draw->FrameRate(), 60);
  draw->SetFrameRate(-3);
  EXPECT_EQ(draw->FrameRate(), 60);
  draw->SetFrameRate(30);
  EXPECT_DOUBLE_EQ(draw->FramePeriod(), 1000.0 / 30);
}

TEST_F(FrameClock, DisplayKeysActOnlyInTheMainLoop) {
  draw->SetScreenMode(TScreenMode::smFullScreen);
  PushKey(platform::Key::F4, true);
  draw->ProcessMessages();  // not in the main loop: nothing happens
  EXPECT_EQ(draw->ScreenMode(), TScreenMode::smFullScreen);

  int rounds = 0;
  draw->OnMain = [&] {
    if (++rounds == 2) {
      draw->Terminate();
      return;
    }
    struct Step {
      std::vector<platform::Key> keys;
      TScreenMode mode;
      bool zoom;
    } steps[] = {
        {{platform::Key::F4}, TScreenMode::smWindow, false},
        {{platform::Key::LeftAlt, platform::Key::F4}, TScreenMode::smWindow, false},
        {{platform::Key::LeftAlt, platform::Key::Return}, TScreenMode::smFullScreen, false},
        {{platform::Key::F5}, TScreenMode::smFullScreen, true},
    };
    // The mode and zoom carry over from row to row, so the order of the rows matters.
    for (const Step& step : steps) {
      // All keys go down before one is released, so Alt is still held when F4 or Return arrives.
      for (platform::Key key : step.keys)
        PushKey(key, true);
      for (platform::Key key : step.keys)
        PushKey(key, false);
      draw->ProcessMessages();
      EXPECT_EQ(draw->ScreenMode(), step.mode);
      EXPECT_EQ(draw->ScreenZoom(), step.zoom);
    }
    PushKey(platform::Key::F12, true);
    draw->ProcessMessages();  // a reset request unwinds to the idle loop
    ADD_FAILURE() << "F12 did not unwind";
  };
  draw->Run();
  EXPECT_EQ(rounds, 2);
}

}  // namespace
}  // namespace velkor
