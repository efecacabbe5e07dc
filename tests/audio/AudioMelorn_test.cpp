/*
 * Tests the audio front end on generated files, first through the class and then through the free
 * functions that act on a single shared instance. The fixture uses a headless engine, so time
 * passes only when a test renders, and a recording MIDI output, so sent messages can be counted.
 * This makes ends, loops and slot choices land on the same frame in each run. The later tests set
 * the global audio configuration before creating the instance, and release it and restore the
 * configuration at the end. The tools lame and soxi have to be installed.
 */
#include "audio/AudioMelorn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "audio/AudioFile.h"

#include "audio/AudioOptions.h"
#include "audio/Melorn.h"
#include "audio/MidiWriter.h"
#include "audio/WaveWriter.h"
#include "support/AudioFixtures.h"
#include "support/RecordingMidiOutput.h"

namespace velkor {
namespace {

using testing::RunCommand;
using testing::ScratchFolder;

class AudioMelornTest : public ::testing::Test {
 protected:
  // Both players are set up here, so a test that needs one missing has to terminate it itself.
  AudioMelornTest() : folder_("melorn"), melorn_(TAudioEngine::Output::Headless) {
    EXPECT_TRUE(melorn_.InitWave());
    EXPECT_TRUE(melorn_.InitMidiWith(
        std::make_unique<testing::RecordingMidiOutput>(melorn_.Engine().Clock(), midi_)));
  }

  // Writes a mono 16-bit sine of 440 Hz and returns its full path.
  std::string Tone(const std::string& name, double seconds, int rate = 22050) {
    const std::string path = folder_.Path(name);
    testing::WriteFile(path, EncodePcmWave(rate, 1, 16, testing::SineTone(rate, 1, 440, seconds)));
    return path;
  }
  // Encodes a tone with the external lame program. The source wave stays in the folder as name
  // plus ".wav", and the single quotes keep the shell from splitting the paths.
  std::string Mp3(const std::string& name, double seconds) {
    const std::string wav = Tone(name + ".wav", seconds, 44100);
    const std::string path = folder_.Path(name);
    RunCommand("lame --quiet -b 64 '" + wav + "' '" + path + "'");
    return path;
  }
  // One note from tick 960 to 1440 at 480 ticks a quarter. At MIDI's default tempo, 120 quarters a
  // minute, that is 1000 ms of silence and then 500 ms of note.
  std::string Midi(const std::string& name) {
    TMidiWriter writer(480);
    const int t = writer.AddTrack();
    writer.NoteOn(t, 960, 0, 60, 100);
    writer.NoteOff(t, 1440, 0, 60);
    const std::string path = folder_.Path(name);
    writer.Save(path);
    return path;
  }
  // Advances the audio time by rendering. The buffer holds two samples per frame, left and right,
  // so it is twice as long as the frame count passed on.
  void RenderMs(int ms) {
    std::vector<float> buffer(2 * kFramesPerMillisecond * static_cast<size_t>(ms));
    melorn_.Engine().RenderHeadless(buffer.data(), kFramesPerMillisecond * ms);
  }
  // The first slot holding the file, or -1. Slots store the expanded path, so the argument is
  // expanded before it is compared.
  int SlotOf(const std::string& path) {
    for (int i = 0; i < TAudioMelorn::kSlotCount; ++i)
      if (melorn_.WavePlayer->Slot(i).FileName() == ExpandAudioPath(path)) return i;
    return -1;
  }
  // Counts how many instances of the slot are playing; each true adds 1.
  int Sounding(int slot) {
    int n = 0;
    for (int i = 0; i < TWaveBuffer::kInstances; ++i)
      n += melorn_.WavePlayer->Slot(slot).Instance(i).playing;
    return n;
  }

