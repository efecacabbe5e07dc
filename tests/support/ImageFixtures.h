// Helpers for the graphics tests: patterned bitmaps, editing PNG chunks, a scratch folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/OrvaneBitmap.h"

namespace velkor::test {

// Indices (x × 7 + y × 13 + 1) mod 256, or the same as blue/green/red bytes for 24 bits; a
// palette in which every entry differs.
TOrvaneBitmap MakePatternBitmap(int width, int height, int bitsPerPixel = 8);

// One PNG chunk with its length and CRC.
std::vector<uint8_t> PngChunk(const std::string& type, const std::vector<uint8_t>& data);
// Byte offset of the first chunk of that type in a PNG file, or npos.
size_t FindPngChunk(const std::vector<uint8_t>& png, const std::string& type);
// Inserts whole chunk bytes before the first chunk of a type.
std::vector<uint8_t> InsertBeforeChunk(std::vector<uint8_t> png, const std::string& type,
                                       const std::vector<uint8_t>& chunk);
// Replaces the first chunk of a type by other chunk bytes.
std::vector<uint8_t> ReplaceChunk(std::vector<uint8_t> png, const std::string& type,
                                  const std::vector<uint8_t>& chunk);
// An IHDR chunk.
std::vector<uint8_t> IhdrChunk(uint32_t width, uint32_t height, int depth, int colourType,
                               int interlace = 0);

// A fresh folder under the system's temporary folder, removed with everything in it.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  const std::filesystem::path& Path() const { return path_; }
  // Writes a file (creating folders) and returns its path.
  std::string Write(const std::string& relative, const std::vector<uint8_t>& bytes) const;

 private:
  std::filesystem::path path_;
};

}  // namespace velkor::test
