#include "audio/FluidSynthOutput.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "audio/AudioFile.h"

namespace velkor {

struct TFluidSynthOutput::Library {
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
};

namespace {
void QuietLog(int, const char*, void*) {}
}  // namespace

TFluidSynthOutput::TFluidSynthOutput(const std::string& soundFont, int rate, bool loadAllSamples)
    : library_(std::make_unique<Library>()) {
  for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
    fluid_set_log_function(level, QuietLog, nullptr);
  library_->settings = new_fluid_settings();
  if (library_->settings == nullptr) throw EAudioError("Cannot create the synthesizer");
  fluid_settings_setnum(library_->settings, "synth.sample-rate", rate);
  // Everything runs on the audio thread under the device lock, in one thread, so that the same
  // messages always give the same samples.
  fluid_settings_setint(library_->settings, "synth.threadsafe-api", 0);
  fluid_settings_setint(library_->settings, "synth.cpu-cores", 1);
  // A General MIDI SoundFont is 150 MB, of which a piece uses a few instruments: the samples of
  // an instrument are read when a channel selects it and freed when no channel holds it.
  fluid_settings_setint(library_->settings, "synth.dynamic-sample-loading", loadAllSamples ? 0 : 1);
  library_->synth = new_fluid_synth(library_->settings);
  if (library_->synth == nullptr) {
    delete_fluid_settings(library_->settings);
    throw EAudioError("Cannot create the synthesizer");
  }
  if (soundFont.empty() ||
      fluid_synth_sfload(library_->synth, soundFont.c_str(), 1) == FLUID_FAILED) {
    delete_fluid_synth(library_->synth);
    delete_fluid_settings(library_->settings);
    throw EAudioError("Cannot load the SoundFont " + soundFont);
  }
  scratch_.resize(2 * 1024);
  idleAfterFrames_ = static_cast<int64_t>(rate) * 3;
}

TFluidSynthOutput::~TFluidSynthOutput() {
  delete_fluid_synth(library_->synth);
  delete_fluid_settings(library_->settings);
}

void TFluidSynthOutput::ShortMessage(uint32_t message) {
  silentFrames_ = 0;
  fluid_synth_t* synth = library_->synth;
  const int status = static_cast<int>(message & 0xFF);
  const int channel = status & 0x0F;
  const int data1 = static_cast<int>(message >> 8 & 0x7F);
  const int data2 = static_cast<int>(message >> 16 & 0x7F);
  switch (status & 0xF0) {
    case 0x80:
      fluid_synth_noteoff(synth, channel, data1);
      break;
    case 0x90:
      if (data2 == 0)
        fluid_synth_noteoff(synth, channel, data1);
      else
        fluid_synth_noteon(synth, channel, data1, data2);
      break;
    case 0xA0:
      fluid_synth_key_pressure(synth, channel, data1, data2);
      break;
    case 0xB0:
      fluid_synth_cc(synth, channel, data1, data2);
      break;
    case 0xC0:
      fluid_synth_program_change(synth, channel, data1);
      break;
    case 0xD0:
      fluid_synth_channel_pressure(synth, channel, data1);
      break;
    case 0xE0:
      fluid_synth_pitch_bend(synth, channel, data1 | data2 << 7);
      break;
    default:
      break;
  }
}

void TFluidSynthOutput::LongMessage(const uint8_t* bytes, size_t size) {
  // The synthesizer takes the body without the F0 and F7 framing.
  if (size < 2 || bytes[0] != 0xF0) return;
  silentFrames_ = 0;
  const size_t body = bytes[size - 1] == 0xF7 ? size - 2 : size - 1;
  fluid_synth_sysex(library_->synth, reinterpret_cast<const char*>(bytes + 1),
                    static_cast<int>(body), nullptr, nullptr, nullptr, 0);
}

void TFluidSynthOutput::Reset() {
  silentFrames_ = 0;
  fluid_synth_system_reset(library_->synth);
}

void TFluidSynthOutput::Render(float* stereo, int frames) {
  while (frames > 0) {
    // With no voice sounding for longer than any reverb tail and no message since, the
    // synthesizer only computes silence: skip it (most of a headless run's time otherwise).
    if (silentFrames_ >= idleAfterFrames_) return;
    const int chunk = std::min(frames, static_cast<int>(scratch_.size() / 2));
    fluid_synth_write_float(library_->synth, chunk, scratch_.data(), 0, 2, scratch_.data(), 1, 2);
    if (fluid_synth_get_active_voice_count(library_->synth) == 0)
      silentFrames_ += chunk;
    else
      silentFrames_ = 0;
    for (int i = 0; i < 2 * chunk; ++i)
      stereo[i] += scratch_[i];
    stereo += 2 * chunk;
    frames -= chunk;
  }
}

std::string FindSoundFont(const std::string& configured) {
  std::error_code error;
  auto usable = [&](const std::string& path) {
    return !path.empty() && std::filesystem::is_regular_file(path, error);
  };
  if (usable(configured)) return configured;
  if (const char* env = std::getenv("VELKOR_SOUNDFONT"); env != nullptr && usable(env)) return env;
  for (const char* path :
       {"/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/default-GM.sf2",
        "/usr/share/soundfonts/default.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2"}) {
    if (usable(path)) return path;
  }
  return {};
}

}  // namespace velkor
