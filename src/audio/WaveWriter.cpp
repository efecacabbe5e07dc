/*
 * Builds PCM wave data behind a fixed 44-byte header, either whole in memory or streamed to disk.
 * The stream starts with a header that states no data, counts the bytes as WriteFloat appends
 * them, and has Close go back to fill in the two size fields. After Close, further writes and
 * closes do nothing.
 */
#include "audio/WaveWriter.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioFile.h"

namespace velkor {

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<uint8_t>(tag[i]));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

std::vector<uint8_t> Header(int rate, int channels, int bits, uint32_t dataBytes) {
  std::vector<uint8_t> h;
  const uint32_t block = static_cast<uint32_t>(channels * bits / 8);
  h.reserve(44);
  PutTag(h, "RIFF");
  // The RIFF size leaves out its own tag and size field: 44 - 8 = 36 bytes of header plus the
  // data.
  Put32(h, 36 + dataBytes);
  PutTag(h, "WAVE");
  PutTag(h, "fmt ");
  Put32(h, 16);
  Put16(h, 1);
  Put16(h, static_cast<uint32_t>(channels));
  Put32(h, static_cast<uint32_t>(rate));
  Put32(h, static_cast<uint32_t>(rate) * block);
  Put16(h, block);
  Put16(h, static_cast<uint32_t>(bits));
  PutTag(h, "data");
  Put32(h, dataBytes);
  return h;
}

}  // namespace

std::vector<uint8_t> EncodePcmWave(int rate, int channels, int bits,
                                   const std::vector<int16_t>& samples) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * static_cast<size_t>(bits / 8));
  std::vector<uint8_t> out = Header(rate, channels, bits, dataBytes);
  for (int16_t s : samples) {
    // 8-bit wave samples are unsigned with silence at 128: -32768 becomes 0, 0 becomes 128 and
    // 32767 becomes 255.
    if (bits == 8)
      out.push_back(static_cast<uint8_t>((s >> 8) + 128));
    else
      Put16(out, static_cast<uint16_t>(s));
  }
  return out;
}

TWaveWriter::TWaveWriter(const std::string& path, int rate, int channels) : channels_(channels) {
  file_ = std::fopen(path.c_str(), "wb");
  if (file_ == nullptr) throw EAudioError("Cannot write " + path);
  const std::vector<uint8_t> header = Header(rate, channels, 16, 0);
  std::fwrite(header.data(), 1, header.size(), file_);
}

TWaveWriter::~TWaveWriter() {
  Close();
}

void TWaveWriter::WriteFloat(const float* samples, int frames) {
  if (file_ == nullptr) return;
  std::vector<uint8_t> out;
  out.reserve(static_cast<size_t>(frames * channels_) * 2);
  for (int i = 0; i < frames * channels_; ++i) {
    // Clamped before scaling, since a louder mix would wrap round in the cast to 16 bits; 1.0
    // gives 32767 and -1.0 gives -32767.
    const float v = std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f;
    Put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v))));
  }
  std::fwrite(out.data(), 1, out.size(), file_);
  dataBytes_ += out.size();
}

void TWaveWriter::Close() {
  if (file_ == nullptr) return;
  // Sizes beyond 32 bits cannot be stated; the header then claims the most it can.
  const uint32_t data = static_cast<uint32_t>(std::min<uint64_t>(dataBytes_, 0xFFFFFFFFu - 36));
  std::vector<uint8_t> size;
  Put32(size, 36 + data);
  // Offsets 4 and 40 are the size fields that Header lays out; 400 bytes of samples put 436 in the
  // first and 400 in the second.
  std::fseek(file_, 4, SEEK_SET);
  std::fwrite(size.data(), 1, 4, file_);
  size.clear();
  Put32(size, data);
  std::fseek(file_, 40, SEEK_SET);
  std::fwrite(size.data(), 1, 4, file_);
  std::fclose(file_);
  file_ = nullptr;
}

}  // namespace velkor
