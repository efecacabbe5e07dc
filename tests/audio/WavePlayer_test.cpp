#include "audio/WavePlayer.h"

#include <gtest/gtest.h>

namespace velkor {
namespace {

std::shared_ptr<const TWaveData> Silence(int64_t rate, size_t frames) {
  auto data = std::make_shared<TWaveData>();
  data->samplesPerSecond = rate;
  data->samples.assign(frames, 0);
  return data;
}

class WaveBufferTest : public ::testing::Test {
 protected:
  WaveBufferTest() : buffer_(clock_) { buffer_.LoadData(Silence(22050, 22050), "tone.wav"); }

  // The attenuation of every instance, in hundredths of a decibel.
  std::vector<int> Attenuations() const {
    std::vector<int> values;
    for (int i = 0; i < TWaveBuffer::kInstances; ++i)
      values.push_back(buffer_.Instance(i).attenuation);
    return values;
  }
  void At(int64_t ms) {
    clock_.ms = ms;
    buffer_.Update();
  }

  TAudioClock clock_;
  TWaveBuffer buffer_;
};

TEST(WaveBufferSettings, SpeedGivesTheFrequencyWithinItsLimits) {
  struct Case {
    int64_t rate;
    int speed;
    int64_t frequency;
  };
  const std::vector<Case> cases = {
      {22050, 100, 22050},     // as recorded
      {8000, 1, 100},          // 80 Hz, raised to the lowest frequency
      {8000, 0, 100},          // speed 0 counts as 1
      {8000, 50, 4000},        // half
      {44100, 10000, 100000},  // 4 410 000 Hz, lowered to the highest
      {11025, 20000, 100000},  // speed 20000 counts as 10000: 1 102 500 Hz, lowered
      {11025, 900, 99225},     // just below the highest
      {100, 99, 100},          // 99 Hz, raised
  };
  for (const Case& c : cases) {
    TAudioClock clock;
    TWaveBuffer buffer(clock);
    buffer.LoadData(Silence(c.rate, 100), "s.wav");
    buffer.SetSpeed(-1, c.speed);
    for (int i = 0; i < TWaveBuffer::kInstances; ++i)
      EXPECT_EQ(buffer.Instance(i).frequency, c.frequency) << c.rate << " at " << c.speed;
    // Play sets the tempo of the instance it starts.
    buffer.SetSpeed(-1, 100);
    buffer.Play(100, c.speed, 50, false);
    EXPECT_EQ(buffer.Instance(0).frequency, c.frequency) << c.rate << " at " << c.speed;
    EXPECT_EQ(buffer.Instance(1).frequency, c.rate);
  }
}

TEST_F(WaveBufferTest, VolumeAndBalanceInHundredthsOfADecibel) {
  // (volume * 100 div 100) * 35 - 3500 at full fade level; nothing at all is -10000.
  const std::vector<std::pair<int, int>> volumes = {{100, 0}, {50, -1750},  {1, -3465}, {0, -10000},
                                                    {150, 0}, {-5, -10000}, {99, -35}};
  for (auto [volume, attenuation] : volumes) {
    buffer_.SetVolume(-1, volume);
    EXPECT_EQ(Attenuations(), std::vector<int>(4, attenuation)) << volume;
  }
  // Balance * 60 - 3000.
  const std::vector<std::pair<int, int>> balances = {{0, -3000},  {50, 0},     {100, 3000},
                                                     {-5, -3000}, {120, 3000}, {49, -60}};
  for (auto [balance, pan] : balances) {
    buffer_.SetPan(2, balance);
    EXPECT_EQ(buffer_.Instance(2).pan, pan) << balance;
  }
  EXPECT_EQ(buffer_.Instance(1).pan, 0);
}

TEST_F(WaveBufferTest, FadesRunInTimeAndAFadeInIsNotRestarted) {
  buffer_.FadeIn(1000);
  EXPECT_EQ(Attenuations(), std::vector<int>(4, -10000));  // level 0
  At(500);                                                 // level 50: 50 * 35 - 3500
  EXPECT_EQ(Attenuations(), std::vector<int>(4, -1750));
  buffer_.FadeIn(1000);  // ignored while the first one runs
  EXPECT_EQ(buffer_.FadeLevel(0), 50);
  At(750);
  EXPECT_EQ(buffer_.FadeLevel(0), 75);
  // A fade-out during the fade-in starts from full level: 100 - 25 at a quarter of its time.
  buffer_.FadeOut(1000);
  EXPECT_EQ(Attenuations(), std::vector<int>(4, 0));
  At(1000);
  EXPECT_EQ(Attenuations(), std::vector<int>(4, -875));
  buffer_.FadeOut(1000);  // ignored too
  At(1500);
  EXPECT_EQ(buffer_.FadeLevel(3), 25);
  At(1750);
  EXPECT_EQ(Attenuations(), std::vector<int>(4, -10000));
  // Zero milliseconds jump at once.
  buffer_.FadeIn(0);
  EXPECT_EQ(Attenuations(), std::vector<int>(4, 0));
  buffer_.FadeOut(0);
  EXPECT_EQ(Attenuations(), std::vector<int>(4, -10000));
  EXPECT_EQ(buffer_.FadeLevel(0), 0);
}

}  // namespace
}  // namespace velkor
