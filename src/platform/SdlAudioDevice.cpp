// The SDL2 audio device: float stereo at the runtime's rate; SDL converts to what the hardware
// takes.
#include <SDL.h>

#include "platform/AudioDevice.h"

namespace velkor::platform {

namespace {

class SdlAudioDevice : public AudioDevice {
 public:
  explicit SdlAudioDevice(AudioRenderFunction render) : render_(std::move(render)) {}
  ~SdlAudioDevice() override {
    // Closing the device ends the callbacks, so it must come before render_ is destroyed.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool Open(int rate) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // Tracked apart from device_, so that a device that fails to open still has its subsystem shut
    // down by the destructor.
    initialised_ = true;
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioDevice::Callback;
    // The callback gets this raw pointer, so the object must stay at one address while the device
    // is open.
    want.userdata = this;
    SDL_AudioSpec have{};
    // The final 0 allows no changes to the wanted format, so the callback can count on float
    // stereo at this rate.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) return false;
    // SDL opens devices paused; no callback comes before this call.
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  void Lock() override { SDL_LockAudioDevice(device_); }
  void Unlock() override { SDL_UnlockAudioDevice(device_); }

 private:
  static void Callback(void* self, Uint8* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    // SDL counts bytes and render_ counts frames of two floats: 8192 bytes are 1024 frames.
    device->render_(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
  }

  AudioRenderFunction render_;
  SDL_AudioDeviceID device_ = 0;
  bool initialised_ = false;
};

}  // namespace

std::unique_ptr<AudioDevice> OpenSdlAudioDevice(int rate, AudioRenderFunction render) {
  auto device = std::make_unique<SdlAudioDevice>(std::move(render));
  if (!device->Open(rate)) return nullptr;
  return device;
}

}  // namespace velkor::platform
