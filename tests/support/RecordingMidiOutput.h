// A MIDI output that records what the sequencer sends, with the audio clock's millisecond.
#pragma once

#include <cstdint>
#include <vector>

#include "audio/AudioEngine.h"
#include "audio/MidiOutput.h"

namespace velkor::testing {

struct RecordedMidi {
  int64_t ms;
  std::vector<uint8_t> bytes;
};

class RecordingMidiOutput : public TMidiOutput {
 public:
  // Both references are kept, not copied, so the clock and the log must outlive this output.
  RecordingMidiOutput(const TAudioClock& clock, std::vector<RecordedMidi>& log)
      : clock_(clock), log_(log) {}
  void ShortMessage(uint32_t message) override {
    const uint8_t status = message & 0xFF;
    std::vector<uint8_t> bytes{status, static_cast<uint8_t>(message >> 8)};
    // Status bytes 0xC0 to 0xDF (program change and channel pressure) carry one data byte, so the
    // third byte is left out: 0x05C0 is logged as C0 05, while 0x643C90 is logged as 90 3C 64.
    if (status < 0xC0 || status > 0xDF) bytes.push_back(static_cast<uint8_t>(message >> 16));
    log_.push_back({clock_.ms, bytes});
  }
  void LongMessage(const uint8_t* bytes, size_t size) override {
    log_.push_back({clock_.ms, std::vector<uint8_t>(bytes, bytes + size)});
  }
  void Reset() override {}

 private:
  const TAudioClock& clock_;
  std::vector<RecordedMidi>& log_;
};

}  // namespace velkor::testing
