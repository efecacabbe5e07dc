// Where the sequencer sends its messages: the synthesizer, nothing (when nobody hears the
// output), or a recording double in tests.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velkor {

class TMidiOutput {
 public:
  virtual ~TMidiOutput() = default;
  // A channel message packed as status + data1 * 256 + data2 * 65536.
  virtual void ShortMessage(uint32_t message) = 0;
  // A whole system-exclusive message, F0 to F7.
  virtual void LongMessage(const uint8_t* bytes, size_t size) = 0;
  // Silences everything and returns to the power-on state.
  virtual void Reset() = 0;
  // Adds the sound of `frames` stereo frames (nothing for outputs that do not sound).
  virtual void Render(float* /*stereo*/, int /*frames*/) {}
};

// Takes every message and sounds nothing: the sequencer behind an output nobody hears.
class TNullMidiOutput : public TMidiOutput {
 public:
  void ShortMessage(uint32_t) override {}
  void LongMessage(const uint8_t*, size_t) override {}
  void Reset() override {}
};

}  // namespace velkor
