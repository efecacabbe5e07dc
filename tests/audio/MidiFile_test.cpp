/*
 * Checks how LoadMidiSong turns the bytes of a MIDI file into one list of events ordered by tick.
 * Songs come either from TMidiWriter or, where the exact bytes matter, from Header and OneTrack,
 * and Load passes them on from memory. Faults are expected at two levels: a broken chunk structure
 * throws EInvalidMidiFile, while a fault met inside a track returns a song without events and a
 * text in MergeError. The tests share no state, so they can run in any order.
 */
#include "audio/MidiFile.h"

#include <gtest/gtest.h>

#include "audio/AudioFile.h"
#include "audio/MidiWriter.h"

namespace velkor {
namespace {

// The 14-byte header chunk, with numbers high byte first: length 6, format 1, track count,
// division. Division 480 becomes 0x01 0xE0. Tests below patch or skip bytes by offset, so this
// size must stay 14.
std::vector<uint8_t> Header(uint16_t tracks, uint16_t division) {
  return {'M',
          'T',
          'h',
          'd',
          0,
          0,
          0,
          6,
          0,
          1,
          static_cast<uint8_t>(tracks >> 8),
          static_cast<uint8_t>(tracks),
          static_cast<uint8_t>(division >> 8),
          static_cast<uint8_t>(division)};
}

// A one-track file with the given track body.
std::vector<uint8_t> OneTrack(const std::vector<uint8_t>& body, uint16_t division = 480) {
  std::vector<uint8_t> file = Header(1, division);
  // The track id lands at offsets 14 to 17, this length at 18 to 21 and the body at 22. The length
  // is taken from the body, so a test wanting a wrong one has to patch it afterwards.
  const uint32_t n = static_cast<uint32_t>(body.size());
  for (uint8_t b :
       {uint8_t{'M'}, uint8_t{'T'}, uint8_t{'r'}, uint8_t{'k'}, static_cast<uint8_t>(n >> 24),
        static_cast<uint8_t>(n >> 16), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)})
    file.push_back(b);
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

TMidiSong Load(const std::vector<uint8_t>& file) {
  return LoadMidiSong(file.data(), file.size());
}

TEST(MidiFileTest, MergesTracksByTickThenTrackNumber) {
  TMidiWriter writer(96);
  const int a = writer.AddTrack(), b = writer.AddTrack();
  writer.NoteOn(a, 10, 0, 60, 100);
  writer.NoteOn(b, 10, 1, 61, 100);
  writer.NoteOn(b, 5, 1, 62, 100);
  writer.SysEx(a, 20, {0x41, 0x10, 0xF7});
  writer.Tempo(b, 30, 0x0A1B2C);
  const TMidiSong song = Load(writer.Bytes());
  ASSERT_TRUE(song.MergeError.empty()) << song.MergeError;
  EXPECT_EQ(song.Division, 96);
  std::vector<std::pair<int, uint32_t>> order;
  for (const TMidiEvent& e : song.Events)
    order.emplace_back(e.Tick, e.Message);
  // Track 1's tick-5 note, then both tick-10 notes with track 0 first, then the sysex, tempo
  // and the two end-of-track events.
  ASSERT_GE(order.size(), 5u);
  // Messages are packed with the status in the lowest byte: 0x91 is Note On for channel 1, 0x3E is
  // note 62 and 0x64 is velocity 100.
  EXPECT_EQ(order[0], std::make_pair(5, 0x643E91u));
  EXPECT_EQ(order[1], std::make_pair(10, 0x643C90u));
  EXPECT_EQ(order[2], std::make_pair(10, 0x643D91u));
  EXPECT_EQ(song.Events[3].Data, (std::vector<uint8_t>{0xF0, 0x41, 0x10, 0xF7}));
  // Index 1, because entry 0 of LongMessages is the F0 7E 7F 09 01 F7 message, which is there
  // although neither track contains it.
  EXPECT_EQ(song.Events[3].LongIndex, 1);
  ASSERT_EQ(song.LongMessages.size(), 2u);
  EXPECT_EQ(song.LongMessages[0], (std::vector<uint8_t>{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}));
  // Index 4 is taken by track 0's end-of-track event, which falls between the sysex at tick 20 and
  // the tempo at tick 30.
  EXPECT_EQ(song.Events[5].Tempo, 0x0A1B2Cu);
  EXPECT_EQ(song.EndTick, 30);
}

TEST(MidiFileTest, RunningStatusAndOneByteMessages) {
  // Note on, then a running-status note, then a program change (one data byte).
  const TMidiSong song = Load(OneTrack({0x00, 0x90, 60, 100, 0x10, 62, 90, 0x00, 0xC3, 5}));
  ASSERT_TRUE(song.MergeError.empty()) << song.MergeError;
  ASSERT_EQ(song.Events.size(), 3u);
  // The bytes 0x10, 62, 90 carry no status, so 0x90 is reused: delta 16, note 0x3E, velocity 0x5A.
  EXPECT_EQ(song.Events[1].Message, 0x5A3E90u);
  EXPECT_EQ(song.Events[1].Tick, 16);
  EXPECT_EQ(song.Events[2].Message, 0x05C3u);
}

TEST(MidiFileTest, LoopMarkerFindsFirstEventAtItsTick) {
  TMidiWriter writer(480);
  const int t = writer.AddTrack();
  writer.NoteOn(t, 0, 0, 60, 100);
  writer.NoteOn(t, 100, 0, 62, 100);
  writer.Controller(t, 100, 0, 111, 0);
  writer.Controller(t, 200, 0, 111, 0);  // a later marker replaces the earlier one
  writer.NoteOn(t, 300, 0, 64, 100);
  const TMidiSong song = Load(writer.Bytes());
  EXPECT_EQ(song.LoopTick, 200);
  // Events 0 to 2 are the note at tick 0 and the note and first marker at tick 100, so tick 200
  // begins at index 3.
  EXPECT_EQ(song.LoopIndex, 3);
  const TMidiSong none = Load(OneTrack({0x00, 0x90, 60, 100, 0x10, 0x80, 60, 0}));
  EXPECT_EQ(none.LoopTick, 0);
  EXPECT_EQ(none.LoopIndex, 0);
}

TEST(MidiFileTest, FaultyChunksAreInvalidFiles) {
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
  };
  std::vector<uint8_t> wrongLength = OneTrack({0x00, 0x90, 60, 100});
  // Offset 7 is the low byte of the header length.
  wrongLength[7] = 7;
  std::vector<uint8_t> notMtrk = OneTrack({0x00, 0x90, 60, 100});
  notMtrk[14] = 'X';
  std::vector<uint8_t> longChunk = OneTrack({0x00, 0x90, 60, 100});
  // Offset 21 is the low byte of the track length: it now claims 5 bytes where 4 follow.
  longChunk[21] = 5;
  std::vector<uint8_t> missingTrack = Header(2, 480);
  std::vector<uint8_t> wrongId = OneTrack({0x00, 0x90, 60, 100});
  wrongId[0] = 'X';
  // Nine deltas of 2^28 - 1 ticks pass 2^31 - 1.
  std::vector<uint8_t> farTicks{0xFF, 0xFF, 0xFF, 0x7F};
  // Each delta is 268435455. Eight add up to 2147483640, still within 2147483647, and the ninth
  // crosses it.
  for (int i = 0; i < 9; ++i)
    farTicks.insert(farTicks.end(), {0x90, 60, 100, 0xFF, 0xFF, 0xFF, 0x7F});
  farTicks.insert(farTicks.end(), {0x90, 60, 100});
  const std::vector<Case> cases = {
      {"short header", {'M', 'T', 'h', 'd', 0, 0}},
      {"wrong id", wrongId},
      {"header length not 6", wrongLength},
      {"track id not MTrk", notMtrk},
      {"track longer than the file", longChunk},
      {"fewer tracks than the header says", missingTrack},
      {"zero-length track", OneTrack({})},
      {"first delta longer than four bytes", OneTrack({0x80, 0x80, 0x80, 0x80, 0x00})},
      {"division zero", OneTrack({0x00, 0x90, 60, 100}, 0)},
      {"tick beyond 2^31 - 1", OneTrack(farTicks)},
  };
  for (const Case& c : cases) {
    EXPECT_THROW(Load(c.file), EInvalidMidiFile) << c.name;
  }
}

TEST(MidiFileTest, FaultsInsideTracksLeaveTheSongEmpty) {
  struct Case {
    const char* name;
    std::vector<uint8_t> body;
  };
  // An overlong delta counts as this milder kind only after the first event; as a track's first
  // delta it throws, as the test above expects.
  const std::vector<Case> cases = {
      {"running status with no status", {0x00, 60, 100}},
      {"tempo of two bytes", {0x00, 0xFF, 0x51, 0x02, 0x07, 0xA1}},
      {"meta length beyond the track", {0x00, 0xFF, 0x01, 0x7F, 'a'}},
      {"sysex length beyond the track (huge)", {0x00, 0xF0, 0x8F, 0xFF, 0xFF, 0x7F, 0x01}},
      {"track ends inside a message", {0x00, 0x90, 60}},
      {"delta longer than four bytes", {0x00, 0x90, 60, 100, 0x81, 0x81, 0x81, 0x81, 0x01}},
  };
  for (const Case& c : cases) {
    const TMidiSong song = Load(OneTrack(c.body));
    EXPECT_TRUE(song.Events.empty()) << c.name;
    // Even the long message that heads the list after a successful merge must be absent.
    EXPECT_TRUE(song.LongMessages.empty()) << c.name;
    EXPECT_FALSE(song.MergeError.empty()) << c.name;
  }
  // No tracks at all: nothing to merge.
  const std::vector<uint8_t> empty = Header(0, 480);
  EXPECT_FALSE(Load(empty).MergeError.empty());
}

// A track whose bytes end with its first delta has no event: it is left out of the merge, and
// the other tracks play.
TEST(MidiFileTest, TrackWithNothingAfterItsFirstDeltaIsLeftOut) {
  std::vector<uint8_t> file = Header(3, 480);
  auto track = [&](const std::vector<uint8_t>& body) {
    const std::vector<uint8_t> chunk = OneTrack(body);
    // Drops the 14 header bytes OneTrack puts in front, leaving just the track chunk. The header
    // above promises three tracks, so this must be called three times.
    file.insert(file.end(), chunk.begin() + 14, chunk.end());
  };
  track({0x00});
  track({0x10, 0x90, 60, 100, 0x20, 0x80, 60, 0});
  track({0x81, 0x00});  // a two-byte first delta and nothing more
  const TMidiSong song = Load(file);
  ASSERT_TRUE(song.MergeError.empty()) << song.MergeError;
  ASSERT_EQ(song.Events.size(), 2u);
  // Ticks add up the deltas: 0x10 is 16, and 0x20 more makes 48.
  EXPECT_EQ(song.Events[0].Tick, 16);
  EXPECT_EQ(song.Events[0].Message, 0x643C90u);
  EXPECT_EQ(song.Events[1].Tick, 48);
  EXPECT_EQ(song.EndTick, 48);
  // With no other track, the piece has no events: loaded, and silent.
  const TMidiSong alone = Load(OneTrack({0x00}));
  EXPECT_TRUE(alone.Events.empty());
  EXPECT_FALSE(alone.MergeError.empty());
}

TEST(MidiFileTest, EventLimitHoldsWhileReading) {
  // 100000 one-byte running-status notes fit; one more does not.
  for (size_t count : {TMidiSong::kMaxEvents, TMidiSong::kMaxEvents + 1}) {
    std::vector<uint8_t> body{0x00, 0x90, 60, 100};
    // Starts at 1 because the body already holds the first note. At the limit the body is 4 + 3 *
    // 99999 = 300001 bytes, so the track length needs more than its two low bytes.
    for (size_t i = 1; i < count; ++i)
      body.insert(body.end(), {0x00, 60, 100});
    const TMidiSong song = Load(OneTrack(body));
    // Past the limit the song comes back with no events at all, not cut off at the limit, and
    // nothing is thrown.
    EXPECT_EQ(song.Events.size(), count == TMidiSong::kMaxEvents ? count : 0u);
  }
}

}  // namespace
}  // namespace velkor
