// What the mix sounds like, measured by sox on rendered WAV files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "audio/AudioMelorn.h"
#include "audio/FluidSynthOutput.h"
#include "audio/MidiWriter.h"
#include "audio/WaveWriter.h"
#include "support/AudioFixtures.h"

namespace velkor {
namespace {

using testing::ScratchFolder;
using testing::SoxStat;

class AudioRenderTest : public ::testing::Test {
 protected:
  AudioRenderTest() : folder_("render") {}

  // Renders `ms` milliseconds of `melorn` into a WAV file; the first `skipMs` are dropped.
  std::string Render(TAudioMelorn& melorn, int ms, const std::string& name, int skipMs = 0) {
    std::vector<float> buffer(2 * kFramesPerMillisecond * static_cast<size_t>(ms));
    melorn.Engine().RenderHeadless(buffer.data(), kFramesPerMillisecond * ms);
    const std::string path = folder_.Path(name);
    TWaveWriter writer(path, kAudioRate, 2);
    const size_t skip = 2 * kFramesPerMillisecond * static_cast<size_t>(skipMs);
    writer.WriteFloat(buffer.data() + skip, kFramesPerMillisecond * (ms - skipMs));
    writer.Close();
    return path;
  }
  std::string Tone(double hz) {
    const std::string path = folder_.Path("tone" + std::to_string(static_cast<int>(hz)) + ".wav");
    testing::WriteFile(path, EncodePcmWave(22050, 1, 16, testing::SineTone(22050, 1, hz, 2.0)));
    return path;
  }
  // The sound effect played once with these settings, 100..600 ms of it.
  std::string Sound(int volume, int tempo, int balance, const std::string& name) {
    TAudioMelorn melorn(TAudioEngine::Output::Headless);
    melorn.InitWave();
    EXPECT_TRUE(melorn.PlaySoundEx(Tone(440), volume, tempo, balance));
    return Render(melorn, 600, name, 100);
  }
  static double Db(double ratio) { return 20 * std::log10(ratio); }

  ScratchFolder folder_;
};

TEST_F(AudioRenderTest, VolumeBalanceAndSpeedInTheirUnits) {
  const std::string full = Sound(100, 100, 50, "full.wav");
  const std::string half = Sound(50, 100, 50, "half.wav");
  const std::string left = Sound(100, 100, 0, "left.wav");
  const std::string fast = Sound(100, 200, 50, "fast.wav");
  const double fullRms = SoxStat(full, 1, "RMS     amplitude");
  // Volume 50 is -17.5 dB.
  EXPECT_NEAR(Db(SoxStat(half, 1, "RMS     amplitude") / fullRms), -17.5, 0.2);
  // Balance 0 leaves the left channel whole and takes the right one down 30 dB.
  EXPECT_NEAR(Db(SoxStat(left, 1, "RMS     amplitude") / fullRms), 0.0, 0.2);
  EXPECT_NEAR(Db(SoxStat(left, 2, "RMS     amplitude") / fullRms), -30.0, 0.2);
  // Speed 200 plays the samples at twice their rate: an octave up.
  const double normal = SoxStat(full, 1, "Rough   frequency");
  EXPECT_NEAR(normal, 440, 440 * 0.02);
  EXPECT_NEAR(SoxStat(fast, 1, "Rough   frequency") / normal, 2.0, 0.04);
}

TEST_F(AudioRenderTest, MusicFadeOutEndsInSilence) {
  TAudioMelorn melorn(TAudioEngine::Output::Headless);
  melorn.InitWave();
  ASSERT_TRUE(melorn.PlayMusic(Tone(440)));
  Render(melorn, 100, "before.wav");
  melorn.FadeOutMusic(500);
  const std::string during = Render(melorn, 250, "during.wav", 200);
  const std::string after = Render(melorn, 400, "after.wav", 300);
  EXPECT_GT(SoxStat(during, 1, "Maximum amplitude"), 0.01);
  EXPECT_EQ(SoxStat(after, 1, "Maximum amplitude"), 0.0);
  EXPECT_TRUE(melorn.GetMusicPlaying());  // a faded-out piece keeps running
}

TEST_F(AudioRenderTest, MidiNoteSoundsWhenTheSequencerSendsIt) {
  const std::string soundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
  TAudioMelorn melorn(TAudioEngine::Output::Headless);
  ASSERT_TRUE(melorn.InitMidiWith(std::make_unique<TFluidSynthOutput>(soundFont, kAudioRate)));
  TMidiWriter writer(480);
  const int t = writer.AddTrack();
  writer.Program(t, 0, 0, 0);
  writer.NoteOn(t, 960, 0, 60, 120);
  writer.NoteOff(t, 1440, 0, 60);
  const std::string song = folder_.Path("song.mid");
  writer.Save(song);
  ASSERT_TRUE(melorn.PlayMusic(song));
  // The sequencer sends the Note On 390 ms after the start (see the sequencer's tests).
  const std::string wav = Render(melorn, 800, "song.wav");
  // The first sample above -100 dB: the onset itself, not the point where the attack has
  // grown loud. The synthesizer starts notes on its own 64-frame blocks, up to 1.3 ms late.
  EXPECT_NEAR(testing::SoxLeadingSilence(wav, "0.001%"), 0.390, 0.003);
}

}  // namespace
}  // namespace velkor

