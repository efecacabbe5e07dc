// The recording file: what is written comes back as written, damage of every kind is named
// with its place, and a recording cut off or damaged half-way replays up to its last whole tick.
#include "shell/Recording.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/TempDir.h"

namespace velkor {
namespace {

using Kind = TRecordedAnswer::Kind;
using platform::Event;
using platform::Key;

TRecordingHeader SampleHeader() {
  TRecordingHeader h;
  h.gameFolder = "demo";
  h.dataHash = 0x0123456789ABCDEFull;
  h.runtimeVersion = "9.8";
  h.words = {"TestPlay", "HideTitle"};
  h.testScene = "map";
  h.newGame = true;
  h.window = true;
  h.loadSlot = 4;
  h.codePage = 932;
  h.seed = 4000000000u;
  h.saves = {{300, 2}, {900, 15}};
  h.slotFiles = {{3, {1, 2, 3}}, {15, {}}};
  return h;
}

TRecordedAnswer Tick(uint64_t t) {
  TRecordedAnswer a;
  a.kind = Kind::Tick;
  a.value = t;
  return a;
}
TRecordedAnswer Clock(uint64_t ms) {
  TRecordedAnswer a;
  a.kind = Kind::Clock;
  a.value = ms;
  return a;
}
TRecordedAnswer Polled(const Event& e) {
  TRecordedAnswer a;
  a.kind = Kind::Event;
  a.event = e;
  return a;
}
TRecordedAnswer Simple(Kind kind, uint64_t value = 0) {
  TRecordedAnswer a;
  a.kind = kind;
  a.value = value;
  return a;
}

// Writes the answers (and the end mark when closed) and gives the file's bytes.
std::string Record(const TRecordingHeader& h, const std::vector<TRecordedAnswer>& answers,
                   bool close = true) {
  testing::TempDir dir;
  const std::string path = dir.dir() + "r.vkrec";
  {
    TRecordingWriter writer(path, h);
    for (const TRecordedAnswer& a : answers)
      writer.Add(a);
    if (close)
      writer.Close();
    else
      writer.Flush();
  }
  std::string bytes = testing::ReadText(path);
  // Without Close the destructor adds the end mark; a crash would not.
  if (!close && !bytes.empty()) bytes.pop_back();
  return bytes;
}

// Every kind of answer, with values at the edges of their ranges.
std::vector<TRecordedAnswer> EveryAnswer() {
  std::vector<TRecordedAnswer> v;
  v.push_back(Clock(0));
  v.push_back(Tick(0));
  v.push_back(Clock(127));     // the largest one-byte step
  v.push_back(Clock(128));     // one more
  v.push_back(Clock(100000));  // a long stall
  v.push_back(Clock(50));      // a clock that went back
  v.push_back(Simple(Kind::NoEvent));
  Event key;
  key.type = Event::Type::KeyDown;
  key.key = Key::F12;
  key.repeat = true;
  v.push_back(Polled(key));
  Event axis;
  axis.type = Event::Type::JoyAxis;
  axis.axis = 1;
  axis.value = -32768;
  v.push_back(Polled(axis));
  Event button;
  button.type = Event::Type::JoyButtonUp;
  button.button = 32;
  v.push_back(Polled(button));
  Event mouse;
  mouse.type = Event::Type::MouseDown;
  mouse.button = 3;
  v.push_back(Polled(mouse));
  Event focus;
  focus.type = Event::Type::FocusLost;
  v.push_back(Polled(focus));
  v.push_back(Tick(1));
  v.push_back(Tick(1));  // a reset abandoned tick 1 half-way
  v.push_back(Simple(Kind::Active, 0));
  v.push_back(Simple(Kind::MessageBox, 1));
  TRecordedAnswer time;
  time.kind = Kind::LocalTime;
  time.time = {2026, 12, 31, 23, 59, 59, 999};
  v.push_back(time);
  TRecordedAnswer audio;
  audio.kind = Kind::Audio;
  audio.audio = TMelornAnswer::MusicLooping;
  audio.audioValue = -1;
  v.push_back(audio);
  audio.audio = TMelornAnswer::MidiTick;
  audio.audioValue = 2147483647;
  v.push_back(audio);
  v.push_back(Tick(2));
  return v;
}

TEST(Recording, WhatIsWrittenIsReadBack) {
  const TRecordingHeader h = SampleHeader();
  const std::vector<TRecordedAnswer> written = EveryAnswer();
  std::istringstream in(Record(h, written));
  TRecordingReader reader(in);
  TRecordingHeader back;
  ASSERT_TRUE(reader.ReadHeader(back)) << reader.Error();
  EXPECT_EQ(back.version, 1);
  EXPECT_EQ(back.gameFolder, "demo");
  EXPECT_EQ(back.dataHash, 0x0123456789ABCDEFull);
  EXPECT_EQ(back.runtimeVersion, "9.8");
  EXPECT_EQ(back.words, (std::vector<std::string>{"TestPlay", "HideTitle"}));
  EXPECT_EQ(back.testScene, "map");
  EXPECT_TRUE(back.newGame);
  EXPECT_FALSE(back.skipMovies);
  EXPECT_TRUE(back.window);
  EXPECT_EQ(back.loadSlot, 4);
  EXPECT_EQ(back.codePage, 932);
  EXPECT_EQ(back.seed, 4000000000u);
  ASSERT_EQ(back.saves.size(), 2u);
  EXPECT_EQ(back.saves[1].tick, 900u);
  EXPECT_EQ(back.saves[1].slot, 15);
  ASSERT_EQ(back.slotFiles.size(), 2u);
  EXPECT_EQ(back.slotFiles[0].slot, 3);
  EXPECT_EQ(back.slotFiles[0].bytes, (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_TRUE(back.slotFiles[1].bytes.empty());

  for (size_t i = 0; i < written.size(); ++i) {
    TRecordedAnswer a;
    ASSERT_TRUE(reader.Next(a)) << i << ": " << reader.Error();
    const TRecordedAnswer& w = written[i];
    ASSERT_EQ(a.kind, w.kind) << i;
    switch (w.kind) {
      case Kind::Event:
        EXPECT_EQ(a.event.type, w.event.type) << i;
        EXPECT_EQ(a.event.key, w.event.key) << i;
        EXPECT_EQ(a.event.repeat, w.event.repeat) << i;
        EXPECT_EQ(a.event.button, w.event.button) << i;
        EXPECT_EQ(a.event.axis, w.event.axis) << i;
        EXPECT_EQ(a.event.value, w.event.value) << i;
        break;
      case Kind::LocalTime:
        EXPECT_EQ(a.time.year, 2026);
        EXPECT_EQ(a.time.month, 12);
        EXPECT_EQ(a.time.day, 31);
        EXPECT_EQ(a.time.hour, 23);
        EXPECT_EQ(a.time.minute, 59);
        EXPECT_EQ(a.time.second, 59);
        EXPECT_EQ(a.time.millisecond, 999);
        break;
      case Kind::Audio:
        EXPECT_EQ(a.audio, w.audio) << i;
        EXPECT_EQ(a.audioValue, w.audioValue) << i;
        break;
      default:
        EXPECT_EQ(a.value, w.value) << i;
    }
  }
  TRecordedAnswer end;
  ASSERT_TRUE(reader.Next(end));
  EXPECT_EQ(end.kind, Kind::End);
  EXPECT_FALSE(reader.Next(end));
  EXPECT_EQ(reader.Error(), "");
}

TEST(Recording, AClockThatMovesLittleCostsOneByteAReading) {
  // 1000 readings a millisecond apart: one byte each beyond the empty recording and its mark.
  std::vector<TRecordedAnswer> readings;
  for (uint64_t ms = 1; ms <= 1000; ++ms)
    readings.push_back(Clock(ms));
  EXPECT_EQ(Record(SampleHeader(), readings).size(), Record(SampleHeader(), {}).size() + 1000);
}

// The bytes after the header for one answer, damaged in one way each.
struct DamageCase {
  const char* name;
  std::vector<uint8_t> body;
  const char* error;  // the start of the message
};

TEST(Recording, DamageIsNamedWithItsPlace) {
  const std::vector<DamageCase> cases = {
      {"unknown tag", {0x7F}, "unknown answer 127"},
      {"tick jumps", {0x01, 0x00, 0x01, 0x02}, "tick 2 follows tick 0"},
      {"month 13", {0x0A, 0xD0, 0x0F, 13}, "the month 13 is outside 1..12"},
      {"hour 24", {0x0A, 0xD0, 0x0F, 1, 1, 24}, "the hour 24 is outside 0..23"},
      {"key past the table", {0x05, 0x00, 0xFF, 0x7F, 0}, "the key 16383 is outside"},
      {"repeat flag 2", {0x05, 0x00, 0x01, 2}, "a key's repeat flag is neither 0 nor 1"},
      {"event type 13", {0x05, 13}, "unknown event type 13"},
      {"joystick button 0", {0x05, 0x06, 0}, "the joystick button 0 is outside 1..32"},
      // 32768 zig-zagged is 65536: just past the stick's range.
      {"stick too far", {0x05, 0x04, 0, 0x80, 0x80, 0x04}, "a joystick position is outside"},
      {"audio kind 3", {0x0B, 3, 0}, "unknown audio answer 3"},
      // Yes and no are -1 and 0; 1 zig-zagged is 2.
      {"looping 1", {0x0B, 1, 2}, "the audio answer 1 is out of range"},
      {"negative MIDI tick", {0x0B, 2, 1}, "the audio answer -1 is out of range"},
      {"number too long",
       {0x02, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80},
       "a number is too"},
      {"cut in a value", {0x01}, "the recording ends in the middle of a value"},
  };
  const std::string header = Record(SampleHeader(), {}, false);
  for (const DamageCase& c : cases) {
    std::string bytes = header;
    bytes.append(c.body.begin(), c.body.end());
    std::istringstream in(bytes);
    TRecordingReader reader(in);
    TRecordingHeader h;
    ASSERT_TRUE(reader.ReadHeader(h)) << c.name;
    TRecordedAnswer a;
    while (reader.Next(a)) {
    }
    EXPECT_EQ(reader.Error().rfind(c.error, 0), 0u) << c.name << ": " << reader.Error();
    EXPECT_NE(reader.Error().find(" at byte "), std::string::npos) << c.name;
  }
}

TEST(Recording, AHeaderOfAnotherKindOrVersionIsRefused) {
  const std::string good = Record(SampleHeader(), {});
  struct Case {
    const char* name;
    std::string bytes;
    const char* error;
  };
  std::string version2 = good;
  version2[4] = 2;
  std::string slot16 = good;
  std::string flags = good;
  // The flags byte follows the words and the test scene: "demo" (1+4), hash 8, "9.8" (1+3),
  // 2 words (1 + 9 + 10), "map" (1+3) after the 6 bytes of magic and version.
  const size_t flagsAt = 6 + 5 + 8 + 4 + 20 + 4;
  ASSERT_EQ(good[flagsAt], 1 | 4);
  flags[flagsAt] = 8;
  slot16[flagsAt + 1] = 16;  // the load slot
  const std::vector<Case> cases = {
      {"not a recording", "PK\x03\x04 something else", "this is not a Velkor recording"},
      {"empty", "", "this is not a Velkor recording"},
      {"format version 2", version2, "the recording has format version 2"},
      {"unknown flag", flags, "unknown start-up flags"},
      {"load slot 16", slot16, "the load slot 16 is outside 0..15"},
      {"cut in the header", good.substr(0, 20), "the recording ends in the middle of a value"},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.bytes);
    const TRecordingScan scan = ScanRecording(in);
    EXPECT_FALSE(scan.headerOk) << c.name;
    EXPECT_EQ(scan.error.rfind(c.error, 0), 0u) << c.name << ": " << scan.error;
  }
}

TEST(Recording, ACutOrDamagedRecordingEndsAtItsLastWholeTick) {
  // Ticks 0, 1 and 2 with two readings each.
  std::vector<TRecordedAnswer> answers;
  for (uint64_t t = 0; t < 3; ++t) {
    answers.push_back(Tick(t));
    answers.push_back(Clock(t * 17));
    answers.push_back(Simple(Kind::NoEvent));
  }
  {
    std::istringstream in(Record(SampleHeader(), answers));
    const TRecordingScan scan = ScanRecording(in);
    EXPECT_TRUE(scan.closed);
    EXPECT_EQ(scan.error, "");
    EXPECT_EQ(scan.answers, 9u);
    EXPECT_EQ(scan.lastTick, 2u);
  }
  {
    // A crash in tick 2: its mark and what followed are dropped, the replay ends as it starts.
    std::istringstream in(Record(SampleHeader(), answers, false));
    const TRecordingScan scan = ScanRecording(in);
    EXPECT_FALSE(scan.closed);
    EXPECT_EQ(scan.error, "the recording ends without its end mark (it was cut off)");
    EXPECT_EQ(scan.answers, 6u);
    EXPECT_EQ(scan.lastTick, 2u);
  }
  {
    // Damage in tick 2 (an unknown tag in place of its poll) counts as the end of the bytes.
    std::string bytes = Record(SampleHeader(), answers);
    bytes[bytes.size() - 2] = 0x70;
    std::istringstream in(bytes);
    const TRecordingScan scan = ScanRecording(in);
    EXPECT_FALSE(scan.closed);
    EXPECT_EQ(scan.error.rfind("unknown answer 112 at byte ", 0), 0u) << scan.error;
    EXPECT_EQ(scan.answers, 6u);
    EXPECT_EQ(scan.lastTick, 2u);
  }
}

TEST(Recording, TheDataHashFollowsTheDataFilesOnly) {
  testing::TempDir a;
  a.Write("Velkor.ldb", "database");
  a.Write("Velkor.lmt", "tree");
  a.Write("Map0001.lmu", "map one");
  a.Write("Picture/x.png", "not data");
  const uint64_t first = HashGameData(a.dir());
  // Another picture, or the same files named in another letter case: the same data.
  a.Write("Picture/y.png", "more");
  EXPECT_EQ(HashGameData(a.dir()), first);
  testing::TempDir b;
  b.Write("VELKOR.LDB", "database");
  b.Write("velkor.lmt", "tree");
  b.Write("MAP0001.LMU", "map one");
  EXPECT_EQ(HashGameData(b.dir()), first);
  // One byte of a map, or a map more: other data.
  b.Write("MAP0001.LMU", "map onf");
  EXPECT_NE(HashGameData(b.dir()), first);
  a.Write("Map0002.lmu", "");
  EXPECT_NE(HashGameData(a.dir()), first);
}

}  // namespace
}  // namespace velkor
