// The flat audio interface the game uses. Booleans come back as -1 (true) and 0 (false); with
// no front end every function answers 0 and does nothing.
#pragma once

#include <cstdint>
#include <functional>

namespace velkor {

class TAudioMelorn;

int32_t MelornCreate();
int32_t MelornRelease();
int32_t MelornInitMidi();
int32_t MelornInitWave();
int32_t MelornTermWave();
int32_t MelornPlayMusic(const char* path);
int32_t MelornFadeInMusic(int32_t ms);
int32_t MelornFadeOutMusic(int32_t ms);
int32_t MelornSetMusicVolume(int32_t percent);
int32_t MelornSetMusicSpeed(int32_t percent);
int32_t MelornSetMusicPanpot(int32_t value);
int32_t MelornStopMusic();
int32_t MelornGetMusicPlaying();
int32_t MelornGetMusicLooping();
int32_t MelornPlaySoundEx(const char* path, int32_t volume, int32_t tempo, int32_t balance);
int32_t MelornStopSound();
int32_t MelornReserveSound(const char* path);
int32_t MelornCancelSound(const char* path);
int32_t MelornGetMidiTick();

// The answers scripts read pass through the tap when one is set (a recording keeps them, a
// replay hands back the recorded ones instead of asking a real device).
enum class TMelornAnswer : uint8_t { MusicPlaying = 0, MusicLooping = 1, MidiTick = 2 };
using TMelornAnswerTap = std::function<int32_t(TMelornAnswer, int32_t live)>;
void MelornSetAnswerTap(TMelornAnswerTap tap);

// The front end while one exists (for the headless driver and tests), else null.
TAudioMelorn* MelornInstance();

}  // namespace velkor
