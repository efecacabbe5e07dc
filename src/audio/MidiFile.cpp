/*
 * Turns a MIDI file in memory into a single list of events in tick order. LoadMidiSong checks the
 * header and cuts the bytes into one TrackReader per track, each already past its first delta;
 * Merge then draws events from whichever track is due next. Faults in the file's structure throw
 * EInvalidMidiFile, while faults met inside events are caught and leave an empty song carrying the
 * message.
 */
#include "audio/MidiFile.h"

#include <algorithm>
#include <cstring>
#include <queue>

#include "audio/AudioFile.h"

namespace velkor {

namespace {

// A fault inside a track while merging: the song is loaded but left empty.
class EMergeError : public EAudioError {
 public:
  using EAudioError::EAudioError;
};

// Ticks add up in 64 bits but are stored in an int32_t, so this is the largest that survives the
// narrowing.
constexpr int64_t kMaxTick = 0x7FFFFFFF;

// A cursor over one track's bytes. Between events it stands just after a delta, with nextTick
// holding the absolute tick of the event to come.
struct TrackReader {
  const uint8_t* bytes = nullptr;
  size_t remaining = 0;
  int runningStatus = -1;
  int64_t nextTick = 0;

  template <typename Error>
  uint8_t Byte() {
    if (remaining == 0) throw Error("Track ends inside an event");
    --remaining;
    return *bytes++;
  }

  // Variable-length number: 7 bits per byte, most significant first, at most four bytes.
  template <typename Error>
  uint32_t Number() {
    // For example, 81 48 gives 1, then 1 << 7 | 0x48 = 200.
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const uint8_t b = Byte<Error>();
      value = value << 7 | (b & 0x7F);
      if ((b & 0x80) == 0) return value;
    }
    throw Error("Variable-length number longer than four bytes");
  }

  // The template argument decides how a truncated delta fails: refusing the file while loading, or
  // emptying the song while merging.
  template <typename Error>
  void AddDelta() {
    nextTick += Number<Error>();
    // Beyond 32-bit ticks the song could not be timed; refuse the file.
    if (nextTick > kMaxTick) throw EInvalidMidiFile();
  }

  TMidiEvent ReadEvent() {
    TMidiEvent event;
    event.Tick = static_cast<int32_t>(nextTick);
    const uint8_t s = Byte<EMergeError>();
    if (s == 0xFF) {
      const uint8_t type = Byte<EMergeError>();
      const uint32_t n = Number<EMergeError>();
      // Checked before the copy, which would otherwise read past the track.
      if (n > remaining) throw EMergeError("Track ends inside an event");
      event.Data.reserve(n + 2);
      event.Data.push_back(s);
      event.Data.push_back(type);
      event.Data.insert(event.Data.end(), bytes, bytes + n);
      bytes += n;
      remaining -= n;
      if (type == 0x51) {
        if (n != 3) throw EMergeError("Tempo event length is not 3");
        // The payload starts at index 2, after FF and the type: 07 A1 20 gives 500000 microseconds
        // per quarter note.
        event.Tempo = static_cast<uint32_t>(event.Data[2]) << 16 |
                      static_cast<uint32_t>(event.Data[3]) << 8 | event.Data[4];
      }
    } else if (s >= 0xF0) {
      const uint32_t n = Number<EMergeError>();
      if (n > remaining) throw EMergeError("Track ends inside an event");
      // The length is dropped and the status kept, so F0 05 7E 7F 09 01 F7 is stored as F0 7E 7F
      // 09 01 F7.
      event.Data.reserve(n + 1);
      event.Data.push_back(s);
      event.Data.insert(event.Data.end(), bytes, bytes + n);
      bytes += n;
      remaining -= n;
    } else {
      int status = 0, data1 = 0;
      if (s >= 0x80) {
        runningStatus = status = s;
        data1 = Byte<EMergeError>();
      } else {
        if (runningStatus < 0) throw EMergeError("Running status without a status");
        status = runningStatus;
        // With running status, the byte just read is already the first data byte.
        data1 = s;
      }
      event.Message = static_cast<uint32_t>(status) | static_cast<uint32_t>(data1) << 8;
      // Statuses C0 to DF carry one data byte, the other channel messages two: 90 3C 40 packs to
      // 0x403C90.
      if (status < 0xC0 || status > 0xDF)
        event.Message |= static_cast<uint32_t>(Byte<EMergeError>()) << 16;
    }
    // Reading the following delta now lets Merge queue the track again under its new tick; the
    // last event has none after it.
    if (remaining > 0) AddDelta<EMergeError>();
    return event;
  }
};

uint32_t BigEndian(const uint8_t* p, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i)
    v = v << 8 | p[i];
  return v;
}

