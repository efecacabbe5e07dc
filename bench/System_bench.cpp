// The saved system state with 5000 switches and 5000 variables, written to bytes and read back.
#include <benchmark/benchmark.h>

#include "world/LGD_System.h"

namespace {

void BM_SystemRecordWriteAndRead(benchmark::State& state) {
  velkor::TLcfgSystem system;
  for (int id = 1; id <= 5000; ++id) {
    system.SetSwitch(id, id % 3 == 0);
    system.SetVariable(id, id * 7919 - 1000000);
  }
  velkor::TLcfgSystem back;
  size_t bytes = 0;
  for (auto _ : state) {
    std::vector<uint8_t> data = system.SaveToBytes();
    back.LoadFromBytes(data);
    bytes += data.size();
    benchmark::DoNotOptimize(back.GetVariable(5000));
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_SystemRecordWriteAndRead)->Unit(benchmark::kMicrosecond);

}  // namespace
