// The mixer: one output device, one render function that mixes every registered source, and
// the audio clock that counts the milliseconds rendered so far.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/AudioDevice.h"

namespace velkor {

// 48000 frames per second: a 1/60 s frame tick is exactly 800 frames and a millisecond 48.
inline constexpr int kAudioRate = 48000;
inline constexpr int kFramesPerMillisecond = kAudioRate / 1000;
inline constexpr int kFramesPerTick = kAudioRate / 60;

// Milliseconds of audio rendered; players time their fades and start-up phases by it, so
// timing follows the audio exactly and a headless run repeats itself.
struct TAudioClock {
  int64_t ms = 0;
};

// Something that sounds: the MIDI synthesizer, the wave player, the MP3 player.
class TAudioSource {
 public:
  virtual ~TAudioSource() = default;
  // Called once at the start of every millisecond of audio, before that millisecond is mixed.
  virtual void Millisecond() {}
  // Adds `frames` stereo frames to `stereo`.
  virtual void Mix(float* stereo, int frames) = 0;
  // Moves on by `frames` exactly as Mix would (positions, ends, loops) without computing a
  // sample: what an output that nobody hears does.
  virtual void Skip(int frames) = 0;
};

class TAudioEngine {
 public:
  // Device: the sound device. Silent: real time on a thread of its own, heard by nobody.
  // Headless: rendered on demand (for a WAV file and tests). HeadlessSilent: on demand, heard
  // by nobody. Silent and HeadlessSilent keep every clock running but compute no samples.
  enum class Output { Device, Silent, Headless, HeadlessSilent };
  // Device falls back to Silent when the machine has no sound device.
  explicit TAudioEngine(Output output);
  ~TAudioEngine();
  TAudioEngine(const TAudioEngine&) = delete;
  TAudioEngine& operator=(const TAudioEngine&) = delete;

  const TAudioClock& Clock() const { return clock_; }
  // Every call below that touches sources or the gain must hold the lock (see Guard).
  void AddSource(TAudioSource* source);
  void RemoveSource(TAudioSource* source);
  void SetMasterGain(float gain) { masterGain_ = gain; }
  bool HasSoundDevice() const { return output_ == Output::Device; }
  // False when nobody hears the output: the sources are only moved on, and no synthesizer
  // need be loaded.
  bool Synthesizes() const { return output_ == Output::Device || output_ == Output::Headless; }

  // Renders on the caller's thread; only for the headless outputs (does nothing otherwise).
  void RenderHeadless(float* stereo, int frames);
  // The render function itself; the device calls it with the lock held.
  void Render(float* stereo, int frames);

  class Guard {
   public:
    explicit Guard(TAudioEngine& engine) : engine_(engine) { engine_.device_->Lock(); }
    ~Guard() { engine_.device_->Unlock(); }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

   private:
    TAudioEngine& engine_;
  };

 private:
  std::unique_ptr<platform::AudioDevice> device_;
  platform::HeadlessAudioDevice* headless_ = nullptr;
  Output output_;
  TAudioClock clock_;
  int frameInMillisecond_ = 0;  // frames of the current millisecond already rendered
  std::vector<TAudioSource*> sources_;
  float masterGain_ = 1.0f;
};

}  // namespace velkor
