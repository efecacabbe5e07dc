#include "audio/MP3Player.h"

#include <algorithm>
#include <cstring>

#include "audio/AudioFile.h"
#include "audio/AudioLevels.h"

namespace velkor {

namespace {
constexpr size_t kChunkFrames = 2048;
}  // namespace

void TMP3Player::Play(const std::string& path) {
  Stop();
  PlayBytes(ReadAudioFile(path));
}

void TMP3Player::PlayBytes(std::vector<uint8_t> bytes) {
  Stop();
  decoder_ = std::make_unique<TMp3Decoder>(std::move(bytes));
  buffer_.assign(2 * (kChunkFrames + 1), 0.0f);
  bufferFrames_ = 0;
  position_ = 0;
  passFrames_ = 0;
  streamFrames_ = -1;
  countedFrames_ = 0;
  dead_ = false;
  playing_ = true;
}

void TMP3Player::Stop() {
  decoder_.reset();
  playing_ = false;
  looped_ = false;
}

void TMP3Player::FadeIn(int ms) {
  if (fade_.fadingIn) return;
  fade_.In(ms, clock_.ms);
  Update();
}

void TMP3Player::FadeOut(int ms) {
  if (fade_.fadingOut) return;
  fade_.Out(ms, clock_.ms);
  Update();
}

void TMP3Player::SetVolume(int value) {
  volume_ = static_cast<int>(Clamp(value, 0, 100));
  Update();
}

void TMP3Player::SetSpeed(int value) {
  speed_ = static_cast<int>(Clamp(value, 1, 10000));
}

void TMP3Player::SetPan(int value) {
  pan_ = static_cast<int>(Clamp(value, 0, 100));
}

void TMP3Player::Update() {
  fade_.Step(clock_.ms);
  attenuation_ = LevelToAttenuation(volume_, fade_.level);
}

double TMP3Player::Position() const {
  if (!decoder_ || decoder_->Rate() <= 0) return 0.0;
  return static_cast<double>(passFrames_) / decoder_->Rate();
}

void TMP3Player::Millisecond() {
  if (clock_.ms % 50 == 0) Update();
}

// As many frames as decoding would give, without decoding: the rest of the pass, at most
// `frames`. A stream whose frames cannot be counted gives none and so stops, as one that
// decodes to nothing does.
int TMP3Player::Count(int frames) {
  if (streamFrames_ < 0) streamFrames_ = decoder_->CountFrames();
  const int64_t got = std::min<int64_t>(frames, streamFrames_ - countedFrames_);
  countedFrames_ += got;
  return static_cast<int>(got);
}

// Keeps the last frame passed as frame 0 of the buffer and decodes after it; at the end of the
// stream the piece starts again at once and Looped is set. Skipping only counts the frames.
template <bool kMix>
bool TMP3Player::Refill() {
  const size_t keep = bufferFrames_ > 0 ? 1 : 0;
  auto read = [&] {
    if constexpr (kMix)
      return decoder_->Read(buffer_.data() + 2 * keep, static_cast<int>(kChunkFrames));
    else
      return Count(static_cast<int>(kChunkFrames));
  };
  if constexpr (kMix) {
    if (keep)
      std::memcpy(buffer_.data(), buffer_.data() + 2 * (bufferFrames_ - 1), 2 * sizeof(float));
  }
  int got = read();
  if (got == 0) {
    if constexpr (kMix)
      decoder_->Rewind();
    else
      countedFrames_ = 0;
    looped_ = true;
    passFrames_ = 0;
    got = read();
    if (got == 0) return false;
  }
  position_ -= static_cast<uint64_t>(bufferFrames_ - keep) << 32;
  bufferFrames_ = keep + static_cast<size_t>(got);
  return true;
}

// Mix and Skip share this walk, so that a skipped piece loops on the very frame a mixed one
// would.
template <bool kMix>
void TMP3Player::Advance(float* stereo, int frames) {
  // A silent piece still moves on, so that a fade-out keeps its place in the music.
  if (!playing_ || !decoder_ || dead_ || speed_ == 0) return;
  float left = 0, right = 0;
  if constexpr (kMix) {
    PanToGains(BalanceToPan(pan_), left, right);
    const float gain = AttenuationToGain(attenuation_);
    left *= gain;
    right *= gain;
  }
  const uint64_t step =
      (static_cast<uint64_t>(decoder_->Rate()) * static_cast<uint64_t>(speed_) << 32) /
      (100u * kAudioRate);
  for (int i = 0; i < frames; ++i) {
    while ((position_ >> 32) + 1 >= bufferFrames_) {
      if (!Refill<kMix>()) {
        dead_ = true;
        return;
      }
    }
    if constexpr (kMix) {
      const size_t index = static_cast<size_t>(position_ >> 32);
      const float t = static_cast<float>(position_ & 0xFFFFFFFFu) / 4294967296.0f;
      const float* a = buffer_.data() + 2 * index;
      stereo[2 * i] += (a[0] + (a[2] - a[0]) * t) * left;
      stereo[2 * i + 1] += (a[1] + (a[3] - a[1]) * t) * right;
    }
    const uint64_t before = position_ >> 32;
    position_ += step;
    passFrames_ += (position_ >> 32) - before;
  }
}

void TMP3Player::Mix(float* stereo, int frames) {
  Advance<true>(stereo, frames);
}

void TMP3Player::Skip(int frames) {
  Advance<false>(nullptr, frames);
}

}  // namespace velkor
