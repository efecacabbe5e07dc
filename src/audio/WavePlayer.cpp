/*
 * Plays loaded samples through four instances per buffer, each stepping through the shared data at
 * its own speed and adding its output to a stereo float block. The buffer keeps the settings of
 * each instance itself and turns them into pan, frequency and attenuation once data is loaded, so
 * they outlast Unload. Millisecond moves the fades on, Mix adds the sound, and Skip moves the same
 * positions without producing any.
 */
#include "audio/WavePlayer.h"

#include <algorithm>

#include "audio/AudioFile.h"
#include "audio/AudioLevels.h"

namespace velkor {

// Mix and Skip share this walk, so that a skipped instance ends and loops on the very frame
// a mixed one would.
template <bool kMix>
void TWaveInstance::Advance(float* stereo, int frames) {
  if (!playing || !data) return;
  const size_t count = data->Frames();
  if (count == 0) {
    playing = false;
    return;
  }
  float left = 0, right = 0;
  if constexpr (kMix) {
    PanToGains(pan, left, right);
    const float gain = AttenuationToGain(attenuation) / 32768.0f;
    left *= gain;
    right *= gain;
  }
  // Position and step count frames with 32 fraction bits: a frequency of half kAudioRate gives a
  // step of 0x80000000, so two output frames pass for one of the data.
  const uint64_t step = (static_cast<uint64_t>(frequency) << 32) / kAudioRate;
  const int16_t* s = data->samples.data();
  const int ch = data->channels;
  const uint64_t end = static_cast<uint64_t>(count) << 32;
  for (int i = 0; i < frames; ++i) {
    // The end is tested before samples are read, which keeps index below count. For a loop, the
    // modulo keeps the fraction by which it overshot the end.
    if (position >= end) {
      if (!looping) {
        playing = false;
        position = 0;
        return;
      }
      position %= end;
    }
    if constexpr (kMix) {
      const size_t index = static_cast<size_t>(position >> 32);
      const float t = static_cast<float>(position & 0xFFFFFFFFu) / 4294967296.0f;
      // The frame after the last is the first again when looping, silence otherwise.
      const size_t next = index + 1 < count ? index + 1 : (looping ? 0 : count);
      // With one channel ch - 1 is 0 and both sides read the same sample; with two, the right
      // sample follows the left.
      float l0 = s[index * ch], r0 = s[index * ch + ch - 1];
      float l1 = next < count ? s[next * ch] : 0.0f;
      float r1 = next < count ? s[next * ch + ch - 1] : 0.0f;
      stereo[2 * i] += (l0 + (l1 - l0) * t) * left;
      stereo[2 * i + 1] += (r0 + (r1 - r0) * t) * right;
    }
    position += step;
  }
}

void TWaveInstance::Mix(float* stereo, int frames) {
  Advance<true>(stereo, frames);
}

void TWaveInstance::Skip(int frames) {
  Advance<false>(nullptr, frames);
}

void TWaveBuffer::Load(const std::string& path) {
  // Emptied first, so that a throw while reading or parsing leaves no old sound behind.
  Unload();
  const std::vector<uint8_t> bytes = ReadAudioFile(path);
  LoadData(ReadWave(bytes.data(), bytes.size()), path);
}

void TWaveBuffer::LoadData(std::shared_ptr<const TWaveData> data, const std::string& path) {
  Unload();
  baseFrequency_ = data->samplesPerSecond;
  for (TWaveInstance& instance : instances_)
    instance.data = data;
  fileName_ = path;
  // The instances take the settings made while the buffer was empty.
  for (int i = 0; i < kInstances; ++i) {
    SetPan(i, pan_[i]);
    SetSpeed(i, speed_[i]);
  }
  Update();
}

void TWaveBuffer::Unload() {
  for (TWaveInstance& instance : instances_)
    instance = TWaveInstance{};
  fileName_.clear();
}

void TWaveBuffer::Play(int volume, int tempo, int balance, bool loop) {
  if (!Loaded()) return;
  // Instances are taken in turn, 0 to 3 and round again, so a fifth Play cuts off the first if it
  // still sounds.
  const int k = nextInstance_;
  // The fade ends before SetVolume, because that runs Update, which derives the attenuation from
  // the fade's level.
  fade_[k].End();
  SetVolume(k, volume);
  SetSpeed(k, tempo);
  SetPan(k, balance);
  TWaveInstance& instance = instances_[k];
  instance.position = 0;
  instance.looping = loop;
  instance.playing = true;
  nextInstance_ = (k + 1) % kInstances;
}

void TWaveBuffer::Stop() {
  for (TWaveInstance& instance : instances_)
    instance.playing = false;
}

void TWaveBuffer::FadeIn(int ms) {
  // A repeated call during a fade-in is ignored, so the fade does not start over from the current
  // clock.
  if (fade_[0].fadingIn) return;
  for (TFade& fade : fade_)
    fade.In(ms, clock_.ms);
  Update();
}

void TWaveBuffer::FadeOut(int ms) {
  if (fade_[0].fadingOut) return;
  for (TFade& fade : fade_)
    fade.Out(ms, clock_.ms);
  Update();
}

void TWaveBuffer::SetPan(int which, int value) {
  ForEach(which, [&](int i) {
    pan_[i] = static_cast<int>(Clamp(value, 0, 100));
    if (instances_[i].data) instances_[i].pan = BalanceToPan(pan_[i]);
  });
}

void TWaveBuffer::SetVolume(int which, int value) {
  ForEach(which, [&](int i) { volume_[i] = static_cast<int>(Clamp(value, 0, 100)); });
  Update();
}

void TWaveBuffer::SetSpeed(int which, int value) {
  ForEach(which, [&](int i) {
    speed_[i] = static_cast<int>(Clamp(value, 1, 10000));
    // A 22050 Hz file at speed 200 plays at 200 * 22050 / 100 = 44100 samples per second.
    if (instances_[i].data)
      instances_[i].frequency = Clamp(speed_[i] * baseFrequency_ / 100, 100, 100000);
  });
}

bool TWaveBuffer::IsAudible() const {
  return std::any_of(instances_.begin(), instances_.end(),
                     [](const TWaveInstance& instance) { return instance.playing; });
}

double TWaveBuffer::Position() const {
  // Takes the first playing instance in array order, not the latest started. Dividing by the
  // file's own rate gives seconds of the recording, whatever the speed.
  for (const TWaveInstance& instance : instances_) {
    if (instance.playing && instance.data)
      return static_cast<double>(instance.position >> 32) /
             static_cast<double>(instance.data->samplesPerSecond);
  }
  return 0.0;
}

void TWaveBuffer::Update() {
  for (int i = 0; i < kInstances; ++i) {
    if (!instances_[i].data) continue;
    fade_[i].Step(clock_.ms);
    instances_[i].attenuation = LevelToAttenuation(volume_[i], fade_[i].level);
  }
}

void TWaveBuffer::Mix(float* stereo, int frames) {
  for (TWaveInstance& instance : instances_)
    instance.Mix(stereo, frames);
}

void TWaveBuffer::Skip(int frames) {
  for (TWaveInstance& instance : instances_)
    instance.Skip(frames);
}

void TWavePlayer::SetSlotCount(int count) {
  const size_t n = static_cast<size_t>(std::max(count, 0));
  // Slots go and come at the end, so the remaining ones keep their index, contents and address.
  while (slots_.size() > n)
    slots_.pop_back();
  while (slots_.size() < n)
    slots_.push_back(std::make_unique<TWaveBuffer>(clock_));
}

void TWavePlayer::Millisecond() {
  if (clock_.ms % 50 != 0) return;
  musicBuffer_.Update();
  for (auto& slot : slots_)
    slot->Update();
}

void TWavePlayer::Mix(float* stereo, int frames) {
  musicBuffer_.Mix(stereo, frames);
  for (auto& slot : slots_)
    slot->Mix(stereo, frames);
}

void TWavePlayer::Skip(int frames) {
  musicBuffer_.Skip(frames);
  for (auto& slot : slots_)
    slot->Skip(frames);
}

}  // namespace velkor