namespace velkor {
namespace {

// Instruments read on demand sound exactly as when the whole SoundFont is read at once: piano,
// bass, strings and brass, with program changes while notes ring. (Not every instrument: where a
// SoundFont's loop or end points lie outside an instrument's own samples, reading that
// instrument alone ends it differently; in the General MIDI SoundFonts here that is a few drums
// and effects.)
TEST(FluidSynthOutput, SamplesReadOnDemandSoundTheSame) {
  const std::string soundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
  std::vector<float> renders[2];
  for (int whole = 0; whole < 2; ++whole) {
    TFluidSynthOutput synth(soundFont, kAudioRate, whole == 1);
    std::vector<float>& out = renders[whole];
    out.assign(2 * kAudioRate * 3, 0.0f);
    const uint32_t programs[][2] = {{0, 0}, {1, 33}, {2, 48}, {3, 61}, {0, 48}, {1, 0}};
    for (int step = 0; step < 6; ++step) {
      const uint32_t channel = programs[step][0], note = 48 + 5 * static_cast<uint32_t>(step);
      synth.ShortMessage(0xC0 | channel | programs[step][1] << 8);
      synth.ShortMessage(0x90 | channel | note << 8 | 100 << 16);
      synth.Render(out.data() + step * kAudioRate, kAudioRate / 2);
      synth.ShortMessage(0x80 | channel | note << 8);
    }
    EXPECT_GT(*std::max_element(out.begin(), out.end()), 0.05f);
  }
  EXPECT_TRUE(renders[0] == renders[1]);
}

// The synthesizer stops computing after a long silence; a note after it must still sound.
TEST(FluidSynthOutput, ANoteAfterALongSilenceStillSounds) {
  TFluidSynthOutput synth("/usr/share/sounds/sf2/TimGM6mb.sf2", kAudioRate);
  std::vector<float> buffer(2 * kAudioRate, 0.0f);
  for (int second = 0; second < 3; ++second)
    synth.Render(buffer.data(), kAudioRate);
  std::fill(buffer.begin(), buffer.end(), 0.0f);
  synth.Render(buffer.data(), kAudioRate);  // idle by now: nothing is added
  EXPECT_EQ(*std::max_element(buffer.begin(), buffer.end()), 0.0f);
  EXPECT_EQ(*std::min_element(buffer.begin(), buffer.end()), 0.0f);
  synth.ShortMessage(0x7F3C90);  // note on, middle C, full velocity
  std::fill(buffer.begin(), buffer.end(), 0.0f);
  synth.Render(buffer.data(), kAudioRate / 10);
  EXPECT_GT(*std::max_element(buffer.begin(), buffer.end()), 0.01f);
}

}  // namespace
}  // namespace velkor
