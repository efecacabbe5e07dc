// The wave reader, then a few milliseconds of the decoded sound mixed at the rate the input
// asks for.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSeeds.h"
#include "audio/AudioFile.h"
#include "audio/WavePlayer.h"
#include "audio/WaveWriter.h"

// The seeds are one short ramp packed as 8-bit mono and as 16-bit stereo; its last sample is 255 *
// 97 = 24735, so the cast to int16_t loses nothing.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  std::vector<int16_t> samples;
  for (int i = 0; i < 256; ++i)
    samples.push_back(static_cast<int16_t>(i * 97));
  velkor::fuzz::WriteSeedsIfEmpty(argc, argv,
                                  {{"mono8.wav", velkor::EncodePcmWave(8000, 1, 8, samples)},
                                   {"stereo16.wav", velkor::EncodePcmWave(44100, 2, 16, samples)}});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::shared_ptr<const velkor::TWaveData> wave;
  try {
    wave = velkor::ReadWave(data, size);
  } catch (const velkor::EAudioError&) {
    return 0;
  }
  velkor::TAudioClock clock;
  velkor::TWaveBuffer buffer(clock);
  buffer.LoadData(wave, "fuzz.wav");
  // The play arguments come from the input's length, so the same bytes replay the same way: 10003
  // bytes give 2, 4 and false.
  buffer.Play(100, static_cast<int>(size % 10001), static_cast<int>(size % 101), size % 2 == 0);
  std::vector<float> out(2 * 480);
  // The clock is stepped by hand, 10 ms a round, so no real time is spent waiting.
  for (int i = 0; i < 10; ++i, clock.ms += 10) {
    buffer.Update();
    buffer.Mix(out.data(), 480);
  }
  return 0;
}
