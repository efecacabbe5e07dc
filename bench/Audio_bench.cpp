// The cost of the mix (16 sounds and a dense MIDI file through the SoundFont) per second of
// audio, heard and unheard, and of loading a 100 KB MIDI file.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "audio/AudioMelorn.h"
#include "audio/FluidSynthOutput.h"
#include "audio/MidiFile.h"
#include "audio/MidiWriter.h"
#include "audio/WaveWriter.h"

namespace velkor {
namespace {

// About 100 KB: eight channels of sixteenth notes with controller sweeps.
std::vector<uint8_t> DenseSong() {
  TMidiWriter writer(480);
  for (int c = 0; c < 8; ++c) {
    const int t = writer.AddTrack();
    writer.Program(t, 0, c, c * 8);
    for (uint32_t i = 0; i < 1400; ++i) {
      const int note = 48 + static_cast<int>((i * 7 + static_cast<uint32_t>(c) * 5) % 36);
      writer.NoteOn(t, i * 120, c, note, 90);
      writer.NoteOff(t, i * 120 + 110, c, note);
      if (i % 4 == 0) writer.Controller(t, i * 120, c, 7, 60 + static_cast<int>(i % 60));
    }
  }
  return writer.Bytes();
}

void BM_MidiLoad(benchmark::State& state) {
  const std::vector<uint8_t> song = DenseSong();
  for (auto _ : state) {
    TMidiSong loaded = LoadMidiSong(song.data(), song.size());
    benchmark::DoNotOptimize(loaded.Events.data());
  }
  state.counters["bytes"] = static_cast<double>(song.size());
}
BENCHMARK(BM_MidiLoad)->Unit(benchmark::kMillisecond);

// One iteration renders one second of audio; below 100 ms is under 10 % of a core. Argument 1
// renders to an output nobody hears (a headless run without a WAV file): the same clocks,
// no samples.
void BM_MixOneSecond(benchmark::State& state) {
  const std::string folder = std::filesystem::temp_directory_path() / "velkor_audio_bench";
  std::filesystem::create_directories(folder);
  const std::string midi = folder + "/dense.mid";
  {
    const std::vector<uint8_t> song = DenseSong();
    std::ofstream(midi, std::ios::binary)
        .write(reinterpret_cast<const char*>(song.data()),
               static_cast<std::streamsize>(song.size()));
  }
  TAudioMelorn melorn(state.range(0) == 1 ? TAudioEngine::Output::HeadlessSilent
                                          : TAudioEngine::Output::Headless);
  melorn.InitWave();
  const std::string soundFont = FindSoundFont("");
  if (soundFont.empty() ||
      !melorn.InitMidiWith(std::make_unique<TFluidSynthOutput>(soundFont, kAudioRate))) {
    state.SkipWithError("no SoundFont");
    return;
  }
  melorn.PlayMusic(midi.c_str());
  std::vector<std::string> sounds;
  for (int i = 0; i < 16; ++i) {
    std::vector<int16_t> samples(22050 * 5);
    for (size_t k = 0; k < samples.size(); ++k)
      samples[k] = static_cast<int16_t>(8000 * std::sin(0.01 * (i + 1) * static_cast<double>(k)));
    sounds.push_back(folder + "/sound" + std::to_string(i) + ".wav");
    const std::vector<uint8_t> bytes = EncodePcmWave(22050, 1, 16, samples);
    std::ofstream(sounds.back(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  std::vector<float> buffer(2 * kAudioRate);
  for (auto _ : state) {
    // Keeps all 16 slots sounding, at speeds that need resampling.
    for (int i = 0; i < 16; ++i)
      melorn.PlaySoundEx(sounds[i], 80, 90 + i, i * 6);
    for (int block = 0; block < 60; ++block)
      melorn.Engine().RenderHeadless(buffer.data() + 2 * block * kFramesPerTick, kFramesPerTick);
    benchmark::DoNotOptimize(buffer.data());
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_MixOneSecond)->ArgName("unheard")->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velkor
