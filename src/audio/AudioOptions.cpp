/*
 * Keeps the process-wide sound configuration and produces the samples of a headless run. Each tick
 * mixes the front end, if one exists, into a zeroed buffer, then passes it to a writer opened on
 * the first tick that has an output path.
 */
#include "audio/AudioOptions.h"

#include <memory>
#include <vector>

#include "audio/AudioEngine.h"
#include "audio/AudioMelorn.h"
#include "audio/Melorn.h"
#include "audio/WaveWriter.h"

namespace velkor {

namespace {

TAudioConfig gConfig;
std::unique_ptr<TWaveWriter> gWriter;
// Once opening has thrown, later ticks still render but no longer try the file.
bool gWriterFailed = false;

}  // namespace

void SetAudioConfig(const TAudioConfig& config) {
  gConfig = config;
}

const TAudioConfig& AudioConfig() {
  return gConfig;
}

void AudioHeadlessTick() {
  std::vector<float> frames(2 * kFramesPerTick, 0.0f);
  if (TAudioMelorn* melorn = MelornInstance())
    melorn->Engine().RenderHeadless(frames.data(), kFramesPerTick);
  if (gConfig.outputPath.empty() || gWriterFailed) return;
  if (!gWriter) {
    try {
      gWriter = std::make_unique<TWaveWriter>(gConfig.outputPath, kAudioRate, 2);
    } catch (...) {
      // An unwritable file loses the recording, not the run.
      gWriterFailed = true;
      return;
    }
  }
  gWriter->WriteFloat(frames.data(), kFramesPerTick);
}

void AudioFinish() {
  // Resetting the writer means a later tick with a path would open it again.
  if (gWriter) gWriter->Close();
  gWriter.reset();
}

}  // namespace velkor
