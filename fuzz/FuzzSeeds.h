// Seeds for an empty corpus folder: a target run with an empty folder as its corpus writes its
// seed files there first.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace velkor::fuzz {

inline void WriteSeedsIfEmpty(
    int* argc, char*** argv,
    const std::vector<std::pair<std::string, std::vector<uint8_t>>>& seeds) {
  for (int i = 1; i < *argc; ++i) {
    const std::string arg = (*argv)[i];
    if (arg.empty() || arg[0] == '-') continue;
    std::error_code error;
    if (!std::filesystem::is_directory(arg, error) || !std::filesystem::is_empty(arg, error))
      continue;
    for (const auto& [name, bytes] : seeds) {
      std::ofstream out(arg + "/" + name, std::ios::binary);
      out.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
    }
    return;
  }
}

}  // namespace velkor::fuzz
