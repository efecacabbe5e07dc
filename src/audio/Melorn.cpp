/*
 * Exposes one front end object, owned here, as plain functions with integer answers. Commands run
 * through Call, which answers 0 for a missing object, a false result or an exception. The three
 * queries also pass their result through Tapped, outside Call, so a tap is asked even when no
 * front end exists, with 0 as the live value.
 */
#include "audio/Melorn.h"

#include <memory>
#include <string>

#include "audio/AudioMelorn.h"
#include "audio/AudioOptions.h"

namespace velkor {

namespace {

std::unique_ptr<TAudioMelorn> gMelorn;
TMelornAnswerTap gTap;

// The live answer is worked out before the tap runs; what the tap returns then replaces it.
int32_t Tapped(TMelornAnswer kind, int32_t live) {
  return gTap ? gTap(kind, live) : live;
}

int32_t Answer(bool value) {
  return value ? -1 : 0;
}

template <typename F>
int32_t Call(F f) {
  if (!gMelorn) return 0;
  try {
    return Answer(f(*gMelorn));
  } catch (...) {
    return 0;
  }
}

// Building a std::string from a null pointer is undefined, so null becomes an empty path here.
std::string Path(const char* path) {
  return path != nullptr ? path : "";
}

}  // namespace

TAudioMelorn* MelornInstance() {
  return gMelorn.get();
}

int32_t MelornCreate() {
  // An existing front end is kept as it is and the call answers 0; a new configuration needs
  // MelornRelease first.
  if (gMelorn) return 0;
  try {
    const TAudioConfig& config = AudioConfig();
    // Only a device or a WAV file is heard; otherwise the players keep time and compute no
    // sample.
    TAudioEngine::Output output = TAudioEngine::Output::Device;
    if (config.headless)
      output = config.mute || config.outputPath.empty() ? TAudioEngine::Output::HeadlessSilent
                                                        : TAudioEngine::Output::Headless;
    else if (config.mute)
      output = TAudioEngine::Output::Silent;
    // A volume of 80 gives 0.8; one of 150 gives 1.5, which the next line limits to 1.
    const float gain = config.mute ? 0.0f : static_cast<float>(config.volume) / 100.0f;
    // The pointer is assigned only after construction succeeds, so a throw leaves no half-built
    // front end and creation can be tried again.
    gMelorn = std::make_unique<TAudioMelorn>(output, gain < 0 ? 0 : (gain > 1 ? 1 : gain));
    return -1;
  } catch (...) {
    gMelorn.reset();
    return 0;
  }
}

int32_t MelornRelease() {
  if (!gMelorn) return 0;
  try {
    gMelorn.reset();
  } catch (...) {
    gMelorn.release();
  }
  return -1;
}

int32_t MelornInitMidi() {
  return Call([](TAudioMelorn& m) { return m.InitMidi(); });
}
int32_t MelornInitWave() {
  return Call([](TAudioMelorn& m) { return m.InitWave(); });
}
int32_t MelornTermWave() {
  return Call([](TAudioMelorn& m) { return m.TermWave(); });
}
int32_t MelornPlayMusic(const char* path) {
  return Call([&](TAudioMelorn& m) { return m.PlayMusic(Path(path)); });
}
int32_t MelornFadeInMusic(int32_t ms) {
  return Call([&](TAudioMelorn& m) { return m.FadeInMusic(ms); });
}
int32_t MelornFadeOutMusic(int32_t ms) {
  return Call([&](TAudioMelorn& m) { return m.FadeOutMusic(ms); });
}
int32_t MelornSetMusicVolume(int32_t percent) {
  return Call([&](TAudioMelorn& m) { return m.SetMusicVolume(percent); });
}
int32_t MelornSetMusicSpeed(int32_t percent) {
  return Call([&](TAudioMelorn& m) { return m.SetMusicSpeed(percent); });
}
int32_t MelornSetMusicPanpot(int32_t value) {
  return Call([&](TAudioMelorn& m) { return m.SetMusicPanpot(value); });
}
int32_t MelornStopMusic() {
  return Call([](TAudioMelorn& m) { return m.StopMusic(); });
}
int32_t MelornGetMusicPlaying() {
  return Tapped(TMelornAnswer::MusicPlaying,
                Call([](TAudioMelorn& m) { return m.GetMusicPlaying(); }));
}
int32_t MelornGetMusicLooping() {
  return Tapped(TMelornAnswer::MusicLooping,
                Call([](TAudioMelorn& m) { return m.GetMusicLooping(); }));
}
int32_t MelornPlaySoundEx(const char* path, int32_t volume, int32_t tempo, int32_t balance) {
  return Call([&](TAudioMelorn& m) { return m.PlaySoundEx(Path(path), volume, tempo, balance); });
}
int32_t MelornStopSound() {
  return Call([](TAudioMelorn& m) { return m.StopSound(); });
}
int32_t MelornReserveSound(const char* path) {
  return Call([&](TAudioMelorn& m) { return m.ReserveSound(Path(path)); });
}
int32_t MelornCancelSound(const char* path) {
  return Call([&](TAudioMelorn& m) { return m.CancelSound(Path(path)); });
}
int32_t MelornGetMidiTick() {
  int32_t live = 0;
  if (gMelorn) {
    try {
      // Call would reduce the tick to -1 or 0, so this query repeats its null check and catch to
      // keep the number.
      live = gMelorn->GetMidiTick();
    } catch (...) {
      live = 0;
    }
  }
  return Tapped(TMelornAnswer::MidiTick, live);
}

void MelornSetAnswerTap(TMelornAnswerTap tap) {
  // An empty function removes the tap, since Tapped tests it before calling.
  gTap = std::move(tap);
}

}  // namespace velkor
