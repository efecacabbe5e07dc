/*
 * Plays a game's music and sound effects through three players that share one engine, its lock and
 * its clock. Music goes to one player, chosen by PlayMusic, while volume, fade, speed and pan
 * changes go to whichever players exist. Effects live in the wave player's slots, where Reserved
 * protects preloaded sounds and LastSlot spreads replacement around. The wave and MIDI players
 * must be set up by InitWave and InitMidi before they can sound. Calls run under the engine lock,
 * since the device may be rendering, and failures come back as false or 0.
 */
#include "audio/AudioMelorn.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "audio/AudioFile.h"
#include "audio/FluidSynthOutput.h"
#include "shell/Settings.h"
#include "shell/Text.h"

namespace velkor {

TAudioMelorn::TAudioMelorn(TAudioEngine::Output output, float masterGain) : engine_(output) {
  TAudioEngine::Guard guard(engine_);
  engine_.SetMasterGain(masterGain);
  try {
    // The MP3 player is optional: if it cannot be made, the pointer stays null, and every later
    // use tests for that.
    MP3Player = std::make_unique<TMP3Player>(engine_.Clock());
    engine_.AddSource(MP3Player.get());
  } catch (...) {
    MP3Player.reset();
  }
}

TAudioMelorn::~TAudioMelorn() {
  // The lock is held while each player is unregistered and then freed, so Render cannot call one
  // that is gone. The guard ends with this body, before the engine member is destroyed.
  TAudioEngine::Guard guard(engine_);
  if (MP3Player) engine_.RemoveSource(MP3Player.get());
  MP3Player.reset();
  if (MidiPlayer) engine_.RemoveSource(MidiPlayer.get());
  MidiPlayer.reset();
  if (WavePlayer) engine_.RemoveSource(WavePlayer.get());
  WavePlayer.reset();
}

// Runs f under the engine lock and turns any exception into false. The guard sits inside the try,
// so the lock is already released when the handler runs. Code inside f must not call another
// Guarded method, which would take the lock again.
template <typename F>
bool TAudioMelorn::Guarded(F f) {
  try {
    TAudioEngine::Guard guard(engine_);
    return f();
  } catch (...) {
    return false;
  }
}

bool TAudioMelorn::InitMidiWith(std::unique_ptr<TMidiOutput> output) {
  return Guarded([&] {
    // An existing player is kept and the new output is simply dropped, so a repeated call succeeds
    // without a second source.
    if (!MidiPlayer) {
      MidiPlayer = std::make_unique<TMidiPlayer>(std::move(output), engine_.Clock());
      engine_.AddSource(MidiPlayer.get());
    }
    return true;
  });
}

bool TAudioMelorn::InitMidi() {
  try {
    // Returns early so that a repeated call does not load the SoundFont again.
    if (MidiPlayer) return true;
    // Nobody hears a muted or headless output: the sequencer runs without a synthesizer.
    if (!engine_.Synthesizes()) return InitMidiWith(std::make_unique<TNullMidiOutput>());
    // Loading the SoundFont takes a while; the device keeps playing meanwhile.
    const std::string soundFont = FindSoundFont(ReadUserSetting("Velkor", "SoundFont"));
    return InitMidiWith(std::make_unique<TFluidSynthOutput>(soundFont, kAudioRate));
  } catch (...) {
    return false;
  }
}

bool TAudioMelorn::InitWave() {
  return Guarded([&] {
    if (!WavePlayer) {
      WavePlayer = std::make_unique<TWavePlayer>(engine_.Clock());
      engine_.AddSource(WavePlayer.get());
    }
    // Runs on every call, also when the player already exists.
    WavePlayer->SetSlotCount(kSlotCount);
    return true;
  });
}

bool TAudioMelorn::TermWave() {
  return Guarded([&] {
    // Unregistering comes first; a source freed while still listed would be called by the next
    // Render.
    if (WavePlayer) engine_.RemoveSource(WavePlayer.get());
    WavePlayer.reset();
    return true;
  });
}

// Takes no lock itself: callers must already hold it. Sound effects in the slots are left playing.
void TAudioMelorn::StopAllMusic() {
  if (MP3Player) MP3Player->Stop();
  if (WavePlayer) WavePlayer->MusicBuffer().Stop();
  if (MidiPlayer) MidiPlayer->Stop();
}

bool TAudioMelorn::PlayMusic(const std::string& path) {
  // The file is read before the lock is taken, so that the device is not held up by the disk.
  std::vector<uint8_t> bytes;
  try {
    bytes = ReadAudioFile(path);
  } catch (...) {
    // An unreadable file still silences the current music, just as a failure further down does.
    Guarded([&] {
      StopAllMusic();
      return true;
    });
    return false;
  }
  return Guarded([&] {
    StopAllMusic();
    // Both signature tests compare four bytes, so a shorter file must leave before them.
    if (bytes.size() < 4) return false;
    // Without a MIDI player the file falls through to the later tests, and a .mid file then ends
    // in false.
    if (std::memcmp(bytes.data(), "MThd", 4) == 0 && MidiPlayer) {
      MidiPlayer->LoadBytes(bytes.data(), bytes.size(), path);
      MidiPlayer->Play();
      return true;
    }
    if (std::memcmp(bytes.data(), "RIFF", 4) == 0 && WavePlayer) {
      TWaveBuffer& music = WavePlayer->MusicBuffer();
      music.LoadData(ReadWave(bytes.data(), bytes.size()), path);
      // Full volume, normal speed, balance 50 for the centre (BalanceToPan gives 0), and looping.
      music.Play(100, 100, 50, true);
      return true;
    }
    std::string extension = path.size() >= 4 ? path.substr(path.size() - 4) : "";
    extension = AsciiLower(extension);
    if (extension == ".mp3" && MP3Player) {
      MP3Player->PlayBytes(std::move(bytes));
      return true;
    }
    return false;
  });
}

bool TAudioMelorn::FadeInMusic(int ms) {
  return Guarded([&] {
    if (MP3Player) MP3Player->FadeIn(ms);
    if (WavePlayer) WavePlayer->MusicBuffer().FadeIn(ms);
    if (MidiPlayer) MidiPlayer->FadeIn(ms);
    return true;
  });
}

bool TAudioMelorn::FadeOutMusic(int ms) {
  return Guarded([&] {
    if (MP3Player) MP3Player->FadeOut(ms);
    if (WavePlayer) WavePlayer->MusicBuffer().FadeOut(ms);
    if (MidiPlayer) MidiPlayer->FadeOut(ms);
    return true;
  });
}

bool TAudioMelorn::SetMusicVolume(int percent) {
  return Guarded([&] {
    if (MP3Player) MP3Player->SetVolume(percent);
    if (WavePlayer) WavePlayer->MusicBuffer().SetVolume(-1, percent);
    if (MidiPlayer) MidiPlayer->SetVolume(percent);
    return true;
  });
}

bool TAudioMelorn::SetMusicSpeed(int percent) {
  return Guarded([&] {
    if (MP3Player) MP3Player->SetSpeed(percent);
    if (WavePlayer) WavePlayer->MusicBuffer().SetSpeed(-1, percent);
    if (MidiPlayer) MidiPlayer->SetSpeed(percent);
    return true;
  });
}

bool TAudioMelorn::SetMusicPanpot(int value) {
  return Guarded([&] {
    if (MP3Player) MP3Player->SetPan(value);
    if (WavePlayer) WavePlayer->MusicBuffer().SetPan(-1, value);
    if (MidiPlayer) MidiPlayer->SetPanpot(value);
    return true;
  });
}

bool TAudioMelorn::StopMusic() {
  return Guarded([&] {
    StopAllMusic();
    return true;
  });
}

// Stops at the first player that is sounding; wave music is judged by whether its buffer is
// audible.
bool TAudioMelorn::GetMusicPlaying() {
  return Guarded([&] {
    if (MP3Player && MP3Player->Playing()) return true;
    if (WavePlayer && WavePlayer->MusicBuffer().IsAudible()) return true;
    return MidiPlayer && MidiPlayer->Playing();
  });
}

// Only the MP3 and MIDI players are asked, so wave music never makes this true.
bool TAudioMelorn::GetMusicLooping() {
  return Guarded([&] {
    if (MP3Player && MP3Player->Looped()) return true;
    return MidiPlayer && MidiPlayer->ReachedEnd();
  });
}

// Matches on the expanded path, so callers must pass the result of ExpandAudioPath. Needs a wave
// player and the lock.
int TAudioMelorn::FindSlot(const std::string& expanded) {
  for (int i = 0; i < WavePlayer->SlotCount() && i < kSlotCount; ++i)
    if (WavePlayer->Slot(i).FileName() == expanded) return i;
  return -1;
}

int TAudioMelorn::FreeSlot() {
  const int count = std::min(WavePlayer->SlotCount(), kSlotCount);
  if (count == 0) throw EAudioError("No sound slots");
  for (int i = 0; i < count; ++i) {
    // The first slot that is neither reserved nor sounding wins, and becomes the point from which
    // the next replacement starts.
    if (!Reserved[i] && !WavePlayer->Slot(i).IsAudible()) return LastSlot = i;
  }
  // Every slot is reserved or sounding: replace the one after the last chosen, preferring a
  // slot that is not reserved, so that the system sounds stay loaded while others can go.
  int chosen = (LastSlot + 1) % count;
  // Goes once round, ending at LastSlot itself. With 4 busy slots, LastSlot 2 and slot 3 reserved,
  // k = 1 skips 3 and k = 2 picks 0. If all are reserved, the initial choice, slot 3, stands.
  for (int k = 1; k <= count; ++k) {
    const int i = (LastSlot + k) % count;
    if (!Reserved[i]) {
      chosen = i;
      break;
    }
  }
  // A reservation belongs to the sound being replaced and must not pass to the new one.
  Reserved[chosen] = false;
  return LastSlot = chosen;
}

bool TAudioMelorn::PlaySoundEx(const std::string& path, int volume, int tempo, int balance) {
  return Guarded([&] {
    if (!WavePlayer) return false;
    const std::string expanded = ExpandAudioPath(path);
    int slot = FindSlot(expanded);
    // A file still held by a slot is played from there without loading it again, which also
    // restarts it if it was sounding.
    if (slot < 0) {
      slot = FreeSlot();
      WavePlayer->Slot(slot).Load(expanded);
    }
    WavePlayer->Slot(slot).Play(volume, tempo, balance, false);
    return true;
  });
}

bool TAudioMelorn::StopSound() {
  return Guarded([&] {
    if (!WavePlayer) return false;
    for (int i = 0; i < WavePlayer->SlotCount(); ++i)
      WavePlayer->Slot(i).Stop();
    return true;
  });
}

bool TAudioMelorn::ReserveSound(const std::string& path) {
  return Guarded([&] {
    if (!WavePlayer) return false;
    const std::string expanded = ExpandAudioPath(path);
    // No search for a copy already loaded: each call takes a slot of its own. The slot is marked
    // only after Load succeeds, so a failed load leaves no reservation.
    const int slot = FreeSlot();
    WavePlayer->Slot(slot).Load(expanded);
    Reserved[slot] = true;
    return true;
  });
}

bool TAudioMelorn::CancelSound(const std::string& path) {
  return Guarded([&] {
    if (!WavePlayer) return true;
    const std::string expanded = ExpandAudioPath(path);
    for (int i = 0; i < WavePlayer->SlotCount() && i < kSlotCount; ++i) {
      // Releases one matching slot per call, so a sound reserved twice needs two cancels. The
      // sound stays loaded and may play on; its slot merely becomes open to replacement.
      if (Reserved[i] && WavePlayer->Slot(i).FileName() == expanded) {
        Reserved[i] = false;
        break;
      }
    }
    return true;
  });
}

int32_t TAudioMelorn::GetMidiTick() {
  try {
    TAudioEngine::Guard guard(engine_);
    // Asks MIDI first, then wave, then MP3, and the unit of the result depends on which one
    // answers. The MIDI tick is capped so that the cast cannot turn it negative.
    if (MidiPlayer && MidiPlayer->Playing())
      return static_cast<int32_t>(std::min<int64_t>(MidiPlayer->CurrentTick(), 0x7FFFFFFF));
    if (WavePlayer && WavePlayer->MusicBuffer().IsAudible())
      return static_cast<int32_t>(WavePlayer->MusicBuffer().Position());
    if (MP3Player && MP3Player->Playing()) return static_cast<int32_t>(MP3Player->Position());
    return 0;
  } catch (...) {
    return 0;
  }
}

}  // namespace velkor
