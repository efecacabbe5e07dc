// Writes PNG files: 8-bit RGB (screenshots) and 8-bit paletted images, stored with zlib.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/OrvaneBoard.h"

namespace velkor {

// rows: height rows of width×3 bytes (RGB) or width bytes (palette indices).
std::vector<uint8_t> EncodePngRgb(int width, int height, const std::vector<uint8_t>& rgb);
std::vector<uint8_t> EncodePngPaletted(int width, int height, const std::vector<uint8_t>& indices,
                                       const std::vector<std::array<uint8_t, 3>>& palette);

// The board's RGB565 pixels widened to 8 bits per channel (the low bits repeat the high ones,
// so white stays 255).
std::vector<uint8_t> BoardToRgb(const TOrvaneBoard& board);

// Writes the bytes to a file; false when it cannot be written.
bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace velkor
