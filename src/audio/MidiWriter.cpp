/*
 * Collects events per track in memory and turns them into a complete MIDI file image on request.
 * The typed helpers only pack their arguments into bytes and pass them to Event, which stores them
 * unsorted with their absolute tick. Bytes does the rest on copies: it sorts, converts ticks to
 * deltas and adds the lengths, so events may arrive in any order and more can be added after a
 * call. Save writes that same image to disk.
 */
#include "audio/MidiWriter.h"

#include <algorithm>
#include <fstream>

#include "audio/AudioFile.h"

namespace velkor {

// Splits the value into 7-bit groups, lowest first, then emits them in reverse with the high bit
// set on all but the last. 200 gives groups 0x48 and 1, written as 81 48. Zero still yields one
// byte, and 32 bits need at most five groups.
void AppendMidiNumber(std::vector<uint8_t>& out, uint32_t value) {
  uint8_t groups[5];
  int n = 0;
  do {
    groups[n++] = value & 0x7F;
    value >>= 7;
  } while (value != 0);
  while (n > 1)
    out.push_back(static_cast<uint8_t>(groups[--n] | 0x80));
  out.push_back(groups[0]);
}

int TMidiWriter::AddTrack() {
  tracks_.emplace_back();
  return static_cast<int>(tracks_.size()) - 1;
}

// The track must come from AddTrack; at() throws std::out_of_range for another number.
void TMidiWriter::Event(int track, uint32_t tick, std::vector<uint8_t> bytes) {
  tracks_.at(static_cast<size_t>(track)).push_back({tick, std::move(bytes)});
}

// The channel is combined with the status unmasked, so it must be 0 to 15.
void TMidiWriter::NoteOn(int track, uint32_t tick, int channel, int note, int velocity) {
  Event(track, tick,
        {static_cast<uint8_t>(0x90 | channel), static_cast<uint8_t>(note),
         static_cast<uint8_t>(velocity)});
}

void TMidiWriter::NoteOff(int track, uint32_t tick, int channel, int note) {
  Event(
      track, tick,
      {static_cast<uint8_t>(0x80 | channel), static_cast<uint8_t>(note), static_cast<uint8_t>(0)});
}

void TMidiWriter::Controller(int track, uint32_t tick, int channel, int controller, int value) {
  Event(track, tick,
        {static_cast<uint8_t>(0xB0 | channel), static_cast<uint8_t>(controller),
         static_cast<uint8_t>(value)});
}

void TMidiWriter::Program(int track, uint32_t tick, int channel, int program) {
  Event(track, tick, {static_cast<uint8_t>(0xC0 | channel), static_cast<uint8_t>(program)});
}

// Keeps the low 24 bits, high byte first: 500000 becomes 07 A1 20. Bytes inserts the length.
void TMidiWriter::Tempo(int track, uint32_t tick, uint32_t micros) {
  Event(track, tick,
        {0xFF, 0x51, static_cast<uint8_t>(micros >> 16), static_cast<uint8_t>(micros >> 8),
         static_cast<uint8_t>(micros)});
}

void TMidiWriter::SysEx(int track, uint32_t tick, const std::vector<uint8_t>& body) {
  std::vector<uint8_t> bytes{0xF0};
  bytes.insert(bytes.end(), body.begin(), body.end());
  Event(track, tick, std::move(bytes));
}

std::vector<uint8_t> TMidiWriter::Bytes() const {
  std::vector<uint8_t> out{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
  out.push_back(static_cast<uint8_t>(tracks_.size() >> 8));
  out.push_back(static_cast<uint8_t>(tracks_.size()));
  out.push_back(static_cast<uint8_t>(division_ >> 8));
  out.push_back(static_cast<uint8_t>(division_));
  for (const auto& events : tracks_) {
    std::vector<Timed> sorted = events;
    // Ascending order keeps the unsigned delta below from wrapping.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Timed& a, const Timed& b) { return a.tick < b.tick; });
    std::vector<uint8_t> body;
    uint32_t last = 0;
    for (const Timed& e : sorted) {
      AppendMidiNumber(body, e.tick - last);
      last = e.tick;
      const uint8_t s = e.bytes.empty() ? 0 : e.bytes[0];
      if (s == 0xFF && e.bytes.size() >= 2) {
        body.insert(body.end(), e.bytes.begin(), e.bytes.begin() + 2);
        AppendMidiNumber(body, static_cast<uint32_t>(e.bytes.size() - 2));
        body.insert(body.end(), e.bytes.begin() + 2, e.bytes.end());
      } else if (s == 0xF0 || s == 0xF7) {
        // The length leaves out the status byte but counts the closing F7 in the body.
        body.push_back(s);
        AppendMidiNumber(body, static_cast<uint32_t>(e.bytes.size() - 1));
        body.insert(body.end(), e.bytes.begin() + 1, e.bytes.end());
      } else {
        body.insert(body.end(), e.bytes.begin(), e.bytes.end());
      }
    }
    // Appended before the size is taken, since the chunk length includes it.
    body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
    out.insert(out.end(), {'M', 'T', 'r', 'k'});
    const uint32_t n = static_cast<uint32_t>(body.size());
    out.insert(out.end(), {static_cast<uint8_t>(n >> 24), static_cast<uint8_t>(n >> 16),
                           static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)});
    out.insert(out.end(), body.begin(), body.end());
  }
  return out;
}

void TMidiWriter::Save(const std::string& path) const {
  const std::vector<uint8_t> bytes = Bytes();
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) throw EAudioError("Cannot write " + path);
}

}  // namespace velkor
