// The recording and replay platforms: a replay answers what the recorded machine answered, in
// its order, whatever its own clock or settings say; a run that asks for something else is told
// so and ends at the next tick.
#include "shell/RecordingPlatform.h"

#include <gtest/gtest.h>

#include "shell/Errors.h"
#include "support/TempDir.h"

namespace velkor {
namespace {

using platform::Event;
using platform::Key;

Event KeyDown(Key key) {
  Event e;
  e.type = Event::Type::KeyDown;
  e.key = key;
  return e;
}

TEST(RecordingPlatform, AReplayGivesTheRecordedAnswersInTheirOrder) {
  testing::TempDir dir;
  const std::string path = dir.dir() + "r.vkrec";
  {
    platform::HeadlessPlatform machine;
    machine.SetAnswer(false);
    TRecordingWriter writer(path, TRecordingHeader());
    TRecordingPlatform recorder(machine, writer);
    recorder.BeginTick(0);
    machine.AdvanceClock(1500);
    EXPECT_EQ(recorder.Milliseconds(), 1500u);
    machine.PushEvent(KeyDown(Key::Z));
    Event e;
    EXPECT_TRUE(recorder.PollEvent(e));
    EXPECT_FALSE(recorder.PollEvent(e));
    EXPECT_FALSE(recorder.ShowMessageBox("Quit?", "Probe", platform::MessageBoxKind::YesNo,
                                         platform::MessageBoxIcon::Information));
    recorder.LocalClock();
    EXPECT_EQ(recorder.AudioAnswer(TMelornAnswer::MidiTick, 480), 480);
    recorder.BeginTick(1);
    writer.Close();
  }
  // The replay's own clock stands at 0 and its boxes would answer yes.
  TReplayPlatform replay(path, nullptr);
  replay.SetAnswer(true);
  replay.BeginTick(0);
  EXPECT_EQ(replay.Milliseconds(), 1500u);
  Event e;
  ASSERT_TRUE(replay.PollEvent(e));
  EXPECT_EQ(e.type, Event::Type::KeyDown);
  EXPECT_EQ(e.key, Key::Z);
  EXPECT_TRUE(replay.IsKeyDown(Key::Z));  // the key state follows the replayed events
  EXPECT_FALSE(replay.PollEvent(e));
  EXPECT_FALSE(replay.ShowMessageBox("Quit?", "Probe", platform::MessageBoxKind::YesNo,
                                     platform::MessageBoxIcon::Information));
  // 1500 ms after the headless clock's start: 2001-01-01 00:00:01.500.
  const platform::LocalTime t = replay.LocalClock();
  EXPECT_EQ(t.year, 2001);
  EXPECT_EQ(t.second, 1);
  EXPECT_EQ(t.millisecond, 500);
  EXPECT_EQ(replay.AudioAnswer(TMelornAnswer::MidiTick, 0), 480);
  replay.BeginTick(1);
  EXPECT_FALSE(replay.LeftRecording());
  // The recording was closed right after tick 1 started: the run ends there.
  EXPECT_THROW(replay.EndTick(1), EOrvaneDrawAbort);
}

TEST(RecordingPlatform, ARunThatAsksForSomethingElseIsToldAndEndsAtTheNextTick) {
  testing::TempDir dir;
  const std::string path = dir.dir() + "r.vkrec";
  {
    platform::HeadlessPlatform machine;
    TRecordingWriter writer(path, TRecordingHeader());
    TRecordingPlatform recorder(machine, writer);
    recorder.BeginTick(0);
    machine.AdvanceClock(40);
    recorder.Milliseconds();
    recorder.BeginTick(1);
    recorder.Milliseconds();
    recorder.BeginTick(2);
  }
  TReplayPlatform replay(path, nullptr);
  replay.BeginTick(0);
  // The focus where the recording holds a clock reading: the run went another way.
  EXPECT_TRUE(replay.IsActive());
  EXPECT_TRUE(replay.LeftRecording());
  // From here the clock runs on as a headless one, so the frame wait still ends...
  const uint64_t before = replay.Milliseconds();
  replay.Sleep(5);
  EXPECT_EQ(replay.Milliseconds(), before + 5);
  // ...and the next tick ends the run.
  EXPECT_THROW(replay.BeginTick(1), EOrvaneDrawAbort);
}

TEST(RecordingPlatform, AWindowReplayShowsAndSleepsOnItsOutputAndEndsWhenItCloses) {
  testing::TempDir dir;
  const std::string path = dir.dir() + "r.vkrec";
  {
    platform::HeadlessPlatform machine;
    TRecordingWriter writer(path, TRecordingHeader());
    TRecordingPlatform recorder(machine, writer);
    for (uint64_t tick = 0; tick < 3; ++tick) {
      recorder.BeginTick(tick);
      Event e;
      recorder.PollEvent(e);
    }
  }
  platform::HeadlessPlatform window;
  window.PushEvent(KeyDown(Key::Escape));  // the viewer's own key: not the game's
  TReplayPlatform replay(path, &window);
  const uint16_t pixels[4] = {};
  replay.Present(pixels, 2, 2, 2);
  replay.Sleep(7);
  EXPECT_EQ(window.presents(), 1u);
  EXPECT_EQ(window.Milliseconds(), 7u);
  replay.BeginTick(0);
  Event e;
  EXPECT_FALSE(replay.PollEvent(e));  // the recording's poll found nothing; Escape is dropped
  EXPECT_FALSE(replay.IsKeyDown(Key::Escape));
  replay.BeginTick(1);
  Event quit;
  quit.type = Event::Type::Quit;
  window.PushEvent(quit);
  ASSERT_TRUE(replay.PollEvent(e));
  EXPECT_EQ(e.type, Event::Type::Quit);
  EXPECT_THROW(replay.BeginTick(2), EOrvaneDrawAbort);
}

TEST(RecordingPlatform, TheHeadlessLocalTimeWalksTheCalendarFrom2001) {
  struct Case {
    uint64_t days;
    int year, month, day;
  };
  // 31 + 28 days: 2001 is no leap year; 3 × 365 + 31 + 28 days: 2004 is one; ten years with
  // two leap days are 3652 days.
  const Case cases[] = {{0, 2001, 1, 1},    {30, 2001, 1, 31},    {31, 2001, 2, 1},
                        {59, 2001, 3, 1},   {365, 2002, 1, 1},    {1154, 2004, 2, 29},
                        {1155, 2004, 3, 1}, {3651, 2010, 12, 31}, {3652, 2011, 1, 1}};
  for (const Case& c : cases) {
    platform::HeadlessPlatform machine;
    // 23:59:59.250 of that day.
    machine.AdvanceClock(c.days * 86400000 + 86399250);
    const platform::LocalTime t = machine.LocalClock();
    EXPECT_EQ(t.year, c.year) << c.days;
    EXPECT_EQ(t.month, c.month) << c.days;
    EXPECT_EQ(t.day, c.day) << c.days;
    EXPECT_EQ(t.hour, 23);
    EXPECT_EQ(t.minute, 59);
    EXPECT_EQ(t.second, 59);
    EXPECT_EQ(t.millisecond, 250);
  }
}

}  // namespace
}  // namespace velkor
