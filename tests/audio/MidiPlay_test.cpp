#include "audio/MidiPlay.h"

#include <gtest/gtest.h>

#include "audio/MidiWriter.h"
#include "support/RecordingMidiOutput.h"

namespace velkor {
namespace {

using testing::RecordedMidi;

class MidiPlayTest : public ::testing::Test {
 protected:
  MidiPlayTest() : player_(std::make_unique<testing::RecordingMidiOutput>(clock_, log_), clock_) {}

  void Load(const TMidiWriter& writer) {
    const std::vector<uint8_t> bytes = writer.Bytes();
    player_.LoadBytes(bytes.data(), bytes.size(), "song.mid");
  }
  // Timer calls up to (not including) millisecond `end`, as the mixer makes them.
  void RunUntil(int64_t end) {
    for (; clock_.ms < end; ++clock_.ms)
      player_.TimerCall();
  }
  // Milliseconds at which messages starting with these bytes went out.
  std::vector<int64_t> TimesOf(std::vector<uint8_t> prefix) const {
    std::vector<int64_t> times;
    for (const RecordedMidi& m : log_) {
      if (m.bytes.size() >= prefix.size() &&
          std::equal(prefix.begin(), prefix.end(), m.bytes.begin()))
        times.push_back(m.ms);
    }
    return times;
  }
  // Values of Controller 7 on channel 0 sent at millisecond `ms`.
  std::vector<int> VolumesAt(int64_t ms) const {
    std::vector<int> values;
    for (const RecordedMidi& m : log_)
      if (m.ms == ms && m.bytes.size() == 3 && m.bytes[0] == 0xB0 && m.bytes[1] == 7)
        values.push_back(m.bytes[2]);
    return values;
  }

