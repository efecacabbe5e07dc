// The sound output: one stereo stream fed by a render function of ours. Back ends: the SDL
// device, a silent device that keeps time without a sound card, and a headless device that
// renders only when asked (tests and scripted runs).
#pragma once

#include <functional>
#include <memory>
#include <mutex>

namespace velkor::platform {

// Fills `frames` stereo frames (interleaved float, left then right, nominal range -1..1).
using AudioRenderFunction = std::function<void(float* stereo, int frames)>;

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Lock and unlock around state that the render function reads; the render function always
  // runs with the device locked.
  virtual void Lock() = 0;
  virtual void Unlock() = 0;
};

// The machine's default output at `rate` frames per second; null when there is none.
std::unique_ptr<AudioDevice> OpenSdlAudioDevice(int rate, AudioRenderFunction render);

// Renders in real time on its own thread and discards the result, so that music still advances
// (and ends and loops) on a machine without a sound device or with the sound muted.
std::unique_ptr<AudioDevice> OpenSilentAudioDevice(int rate, AudioRenderFunction render);

// Renders on demand on the caller's thread.
class HeadlessAudioDevice : public AudioDevice {
 public:
  explicit HeadlessAudioDevice(AudioRenderFunction render) : render_(std::move(render)) {}
  void Lock() override { mutex_.lock(); }
  void Unlock() override { mutex_.unlock(); }
  void Render(float* stereo, int frames);

 private:
  AudioRenderFunction render_;
  std::recursive_mutex mutex_;
};

}  // namespace velkor::platform
