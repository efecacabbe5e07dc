// Peak resident memory, and what loading instruments on demand costs at the first notes.
// Each peak is measured in a process of its own (the runtime itself, or a child that plays one
// piece), so that nothing else the benchmarks did is counted.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/AudioMelorn.h"
#include "audio/FluidSynthOutput.h"
#include "audio/MidiWriter.h"
#include "data/GameData.h"

extern char** environ;

namespace velkor {
namespace {

namespace fs = std::filesystem;

// The build tree: this program lives in its bench/ folder.
fs::path BuildDir() {
  return fs::read_symlink("/proc/self/exe").parent_path().parent_path();
}

double ToMegabytes(long kilobytes) {
  return static_cast<double>(kilobytes) / 1024.0;
}

// Runs the program and answers its peak resident size in kilobytes, or -1.
long PeakOfRun(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return -1;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return -1;
  return usage.ru_maxrss;
}

// A copy of the demo with 600 maps, each with music of its own from 40 pieces.
fs::path SixHundredMapGame() {
  const fs::path dir = fs::temp_directory_path() / "velkor_bench_600";
  if (fs::exists(dir / "Map0600.lmu")) return dir;
  fs::remove_all(dir);
  fs::copy(BuildDir() / "games/demo", dir, fs::copy_options::recursive);
  TLcfMapTree tree;
  LoadMapTreeBytes(tree, ReadDataFile((dir / kMapTreeFile).string()), kMapTreeFile);
  const std::vector<uint8_t> map = ReadDataFile((dir / "Map0001.lmu").string());
  for (int id = 1; id <= 600; ++id) {
    TLcfMapTreeItem& entry = *tree.ItemById(id);
    if (id > 3) {
      entry = tree.Get(1);
      entry.SetId(id);
      entry.Name = "Map " + std::to_string(id);
      tree.TreeOrder.push_back(id);
      char name[16];
      std::snprintf(name, sizeof name, "Map%04d.lmu", id);
      WriteDataFile((dir / name).string(), map);
    }
    entry.MusicMode = kMusicPlay;
    entry.Music.FileName = "Piece" + std::to_string(id % 40);
  }
  WriteDataFile((dir / kMapTreeFile).string(), SaveMapTreeBytes(tree));
  for (int piece = 0; piece < 40; ++piece) {
    TMidiWriter writer(480);
    const int t = writer.AddTrack();
    for (int c = 0; c < 4; ++c)
      writer.Program(t, 0, c, (piece * 3 + c * 29) % 128);
    for (uint32_t i = 0; i < 64; ++i)
      writer.NoteOn(t, i * 240, static_cast<int>(i % 4), 48 + static_cast<int>(i * 5 % 24), 90);
    writer.Save((dir / "Music" / ("Piece" + std::to_string(piece) + ".mid")).string());
  }
  return dir;
}

// Headless runs of the runtime (a minute of ticks): the demo and the 600-map game, unheard, muted
// and written to a WAV file.
void BM_PeakResidentRun(benchmark::State& state) {
  const bool big = state.range(0) == 1;
  const fs::path game = big ? SixHundredMapGame() : BuildDir() / "games/demo";
  const std::string wav = (fs::temp_directory_path() / "velkor_bench_run.wav").string();
  std::vector<std::string> args{
      (BuildDir() / "velkor").string(), "--headless", "--frames", "3600", "--game", game.string()};
  if (state.range(1) == 1) args.push_back("--mute");
  if (state.range(1) == 2) args.insert(args.end(), {"--audio-out", wav});
  long peak = -1;
  for (auto _ : state)
    peak = PeakOfRun(args);
  if (peak < 0) state.SkipWithError("the run failed");
  state.counters["peak_MB"] = ToMegabytes(peak);
  fs::remove(wav);
}
BENCHMARK(BM_PeakResidentRun)
    ->ArgNames({"600maps", "mute1_wav2"})
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Sixteen channels walking through all 128 instruments and the drum kits, a change every
// second on each: far more instruments than a piece holds at once.
std::vector<uint8_t> EveryInstrument() {
  TMidiWriter writer(480);
  const int t = writer.AddTrack();
  for (uint32_t step = 0; step < 16; ++step) {
    for (int c = 0; c < 16; ++c) {
      const uint32_t tick = step * 960;
      if (c == 9) {
        writer.Program(t, tick, c, static_cast<int>(step * 8 % 57));
        writer.NoteOn(t, tick, c, 36 + static_cast<int>(step % 12), 100);
        continue;
      }
      const int program = static_cast<int>((step * 15 + static_cast<uint32_t>(c)) % 128);
      writer.Program(t, tick, c, program);
      writer.NoteOn(t, tick, c, 60, 90);
      writer.NoteOff(t, tick + 900, c, 60);
    }
  }
  return writer.Bytes();
}

// The front end playing one piece through the General MIDI SoundFont, as a game heard on a
// device would, in a child process: its peak resident size. Argument 0 plays nothing (the
// synthesizer alone), 1 the demo's battle music, 2 every instrument.
void BM_PeakResidentMusic(benchmark::State& state) {
  const std::string soundFont = FindSoundFont("");
  if (soundFont.empty()) {
    state.SkipWithError("no SoundFont");
    return;
  }
  std::string song;
  if (state.range(0) == 1) song = (BuildDir() / "games/demo/Music/Battle.mid").string();
  if (state.range(0) == 2) {
    song = (fs::temp_directory_path() / "velkor_bench_every.mid").string();
    const std::vector<uint8_t> bytes = EveryInstrument();
    std::ofstream(song, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  long peak = -1;
  for (auto _ : state) {
    const pid_t pid = fork();
    if (pid == 0) {
      TAudioMelorn melorn(TAudioEngine::Output::Headless);
      bool ok = melorn.InitWave() &&
                melorn.InitMidiWith(std::make_unique<TFluidSynthOutput>(soundFont, kAudioRate));
      if (ok && !song.empty()) ok = melorn.PlayMusic(song);
      std::vector<float> tick(2 * kFramesPerTick);
      for (int i = 0; ok && i < 60 * 20; ++i)  // 20 seconds
        melorn.Engine().RenderHeadless(tick.data(), kFramesPerTick);
      _exit(ok ? 0 : 1);
    }
    int status = 0;
    rusage usage{};
    if (pid > 0 && wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status) &&
        WEXITSTATUS(status) == 0)
      peak = usage.ru_maxrss;
  }
  if (peak < 0) state.SkipWithError("the child failed");
  state.counters["peak_MB"] = ToMegabytes(peak);
}
BENCHMARK(BM_PeakResidentMusic)
    ->ArgName("piece")
    ->DenseRange(0, 2)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The first note of each instrument: the program change reads its samples from the SoundFont,
// then the note starts and one 64-frame block renders. Counters: the mean and the slowest in
// milliseconds, and a General MIDI reset (which selects the piano and drums again).
void BM_FirstNoteLatency(benchmark::State& state) {
  const std::string soundFont = FindSoundFont("");
  if (soundFont.empty()) {
    state.SkipWithError("no SoundFont");
    return;
  }
  using Clock = std::chrono::steady_clock;
  auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  double total = 0, slowest = 0, reset = 0;
  int notes = 0;
  std::vector<float> block(2 * 64);
  for (auto _ : state) {
    TFluidSynthOutput synth(soundFont, kAudioRate);
    for (uint32_t program = 0; program < 128; ++program) {
      const Clock::time_point start = Clock::now();
      synth.ShortMessage(0xC0 | program << 8);
      synth.ShortMessage(0x90 | 60 << 8 | 100 << 16);
      synth.Render(block.data(), 64);
      const double took = ms(Clock::now() - start);
      synth.ShortMessage(0x80 | 60 << 8);
      total += took;
      slowest = std::max(slowest, took);
      ++notes;
    }
    const uint8_t gmOn[] = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
    const Clock::time_point start = Clock::now();
    synth.LongMessage(gmOn, sizeof gmOn);
    reset = std::max(reset, ms(Clock::now() - start));
  }
  state.counters["mean_ms"] = total / notes;
  state.counters["slowest_ms"] = slowest;
  state.counters["gm_reset_ms"] = reset;
}
BENCHMARK(BM_FirstNoteLatency)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velkor
