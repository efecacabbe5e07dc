// Seed corpora for the fuzz targets, made by our own writer: when the first corpus folder
// given on the command line is empty, the target fills it before fuzzing starts.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace velkor::fuzz {

inline void WriteSeedsIfEmpty(int argc, char** argv,
                              const std::vector<std::vector<uint8_t>>& seeds) {
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] == '-') continue;
    std::filesystem::path dir(argv[i]);
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec) || !std::filesystem::is_empty(dir, ec)) return;
    for (size_t k = 0; k < seeds.size(); ++k) {
      std::ofstream out(dir / ("seed" + std::to_string(k)), std::ios::binary);
      out.write(reinterpret_cast<const char*>(seeds[k].data()),
                static_cast<std::streamsize>(seeds[k].size()));
    }
    return;
  }
}

// Stops the run when a property of the code under test does not hold.
inline void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace velkor::fuzz
