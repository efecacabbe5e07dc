// Movies: opening one, and one 320 × 240 picture decoded, converted and drawn into the board.
#include <benchmark/benchmark.h>

#include <string>

#include "graphics/OrvaneBoard.h"
#include "shell/MovieFile.h"
#include "shell/MoviePlayer.h"
#include "support/MovieFixtures.h"

namespace velkor {
namespace {

using testing::MovieKind;

// Times opening and playing two generated four-second clips, one of each kind. The first call
// writes both files, whichever kind it asks for, because both statics are initialised then; later
// calls only pick a path. Each benchmark fetches its path before its loop, which keeps the writing
// out of the timings.
const std::string& BenchMovie(MovieKind kind) {
  static const std::string mpeg = [] {
    std::string p = "/tmp/velkor_bench_movie.mpg";
    testing::WriteMovie(p, MovieKind::Mpeg1Mp2, 320, 240, 4.0);
    return p;
  }();
  static const std::string mjpeg = [] {
    std::string p = "/tmp/velkor_bench_movie.avi";
    testing::WriteMovie(p, MovieKind::MjpegPcm, 320, 240, 4.0);
    return p;
  }();
  return kind == MovieKind::MjpegPcm ? mjpeg : mpeg;
}

void BM_MovieOpen(benchmark::State& state) {
  const std::string& path = BenchMovie(static_cast<MovieKind>(state.range(0)));
  for (auto _ : state) {
    TMovieFile movie;
    benchmark::DoNotOptimize(movie.Open(path));
  }
}
BENCHMARK(BM_MovieOpen)
    ->Arg(static_cast<int>(MovieKind::Mpeg1Mp2))
    ->Arg(static_cast<int>(MovieKind::MjpegPcm))
    ->Unit(benchmark::kMillisecond);

// One picture a pass (30 a second): decoded with its share of sound, converted, drawn.
void BM_MoviePicture(benchmark::State& state) {
  const std::string& path = BenchMovie(static_cast<MovieKind>(state.range(0)));
  TOrvaneBoard board(320, 240);
  TMovieFile movie;
  movie.Open(path);
  int n = 0;
  for (auto _ : state) {
    // Advance takes seconds, so pass 45 asks for 1.5. When it returns false the clip is reopened
    // with the clock paused, and the next pass asks for 1/30 again.
    if (!movie.Advance(++n / 30.0)) {
      state.PauseTiming();
      movie.Open(path);
      n = 0;
      state.ResumeTiming();
    }
    StretchMovie(board, movie.Picture().data(), movie.Width(), movie.Height(), 0, 0, 320, 240);
    // Room for 1600 frames of two floats each: at 30 passes a second, 48000 frames a second.
    std::vector<float> sound(2 * 1600);
    movie.TakeSound(sound.data(), 1600);
  }
}
BENCHMARK(BM_MoviePicture)
    ->Arg(static_cast<int>(MovieKind::Mpeg1Mp2))
    ->Arg(static_cast<int>(MovieKind::MjpegPcm))
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velkor
