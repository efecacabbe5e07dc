// The General MIDI synthesizer behind the sequencer: a SoundFont synthesizer object that
// renders into the mix (no driver or sequencer of the library's own).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/MidiOutput.h"

namespace velkor {

class TFluidSynthOutput : public TMidiOutput {
 public:
  // EAudioError when the synthesizer or the SoundFont cannot be loaded. The samples of an
  // instrument are read when a channel selects it, unless `loadAllSamples` reads them all now.
  TFluidSynthOutput(const std::string& soundFont, int rate, bool loadAllSamples = false);
  ~TFluidSynthOutput() override;
  void ShortMessage(uint32_t message) override;
  void LongMessage(const uint8_t* bytes, size_t size) override;
  void Reset() override;
  void Render(float* stereo, int frames) override;

 private:
  struct Library;
  std::unique_ptr<Library> library_;
  std::vector<float> scratch_;
  int64_t silentFrames_ = 0;     // frames rendered since the last voice ended or message came
  int64_t idleAfterFrames_ = 0;  // three seconds: longer than any reverb tail
};

// The SoundFont to use: `configured` (from the user settings) when it names a file, else the
// VELKOR_SOUNDFONT variable, else the General MIDI SoundFonts Debian installs; empty for none.
std::string FindSoundFont(const std::string& configured);

}  // namespace velkor
