// The audio front end: the three music players, the sound-effect slots and the music routing.
// Every operation holds the device lock, and none lets an error escape.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "audio/AudioEngine.h"
#include "audio/MP3Player.h"
#include "audio/MidiPlay.h"
#include "audio/WavePlayer.h"

namespace velkor {

class TAudioMelorn {
 public:
  static constexpr int kSlotCount = 16;

  explicit TAudioMelorn(TAudioEngine::Output output, float masterGain = 1.0f);
  ~TAudioMelorn();

  bool InitMidi();
  bool InitWave();
  bool TermWave();
  bool PlayMusic(const std::string& path);
  bool FadeInMusic(int ms);
  bool FadeOutMusic(int ms);
  bool SetMusicVolume(int percent);
  bool SetMusicSpeed(int percent);
  bool SetMusicPanpot(int value);
  bool StopMusic();
  bool GetMusicPlaying();
  bool GetMusicLooping();
  bool PlaySoundEx(const std::string& path, int volume, int tempo, int balance);
  bool StopSound();
  bool ReserveSound(const std::string& path);
  bool CancelSound(const std::string& path);
  int32_t GetMidiTick();

  TAudioEngine& Engine() { return engine_; }
  // For tests and the benchmarks: the synthesizer can be replaced by another output.
  bool InitMidiWith(std::unique_ptr<TMidiOutput> output);

  std::unique_ptr<TMidiPlayer> MidiPlayer;
  std::unique_ptr<TWavePlayer> WavePlayer;
  std::unique_ptr<TMP3Player> MP3Player;
  std::array<bool, kSlotCount> Reserved{};
  int32_t LastSlot = 0;

 private:
  void StopAllMusic();
  int FindSlot(const std::string& expanded);
  int FreeSlot();
  template <typename F>
  bool Guarded(F f);

  TAudioEngine engine_;
};

}  // namespace velkor
