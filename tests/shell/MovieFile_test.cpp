// Movies decoded as the runtime plays them: pictures at their times, the tone resampled to the
// mixer's rate, and files that are missing, cut off or not movies at all refused or ended
// cleanly.
#include "shell/MovieFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>

#include "support/AudioFixtures.h"
#include "support/MovieFixtures.h"

namespace velkor {
namespace {

using testing::MovieKind;
using testing::ScratchFolder;
using testing::WriteMovie;

// Plays the movie on a 60-tick clock to its end; the ticks it took.
int PlayTicks(TMovieFile& movie, int limit = 6000) {
  int tick = 0;
  while (movie.Advance(tick / 60.0) && tick < limit)
    ++tick;
  return tick;
}

TEST(MovieFile, OneSecondOfMpegPlaysSixtyTicksWithItsTone) {
  ScratchFolder folder("movie_mpeg");
  const std::string path = folder.Path("intro.mpg");
  ASSERT_TRUE(WriteMovie(path, MovieKind::Mpeg1Mp2, 64, 48, 1.0));
  TMovieFile movie;
  ASSERT_TRUE(movie.Open(path)) << movie.Error();
  EXPECT_EQ(movie.Width(), 64);
  EXPECT_EQ(movie.Height(), 48);
  EXPECT_TRUE(movie.HasSound());
  ASSERT_EQ(movie.Picture().size(), 64u * 48u);
  const int ticks = PlayTicks(movie);
  EXPECT_NEAR(ticks, 60, 2);
  EXPECT_EQ(movie.PicturesShown(), 30);
  // 1 s at 48 000 Hz, give or take the encoder's last partial frame and its delay.
  EXPECT_NEAR(static_cast<double>(movie.SoundDecoded()), 48000.0, 2500.0);
  // The tone: 440 crossings of zero upward in a second, near enough.
  std::vector<float> stereo(movie.SoundQueued() * 2);
  const size_t frames = movie.TakeSound(stereo.data(), movie.SoundQueued());
  int rising = 0;
  for (size_t i = 4800; i + 1 < frames; ++i)
    if (stereo[2 * i] < 0 && stereo[2 * (i + 1)] >= 0) ++rising;
  const double seconds = static_cast<double>(frames - 4800) / 48000.0;
  EXPECT_NEAR(rising / seconds, 440.0, 15.0);
  EXPECT_EQ(movie.SoundQueued(), 0u);
}

TEST(MovieFile, PicturesFollowTheirTimes) {
  ScratchFolder folder("movie_mjpeg");
  const std::string path = folder.Path("intro.avi");
  ASSERT_TRUE(WriteMovie(path, MovieKind::MjpegPcm, 64, 48, 1.0));
  TMovieFile movie;
  ASSERT_TRUE(movie.Open(path)) << movie.Error();
  // Frame n is grey 16 + 4n: at 0.5 s the fifteenth picture (n = 15) is on screen.
  movie.Advance(0.5);
  EXPECT_NEAR(movie.PictureTime(), 0.5, 0.001);
  const uint16_t pixel = movie.Picture()[64 * 24 + 32];
  const int green = (pixel >> 5) & 63;  // 6 bits of the grey level
  EXPECT_NEAR(green, (16 + 4 * 15 - 16) * 255 / 219 / 4, 2);
  EXPECT_NEAR(PlayTicks(movie), 60, 2);
}

TEST(MovieFile, ASilentMovieEndsWithItsPictures) {
  ScratchFolder folder("movie_silent");
  const std::string path = folder.Path("quiet.mpg");
  ASSERT_TRUE(WriteMovie(path, MovieKind::Mpeg1Only, 320, 240, 2.0));
  TMovieFile movie;
  ASSERT_TRUE(movie.Open(path)) << movie.Error();
  EXPECT_FALSE(movie.HasSound());
  EXPECT_NEAR(PlayTicks(movie), 120, 2);
  EXPECT_EQ(movie.PicturesShown(), 60);
}

TEST(MovieFile, BadFilesAreRefusedWithTheirReason) {
  ScratchFolder folder("movie_bad");
  std::vector<uint8_t> noise(20000);
  std::mt19937 random(7);
  for (uint8_t& b : noise)
    b = static_cast<uint8_t>(random());
  testing::WriteFile(folder.Path("noise.avi"), noise);
  // A header that says AVI and holds nothing else.
  testing::WriteFile(folder.Path("empty.avi"),
                     {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '});
  struct Row {
    std::string file, reason;
  };
  for (const Row& row :
       {Row{"missing.mpg", "file not found"}, Row{"noise.avi", "not a movie this runtime reads"},
        Row{"empty.avi", ""}}) {
    TMovieFile movie;
    EXPECT_FALSE(movie.Open(folder.Path(row.file))) << row.file;
    EXPECT_FALSE(movie.Error().empty()) << row.file;
    if (!row.reason.empty()) {
      EXPECT_EQ(movie.Error(), row.reason) << row.file;
    }
    EXPECT_FALSE(movie.Advance(1.0));
  }
}

TEST(MovieFile, ACutOffFilePlaysWhatItHolds) {
  ScratchFolder folder("movie_cut");
  const std::string path = folder.Path("cut.avi");
  ASSERT_TRUE(WriteMovie(path, MovieKind::MjpegPcm, 64, 48, 2.0));
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  bytes.resize(bytes.size() * 6 / 10);
  testing::WriteFile(path, bytes);
  TMovieFile movie;
  ASSERT_TRUE(movie.Open(path)) << movie.Error();
  const int ticks = PlayTicks(movie);
  EXPECT_GT(movie.PicturesShown(), 10);
  EXPECT_LT(movie.PicturesShown(), 60);
  EXPECT_LT(ticks, 120);
}

}  // namespace
}  // namespace velkor
