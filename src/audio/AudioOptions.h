// What the shell sets and calls for the sound output: the configuration (before MelornCreate),
// the per-tick rendering of a headless run and the closing of its WAV file.
#pragma once

#include <string>

namespace velkor {

struct TAudioConfig {
  bool mute = false;       // advances without computing a sample; nothing is heard (or written)
  int volume = 100;        // master volume 0..100, linear in amplitude
  bool headless = false;   // no device: the shell renders 1/60 s per frame tick
  std::string outputPath;  // headless only: WAV file to write, empty for none
};

// Takes effect for the next MelornCreate; a front end that exists keeps its output.
void SetAudioConfig(const TAudioConfig& config);
const TAudioConfig& AudioConfig();

// Headless runs call this once per frame tick: it renders exactly 1/60 s (800 frames at
// 48000 per second) and appends it to the WAV file when there is one. Silence is written while
// no front end exists, so the file always holds one tick per call.
void AudioHeadlessTick();

// Closes the WAV file (its header then states its length). Safe to call more than once.
void AudioFinish();

}  // namespace velkor
