// A movie played into the screen board on the virtual clock: its pictures inside the rectangle,
// the screen as shown outside, the board put back after, and the ways it is skipped.
#include "shell/MoviePlayer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "shell/AssetFinder.h"
#include "shell/Errors.h"
#include "shell/Settings.h"
#include "support/AudioFixtures.h"
#include "support/MovieFixtures.h"
#include "support/ShellFixture.h"

namespace velkor {
namespace {

using testing::MovieKind;

// Gives each test its own game folder with a Movie subfolder, and a patterned board whose copy in
// shown_ is what the screen must look like again once playback ends.
class MoviePlayback : public testing::ShellFixture {
 protected:
  MoviePlayback() : folder_("movie_play") {
    std::filesystem::create_directories(folder_.Path("Movie"));
    GameDir = folder_.Path("");
    // Lookups remembered from another test's folder must not answer here, so the cache is emptied
    // on both sides.
    ClearAssetCache();
    GameDraw = draw.get();
    UseMovie = true;
    testing::FillPattern(draw->Board(), 1);
    shown_ = draw->Board();
  }
  ~MoviePlayback() override {
    GameDraw = nullptr;
    GameDir.clear();
    ClearAssetCache();
    UseMovie = true;
  }
  std::string MoviePath(const std::string& file) { return folder_.Path("Movie/" + file); }

  testing::ScratchFolder folder_;
  TOrvaneBoard shown_;
};

TEST_F(MoviePlayback, PicturesInsideTheRectangleTheScreenOutsideForSixtyTicks) {
  ASSERT_TRUE(testing::WriteMovie(MoviePath("intro.mpg"), MovieKind::Mpeg1Mp2, 64, 48, 1.0));
  // Anything but 100 would do: playback shows the board at 100 and must put this value back.
  draw->Board().Brightness = 40;
  int presents = 0;
  bool outsideKept = true, insideFull = true;
  draw->OnPresent = [&] {
    const TOrvaneBoard& b = draw->Board();
    ++presents;
    // The 64x48 picture is doubled to 128x96 at (100, 50), covering x 100 to 227 and y 50 to 145.
    // The probes sit one pixel left of its first corner and one right of its last.
    outsideKept &=
        b.Pixel(99, 50) == shown_.Pixel(99, 50) && b.Pixel(228, 145) == shown_.Pixel(228, 145);
    // Grey pictures: the three channels of a pixel agree (the pattern's do not).
    const uint16_t p = b.Pixel(150, 100);
    // Red is five bits from bit 11; green has six from bit 5, so shifting by 6 drops its lowest
    // bit and makes the two comparable. The difference of 1 allows for rounding.
    insideFull &= std::abs(((p >> 11) & 31) - ((p >> 6) & 31)) <= 1 && b.Brightness == 100;
  };
  PlayMovie("intro", 100, 50, 128, 96);
  EXPECT_EQ(LastMovie().outcome, "played");
  EXPECT_NEAR(static_cast<double>(LastMovie().ticks), 60.0, 1.0);
  EXPECT_EQ(LastMovie().frames, 30);
  EXPECT_EQ(presents, static_cast<int>(LastMovie().ticks));
  EXPECT_TRUE(outsideKept);
  EXPECT_TRUE(insideFull);
  // The screen as it was, at its brightness.
  EXPECT_EQ(draw->Board().Brightness, 40);
  EXPECT_TRUE(std::equal(shown_.Pixels(), shown_.Pixels() + 320 * 240, draw->Board().Pixels()));
}

TEST_F(MoviePlayback, RectanglesOffTheBoardDrawNothing) {
  const std::vector<uint16_t> picture(64 * 48, 0xFFFF);
  struct Row {
    int64_t left, top, width, height;
  };
  // The first left edge is ten below the 32-bit maximum, so adding the width needs the 64-bit
  // fields. The second has no width and the third ends at -400. The fourth runs from -1000000000
  // to 1147483647 and covers the board, so it alone changes pixels.
  for (Row r : {Row{2147483637, 0, 64, 48}, Row{0, 0, 0, 48}, Row{-500, -500, 100, 100},
                Row{-1000000000, -1000000000, 2147483647, 2147483647}}) {
    TOrvaneBoard board = shown_;
    StretchMovie(board, picture.data(), 64, 48, r.left, r.top, r.width, r.height);
    const bool changed = !std::equal(shown_.Pixels(), shown_.Pixels() + 320 * 240, board.Pixels());
    EXPECT_EQ(changed, r.width > 2000000) << r.left;
  }
  // Half off the left edge: the right half of the picture's columns land at 0..31.
  std::vector<uint16_t> columns(4 * 1);
  for (int x = 0; x < 4; ++x)
    columns[x] = static_cast<uint16_t>(x + 1);
  TOrvaneBoard board = shown_;
  // Each of the four columns becomes 16 pixels wide. Columns 1 and 2 fall on -32 to -1 and are
  // clipped, 3 fills 0 to 15 and 4 fills 16 to 31.
  StretchMovie(board, columns.data(), 4, 1, -32, 0, 64, 1);
  EXPECT_EQ(board.Pixel(0, 0), 3);
  EXPECT_EQ(board.Pixel(31, 0), 4);
  EXPECT_EQ(board.Pixel(32, 0), shown_.Pixel(32, 0));
}

TEST_F(MoviePlayback, MissingBadOrSwitchedOffMoviesSpendNoTick) {
  std::vector<uint8_t> noise(5000, 0x5A);
  testing::WriteFile(MoviePath("noise.avi"), noise);
  ASSERT_TRUE(testing::WriteMovie(MoviePath("intro.mpg"), MovieKind::Mpeg1Only, 64, 48, 1.0));
  struct Row {
    std::string name;
    bool use;
    std::string outcome;
  };
  // The intro file is a good movie, so only the switch can stop it.
  for (const Row& row : {Row{"absent", true, "failed"}, Row{"noise", true, "failed"},
                         Row{"intro", false, "skipped"}}) {
    UseMovie = row.use;
    int presents = 0;
    draw->OnPresent = [&] { ++presents; };
    ::testing::internal::CaptureStderr();
    PlayMovie(row.name, 0, 0, 320, 240);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(LastMovie().outcome, row.outcome) << row.name;
    EXPECT_EQ(presents, 0) << row.name;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(row.name), std::string::npos) << err;
  }
}

TEST_F(MoviePlayback, AResetMidMovieLeavesTheScreenAsItWas) {
  // Two seconds make about 120 ticks, so the twentieth presentation is well inside the movie. The
  // reset leaves PlayMovie as an exception, and the board must be put back on that path too.
  ASSERT_TRUE(testing::WriteMovie(MoviePath("intro.mpg"), MovieKind::Mpeg1Only, 64, 48, 2.0));
  int presents = 0;
  draw->OnPresent = [&] {
    // What F12 does inside a frame wait of the main loop.
    if (++presents == 20) GameDraw->RequestReset();
  };
  EXPECT_THROW(PlayMovie("intro", 0, 0, 320, 240), EOrvaneDrawReset);
  EXPECT_TRUE(std::equal(shown_.Pixels(), shown_.Pixels() + 320 * 240, draw->Board().Pixels()));
}

}  // namespace
}  // namespace velkor
