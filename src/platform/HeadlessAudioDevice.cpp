// The headless and the silent audio devices.
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/AudioDevice.h"

namespace velkor::platform {

// The lock spans the whole render, and because it is recursive, render_ can take mutex_ again on
// the same thread without a deadlock.
void HeadlessAudioDevice::Render(float* stereo, int frames) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  render_(stereo, frames);
}

namespace {

class SilentAudioDevice : public AudioDevice {
 public:
  SilentAudioDevice(int rate, AudioRenderFunction render)
      : rate_(rate), render_(std::move(render)), thread_([this] { Run(); }) {}
  ~SilentAudioDevice() override {
    // Run tests stop_ once per block, so the join may wait for a render and the rest of its sleep;
    // without the flag it would never return.
    stop_ = true;
    thread_.join();
  }
  void Lock() override { mutex_.lock(); }
  void Unlock() override { mutex_.unlock(); }

 private:
  // Renders 10 ms blocks against the steady clock; a late wake-up catches up block by block.
  void Run() {
    // One hundredth of a second in frames: a rate of 44100 gives 441 frames and a scratch buffer
    // of 882 floats.
    const int block = rate_ / 100;
    std::vector<float> scratch(static_cast<size_t>(block) * 2);
    auto next = std::chrono::steady_clock::now();
    while (!stop_) {
      next += std::chrono::milliseconds(10);
      {
        std::lock_guard<std::recursive_mutex> guard(mutex_);
        render_(scratch.data(), block);
      }
      std::this_thread::sleep_until(next);
    }
  }

  int rate_;
  AudioRenderFunction render_;
  std::recursive_mutex mutex_;
  std::atomic<bool> stop_{false};
  // Declared last, so that the mutex, the flag and render_ exist before Run starts on the new
  // thread.
  std::thread thread_;
};

}  // namespace

std::unique_ptr<AudioDevice> OpenSilentAudioDevice(int rate, AudioRenderFunction render) {
  return std::make_unique<SilentAudioDevice>(rate, std::move(render));
}

}  // namespace velkor::platform
