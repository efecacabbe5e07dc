// TMovieFile: a movie read for playback, its pictures as RGB565 frames at their times and its
// sound as 48 000 Hz float stereo, from the few container kinds games ship movies in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace velkor {

class TMovieFile {
 public:
  static constexpr int kMaxSide = 4096;  // larger pictures are refused as undecodable
  static constexpr int kSoundRate = 48000;
  // Packets one Advance reads at most, so a file of nothing but sound cannot stall a tick.
  static constexpr int kPacketsPerAdvance = 512;

  TMovieFile();
  ~TMovieFile();
  TMovieFile(const TMovieFile&) = delete;
  TMovieFile& operator=(const TMovieFile&) = delete;

  // Opens the file and decodes its first picture; false with the reason when the file is
  // missing, of another kind, has no picture stream or its first picture cannot be decoded.
  bool Open(const std::string& path);
  const std::string& Error() const { return error_; }

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool HasSound() const { return hasSound_; }

  // Reads on until the newest picture due at `seconds` is the current one. Sound decoded on
  // the way waits in the sound queue. False once the data is used up and the decoders drained.
  bool Advance(double seconds);
  // The current picture, Width × Height RGB565 pixels; empty before the first.
  const std::vector<uint16_t>& Picture() const { return picture_; }
  double PictureTime() const { return pictureTime_; }
  int PicturesShown() const { return picturesShown_; }
  int PacketsLastAdvance() const { return packetsLastAdvance_; }
  bool DataEnded() const { return ended_; }

  // Sound frames (stereo pairs) waiting, and up to `frames` of them taken into `stereo`.
  size_t SoundQueued() const { return sound_.size() / 2; }
  size_t TakeSound(float* stereo, size_t frames);
  // All stereo frames decoded so far.
  uint64_t SoundDecoded() const { return soundDecoded_; }

 private:
  struct TState;
  bool ReadPacket();
  void TakeVideoFrames();
  void TakeAudioFrames();
  void Fail(const std::string& reason);

  std::unique_ptr<TState> state_;
  std::string error_;
  int width_ = 0, height_ = 0;
  bool hasSound_ = false;
  bool ended_ = false;
  std::vector<uint16_t> picture_;
  double pictureTime_ = -1;
  int picturesShown_ = 0;
  int packetsLastAdvance_ = 0;
  // Pictures decoded but not yet due, with their times.
  std::deque<std::pair<double, std::vector<uint16_t>>> pending_;
  double lastTime_ = -1;
  double frameSeconds_ = 1.0 / 30;
  std::deque<float> sound_;
  uint64_t soundDecoded_ = 0;
};

}  // namespace velkor