void Merge(std::vector<TrackReader>& tracks, TMidiSong& song) {
  // Smallest next tick first, the lower track number on a tie.
  using Entry = std::pair<int64_t, size_t>;
  // Holds at most one entry per track, which is enough because ticks never decrease within a
  // track.
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
  // A track holding nothing after its first delta has no event to give and is left out.
  for (size_t t = 0; t < tracks.size(); ++t)
    if (tracks[t].remaining > 0) queue.emplace(tracks[t].nextTick, t);
  bool marker = false;
  while (!queue.empty()) {
    const size_t t = queue.top().second;
    queue.pop();
    TrackReader& track = tracks[t];
    if (song.Events.size() >= TMidiSong::kMaxEvents) throw EMergeError("Too many events");
    song.Events.push_back(track.ReadEvent());
    TMidiEvent& event = song.Events.back();
    if ((event.Message & 0xF0) == 0xB0 && (event.Message >> 8 & 0xFF) == 111) {
      // A later controller 111 overwrites an earlier one, so the last marker wins.
      song.LoopTick = event.Tick;
      marker = true;
    }
    if (!event.Data.empty() && event.Data[0] == 0xF0) {
      // LongIndex has 16 bits, so 65535 is the highest index that can be given out.
      if (song.LongMessages.size() > 0xFFFF) throw EMergeError("Too many long messages");
      event.LongIndex = static_cast<uint16_t>(song.LongMessages.size());
      song.LongMessages.push_back(event.Data);
    }
    if (track.remaining > 0) queue.emplace(track.nextTick, t);
  }
  if (song.Events.empty()) throw EMergeError("No events");
  song.EndTick = song.Events.back().Tick;
  // The events are in tick order, so the first one at or after the marker is found once here
  // rather than by walking back at every marker.
  if (marker) {
    // With ticks 0, 96, 96, 192 and the marker on the second 96, the index is 1, so events sharing
    // its tick are included.
    auto it =
        std::lower_bound(song.Events.begin(), song.Events.end(), song.LoopTick,
                         [](const TMidiEvent& event, int32_t tick) { return event.Tick < tick; });
    song.LoopIndex = static_cast<int32_t>(it - song.Events.begin());
  }
}

}  // namespace

TMidiSong LoadMidiSong(const uint8_t* bytes, size_t size) {
  TMidiSong song;
  // The size test comes first so that the header reads stay within the buffer.
  if (size < 14 || std::memcmp(bytes, "MThd", 4) != 0 || BigEndian(bytes + 4, 4) != 6)
    throw EInvalidMidiFile();
  const uint32_t trackCount = BigEndian(bytes + 10, 2);
  song.Division = static_cast<int>(BigEndian(bytes + 12, 2));
  // A division of 0 would never advance the song.
  if (song.Division == 0) throw EInvalidMidiFile();
  size_t pos = 14;
  std::vector<TrackReader> tracks(trackCount);
  for (TrackReader& track : tracks) {
    // pos never passes size, because each length is checked before it is added; the unsigned
    // subtraction therefore cannot wrap.
    if (size - pos < 8 || std::memcmp(bytes + pos, "MTrk", 4) != 0) throw EInvalidMidiFile();
    const uint32_t length = BigEndian(bytes + pos + 4, 4);
    pos += 8;
    if (length > size - pos) throw EInvalidMidiFile();
    track.bytes = bytes + pos;
    track.remaining = length;
    pos += length;
    // A track of length 0 has no first delta and so refuses the whole file.
    track.AddDelta<EInvalidMidiFile>();
  }
  // Takes index 0 before merging, so the file's own long messages start at 1.
  song.LongMessages.push_back({0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7});
  try {
    Merge(tracks, song);
  } catch (const EMergeError& error) {
    // Events merged before the fault are discarded too, so a caller gets no partial song.
    song.Events.clear();
    song.LongMessages.clear();
    song.EndTick = song.LoopTick = song.LoopIndex = 0;
    song.MergeError = error.what();
  }
  return song;
}

}  // namespace velkor
