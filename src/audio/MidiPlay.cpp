#include "audio/MidiPlay.h"

#include <algorithm>

#include "audio/AudioFile.h"
#include "audio/AudioLevels.h"

namespace velkor {

TMidiPlayer::TMidiPlayer(std::unique_ptr<TMidiOutput> output, const TAudioClock& clock)
    : output_(std::move(output)), clock_(clock) {}

TMidiPlayer::~TMidiPlayer() {
  Stop();
  output_->Reset();
}

void TMidiPlayer::Send(uint32_t status, uint32_t data1, uint32_t data2) {
  output_->ShortMessage(status | data1 << 8 | data2 << 16);
}

void TMidiPlayer::SendLong(size_t index) {
  if (index >= song_.LongMessages.size()) return;
  const std::vector<uint8_t>& message = song_.LongMessages[index];
  output_->LongMessage(message.data(), message.size());
}

void TMidiPlayer::Load(const std::string& path) {
  Stop();
  song_ = TMidiSong{};
  fileName_.clear();
  const std::vector<uint8_t> bytes = ReadAudioFile(path);
  LoadBytes(bytes.data(), bytes.size(), path);
}

void TMidiPlayer::LoadBytes(const uint8_t* bytes, size_t size, const std::string& name) {
  Stop();
  song_ = TMidiSong{};
  fileName_.clear();
  TMidiSong song = LoadMidiSong(bytes, size);
  tickNumerator_ = static_cast<int64_t>(song.Division) * kPeriodMicros;
  for (uint32_t c = 0; c < 16; ++c)
    Send(0xB0 | c, 121, 0);
  song_ = std::move(song);
  fileName_ = name;
}

void TMidiPlayer::Play() {
  Stop();
  if (song_.Events.empty()) return;
  eventIndex_ = 0;
  currentTick_ = tickRemainder_ = 0;
  pan_ = 50;
  volume_ = 100;
  speed_ = 100;
  fadingIn_ = fadingOut_ = false;
  fadeTime_ = 0;
  fadeLevel_ = 100;
  resetRequested_ = resetSent_ = controllersSent_ = volumeSent_ = panSent_ = false;
  tempo_ = 500000;
  for (const TMidiEvent& event : song_.Events) {
    if (event.Data.size() >= 2 && event.Data[0] == 0xFF && event.Data[1] == 0x51) {
      tempo_ = event.Tempo;
      break;
    }
  }
  ComputeRate();
  // The silent lead-in before the first note, loop marker or system-exclusive message is
  // skipped in time, but not its events: eventIndex_ stays 0, so the program changes and
  // controllers set up before that point all go out in the first dispatch and the first note
  // sounds with its instrument. (No Note On can lie before the start, which is half a beat
  // ahead of the first one.)
  for (const TMidiEvent& event : song_.Events) {
    const uint32_t status = event.Message & 0xFF;
    const bool noteOn = status >= 0x90 && status <= 0x9F;
    const bool marker = (status & 0xF0) == 0xB0 && (event.Message >> 8 & 0xFF) == 111;
    const bool sysex = !event.Data.empty() && event.Data[0] == 0xF0;
    if (noteOn || marker || sysex) {
      currentTick_ = std::max<int64_t>(0, event.Tick - song_.Division / 2);
      break;
    }
  }
  channelVolume_.fill(100);
  channelPan_.fill(64);
  playing_ = true;
  reachedEnd_ = false;
  startTime_ = clock_.ms;
}

void TMidiPlayer::Stop() {
  if (!playing_) return;
  playing_ = false;
  reachedEnd_ = false;
  for (uint32_t c = 0; c < 16; ++c) {
    Send(0xB0 | c, 64, 0);
    Send(0xB0 | c, 123, 0);
  }
}

void TMidiPlayer::ComputeRate() {
  // Tempo 0, or a speed that brings it below one microsecond, must still advance the song.
  const int64_t q = std::max<int64_t>(1, tempo_ * 100 / speed_);
  int64_t best = -1, bestRemainder = 0;
  for (int64_t i = 1; i <= 128; ++i) {
    if (q / i >= 65536) continue;
    if (best < 0 || q % i < bestRemainder) {
      best = i;
      bestRemainder = q % i;
    }
  }
  quarterMicros_ = best > 0 ? (q / best) * best : (q / 1024) * 1024;
}

void TMidiPlayer::ApplyVolume() {
  const int64_t now = clock_.ms;
  const int64_t elapsed = now - fadeStart_;
  if (fadingIn_ && fadeTime_ > 0) {
    const int64_t level = fadeOrigin_ + RoundDiv(elapsed * 100, fadeTime_);
    fadeLevel_ = static_cast<int>(std::min<int64_t>(level, 100));
    if (level >= 100) fadingIn_ = false;
  } else if (fadingOut_ && fadeTime_ > 0) {
    const int64_t level = fadeOrigin_ - RoundDiv(elapsed * 100, fadeTime_);
    fadeLevel_ = static_cast<int>(std::max<int64_t>(level, 0));
    if (level <= 0) fadingOut_ = false;
  }
  for (uint32_t c = 0; c < 16; ++c) {
    const int64_t scaled = RoundDiv(channelVolume_[c] * volume_, 100);
    Send(0xB0 | c, 7, static_cast<uint32_t>(Clamp(RoundDiv(scaled * fadeLevel_, 100), 0, 127)));
  }
  lastVolumeApply_ = now;
}

void TMidiPlayer::ApplyPan() {
  for (uint32_t c = 0; c < 16; ++c)
    Send(0xB0 | c, 10, static_cast<uint32_t>(Clamp(channelPan_[c] + 2 * pan_ - 100, 0, 127)));
}

void TMidiPlayer::SetVolume(int percent) {
  volume_ = static_cast<int>(Clamp(percent, 0, 100));
  if (volumeSent_) ApplyVolume();
}

void TMidiPlayer::SetPanpot(int value) {
  pan_ = static_cast<int>(Clamp(value, 0, 100));
  if (panSent_) ApplyPan();
}

void TMidiPlayer::SetSpeed(int percent) {
  speed_ = static_cast<int>(Clamp(percent, 1, 10000));
  ComputeRate();
}

void TMidiPlayer::FadeIn(int ms) {
  fadingIn_ = ms > 0;
  fadingOut_ = false;
  fadeTime_ = ms;
  fadeLevel_ = ms > 0 ? 0 : 100;
  fadeOrigin_ = 0;
  fadeStart_ = clock_.ms;
  if (volumeSent_) ApplyVolume();
}

void TMidiPlayer::FadeOut(int ms) {
  fadingOut_ = ms > 0;
  fadingIn_ = false;
  fadeTime_ = ms;
  fadeOrigin_ = fadeLevel_;
  if (ms <= 0) fadeLevel_ = 0;
  fadeStart_ = clock_.ms;
  if (volumeSent_) ApplyVolume();
}

void TMidiPlayer::TimerCall() {
  if (!playing_) return;
  const int64_t now = clock_.ms;
  // The start-up phases, one per call: the GM reset, then after 50 ms the pitch-bend range,
  // volume and pan, and 140 ms after the reset the song itself.
  if (!resetRequested_ && now >= startTime_ + 50) {
    SendLong(0);
    resetRequested_ = resetSent_ = true;
    startTime_ = now - 50;
    return;
  }
  if (!resetSent_) return;
  if (!controllersSent_ && now >= startTime_ + 100) {
    for (uint32_t c = 0; c < 16; ++c) {
      Send(0xB0 | c, 101, 0);
      Send(0xB0 | c, 100, 0);
      Send(0xB0 | c, 6, 2);
      Send(0xB0 | c, 38, 0);
    }
    controllersSent_ = true;
    return;
  }
  if (!volumeSent_ && now >= startTime_ + 120) {
    volumeSent_ = true;
    ApplyVolume();
    return;
  }
  if (!panSent_ && now >= startTime_ + 130) {
    panSent_ = true;
    ApplyPan();
    return;
  }
  if (now <= startTime_ + 140) return;

  // Song time advances by a fixed amount per call, in exact integers.
  const int64_t acc = tickRemainder_ + tickNumerator_;
  const int64_t n = acc / quarterMicros_;
  tickRemainder_ = acc - n * quarterMicros_;
  currentTick_ += n;
  if ((fadingIn_ || fadingOut_) && now >= lastVolumeApply_ + 100) ApplyVolume();

  const std::vector<TMidiEvent>& events = song_.Events;
  for (int dispatched = 0; dispatched < kMaxDispatchPerCall; ++dispatched) {
    if (eventIndex_ >= events.size()) {
      reachedEnd_ = true;
      // A loop whose first event lies at the end tick would replay the same instant for ever;
      // such a song plays once and holds, like one without anything to loop.
      const size_t loop = static_cast<size_t>(song_.LoopIndex);
      if (song_.LoopTick >= song_.EndTick || loop >= events.size() ||
          events[loop].Tick >= song_.EndTick)
        return;
      eventIndex_ = loop;
      currentTick_ = events[loop].Tick;
      tickRemainder_ = 0;
    }
    const TMidiEvent& event = events[eventIndex_];
    if (event.Tick > currentTick_) return;
    ++eventIndex_;
    if (event.Message != 0) {
      const uint32_t status = event.Message & 0xFF;
      const uint32_t channel = status & 0x0F;
      const uint32_t controller = event.Message >> 8 & 0xFF;
      const int value = static_cast<int>(event.Message >> 16 & 0xFF);
      if ((status & 0xF0) == 0xB0 && controller == 7) {
        channelVolume_[channel] = value;
        Send(status, 7,
             static_cast<uint32_t>(Clamp(value * volume_ / 100 * fadeLevel_ / 100, 0, 127)));
      } else if ((status & 0xF0) == 0xB0 && controller == 10) {
        channelPan_[channel] = value;
        Send(status, 10, static_cast<uint32_t>(Clamp(value + 2 * pan_ - 100, 0, 127)));
      } else {
        output_->ShortMessage(event.Message);
      }
    } else if (event.Data.size() >= 2 && event.Data[0] == 0xFF && event.Data[1] == 0x51) {
      // Tempo changes take effect at once on this thread.
      tempo_ = event.Tempo;
      ComputeRate();
    } else if (!event.Data.empty() && event.Data[0] == 0xF0) {
      // At most one long message per call; the next call goes on.
      SendLong(event.LongIndex);
      return;
    }
  }
}

}  // namespace velkor
