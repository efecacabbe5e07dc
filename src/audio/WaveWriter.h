// Writing PCM wave files: whole files in memory (fixtures, the kit) and a stream that grows on
// disk (the headless sound output).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace velkor {

// A complete RIFF/WAVE file with 8-bit (unsigned, from the top byte of each sample) or 16-bit
// PCM data; `samples` are interleaved.
std::vector<uint8_t> EncodePcmWave(int rate, int channels, int bits,
                                   const std::vector<int16_t>& samples);

class TWaveWriter {
 public:
  // 16-bit PCM; EAudioError when the file cannot be created.
  TWaveWriter(const std::string& path, int rate, int channels);
  ~TWaveWriter();
  TWaveWriter(const TWaveWriter&) = delete;
  TWaveWriter& operator=(const TWaveWriter&) = delete;

  // Float samples -1..1, rounded to 16 bits.
  void WriteFloat(const float* samples, int frames);
  // Writes the final sizes into the header and closes the file.
  void Close();

 private:
  std::FILE* file_ = nullptr;
  int channels_;
  uint64_t dataBytes_ = 0;
};

}  // namespace velkor
