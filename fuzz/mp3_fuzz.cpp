// The MP3 wrapper: decoding from memory and looping what decodes, and skipping (counting the
// frames without decoding them) as an unheard output does. Decoding is the cost: at most 480 ms
// of the stream is decoded per input; skipping covers far more.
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
  velkor::TMP3Player player(clock), skipper(clock);
  try {
    player.PlayBytes(std::vector<uint8_t>(data, data + size));
    skipper.PlayBytes(std::vector<uint8_t>(data, data + size));
  } catch (const velkor::EAudioError&) {
    return 0;
  }
  for (velkor::TMP3Player* p : {&player, &skipper}) {
    p->FadeIn(0);
    p->SetVolume(100);
    p->SetPan(50);
  }
  // Up to four times the speed for 120 ms: a short stream loops, a long one costs little.
  player.SetSpeed(static_cast<int>(size % 401));
  std::vector<float> out(2 * 480);
  for (int i = 0; i < 12; ++i, clock.ms += 10)
    player.Mix(out.data(), 480);
  skipper.SetSpeed(10000);
  for (int i = 0; i < 10; ++i, clock.ms += 10)
    skipper.Skip(480);
  return 0;
}
