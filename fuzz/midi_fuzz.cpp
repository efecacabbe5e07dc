// The MIDI loader, then the sequencer into an output that drops everything: its start-up,
// settings and fades at the speed the input picks, then its ends and loops a hundred times
// faster. No crash, and a few thousand timer calls per input.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzSeeds.h"
#include "audio/AudioFile.h"
#include "audio/MidiPlay.h"
#include "audio/MidiWriter.h"

namespace {

class NullOutput : public velkor::TMidiOutput {
 public:
  void ShortMessage(uint32_t) override {}
  void LongMessage(const uint8_t*, size_t) override {}
  void Reset() override {}
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  velkor::TMidiWriter writer(96);
  const int t = writer.AddTrack(), u = writer.AddTrack();
  writer.Tempo(t, 0, 400000);
  writer.Program(u, 0, 0, 4);
  writer.NoteOn(u, 96, 0, 60, 100);
  writer.Controller(u, 120, 0, 111, 0);
  writer.Controller(u, 130, 0, 7, 90);
  writer.SysEx(t, 140, {0x41, 0x10, 0x42, 0xF7});
  writer.NoteOff(u, 192, 0, 60);
  velkor::fuzz::WriteSeedsIfEmpty(argc, argv, {{"song.mid", writer.Bytes()}});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  velkor::TAudioClock clock;
  velkor::TMidiPlayer player(std::make_unique<NullOutput>(), clock);
  try {
    player.LoadBytes(data, size, "fuzz.mid");
  } catch (const velkor::EAudioError&) {
    return 0;
  }
  player.Play();
  player.SetSpeed(static_cast<int>(size % 10001));
  player.SetVolume(static_cast<int>(size % 101));
  player.SetPanpot(static_cast<int>(size % 89));
  for (int i = 0; i < 1000; ++i, ++clock.ms)
    player.TimerCall();
  player.FadeOut(300);
  for (int i = 0; i < 500; ++i, ++clock.ms)
    player.TimerCall();
  player.FadeIn(200);
  // At the highest speed even a long piece reaches its end and loops within these calls.
  player.SetSpeed(10000);
  for (int i = 0; i < 2500; ++i, ++clock.ms)
    player.TimerCall();
  return 0;
}
