/*
 * Mixes the registered sources into one stereo stream, in steps that never cross a millisecond
 * boundary. The device calls Render, which ticks the sources, lets them mix or skip, and advances
 * the clock they time themselves by. Sources are held as plain pointers, so each must be removed
 * under the lock before it is destroyed.
 */
#include "audio/AudioEngine.h"

#include <algorithm>
#include <cstring>

namespace velkor {

TAudioEngine::TAudioEngine(Output output) : output_(output) {
  auto render = [this](float* stereo, int frames) { Render(stereo, frames); };
  if (output_ == Output::Device) {
    device_ = platform::OpenSdlAudioDevice(kAudioRate, render);
    // Changing output_ here makes the next test open the silent device, and HasSoundDevice then
    // reports false.
    if (!device_) output_ = Output::Silent;
  }
  if (output_ == Output::Silent) device_ = platform::OpenSilentAudioDevice(kAudioRate, render);
  if (output_ == Output::Headless || output_ == Output::HeadlessSilent) {
    auto headless = std::make_unique<platform::HeadlessAudioDevice>(render);
    // device_ owns the object through its base type; this second pointer only gives RenderHeadless
    // access to it.
    headless_ = headless.get();
    device_ = std::move(headless);
  }
}

TAudioEngine::~TAudioEngine() {
  // Stops the device (and its thread) before the sources it would call go away.
  device_.reset();
}

void TAudioEngine::AddSource(TAudioSource* source) {
  sources_.push_back(source);
}

void TAudioEngine::RemoveSource(TAudioSource* source) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

void TAudioEngine::RenderHeadless(float* stereo, int frames) {
  if (headless_ != nullptr) headless_->Render(stereo, frames);
}

void TAudioEngine::Render(float* stereo, int frames) {
  std::memset(stereo, 0, sizeof(float) * 2 * static_cast<size_t>(frames));
  int done = 0;
  while (done < frames) {
    if (frameInMillisecond_ == 0) {
      for (TAudioSource* source : sources_)
        source->Millisecond();
    }
    // Stops at the millisecond's end, and the remainder carries over: 100 frames from a fresh
    // start go as 48, 48 and 4, and the next call begins with at most 44.
    const int chunk = std::min(frames - done, kFramesPerMillisecond - frameInMillisecond_);
    const bool synthesize = Synthesizes();
    for (TAudioSource* source : sources_) {
      if (synthesize)
        source->Mix(stereo + 2 * done, chunk);
      else
        source->Skip(chunk);
    }
    done += chunk;
    frameInMillisecond_ += chunk;
    if (frameInMillisecond_ == kFramesPerMillisecond) {
      frameInMillisecond_ = 0;
      ++clock_.ms;
    }
  }
  for (int i = 0; i < 2 * frames; ++i) {
    stereo[i] = std::clamp(stereo[i] * masterGain_, -1.0f, 1.0f);
  }
}

}  // namespace velkor