  // Members are destroyed in reverse order, so the front end goes first, while the list its MIDI
  // output records into and the folder of its files still exist.
  ScratchFolder folder_;
  std::vector<testing::RecordedMidi> midi_;
  TAudioMelorn melorn_;
};

TEST_F(AudioMelornTest, MusicIsRoutedByContentAndExtension) {
  const std::string wave = Tone("music.wav", 0.5), midi = Midi("song.mid");
  const std::string mp3 = Mp3("song.MP3", 0.3);
  // The content decides for MIDI and wave files, whatever their names.
  const std::string midiAsWav = folder_.Path("midi.wav"), waveAsMid = folder_.Path("wave.mid");
  // The copies carry the other type's extension, so a choice made by name would send both to the
  // wrong player.
  std::filesystem::copy_file(midi, midiAsWav);
  std::filesystem::copy_file(wave, waveAsMid);
  const std::string text = folder_.Path("notes.mid");
  testing::WriteFile(text, {'a', 'b', 'c', 'd', 'e'});
  const std::string tiny = folder_.Path("tiny.mp3");
  // Two bytes are too few for a tag or a frame, so the MP3 player has nothing to play.
  testing::WriteFile(tiny, {'I', 'D'});

  EXPECT_TRUE(melorn_.PlayMusic(midiAsWav));
  EXPECT_TRUE(melorn_.MidiPlayer->Playing());
  EXPECT_TRUE(melorn_.PlayMusic(waveAsMid));
  EXPECT_FALSE(melorn_.MidiPlayer->Playing());  // one piece at a time
  EXPECT_TRUE(melorn_.WavePlayer->MusicBuffer().IsAudible());
  // The capital extension shows that letter case does not matter when an MP3 is recognised by
  // name.
  EXPECT_TRUE(melorn_.PlayMusic(mp3));
  EXPECT_FALSE(melorn_.WavePlayer->MusicBuffer().IsAudible());
  EXPECT_TRUE(melorn_.MP3Player->Playing());
  EXPECT_TRUE(melorn_.GetMusicPlaying());
  // Stopping stops whichever player has the piece.
  for (const std::string& music : {midi, wave, mp3}) {
    ASSERT_TRUE(melorn_.PlayMusic(music)) << music;
    EXPECT_TRUE(melorn_.GetMusicPlaying()) << music;
    // Emptied just before the stop, so that the count below covers the stop alone: two messages on
    // each of 16 channels make 32.
    midi_.clear();
    melorn_.StopMusic();
    EXPECT_FALSE(melorn_.GetMusicPlaying()) << music;
    EXPECT_FALSE(melorn_.MidiPlayer->Playing());
    EXPECT_FALSE(melorn_.WavePlayer->MusicBuffer().IsAudible());
    EXPECT_FALSE(melorn_.MP3Player->Playing());
    // The sequencer's stop sends sustain off and all notes off on each channel; the others
    // had nothing to stop.
    EXPECT_EQ(midi_.size(), music == midi ? 32u : 0u) << music;
  }
  // Nothing is playing at this point, so a refused file has to leave it that way.
  for (const std::string& bad : {text, tiny, folder_.Path("missing.mid")}) {
    EXPECT_FALSE(melorn_.PlayMusic(bad)) << bad;
    EXPECT_FALSE(melorn_.GetMusicPlaying()) << bad;
  }
  EXPECT_EQ(melorn_.GetMidiTick(), 0);
}

TEST_F(AudioMelornTest, BrokenMidiFiles) {
  // A faulty header fails; a fault inside a track loads a silent piece and still answers true.
  const std::string header = folder_.Path("header.mid"), inside = folder_.Path("inside.mid");
  testing::WriteFile(header, {'M', 'T', 'h', 'd', 0, 0, 0, 7, 0, 0, 0, 1, 1, 0xE0});
  testing::WriteFile(inside, {'M',  'T', 'h', 'd', 0,   0, 0, 6, 0, 0,    0,  1,  1,
                              0xE0, 'M', 'T', 'r', 'k', 0, 0, 0, 3, 0x00, 60, 100});
  EXPECT_FALSE(melorn_.PlayMusic(header));
  EXPECT_TRUE(melorn_.PlayMusic(inside));
  // A true answer from PlayMusic means that the piece was loaded, not that anything sounds;
  // GetMusicPlaying tells the two apart.
  EXPECT_FALSE(melorn_.GetMusicPlaying());
}

TEST_F(AudioMelornTest, MidiLoopingAndTick) {
  ASSERT_TRUE(melorn_.PlayMusic(Midi("song.mid")));
  RenderMs(400);
  // At the default tempo 400 ms are just 384 ticks (400 * 480 / 500), so reaching 960 shows that
  // the silence before the first note is not waited out.
  EXPECT_GE(melorn_.GetMidiTick(), 960);
  EXPECT_FALSE(melorn_.GetMusicLooping());
  // Now 1000 ms in total. With the opening silence passed over, the 500 ms of note have ended and
  // the piece has started again.
  RenderMs(600);
  EXPECT_TRUE(melorn_.GetMusicLooping());
  EXPECT_TRUE(melorn_.GetMusicPlaying());
  melorn_.StopMusic();
  EXPECT_FALSE(melorn_.GetMusicPlaying());
  EXPECT_FALSE(melorn_.GetMusicLooping());
  // Stopping resets the tick and the looped mark along with the playing state.
  EXPECT_EQ(melorn_.GetMidiTick(), 0);
}

TEST_F(AudioMelornTest, OneSoundFivePlaysOverlapFourTimes) {
  const std::string sound = Tone("bell.wav", 1.0);
  // The plays start 10 ms apart and the tone lasts a second, so none ends by itself and the fifth
  // finds all four instances busy.
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(melorn_.PlaySoundEx(sound, 100, 100, 50));
    RenderMs(10);
  }
  const int slot = SlotOf(sound);
  ASSERT_GE(slot, 0);
  EXPECT_EQ(Sounding(slot), 4);
  // The fifth play restarted the oldest instance; the others kept their places.
  const TWaveBuffer& buffer = melorn_.WavePlayer->Slot(slot);
  // After 50 ms the positions are 10 ms for instance 0, restarted at 40 ms, 20 ms for instance 3,
  // started at 30 ms, and 40 ms for instance 1, started at 10 ms.
  EXPECT_LT(buffer.Instance(0).position, buffer.Instance(3).position);
  EXPECT_LT(buffer.Instance(3).position, buffer.Instance(1).position);
  // Every sound slot holds one copy of the samples.
  EXPECT_EQ(buffer.Instance(0).data.get(), buffer.Instance(3).data.get());
  EXPECT_EQ(SlotOf(sound), melorn_.LastSlot);
  EXPECT_TRUE(melorn_.StopSound());
  EXPECT_EQ(Sounding(slot), 0);
}

TEST_F(AudioMelornTest, SlotsAreReplacedAfterTheLastOnePreferringUnreserved) {
  std::vector<std::string> reserved;
  // Fills slots 0 to 3, since the search starts at the first slot in a new front end.
  for (int i = 0; i < 4; ++i) {
    reserved.push_back(Tone("system" + std::to_string(i) + ".wav", 0.2));
    EXPECT_TRUE(melorn_.ReserveSound(reserved.back()));
  }
  std::vector<std::string> others;
  // Fills slots 4 to 15. No time is rendered here, so these sounds are all still playing when the
  // next one needs a slot.
  for (int i = 0; i < 12; ++i) {
    others.push_back(Tone("sound" + std::to_string(i) + ".wav", 2.0));
    EXPECT_TRUE(melorn_.PlaySoundEx(others.back(), 100, 100, 50));
  }
  EXPECT_EQ(melorn_.LastSlot, 15);
  // All 16 are reserved or sounding: the search wraps past the four reserved slots 0..3.
  const std::string extra = Tone("extra.wav", 0.2);
  // The search begins after slot 15, so at 0. Slots 0 to 3 are reserved, and 4 is the first
  // without a mark, so its sound is replaced although it is playing.
  EXPECT_TRUE(melorn_.PlaySoundEx(extra, 100, 100, 50));
  EXPECT_EQ(SlotOf(extra), 4);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(SlotOf(reserved[i]), i);
  // A reserved sound plays from its slot; a cancelled one becomes an ordinary slot.
  EXPECT_TRUE(melorn_.PlaySoundEx(reserved[2], 100, 100, 50));
  EXPECT_EQ(Sounding(2), 1);
  // The path is compared expanded, so another spelling of it cancels too. Only that slot loses
  // its mark; the sound stays loaded there and plays from it.
  const std::string spelled = folder_.Path("./sub/../system0.wav");
  // The folder has to exist for the spelling with "sub/.." to lead to a real file.
  std::filesystem::create_directories(folder_.Path("sub"));
  EXPECT_TRUE(melorn_.CancelSound(spelled));
  // Compares the first five marks at once: slot 0 has lost its mark, 1 to 3 keep theirs, and 4
  // never had one.
  EXPECT_EQ(std::vector<bool>(melorn_.Reserved.begin(), melorn_.Reserved.begin() + 5),
            (std::vector<bool>{false, true, true, true, false}));
  EXPECT_EQ(SlotOf(reserved[0]), 0);
  EXPECT_TRUE(melorn_.PlaySoundEx(reserved[0], 100, 100, 50));
  EXPECT_EQ(Sounding(0), 1);
  // A file no slot holds changes nothing, and still answers true.
  EXPECT_TRUE(melorn_.CancelSound(folder_.Path("never.wav")));
  EXPECT_EQ(std::vector<bool>(melorn_.Reserved.begin(), melorn_.Reserved.begin() + 5),
            (std::vector<bool>{false, true, true, true, false}));
  // Once unreserved and silent, the slot is the first free one again.
  melorn_.StopSound();
  EXPECT_TRUE(melorn_.ReserveSound(Tone("again.wav", 0.2)));
  EXPECT_EQ(melorn_.LastSlot, 0);
  EXPECT_TRUE(melorn_.Reserved[0]);
  // With every slot reserved, the slot after the last is taken and loses its mark.
  for (int i = 0; i < 16; ++i)
    melorn_.Reserved[i] = true;
  // The last slot used was 0, so the next one is 1. Taking it also clears its mark, so the new
  // sound is not protected by the old reservation.
  EXPECT_TRUE(melorn_.PlaySoundEx(Tone("last.wav", 0.2), 100, 100, 50));
  EXPECT_EQ(melorn_.LastSlot, 1);
  EXPECT_FALSE(melorn_.Reserved[1]);
}

TEST_F(AudioMelornTest, WithoutWavePlayerSoundsAnswerFalse) {
  const std::string sound = Tone("bell.wav", 0.1);
  // Without the wave player a wave file fails both as a sound and as music, since both go through
  // it.
  EXPECT_TRUE(melorn_.TermWave());
  EXPECT_FALSE(melorn_.PlaySoundEx(sound, 100, 100, 50));
  EXPECT_FALSE(melorn_.PlayMusic(sound));
  EXPECT_TRUE(melorn_.InitWave());
  EXPECT_TRUE(melorn_.PlaySoundEx(sound, 100, 100, 50));
  // With the player back, false comes from the missing file and not from the missing player.
  EXPECT_FALSE(melorn_.PlaySoundEx(folder_.Path("missing.wav"), 100, 100, 50));
}

TEST_F(AudioMelornTest, Mp3LoopsAndSetsLooped) {
  const std::string mp3 = Mp3("loop.mp3", 0.3);
  ASSERT_TRUE(melorn_.PlayMusic(mp3));
  // No fade and a speed of 100, so that the piece runs at its own length and the times below hold.
  melorn_.FadeInMusic(0);
  melorn_.SetMusicVolume(100);
  melorn_.SetMusicSpeed(100);
  melorn_.SetMusicPanpot(50);
  // The piece is about 300 ms long, plus a little padding from the encoder. 200 ms is before its
  // end and 600 ms is well past it, so the padding does not matter.
  RenderMs(200);
  EXPECT_FALSE(melorn_.GetMusicLooping());
  RenderMs(400);
  EXPECT_TRUE(melorn_.GetMusicLooping());
  EXPECT_TRUE(melorn_.GetMusicPlaying());
  // No frames at all: refused at once.
  const std::string empty = folder_.Path("empty.mp3");
  testing::WriteFile(empty, std::vector<uint8_t>(4096, 0));
  EXPECT_FALSE(melorn_.PlayMusic(empty));
  EXPECT_FALSE(melorn_.GetMusicPlaying());
}

// Counts how the engine drives it.
class CountingSource : public TAudioSource {
 public:
  // The buffer is left untouched, so the counter adds nothing to the mix it measures.
  void Mix(float*, int frames) override { mixed += frames; }
  void Skip(int frames) override { skipped += frames; }
  int64_t mixed = 0, skipped = 0;
};

// What the game can ask of the music and the sounds, every millisecond, and the players' own
// positions, which show a loop one frame early or late.
struct Observed {
  // The defaulted comparison is exact for the two positions as well; no tolerance hides a
  // difference of part of a frame.
  bool playing, looping, sounding;
  int32_t tick;
  double mp3Position, wavePosition;
  bool operator==(const Observed&) const = default;
};

// The same pieces and sounds through an output that is heard and one that is not: the second
// computes no sample, yet everything ends and loops on the same millisecond.
TEST_F(AudioMelornTest, UnheardOutputKeepsTheSameTimeWithoutSamples) {
  // The files have different sample rates and are played at odd speeds, so positions fall between
  // whole frames and a rounding difference between the two ways of advancing would show.
  const std::string mp3 = Mp3("loop.mp3", 0.3), wave = Tone("music.wav", 0.25, 8000);
  const std::string midi = Midi("song.mid"), bell = Tone("bell.wav", 0.1, 11025);
  std::vector<testing::RecordedMidi> silentMidi;  // outlives the front end that writes it
  TAudioMelorn silent(TAudioEngine::Output::HeadlessSilent);
  ASSERT_TRUE(silent.InitWave());
  ASSERT_TRUE(silent.InitMidiWith(
      std::make_unique<testing::RecordingMidiOutput>(silent.Engine().Clock(), silentMidi)));
  // Added to both engines before the first render, so the two totals cover the same span.
  CountingSource heard, unheard;
  melorn_.Engine().AddSource(&heard);
  silent.Engine().AddSource(&unheard);
  std::vector<float> block(2 * kFramesPerMillisecond);
  float loudest[2] = {0, 0};  // heard, unheard
  for (const std::string& music : {mp3, wave, midi}) {
    std::vector<Observed> traces[2];
    // Both front ends get the same calls at the same milliseconds, one after the other; each has
    // its own engine and clock, so they do not disturb each other.
    for (int n = 0; n < 2; ++n) {
      TAudioMelorn* m = n == 0 ? &melorn_ : &silent;
      ASSERT_TRUE(m->PlayMusic(music));
      m->FadeInMusic(0);
      m->SetMusicVolume(100);
      m->SetMusicSpeed(137);
      m->SetMusicPanpot(50);
      for (int ms = 0; ms < 1500; ++ms) {
        // The bell starts at 0, 400, 800 and 1200 ms. At a speed of 77 its 100 ms last about 130,
        // so it is over by entry 390, and entry 399 is the last before it starts again.
        if (ms % 400 == 0) m->PlaySoundEx(bell, 100, 77, 50);
        m->Engine().RenderHeadless(block.data(), kFramesPerMillisecond);
        // The block is shared and may still hold the heard engine's samples, so a peak of 0 for
        // the silent one also requires that it writes zeros.
        for (float sample : block)
          loudest[n] = std::max(loudest[n], std::abs(sample));
        bool sounding = false;
        for (int i = 0; i < m->WavePlayer->SlotCount(); ++i)
          sounding = sounding || m->WavePlayer->Slot(i).IsAudible();
        traces[n].push_back({m->GetMusicPlaying(), m->GetMusicLooping(), sounding, m->GetMidiTick(),
                             m->MP3Player->Position(), m->WavePlayer->MusicBuffer().Position()});
      }
    }
    EXPECT_EQ(traces[0], traces[1]) << music;
    // The trace has something to compare: the piece loops and the bell ends within it.
    EXPECT_TRUE(traces[0].back().looping || music == wave) << music;
    EXPECT_FALSE(traces[0][390].sounding) << music;
    EXPECT_TRUE(traces[0][399].playing) << music;
  }
  EXPECT_GT(loudest[0], 0.01f);
  EXPECT_EQ(loudest[1], 0.0f);
  // The heard engine mixes and never skips, the silent one skips and never mixes, and both pass
  // the same number of frames: three pieces of 1500 ms.
  EXPECT_EQ(heard.skipped, 0);
  EXPECT_EQ(unheard.mixed, 0);
  EXPECT_EQ(unheard.skipped, heard.mixed);
  // The counters are locals and the engines keep pointers to them, so they are removed before they
  // go out of scope.
  melorn_.Engine().RemoveSource(&heard);
  silent.Engine().RemoveSource(&unheard);
}

TEST_F(AudioMelornTest, CancelClearsOnlyTheFirstReservedSlotOfTheFile) {
  const std::string sound = Tone("cursor.wav", 0.2);
  // Reserving the same file twice takes two slots, 0 and 1, rather than sharing one.
  EXPECT_TRUE(melorn_.ReserveSound(sound));
  EXPECT_TRUE(melorn_.ReserveSound(sound));
  EXPECT_EQ(melorn_.WavePlayer->Slot(1).FileName(), ExpandAudioPath(sound));
  // One cancel undoes one reservation, so two users of the same sound do not lose it together.
  EXPECT_TRUE(melorn_.CancelSound(sound));
  EXPECT_FALSE(melorn_.Reserved[0]);
  EXPECT_TRUE(melorn_.Reserved[1]);
}

TEST(MelornTest, OnlyAHeardOutputLoadsASynthesizer) {
  struct Case {
    const char* name;
    bool headless, mute;
    const char* outputPath;
    bool synthesizes;
  };
  // Of these cases only an unmuted output written to a file is heard. Muting wins over the output
  // path, and headless without a path has no listener.
  const std::vector<Case> cases = {
      {"headless", true, false, "", false},
      {"headless, muted, to a file", true, true, "/nonexistent/out.wav", false},
      {"headless to a file", true, false, "/nonexistent/out.wav", true},
      {"muted", false, true, "", false},
  };
  for (const Case& c : cases) {
    TAudioConfig config;
    config.headless = c.headless;
    config.mute = c.mute;
    config.outputPath = c.outputPath;
    SetAudioConfig(config);
    // The free functions answer -1 for yes and 0 for no. The configuration has to be set before
    // this call, which builds the engine from it.
    ASSERT_EQ(MelornCreate(), -1) << c.name;
    EXPECT_EQ(MelornInstance()->Engine().Synthesizes(), c.synthesizes) << c.name;
    if (!c.synthesizes) {
      EXPECT_EQ(MelornInitMidi(), -1) << c.name;
      // The cast gives a null pointer for any other type, so this proves that the MIDI player was
      // given the output that does nothing.
      EXPECT_NE(dynamic_cast<TNullMidiOutput*>(&MelornInstance()->MidiPlayer->Output()), nullptr)
          << c.name;
    }
    // Needed in each round, because MelornCreate answers 0 while an instance exists.
    MelornRelease();
  }
  SetAudioConfig({});
}

TEST(MelornTest, WithoutFrontEndEverythingAnswersZero) {
  // The test relies on earlier ones having released their instance; with one left over the answers
  // below would differ.
  ASSERT_EQ(MelornInstance(), nullptr);
  EXPECT_EQ(MelornRelease(), 0);
  EXPECT_EQ(MelornInitMidi(), 0);
  EXPECT_EQ(MelornPlayMusic("x.mid"), 0);
  EXPECT_EQ(MelornPlaySoundEx(nullptr, 100, 100, 50), 0);
  EXPECT_EQ(MelornGetMidiTick(), 0);

  TAudioConfig config;
  config.headless = true;
  SetAudioConfig(config);
  EXPECT_EQ(MelornCreate(), -1);
  // A second create is refused and the first instance stays in use.
  EXPECT_EQ(MelornCreate(), 0);
  EXPECT_EQ(MelornInitWave(), -1);
  // A null path and a missing file both answer 0, while cancelling an unknown sound and stopping
  // silence count as done and answer -1.
  EXPECT_EQ(MelornPlayMusic(nullptr), 0);
  EXPECT_EQ(MelornPlaySoundEx("/nonexistent/a.wav", 100, 100, 50), 0);
  EXPECT_EQ(MelornCancelSound("/nonexistent/a.wav"), -1);
  EXPECT_EQ(MelornStopMusic(), -1);
  EXPECT_EQ(MelornRelease(), -1);
  EXPECT_EQ(MelornInstance(), nullptr);
  SetAudioConfig({});
}

TEST(MelornTest, HeadlessOutputWritesOneTickPerCallTheSameEveryRun) {
  ScratchFolder folder("melorn_out");
  const std::string sound = folder.Path("bell.wav");
  testing::WriteFile(sound, EncodePcmWave(22050, 1, 16, testing::SineTone(22050, 1, 440, 0.2)));
  std::vector<std::vector<uint8_t>> runs;
  // Each run writes its own file, and the sound starts at the same tick, so the files can be
  // compared byte for byte.
  for (int run = 0; run < 2; ++run) {
    TAudioConfig config;
    config.headless = true;
    config.outputPath = folder.Path("out" + std::to_string(run) + ".wav");
    SetAudioConfig(config);
    AudioHeadlessTick();  // before the front end: silence, still one tick
    ASSERT_EQ(MelornCreate(), -1);
    MelornInitWave();
    for (int tick = 0; tick < 30; ++tick) {
      if (tick == 3) MelornPlaySoundEx(sound.c_str(), 80, 150, 30);
      AudioHeadlessTick();
    }
    MelornRelease();
    // Finishes the output file, so it has to come before the file is read and measured.
    AudioFinish();
    runs.push_back(ReadAudioFile(config.outputPath));
    // One tick before the front end and 30 after make 31, at 800 frames each 24800; soxi -s prints
    // the length in samples per channel.
    EXPECT_EQ(std::stol(RunCommand("soxi -s '" + config.outputPath + "'")), 31 * 800);
  }
  SetAudioConfig({});
  EXPECT_EQ(runs[0], runs[1]);
}

}  // namespace
}  // namespace velkor
