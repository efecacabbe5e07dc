// The RIFF wave reader: PCM (8 and 16 bits) and Microsoft ADPCM, decoded once into 16-bit
// samples that every instance of a sound shares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace velkor {

struct TWaveData {
  int channels = 1;              // 1 or 2
  int64_t samplesPerSecond = 0;  // > 0
  std::vector<int16_t> samples;  // interleaved
  size_t Frames() const { return samples.size() / static_cast<size_t>(channels); }
  // Of the decoded 16-bit data, so never a stored (possibly zero) field of the file.
  int64_t BytesPerSecond() const { return samplesPerSecond * channels * 2; }
};

// Parses a whole wave file; EInvalidWaveFile for anything it cannot play.
std::shared_ptr<const TWaveData> ReadWave(const uint8_t* bytes, size_t size);

}  // namespace velkor
