// Shared by the image reader fuzz targets: writes a seed corpus made with our own image writers
// into the first corpus folder given on the command line when that folder is empty.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/OrvaneBitmap.h"

namespace velkor::fuzz {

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

inline void WriteSeedsIfEmpty(int* argc, char*** argv,
                              const std::vector<std::vector<uint8_t>>& seeds) {
  for (int i = 1; i < *argc; ++i) {
    const std::string arg = (*argv)[i];
    if (arg.empty() || arg[0] == '-') continue;
    std::error_code error;
    if (!std::filesystem::is_directory(arg, error) || !std::filesystem::is_empty(arg, error))
      return;
    for (size_t n = 0; n < seeds.size(); ++n) {
      std::ofstream out(std::filesystem::path(arg) / ("seed" + std::to_string(n)),
                        std::ios::binary);
      out.write(reinterpret_cast<const char*>(seeds[n].data()),
                static_cast<std::streamsize>(seeds[n].size()));
    }
    return;
  }
}

}  // namespace velkor::fuzz