  TAudioClock clock_;
  std::vector<RecordedMidi> log_;
  TMidiPlayer player_;
};

// The first Note On at tick 960 of division 480: playback starts at tick 720, and with the
// default 500000 us per quarter note the 240 ticks take 250 calls after the 140 ms start-up.
TEST_F(MidiPlayTest, StartUpPhasesThenFirstNoteOnTime) {
  TMidiWriter writer(480);
  const int t = writer.AddTrack();
  writer.Program(t, 0, 0, 19);
  writer.NoteOn(t, 960, 0, 60, 100);
  writer.NoteOff(t, 1200, 0, 60);
  Load(writer);
  clock_.ms = 1000;
  player_.Play();
  RunUntil(2000);
  EXPECT_EQ(TimesOf({0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}), std::vector<int64_t>{1050});
  EXPECT_EQ(TimesOf({0xB0, 101, 0}).front(), 1100);
  EXPECT_EQ(TimesOf({0xB0, 6, 2}).front(), 1100);
  EXPECT_EQ(TimesOf({0xB0, 7}).front(), 1120);
  EXPECT_EQ(TimesOf({0xB0, 10}).front(), 1130);
  // The lead-in is skipped in time, but its program change goes out with the first dispatch.
  EXPECT_EQ(TimesOf({0xC0, 19}), (std::vector<int64_t>{1141, 1640}));
  EXPECT_EQ(TimesOf({0x90, 60}), std::vector<int64_t>{1390});
  // 240 more ticks: another 250 calls; then the song loops from its start (tick 0).
  EXPECT_EQ(TimesOf({0x80, 60}), std::vector<int64_t>{1640});
}

TEST_F(MidiPlayTest, DivisionTempoChangesAndSpeed) {
  struct Case {
    const char* name;
    int speed;
    std::vector<int64_t> firstNote, secondNote;
  };
  // Division 96 at 1 s per quarter: 0.096 ticks per ms. The first note (tick 96) starts the
  // song at tick 48: 500 calls. At tick 96 the tempo halves: the next 96 ticks take 500 calls.
  // Speed 200 halves both. The loop goes back to tick 0, where the first tempo applies again.
  const std::vector<Case> cases = {
      {"normal", 100, {640, 2140}, {1140, 2640}},
      {"speed 200", 200, {390, 1140, 1890, 2640}, {640, 1390, 2140, 2890}}};
  for (const Case& c : cases) {
    log_.clear();
    clock_.ms = 0;
    TMidiWriter writer(96);
    const int t = writer.AddTrack();
    writer.Tempo(t, 0, 1000000);
    writer.Tempo(t, 96, 500000);
    writer.NoteOn(t, 96, 0, 60, 100);
    writer.NoteOn(t, 192, 0, 62, 100);
    Load(writer);
    player_.Play();
    player_.SetSpeed(c.speed);
    RunUntil(3000);
    EXPECT_EQ(TimesOf({0x90, 60}), c.firstNote) << c.name;
    EXPECT_EQ(TimesOf({0x90, 62}), c.secondNote) << c.name;
  }
}

TEST_F(MidiPlayTest, LoopsBackToTheMarker) {
  TMidiWriter writer(480);
  const int t = writer.AddTrack();
  writer.NoteOn(t, 960, 0, 60, 100);
  writer.Controller(t, 960, 0, 111, 0);
  writer.NoteOn(t, 1440, 0, 62, 100);
  writer.NoteOn(t, 1920, 0, 64, 100);
  Load(writer);
  player_.Play();
  RunUntil(2500);
  // 480 ticks are 500 calls: 60 at 390, 62 at 890, 64 at 1390 and at once back to the first
  // event at the marker's tick, which is note 60 again; and so on every 1000 calls.
  EXPECT_EQ(TimesOf({0x90, 60}), (std::vector<int64_t>{390, 1390, 2390}));
  EXPECT_EQ(TimesOf({0x90, 62}), (std::vector<int64_t>{890, 1890}));
  EXPECT_EQ(TimesOf({0x90, 64}), (std::vector<int64_t>{1390, 2390}));
  EXPECT_TRUE(player_.ReachedEnd());
  EXPECT_TRUE(player_.Playing());
}

TEST_F(MidiPlayTest, WithoutMarkerLoopsFromTheVeryFirstEvent) {
  TMidiWriter writer(480);
  const int t = writer.AddTrack();
  writer.Program(t, 0, 0, 5);
  writer.NoteOn(t, 960, 0, 60, 100);
  writer.NoteOff(t, 1440, 0, 60);
  Load(writer);
  player_.Play();
  RunUntil(3000);
  // The first pass starts at tick 720; the loop goes back to tick 0, so the note comes 1000
  // calls after the end instead of 250.
  EXPECT_EQ(TimesOf({0xC0, 5}), (std::vector<int64_t>{141, 890, 2390}));
  EXPECT_EQ(TimesOf({0x90, 60}), (std::vector<int64_t>{390, 1890}));
}

TEST_F(MidiPlayTest, SongsThatCannotLoopPlayOnceAndHold) {
  struct Case {
    const char* name;
    bool markerAtEnd;
  };
  for (const Case& c : {Case{"marker at the end tick", true}, Case{"all at one tick", false}}) {
    log_.clear();
    TMidiWriter writer(480);
    const int t = writer.AddTrack();
    const uint32_t first = c.markerAtEnd ? 0 : 480;
    writer.NoteOn(t, first, 0, 60, 100);
    writer.NoteOn(t, 480, 0, 62, 100);
    if (c.markerAtEnd) writer.Controller(t, 480, 0, 111, 0);
    Load(writer);
    player_.Play();
    RunUntil(clock_.ms + 3000);
    EXPECT_EQ(TimesOf({0x90, 60}).size(), 1u) << c.name;
    EXPECT_EQ(TimesOf({0x90, 62}).size(), 1u) << c.name;
    EXPECT_TRUE(player_.ReachedEnd()) << c.name;
    EXPECT_TRUE(player_.Playing()) << c.name;
  }
}

TEST_F(MidiPlayTest, TempoZeroStillAdvances) {
  TMidiWriter writer(480);
  const int t = writer.AddTrack();
  writer.Tempo(t, 0, 0);
  writer.NoteOn(t, 100000, 0, 60, 100);
  Load(writer);
  player_.Play();
  RunUntil(300);
  EXPECT_EQ(player_.QuarterMicros(), 1);
  EXPECT_GE(TimesOf({0x90, 60}).size(), 1u);
}

TEST_F(MidiPlayTest, SettingsClampAndScaleTheFileControllers) {
  TMidiWriter writer(480);
  const int t = writer.AddTrack();
  writer.Controller(t, 960, 0, 7, 100);
  writer.Controller(t, 960, 0, 10, 64);
  writer.NoteOn(t, 960, 0, 60, 100);
  Load(writer);
  player_.Play();
  player_.SetSpeed(0);
  EXPECT_EQ(player_.Speed(), 1);
  player_.SetSpeed(20000);
  EXPECT_EQ(player_.Speed(), 10000);
  player_.SetSpeed(100);
  player_.SetVolume(150);
  EXPECT_EQ(player_.Volume(), 100);
  player_.SetVolume(50);
  player_.SetPanpot(-5);
  EXPECT_EQ(player_.Pan(), 0);
  RunUntil(400);
  // The file's Controller 7 is scaled by the volume, its Controller 10 moved by the balance.
  EXPECT_EQ(VolumesAt(390), std::vector<int>{50});
  EXPECT_EQ(TimesOf({0xB0, 10, 0}).back(), 390);
  EXPECT_EQ(VolumesAt(120), std::vector<int>{50});  // the start-up volume, rounded
}

TEST_F(MidiPlayTest, FadesAndStop) {
  TMidiWriter writer(480);
  const int t = writer.AddTrack();
  writer.NoteOn(t, 240, 0, 60, 100);
  writer.NoteOn(t, 100000, 0, 62, 100);
  Load(writer);
  player_.Play();
  RunUntil(200);
  player_.FadeOut(1000);  // applied at once, then every 100 ms while it runs
  EXPECT_EQ(VolumesAt(200), std::vector<int>{100});
  RunUntil(1300);
  EXPECT_EQ(VolumesAt(700), std::vector<int>{50});
  EXPECT_EQ(VolumesAt(1200), std::vector<int>{0});
  EXPECT_EQ(player_.FadeLevel(), 0);
  EXPECT_TRUE(VolumesAt(1250).empty());  // the fade has ended; nothing more is sent
  EXPECT_TRUE(player_.Playing());
  player_.FadeIn(0);
  EXPECT_EQ(VolumesAt(1300), std::vector<int>{100});

  log_.clear();
  player_.Stop();
  ASSERT_EQ(log_.size(), 32u);
  for (uint8_t c = 0; c < 16; ++c) {
    EXPECT_EQ(log_[2 * c].bytes, (std::vector<uint8_t>{static_cast<uint8_t>(0xB0 | c), 64, 0}));
    EXPECT_EQ(log_[2 * c + 1].bytes,
              (std::vector<uint8_t>{static_cast<uint8_t>(0xB0 | c), 123, 0}));
  }
  EXPECT_FALSE(player_.Playing());
  RunUntil(2000);
  EXPECT_EQ(log_.size(), 32u);
}

TEST_F(MidiPlayTest, LoadResetsTheControllersOfEveryChannel) {
  TMidiWriter writer(480);
  writer.NoteOn(writer.AddTrack(), 0, 0, 60, 100);
  Load(writer);
  ASSERT_EQ(log_.size(), 16u);
  for (uint8_t c = 0; c < 16; ++c)
    EXPECT_EQ(log_[c].bytes, (std::vector<uint8_t>{static_cast<uint8_t>(0xB0 | c), 121, 0}));
}

// Three system-exclusive messages and a note, all at tick 480 of division 480: the start lies at
// tick 240, reached 250 calls after the start-up (as in the first test), at 390. One long
// message goes out per call; the note follows on the call after the last.
TEST_F(MidiPlayTest, OneSystemExclusiveMessagePerTimerCall) {
  TMidiWriter writer(480);
  const int t = writer.AddTrack();
  for (uint8_t id : {0x41, 0x42, 0x43})
    writer.SysEx(t, 480, {id, 0x10, 0xF7});
  writer.NoteOn(t, 480, 0, 60, 100);
  Load(writer);
  player_.Play();
  RunUntil(500);
  EXPECT_EQ(TimesOf({0xF0, 0x41}), std::vector<int64_t>{390});
  EXPECT_EQ(TimesOf({0xF0, 0x42}), std::vector<int64_t>{391});
  EXPECT_EQ(TimesOf({0xF0, 0x43}), std::vector<int64_t>{392});
  EXPECT_EQ(TimesOf({0x90, 60}), std::vector<int64_t>{393});
}

// Volumes are applied at once and then every 100 ms while a fade runs: with a channel volume
// of 100 and volume 100 the Controller 7 value is the fade level itself.
TEST_F(MidiPlayTest, FadeOutStartsFromTheLevelReached) {
  TMidiWriter writer(480);
  writer.NoteOn(writer.AddTrack(), 100000, 0, 60, 100);
  Load(writer);
  player_.Play();
  RunUntil(200);
  player_.FadeIn(1000);  // from 0 at 200: 10 at 300, ..., 50 at 700
  EXPECT_EQ(VolumesAt(200), std::vector<int>{0});
  RunUntil(701);
  EXPECT_EQ(VolumesAt(700), std::vector<int>{50});
  // Fading out from 50 over 1000 ms: 10 less every 100 ms, silent at 1201.
  player_.FadeOut(1000);
  EXPECT_EQ(VolumesAt(701), std::vector<int>{50});
  RunUntil(1400);
  EXPECT_EQ(VolumesAt(801), std::vector<int>{40});
  EXPECT_EQ(VolumesAt(1101), std::vector<int>{10});
  EXPECT_EQ(VolumesAt(1201), std::vector<int>{0});
  EXPECT_TRUE(VolumesAt(1301).empty());
}

TEST_F(MidiPlayTest, FadeOutOfZeroSilencesAtOnce) {
  TMidiWriter writer(480);
  const int t = writer.AddTrack();
  writer.Controller(t, 960, 0, 7, 100);
  writer.NoteOn(t, 960, 0, 60, 100);
  Load(writer);
  player_.Play();
  RunUntil(200);
  player_.FadeOut(0);
  EXPECT_EQ(VolumesAt(200), std::vector<int>{0});
  EXPECT_EQ(player_.FadeLevel(), 0);
  RunUntil(400);
  // The file's own Controller 7 (at 390, as in the first test) is scaled to nothing too.
  EXPECT_EQ(VolumesAt(390), std::vector<int>{0});
  EXPECT_EQ(TimesOf({0x90, 60}), std::vector<int64_t>{390});
  EXPECT_TRUE(player_.Playing());
}

}  // namespace
}  // namespace velkor
