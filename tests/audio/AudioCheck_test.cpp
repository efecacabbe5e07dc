/*
 * Checks the two file checks, one for music and one for sounds, against small files written to a
 * scratch folder. One table gives the expected answer of both for each file, and one loop runs
 * them all.
 */
#include "audio/AudioCheck.h"

#include <gtest/gtest.h>

#include "audio/MidiWriter.h"
#include "audio/WaveWriter.h"
#include "support/AudioFixtures.h"

namespace velkor {
namespace {

TEST(AudioCheckTest, ParsesAsThePlayersWould) {
  testing::ScratchFolder folder("check");
  TMidiWriter writer(480);
  writer.NoteOn(writer.AddTrack(), 0, 0, 60, 100);
  writer.Save(folder.Path("good.mid"));
  testing::WriteFile(folder.Path("good.wav"), EncodePcmWave(8000, 1, 16, {1, 2, 3}));
  // This and the three files after it are refused by both checks: a MIDI header with no track
  // following, a wave header with no chunks, a hundred zero bytes as an MP3, and the bare
  // four-letter Ogg tag.
  testing::WriteFile(folder.Path("silent.mid"), {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 0, 1, 0});
  testing::WriteFile(folder.Path("bad.wav"), {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'});
  testing::WriteFile(folder.Path("bad.mp3"), std::vector<uint8_t>(100, 0));
  testing::WriteFile(folder.Path("text.ogg"), {'O', 'g', 'g', 'S'});
  struct Case {
    const char* file;
    bool music, sound;
  };
  // A MIDI file is good as music but not as a sound, while a wave file serves as both.
  for (const Case& c : {Case{"good.mid", true, false}, Case{"good.wav", true, true},
                        Case{"silent.mid", false, false}, Case{"bad.wav", false, false},
                        Case{"bad.mp3", false, false}, Case{"text.ogg", false, false},
                        Case{"missing.wav", false, false}}) {
    const TAudioCheck music = CheckMusicFile(folder.Path(c.file));
    EXPECT_EQ(music.ok, c.music) << c.file << ": " << music.reason;
    // The reason is empty exactly when the check passes, so a caller can show it for any failure.
    EXPECT_EQ(music.reason.empty(), c.music) << c.file;
    EXPECT_EQ(CheckSoundFile(folder.Path(c.file)).ok, c.sound) << c.file;
  }
  EXPECT_EQ(CheckMusicFile(folder.Path("missing.wav")).reason, "missing");
}

}  // namespace
}  // namespace velkor
