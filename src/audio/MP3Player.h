// The MP3 music player: decodes while it plays, always loops, and follows the same volume,
// balance, speed and fade rules as the wave player.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioEngine.h"
#include "audio/AudioLevels.h"
#include "audio/Mp3Decoder.h"

namespace velkor {

class TMP3Player : public TAudioSource {
 public:
  explicit TMP3Player(const TAudioClock& clock) : clock_(clock) {}

  // EAudioError when the file cannot be read or holds no MP3 frame.
  void Play(const std::string& path);
  void PlayBytes(std::vector<uint8_t> bytes);
  void Stop();
  void FadeIn(int ms);
  void FadeOut(int ms);
  void SetVolume(int value);
  void SetSpeed(int value);
  void SetPan(int value);
  void Update();
  // Seconds into the current pass of the piece.
  double Position() const;

  void Millisecond() override;
  void Mix(float* stereo, int frames) override;
  void Skip(int frames) override;

  bool Playing() const { return playing_; }
  bool Looped() const { return looped_; }
  int FadeLevel() const { return fade_.level; }
  int Attenuation() const { return attenuation_; }
  int Speed() const { return speed_; }
  int Pan() const { return pan_; }

 private:
  template <bool kMix>
  void Advance(float* stereo, int frames);
  template <bool kMix>
  bool Refill();
  int Count(int frames);

  const TAudioClock& clock_;
  std::unique_ptr<TMp3Decoder> decoder_;
  bool playing_ = false;
  bool looped_ = false;
  bool dead_ = false;  // the decoder gave nothing even from the start
  // A new player is silent and still until the caller sets all four (the front end's caller
  // always does right after starting a piece).
  int pan_ = 0, volume_ = 0, speed_ = 0;
  TFade fade_{false, false, 0, 0, 0};
  int attenuation_ = -10000;

  std::vector<float> buffer_;  // decoded stereo frames not yet passed
  size_t bufferFrames_ = 0;
  uint64_t position_ = 0;    // into buffer_, in frames with 32 fraction bits
  uint64_t passFrames_ = 0;  // frames consumed in this pass, for Position
  // Skip counts what Mix would decode: the frames of one pass (-1 until counted) and those
  // of this pass already counted.
  int64_t streamFrames_ = -1;
  int64_t countedFrames_ = 0;
};

}  // namespace velkor
