#include "audio/MP3Player.h"

#include <gtest/gtest.h>

#include <cmath>

#include "audio/AudioFile.h"
#include "audio/WaveWriter.h"
#include "support/AudioFixtures.h"

namespace velkor {
namespace {

using testing::ScratchFolder;

// A 441 Hz tone of `seconds`, encoded by lame at 44100 Hz.
std::vector<uint8_t> ToneMp3(ScratchFolder& folder, double seconds) {
  const std::string wav = folder.Path("tone.wav"), mp3 = folder.Path("tone.mp3");
  testing::WriteFile(wav, EncodePcmWave(44100, 1, 16, testing::SineTone(44100, 1, 441, seconds)));
  testing::RunCommand("lame --quiet -b 128 '" + wav + "' '" + mp3 + "'");
  return ReadAudioFile(mp3);
}

class MP3PlayerTest : public ::testing::Test {
 protected:
  MP3PlayerTest() : folder_("mp3"), player_(clock_) {}

  void Start(int volume, int speed, int pan) {
    player_.PlayBytes(ToneMp3(folder_, 2.0));
    player_.FadeIn(0);
    player_.SetVolume(volume);
    player_.SetSpeed(speed);
    player_.SetPan(pan);
  }
  // 200 ms of output from 300 ms into the piece (past the encoder's lead-in).
  std::vector<float> Render() {
    std::vector<float> skip(2 * 14400), out(2 * 9600, 0.0f);
    player_.Mix(skip.data(), 14400);
    player_.Mix(out.data(), 9600);
    return out;
  }
  static double Rms(const std::vector<float>& stereo, int channel) {
    double sum = 0;
    for (size_t i = static_cast<size_t>(channel); i < stereo.size(); i += 2)
      sum += stereo[i] * stereo[i];
    return std::sqrt(sum / static_cast<double>(stereo.size() / 2));
  }
  static int Crossings(const std::vector<float>& stereo) {
    int n = 0;
    for (size_t i = 2; i < stereo.size(); i += 2)
      n += (stereo[i - 2] < 0) != (stereo[i] < 0);
    return n;
  }
  static double Db(double ratio) { return 20 * std::log10(ratio); }

  ScratchFolder folder_;
  TAudioClock clock_;
  TMP3Player player_;
};

TEST_F(MP3PlayerTest, SettingsClampAndFollowTheWaveRules) {
  Start(100, 100, 50);
  const std::vector<std::pair<int, int>> volumes = {{100, 0},    {50, -1750}, {1, -3465},
                                                    {0, -10000}, {150, 0},    {-5, -10000}};
  for (auto [volume, attenuation] : volumes) {
    player_.SetVolume(volume);
    EXPECT_EQ(player_.Attenuation(), attenuation) << volume;
  }
  player_.SetVolume(100);
  player_.SetSpeed(0);
  EXPECT_EQ(player_.Speed(), 1);
  player_.SetSpeed(20000);
  EXPECT_EQ(player_.Speed(), 10000);
  player_.SetPan(-5);
  EXPECT_EQ(player_.Pan(), 0);
  player_.SetPan(120);
  EXPECT_EQ(player_.Pan(), 100);

  player_.FadeIn(1000);
  EXPECT_EQ(player_.Attenuation(), -10000);
  clock_.ms = 500;
  player_.Update();
  EXPECT_EQ(player_.Attenuation(), -1750);
  player_.FadeIn(1000);  // ignored while the first one runs
  EXPECT_EQ(player_.FadeLevel(), 50);
  player_.FadeOut(1000);  // from full level
  EXPECT_EQ(player_.Attenuation(), 0);
  clock_.ms = 750;
  player_.Update();
  EXPECT_EQ(player_.Attenuation(), -875);
  player_.FadeOut(0);  // ignored too while the fade-out runs
  EXPECT_EQ(player_.FadeLevel(), 75);
  clock_.ms = 1500;
  player_.Update();
  EXPECT_EQ(player_.Attenuation(), -10000);
  // Zero milliseconds jump at once.
  player_.FadeIn(0);
  EXPECT_EQ(player_.Attenuation(), 0);
  player_.FadeOut(0);
  EXPECT_EQ(player_.Attenuation(), -10000);
  EXPECT_TRUE(player_.Playing());
}

TEST_F(MP3PlayerTest, VolumePanAndSpeedShapeWhatIsHeard) {
  Start(100, 100, 50);
  const std::vector<float> full = Render();
  Start(50, 100, 50);
  const std::vector<float> half = Render();
  Start(100, 100, 0);
  const std::vector<float> left = Render();
  Start(100, 200, 50);
  const std::vector<float> fast = Render();
  ASSERT_GT(Rms(full, 0), 0.1);
  // -1750 hundredths: -17.5 dB on both sides.
  EXPECT_NEAR(Db(Rms(half, 0) / Rms(full, 0)), -17.5, 0.01);
  EXPECT_NEAR(Db(Rms(half, 1) / Rms(full, 1)), -17.5, 0.01);
  // Balance 0 is pan -3000: the right side 30 dB down, the left untouched.
  EXPECT_NEAR(Db(Rms(left, 0) / Rms(full, 0)), 0.0, 0.01);
  EXPECT_NEAR(Db(Rms(left, 1) / Rms(full, 1)), -30.0, 0.01);
  // 441 Hz crosses zero 882 times a second, 176 in 200 ms; at speed 200 twice as often.
  EXPECT_NEAR(Crossings(full), 176, 2);
  EXPECT_NEAR(Crossings(fast), 353, 3);
  // A fade-out to nothing leaves silence, and the piece goes on.
  player_.FadeOut(0);
  const std::vector<float> faded = Render();
  EXPECT_EQ(Rms(faded, 0), 0.0);
  EXPECT_TRUE(player_.Playing());
}

TEST_F(MP3PlayerTest, EmptyFileIsRefused) {
  EXPECT_THROW(player_.PlayBytes({}), EAudioError);
  EXPECT_FALSE(player_.Playing());
}

}  // namespace
}  // namespace velkor
