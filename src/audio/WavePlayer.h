// The wave player: one looping music buffer and the sound-effect slots, each a buffer that can
// sound its file four times at once from one shared copy of the samples.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioEngine.h"
#include "audio/AudioLevels.h"
#include "audio/WaveFile.h"

namespace velkor {

// One instance of a loaded sound: its own position, frequency, volume and pan.
struct TWaveInstance {
  std::shared_ptr<const TWaveData> data;
  bool playing = false;
  bool looping = false;
  uint64_t position = 0;  // in frames of the data, 32 fraction bits
  int64_t frequency = 0;  // samples per second it plays at
  int attenuation = 0;    // hundredths of a decibel, 0 full level
  int pan = 0;            // hundredths of a decibel, -3000 left .. +3000 right

  void Mix(float* stereo, int frames);
  void Skip(int frames);

 private:
  template <bool kMix>
  void Advance(float* stereo, int frames);
};

class TWaveBuffer {
 public:
  static constexpr int kInstances = 4;
  explicit TWaveBuffer(const TAudioClock& clock) : clock_(clock) {}

  // Replaces the contents; EInvalidWaveFile or EAudioError leave the buffer empty.
  void Load(const std::string& path);
  void LoadData(std::shared_ptr<const TWaveData> data, const std::string& path);
  void Unload();
  void Play(int volume, int tempo, int balance, bool loop);
  void Stop();
  void FadeIn(int ms);
  void FadeOut(int ms);
  // `which` is an instance 0..3, or any negative number for all four.
  void SetPan(int which, int value);
  void SetVolume(int which, int value);
  void SetSpeed(int which, int value);
  bool IsAudible() const;
  double Position() const;
  void Update();
  void Mix(float* stereo, int frames);
  void Skip(int frames);

  const std::string& FileName() const { return fileName_; }
  bool Loaded() const { return instances_[0].data != nullptr; }
  const TWaveInstance& Instance(int i) const { return instances_[i]; }
  int FadeLevel(int i) const { return fade_[i].level; }

 private:
  template <typename F>
  void ForEach(int which, F f) {
    for (int i = 0; i < kInstances; ++i)
      if (which < 0 || which == i) f(i);
  }

  const TAudioClock& clock_;
  std::array<TWaveInstance, kInstances> instances_;
  std::string fileName_;
  int nextInstance_ = 0;
  int64_t baseFrequency_ = 0;
  std::array<int, kInstances> pan_{50, 50, 50, 50};
  std::array<int, kInstances> volume_{100, 100, 100, 100};
  std::array<int, kInstances> speed_{100, 100, 100, 100};
  std::array<TFade, kInstances> fade_{};
};

class TWavePlayer : public TAudioSource {
 public:
  explicit TWavePlayer(const TAudioClock& clock) : clock_(clock), musicBuffer_(clock) {}

  // A negative count counts as 0; new slots are empty.
  void SetSlotCount(int count);
  int SlotCount() const { return static_cast<int>(slots_.size()); }
  TWaveBuffer& Slot(int i) { return *slots_[static_cast<size_t>(i)]; }
  TWaveBuffer& MusicBuffer() { return musicBuffer_; }

  // Updates every 50 ms of audio, then mixes the music buffer and every slot.
  void Millisecond() override;
  void Mix(float* stereo, int frames) override;
  void Skip(int frames) override;

 private:
  const TAudioClock& clock_;
  TWaveBuffer musicBuffer_;
  std::vector<std::unique_ptr<TWaveBuffer>> slots_;
};

}  // namespace velkor
