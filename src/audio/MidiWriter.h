// Writing Standard MIDI Files (format 1): tracks of timed events, each track closed with its
// end-of-track event.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velkor {

class TMidiWriter {
 public:
  explicit TMidiWriter(int division) : division_(division) {}

  // Adds a track and returns its number.
  int AddTrack();
  // A raw event at an absolute tick: a channel message, F0/F7 with their payload (the length
  // is written for them), or FF, type and payload (likewise).
  void Event(int track, uint32_t tick, std::vector<uint8_t> bytes);
  void NoteOn(int track, uint32_t tick, int channel, int note, int velocity);
  void NoteOff(int track, uint32_t tick, int channel, int note);
  void Controller(int track, uint32_t tick, int channel, int controller, int value);
  void Program(int track, uint32_t tick, int channel, int program);
  void Tempo(int track, uint32_t tick, uint32_t microsPerQuarter);
  void SysEx(int track, uint32_t tick, const std::vector<uint8_t>& bodyWithF7);

  // Events of a track are written in tick order (stable for equal ticks).
  std::vector<uint8_t> Bytes() const;
  // EAudioError when the file cannot be written.
  void Save(const std::string& path) const;

 private:
  struct Timed {
    uint32_t tick;
    std::vector<uint8_t> bytes;
  };
  int division_;
  std::vector<std::vector<Timed>> tracks_;
};

// Appends a variable-length number (7 bits per byte, most significant first).
void AppendMidiNumber(std::vector<uint8_t>& out, uint32_t value);

}  // namespace velkor
