// Reading and writing the data files: a generated database of about 5 MB and a 500 × 500 map
// with 1000 events, and decoding one long event script. Throughput is reported as bytes per
// second of file; "peak_per_file_byte" is the heap a load holds at its highest, per byte of the
// file it reads.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "data/GameData.h"
#include "data/LD_EventScript.h"
#include "data/SampleData.h"

namespace {

// Heap accounting for the peak-memory figure: every allocation of the process goes through here.
std::atomic<int64_t> gLive{0};
std::atomic<int64_t> gPeak{0};

void Note(int64_t delta) {
  int64_t now = gLive.fetch_add(delta) + delta;
  int64_t peak = gPeak.load();
  while (now > peak && !gPeak.compare_exchange_weak(peak, now)) {
  }
}

}  // namespace

void* operator new(std::size_t n) {
  void* p = std::malloc(n + 16);
  if (!p) throw std::bad_alloc();
  *static_cast<std::size_t*>(p) = n;
  Note(static_cast<int64_t>(n));
  return static_cast<char*>(p) + 16;
}
void operator delete(void* p) noexcept {
  if (!p) return;
  char* base = static_cast<char*>(p) - 16;
  Note(-static_cast<int64_t>(*reinterpret_cast<std::size_t*>(base)));
  std::free(base);
}
void operator delete(void* p, std::size_t) noexcept {
  operator delete(p);
}

namespace velkor {
namespace {

const std::vector<uint8_t>& DataBaseBytes() {
  static const std::vector<uint8_t> bytes = [] {
    auto db = std::make_unique<TLcfDataBase>();
    MakeLargeDataBase(*db, 3000, 300, 420);
    return db->SaveToBytes();
  }();
  return bytes;
}

const std::vector<uint8_t>& MapBytes() {
  static const std::vector<uint8_t> bytes = [] {
    auto map = std::make_unique<TLcfMap>();
    MakeLargeMap(*map, 500, 500, 1000);
    return SaveMapBytes(*map);
  }();
  return bytes;
}

// Peak heap of one load above what was live before it, per byte of the file.
template <class Load>
double PeakRatio(size_t fileSize, Load load) {
  int64_t before = gLive.load();
  gPeak.store(before);
  load();
  return double(gPeak.load() - before) / double(fileSize);
}

void BM_ReadDataBase(benchmark::State& state) {
  const auto& bytes = DataBaseBytes();
  for (auto _ : state) {
    auto db = std::make_unique<TLcfDataBase>();
    db->LoadFromBytes(bytes, "Velkor.ldb");
    benchmark::DoNotOptimize(db.get());
    // Freeing the loaded database is not part of reading it.
    state.PauseTiming();
    db.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
  state.counters["file_bytes"] = double(bytes.size());
  state.counters["peak_per_file_byte"] = PeakRatio(bytes.size(), [&] {
    auto db = std::make_unique<TLcfDataBase>();
    db->LoadFromBytes(bytes, "Velkor.ldb");
  });
}
BENCHMARK(BM_ReadDataBase)->Unit(benchmark::kMillisecond);

void BM_WriteDataBase(benchmark::State& state) {
  auto db = std::make_unique<TLcfDataBase>();
  db->LoadFromBytes(DataBaseBytes(), "Velkor.ldb");
  size_t size = 0;
  for (auto _ : state) {
    std::vector<uint8_t> out = db->SaveToBytes();
    size = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}
BENCHMARK(BM_WriteDataBase)->Unit(benchmark::kMillisecond);

void BM_ReadMap(benchmark::State& state) {
  const auto& bytes = MapBytes();
  for (auto _ : state) {
    auto map = std::make_unique<TLcfMap>();
    LoadMapBytes(*map, 1, bytes, "Map0001.lmu");
    benchmark::DoNotOptimize(map.get());
    state.PauseTiming();
    map.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
  state.counters["file_bytes"] = double(bytes.size());
  state.counters["peak_per_file_byte"] = PeakRatio(bytes.size(), [&] {
    auto map = std::make_unique<TLcfMap>();
    LoadMapBytes(*map, 1, bytes, "Map0001.lmu");
  });
}
BENCHMARK(BM_ReadMap)->Unit(benchmark::kMillisecond);

void BM_WriteMap(benchmark::State& state) {
  auto map = std::make_unique<TLcfMap>();
  LoadMapBytes(*map, 1, MapBytes(), "Map0001.lmu");
  size_t size = 0;
  for (auto _ : state) {
    std::vector<uint8_t> out = SaveMapBytes(*map);
    size = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}
BENCHMARK(BM_WriteMap)->Unit(benchmark::kMillisecond);

// Decoding one script of 10 000 lines: message lines with text, and commands of one to seven
// arguments, small and negative mixed (so the integers take one to five bytes).
void BM_DecodeScript(benchmark::State& state) {
  TLcfEventScriptList script;
  uint32_t seed = 7;
  const auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 16;
  };
  for (int i = 0; i < 10000; ++i) {
    TLcfEventScriptLine& line = script.Append();
    line.Code = i % 5 ? 10110 + static_cast<int32_t>(next() % 1000) * 10 : 10110;
    line.Indent = static_cast<int32_t>(next() % 4);
    if (i % 5 == 0) line.Text = "A line of the message window, \\C[2]in colour\\C[0].";
    line.SetArgCount(i % 5 ? 1 + static_cast<int>(next() % 7) : 0);
    for (int32_t& a : line.Args)
      a = next() % 4 ? static_cast<int32_t>(next() % 5000) : -static_cast<int32_t>(next());
  }
  const std::vector<uint8_t> bytes = script.Encode();
  TLcfEventScriptList decoded;
  for (auto _ : state) {
    decoded.Decode(bytes.data(), bytes.size());
    benchmark::DoNotOptimize(decoded.Count());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_DecodeScript)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velkor
