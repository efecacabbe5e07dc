// The MIDI sequencer: plays a loaded song into a MIDI output from a timer called once per
// millisecond of rendered audio, with the start-up phases, looping, fades, volume, pan and speed.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioEngine.h"
#include "audio/MidiFile.h"
#include "audio/MidiOutput.h"

namespace velkor {

class TMidiPlayer : public TAudioSource {
 public:
  // At most this many events go out in one timer call; the rest follow on the next calls.
  static constexpr int kMaxDispatchPerCall = 4096;
  static constexpr int kPeriodMicros = 1000;

  TMidiPlayer(std::unique_ptr<TMidiOutput> output, const TAudioClock& clock);
  ~TMidiPlayer() override;

  // EInvalidMidiFile or EAudioError when the file cannot be loaded.
  void Load(const std::string& path);
  void LoadBytes(const uint8_t* bytes, size_t size, const std::string& name);
  void Play();
  void Stop();
  void FadeIn(int ms);
  void FadeOut(int ms);
  void SetVolume(int percent);
  void SetSpeed(int percent);
  void SetPanpot(int value);
  // One timer call; the engine makes one per millisecond of audio.
  void TimerCall();

  void Millisecond() override { TimerCall(); }
  void Mix(float* stereo, int frames) override { output_->Render(stereo, frames); }
  // The sequencer keeps its time in Millisecond; there is nothing else to move on.
  void Skip(int /*frames*/) override {}

  TMidiOutput& Output() { return *output_; }
  const TMidiSong& Song() const { return song_; }
  const std::string& FileName() const { return fileName_; }
  bool Playing() const { return playing_; }
  bool ReachedEnd() const { return reachedEnd_; }
  int64_t CurrentTick() const { return currentTick_; }
  int64_t QuarterMicros() const { return quarterMicros_; }
  int Volume() const { return volume_; }
  int Pan() const { return pan_; }
  int Speed() const { return speed_; }
  int FadeLevel() const { return fadeLevel_; }

 private:
  void ComputeRate();
  void ApplyVolume();
  void ApplyPan();
  void Send(uint32_t status, uint32_t data1, uint32_t data2);
  void SendLong(size_t index);

  std::unique_ptr<TMidiOutput> output_;
  const TAudioClock& clock_;
  std::string fileName_;
  TMidiSong song_;
  bool playing_ = false;
  bool reachedEnd_ = false;
  int64_t tickNumerator_ = 0;
  int64_t tempo_ = 500000;
  int64_t quarterMicros_ = 500000;
  std::array<int, 16> channelVolume_{};
  std::array<int, 16> channelPan_{};
  size_t eventIndex_ = 0;
  int64_t currentTick_ = 0;
  int64_t tickRemainder_ = 0;
  int pan_ = 50;
  int volume_ = 100;
  int speed_ = 100;
  bool fadingIn_ = false, fadingOut_ = false;
  int fadeTime_ = 0;
  int fadeLevel_ = 100;
  int fadeOrigin_ = 100;
  bool resetRequested_ = false, resetSent_ = false, controllersSent_ = false;
  bool volumeSent_ = false, panSent_ = false;
  int64_t fadeStart_ = 0;
  int64_t lastVolumeApply_ = 0;
  int64_t startTime_ = 0;
};

}  // namespace velkor
