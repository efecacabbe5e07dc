// The MP3 wrapper: decoding from memory and looping what decodes, in bounded time per call.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSeeds.h"
#include "audio/AudioFile.h"
#include "audio/MP3Player.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // An MPEG-1 layer III frame header (128 kbit/s, 44100 Hz) followed by an empty frame body.
  std::vector<uint8_t> frame{0xFF, 0xFB, 0x90, 0x64};
  frame.resize(417, 0);
  std::vector<uint8_t> stream;
  for (int i = 0; i < 4; ++i)
    stream.insert(stream.end(), frame.begin(), frame.end());
  velkor::fuzz::WriteSeedsIfEmpty(argc, argv, {{"silence.mp3", stream}});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  velkor::TAudioClock clock;
  velkor::TMP3Player player(clock);
  try {
    player.PlayBytes(std::vector<uint8_t>(data, data + size));
  } catch (const velkor::EAudioError&) {
    return 0;
  }
  player.FadeIn(0);
  player.SetVolume(100);
  player.SetSpeed(static_cast<int>(size % 10001));
  player.SetPan(50);
  std::vector<float> out(2 * 4800);
  for (int i = 0; i < 4; ++i, clock.ms += 100)
    player.Mix(out.data(), 4800);
  return 0;
}
