#include "audio/WaveFile.h"

#include <algorithm>
#include <cstring>

#include "audio/AudioFile.h"

namespace velkor {

namespace {

uint16_t U16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Finds chunk `id` at or after `pos`; the body's offset and length. Skips other chunks by exactly
// their stated length, without the pad byte the format's writers are meant to add.
bool FindChunk(const uint8_t* bytes, size_t size, size_t& pos, const char* id, size_t& body,
               size_t& length) {
  while (size - pos >= 8) {
    const uint32_t len = U32(bytes + pos + 4);
    if (len > size - pos - 8) throw EInvalidWaveFile();
    if (std::memcmp(bytes + pos, id, 4) == 0) {
      body = pos + 8;
      length = len;
      pos = body + len;
      return true;
    }
    pos += 8 + static_cast<size_t>(len);
  }
  return false;
}

int16_t Clamp16(int v) {
  return static_cast<int16_t>(std::clamp(v, -32768, 32767));
}

struct AdpcmFormat {
  int channels = 0;
  size_t blockAlign = 0;
  std::vector<std::pair<int, int>> coefficients;
};

// Decodes Microsoft ADPCM. Each block starts with, per channel, a predictor index, an initial
// step and two samples (stored newest first); the rest are 4-bit codes, left channel in the
// high nibble. A truncated last block decodes as far as it goes.
void DecodeAdpcm(const AdpcmFormat& format, const uint8_t* data, size_t size,
                 std::vector<int16_t>& out) {
  static constexpr int kAdaptation[16] = {230, 230, 230, 230, 307, 409, 512, 614,
                                          768, 614, 512, 409, 307, 230, 230, 230};
  const int ch = format.channels;
  const size_t header = 7 * static_cast<size_t>(ch);
  for (size_t start = 0; start < size; start += format.blockAlign) {
    const size_t blockSize = std::min(format.blockAlign, size - start);
    if (blockSize < header) break;
    const uint8_t* b = data + start;
    int coef1[2], coef2[2], delta[2], s1[2], s2[2];
    for (int c = 0; c < ch; ++c) {
      const size_t predictor = b[c];
      if (predictor >= format.coefficients.size()) throw EInvalidWaveFile();
      coef1[c] = format.coefficients[predictor].first;
      coef2[c] = format.coefficients[predictor].second;
      delta[c] = static_cast<int16_t>(U16(b + ch + 2 * c));
      s1[c] = static_cast<int16_t>(U16(b + 3 * ch + 2 * c));
      s2[c] = static_cast<int16_t>(U16(b + 5 * ch + 2 * c));
    }
    for (int c = 0; c < ch; ++c)
      out.push_back(static_cast<int16_t>(s2[c]));
    for (int c = 0; c < ch; ++c)
      out.push_back(static_cast<int16_t>(s1[c]));
    int c = 0;
    for (size_t i = header; i < blockSize; ++i) {
      for (int nibble : {b[i] >> 4, b[i] & 15}) {
        const int code = nibble >= 8 ? nibble - 16 : nibble;
        // Arithmetic shift: the predictor rounds towards minus infinity. Two products of
        // 16-bit values can sum to 2^31, one more than 32 bits hold.
        const int predicted = static_cast<int>(
            (static_cast<int64_t>(s1[c]) * coef1[c] + static_cast<int64_t>(s2[c]) * coef2[c]) >> 8);
        const int sample = Clamp16(predicted + code * delta[c]);
        out.push_back(static_cast<int16_t>(sample));
        s2[c] = s1[c];
        s1[c] = sample;
        // The step stays a 16-bit value of at least 16: a run of large codes would otherwise
        // triple it without end. Bounded, the product below stays far inside 32 bits.
        delta[c] = std::clamp((kAdaptation[nibble] * delta[c]) >> 8, 16, 32767);
        c = (c + 1) % ch;
      }
    }
    // A stereo block ends on a whole frame; drop a dangling half frame of a broken block.
    out.resize(out.size() - out.size() % static_cast<size_t>(ch));
  }
}

}  // namespace

std::shared_ptr<const TWaveData> ReadWave(const uint8_t* bytes, size_t size) {
  if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
    throw EInvalidWaveFile();
  size_t pos = 12, fmt = 0, fmtLength = 0, data = 0, dataLength = 0;
  if (!FindChunk(bytes, size, pos, "fmt ", fmt, fmtLength)) throw EInvalidWaveFile();
  if (fmtLength < 16) throw EInvalidWaveFile();
  const uint8_t* f = bytes + fmt;
  const int tag = U16(f);
  const int channels = U16(f + 2);
  const uint32_t rate = U32(f + 4);
  const size_t blockAlign = U16(f + 12);
  const int bits = U16(f + 14);
  if (channels < 1 || channels > 2 || rate == 0) throw EInvalidWaveFile();
  if (!FindChunk(bytes, size, pos, "data", data, dataLength)) throw EInvalidWaveFile();

  auto wave = std::make_shared<TWaveData>();
  wave->channels = channels;
  wave->samplesPerSecond = rate;
  const uint8_t* d = bytes + data;
  if (tag == 1) {
    if (bits == 8) {
      wave->samples.resize(dataLength - dataLength % channels);
      for (size_t i = 0; i < wave->samples.size(); ++i)
        wave->samples[i] = static_cast<int16_t>((d[i] - 128) * 256);
    } else if (bits == 16) {
      const size_t count = dataLength / 2;
      wave->samples.resize(count - count % channels);
      for (size_t i = 0; i < wave->samples.size(); ++i)
        wave->samples[i] = static_cast<int16_t>(U16(d + 2 * i));
    } else {
      throw EInvalidWaveFile();
    }
  } else if (tag == 2) {
    // The extended header: extra size, samples per block, coefficient count, coefficients.
    if (fmtLength < 22 || bits != 4 || blockAlign < 7 * static_cast<size_t>(channels))
      throw EInvalidWaveFile();
    const size_t count = U16(f + 20);
    if (count == 0 || fmtLength < 22 + 4 * count) throw EInvalidWaveFile();
    AdpcmFormat format;
    format.channels = channels;
    format.blockAlign = blockAlign;
    for (size_t i = 0; i < count; ++i) {
      format.coefficients.emplace_back(static_cast<int16_t>(U16(f + 22 + 4 * i)),
                                       static_cast<int16_t>(U16(f + 24 + 4 * i)));
    }
    wave->samples.reserve(dataLength * 2 + 4);
    DecodeAdpcm(format, d, dataLength, wave->samples);
  } else {
    throw EInvalidWaveFile();
  }
  return wave;
}

}  // namespace velkor
