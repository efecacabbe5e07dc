// Seeds for an empty corpus folder: a target run with an empty folder as its corpus writes its
// seed files (made with our own writers) there first.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/OrvaneBitmap.h"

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
      std::ofstream out(std::filesystem::path(arg) / name, std::ios::binary);
      out.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
    }
    return;
  }
}

// The same with the seeds named seed0, seed1, …
inline void WriteSeedsIfEmpty(int* argc, char*** argv,
                              const std::vector<std::vector<uint8_t>>& seeds) {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> named;
  for (size_t n = 0; n < seeds.size(); ++n)
    named.emplace_back("seed" + std::to_string(n), seeds[n]);
  WriteSeedsIfEmpty(argc, argv, named);
}

// A paletted test picture whose rows and palette are all different.
inline TOrvaneBitmap SeedBitmap(int width, int height, int bitsPerPixel) {
  TOrvaneBitmap b;
  b.SetFormat(width, height, bitsPerPixel);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < b.BytesPerRow(); ++x)
      b.ScanLine(y)[x] = static_cast<uint8_t>((x / 3) * 5 + y * 11);
  for (int i = 0; i < 256; ++i)
    b.Palette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i * 3), static_cast<uint8_t>(~i),
                    0};
  return b;
}

}  // namespace velkor::fuzz
