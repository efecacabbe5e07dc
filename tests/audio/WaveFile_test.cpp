#include "audio/WaveFile.h"

#include <gtest/gtest.h>

#include <cstring>

#include "audio/AudioFile.h"
#include "audio/WaveWriter.h"
#include "support/AudioFixtures.h"

namespace velkor {
namespace {

using testing::RunCommand;
using testing::ScratchFolder;

std::shared_ptr<const TWaveData> Read(const std::vector<uint8_t>& bytes) {
  return ReadWave(bytes.data(), bytes.size());
}

void Put32(std::vector<uint8_t>& v, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i)
    v[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

TEST(WaveFileTest, ReadsPcmOfBothWidths) {
  const std::vector<int16_t> samples{0, 1000, -1000, 32767, -32768, 256};
  auto sixteen = Read(EncodePcmWave(22050, 2, 16, samples));
  EXPECT_EQ(sixteen->channels, 2);
  EXPECT_EQ(sixteen->samplesPerSecond, 22050);
  EXPECT_EQ(sixteen->samples, samples);
  EXPECT_EQ(sixteen->Frames(), 3u);
  // Eight bits keep the top byte of each sample.
  auto eight = Read(EncodePcmWave(8000, 1, 8, samples));
  EXPECT_EQ(eight->samples, (std::vector<int16_t>{0, 768, -1024, 32512, -32768, 256}));
}

TEST(WaveFileTest, SkipsOtherChunksByExactlyTheirLength) {
  std::vector<uint8_t> plain = EncodePcmWave(11025, 1, 16, {5, 6, 7});
  // An odd-length chunk between "fmt " and "data", without a pad byte.
  std::vector<uint8_t> odd(plain.begin(), plain.begin() + 36);
  odd.insert(odd.end(), {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c'});
  odd.insert(odd.end(), plain.begin() + 36, plain.end());
  EXPECT_EQ(Read(odd)->samples, (std::vector<int16_t>{5, 6, 7}));
}

TEST(WaveFileTest, RefusesWhatCannotBePlayed) {
  const std::vector<uint8_t> good = EncodePcmWave(22050, 1, 16, {1, 2, 3, 4});
  auto patched = [&](size_t at, std::vector<uint8_t> bytes) {
    std::vector<uint8_t> v = good;
    std::memcpy(v.data() + at, bytes.data(), bytes.size());
    return v;
  };
  std::vector<uint8_t> shortFmt = good;
  Put32(shortFmt, 16, 14);
  std::vector<uint8_t> longData = good;
  Put32(longData, 40, 1000);
  std::vector<uint8_t> noData(good.begin(), good.begin() + 36);
  std::vector<uint8_t> hugeChunk = good;
  Put32(hugeChunk, 16, 0xFFFFFFF0u);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const std::vector<Case> cases = {
      {"not RIFF", patched(0, {'R', 'I', 'F', 'X'})},
      {"not WAVE", patched(8, {'A', 'V', 'I', ' '})},
      {"too short", {'R', 'I', 'F', 'F'}},
      {"format chunk under 16 bytes", shortFmt},
      {"format tag 3", patched(20, {3, 0})},
      {"no channels", patched(22, {0, 0})},
      {"three channels", patched(22, {3, 0})},
      {"rate zero", patched(24, {0, 0, 0, 0})},
      {"24 bits", patched(34, {24, 0})},
      {"data beyond the file", longData},
      {"no data chunk", noData},
      {"chunk beyond the file", hugeChunk},
  };
  for (const Case& c : cases)
    EXPECT_THROW(Read(c.bytes), EInvalidWaveFile) << c.name;
  // A zero stored byte rate or block alignment is recomputed, not divided by.
  EXPECT_NO_THROW(Read(patched(28, {0, 0, 0, 0, 0, 0})));
}

TEST(WaveFileTest, DecodesMsAdpcmAsSoxDoes) {
  ScratchFolder folder("wave_adpcm");
  const std::string pcm = folder.Path("tone.wav"), adpcm = folder.Path("adpcm.wav");
  const std::string back = folder.Path("back.wav");
  for (int channels : {1, 2}) {
    testing::WriteFile(
        pcm, EncodePcmWave(22050, channels, 16, testing::SineTone(22050, channels, 440, 0.3)));
    RunCommand("sox '" + pcm + "' -e ms-adpcm '" + adpcm + "'");
    RunCommand("sox '" + adpcm + "' -e signed -b 16 '" + back + "'");
    const std::vector<uint8_t> encoded = ReadAudioFile(adpcm);
    const std::vector<uint8_t> decoded = ReadAudioFile(back);
    auto ours = Read(encoded);
    auto theirs = Read(decoded);
    EXPECT_EQ(ours->channels, channels);
    ASSERT_EQ(ours->samples.size(), theirs->samples.size()) << channels;
    EXPECT_EQ(ours->samples, theirs->samples) << channels;
  }
  // A coefficient table cut short is refused.
  std::vector<uint8_t> encoded = ReadAudioFile(adpcm);
  Put32(encoded, 16, 30);
  EXPECT_THROW(Read(encoded), EInvalidWaveFile);
}

// One mono ADPCM block: header (predictor 0, step, newer sample, older sample), then `codes`.
std::vector<uint8_t> AdpcmBlockFile(int coef1, int coef2, int step, int s1, int s2,
                                    const std::vector<uint8_t>& codes) {
  auto le16 = [](std::vector<uint8_t>& v, int value) {
    v.push_back(static_cast<uint8_t>(value));
    v.push_back(static_cast<uint8_t>(value >> 8));
  };
  std::vector<uint8_t> block{0};
  for (int value : {step, s1, s2})
    le16(block, value);
  block.insert(block.end(), codes.begin(), codes.end());
  std::vector<uint8_t> f{'R', 'I', 'F', 'F', 0,   0,   0,  0, 'W', 'A',
                         'V', 'E', 'f', 'm', 't', ' ', 26, 0, 0,   0};
  // Tag 2, one channel, 8000 per second, 4000 bytes a second, the block's size, 4 bits,
  // 4 extra bytes: samples per block and one coefficient pair.
  for (int value : {2, 1, 8000, 0, 4000, 0, static_cast<int>(block.size()), 4, 4,
                    static_cast<int>(2 * codes.size() + 2), 1, coef1, coef2})
    le16(f, value);
  f.insert(f.end(), {'d', 'a', 't', 'a', static_cast<uint8_t>(block.size()), 0, 0, 0});
  f.insert(f.end(), block.begin(), block.end());
  Put32(f, 4, static_cast<uint32_t>(f.size() - 8));
  return f;
}

TEST(WaveFileTest, AdpcmStaysWithinSixteenBitsOnExtremeInput) {
  // Thirty bytes of code 8 (-8) from step 16 with the plain predictor (256, 0): each sample is
  // the last one minus 8 steps, and each step is three times the last (768 / 256) until it
  // stops at 32767. Steps 16, 48, 144, 432, 1296, 3888, 11664, then 32767 for good.
  std::vector<int16_t> clipped{0, 0, -128, -512, -1664, -5120, -15488};
  clipped.resize(62, -32768);
  // The predictor's two products of -32768 sum to 2^31: 2^23 after the shift, clipped to 32767;
  // then (32767 * -32768 + -32768 * -32768) >> 8 = 32768 >> 8 = 128.
  const std::vector<int16_t> extreme{-32768, -32768, 32767, 128};
  // Fourteen codes 8 bring the step to its top, 32767; code 1 then lifts -32768 by exactly
  // that to -1, and the step becomes 230 * 32767 >> 8 = 29439: -1 + 29439 = 29438.
  std::vector<uint8_t> upAgain(7, 0x88);
  upAgain.push_back(0x11);
  std::vector<int16_t> lifted{0, 0, -128, -512, -1664, -5120, -15488};
  lifted.resize(16, -32768);
  lifted.insert(lifted.end(), {-1, 29438});
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    std::vector<int16_t> samples;
  };
  const std::vector<Case> cases = {
      {"repeated code 8", AdpcmBlockFile(256, 0, 16, 0, 0, std::vector<uint8_t>(30, 0x88)),
       clipped},
      {"code 1 after the step reached its top", AdpcmBlockFile(256, 0, 16, 0, 0, upAgain), lifted},
      {"predictor products at their limit", AdpcmBlockFile(-32768, -32768, 16, -32768, -32768, {0}),
       extreme},
  };
  ASSERT_EQ(cases[0].file.size(), 91u);
  for (const Case& c : cases)
    EXPECT_EQ(Read(c.file)->samples, c.samples) << c.name;
}

}  // namespace
}  // namespace velkor
