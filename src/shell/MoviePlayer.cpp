/*
 * Plays a movie inside the caller's rectangle by running its own frame loop until pictures and
 * sound are over. PlayMovie finds and opens the file, then on each pass advances it to the tick's
 * time, redraws the saved board with the picture stretched on top, presents it and waits for the
 * frame. TPlayback saves the board and hooks the sound into the mixer, and its destructor undoes
 * both. Movie and sound queue are shared with the mixer's thread, so they are touched under the
 * engine lock while the source is attached.
 */
#include "shell/MoviePlayer.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "audio/AudioEngine.h"
#include "audio/AudioMelorn.h"
#include "audio/Melorn.h"
#include "shell/AssetFinder.h"
#include "shell/MovieFile.h"
#include "shell/OrvaneDraw.h"

namespace velkor {

bool UseMovie = true;

namespace {

TMovieRecord record;
constexpr double kTicksPerSecond = 60.0;
// Once the pictures are over, the sound gets at most this many more ticks to play out.
constexpr int kSoundTailTicks = 120;

// The movie's sound as the mixer hears it; the mixer's thread takes it under the engine lock.
class TMovieSound : public TAudioSource {
 public:
  explicit TMovieSound(TMovieFile& movie) : movie_(movie) {}
  // Adds to what other sources have already mixed. When the queue runs short, the remaining
  // samples are left alone, so the movie is simply silent there.
  void Mix(float* stereo, int frames) override {
    buffer_.resize(static_cast<size_t>(frames) * 2);
    const size_t got = movie_.TakeSound(buffer_.data(), static_cast<size_t>(frames));
    for (size_t i = 0; i < got * 2; ++i)
      stereo[i] += buffer_[i];
  }
  // Takes and discards the same amount Mix would, so the sound keeps its pace while it is not
  // heard.
  void Skip(int frames) override {
    buffer_.resize(static_cast<size_t>(frames) * 2);
    movie_.TakeSound(buffer_.data(), static_cast<size_t>(frames));
  }

 private:
  TMovieFile& movie_;
  std::vector<float> buffer_;
};

TAudioEngine* Engine() {
  TAudioMelorn* melorn = MelornInstance();
  return melorn ? &melorn->Engine() : nullptr;
}

// Puts the board and the mixer back however playback ends (its end, a reset, closing).
class TPlayback {
 public:
  // The board is copied before the first picture is drawn. The movie must outlive this object, as
  // the sound source keeps a reference to it.
  TPlayback(TOrvaneBoard& board, TMovieFile& movie)
      : board_(board), shown_(board), brightness_(board.Brightness), sound_(movie) {
    engine_ = movie.HasSound() ? Engine() : nullptr;
    if (engine_) {
      TAudioEngine::Guard lock(*engine_);
      engine_->AddSource(&sound_);
    }
  }
  // Runs also when WaitFrame throws for a reset or for closing. The source leaves the mixer under
  // the lock before sound_ is destroyed, so the mixer's thread cannot call into a dead object.
  ~TPlayback() {
    if (engine_) {
      TAudioEngine::Guard lock(*engine_);
      engine_->RemoveSource(&sound_);
    }
    board_.CopyFrom(shown_);
    board_.Brightness = brightness_;
    if (GameDraw) GameDraw->ResetFrameClock();
  }
  TPlayback(const TPlayback&) = delete;
  TPlayback& operator=(const TPlayback&) = delete;
  const TOrvaneBoard& Shown() const { return shown_; }
  TAudioEngine* Mixer() const { return engine_; }

 private:
  TOrvaneBoard& board_;
  TOrvaneBoard shown_;
  int brightness_;
  TMovieSound sound_;
  TAudioEngine* engine_ = nullptr;
};

void Refuse(const std::string& outcome, const std::string& reason) {
  record.outcome = outcome;
  record.reason = reason;
  std::fprintf(stderr, "velkor: movie \"%s\" %s: %s\n", record.name.c_str(), outcome.c_str(),
               reason.c_str());
}

}  // namespace

const TMovieRecord& LastMovie() {
  return record;
}

void ClearMovieRecord() {
  record = TMovieRecord();
}

void StretchMovie(TOrvaneBoard& board, const uint16_t* pixels, int width, int height, int64_t left,
                  int64_t top, int64_t destWidth, int64_t destHeight) {
  if (width <= 0 || height <= 0 || destWidth <= 0 || destHeight <= 0) return;
  const int64_t x0 = std::max<int64_t>(left, 0), y0 = std::max<int64_t>(top, 0);
  const int64_t x1 = std::min<int64_t>(left + destWidth, board.Width());
  const int64_t y1 = std::min<int64_t>(top + destHeight, board.Height());
  for (int64_t y = y0; y < y1; ++y) {
    // Scales by integer division, rounding down: 320 columns stretched to 640 map offsets 2 and 3
    // to source column 1. Offsets count from the unclipped edge, so with left = -10 the first
    // visible column shows source column 5.
    const int64_t sy = (y - top) * height / destHeight;
    const uint16_t* from = pixels + sy * width;
    uint16_t* to = board.ScanLine(static_cast<int>(y));
    for (int64_t x = x0; x < x1; ++x)
      to[x] = from[(x - left) * width / destWidth];
  }
}

void PlayMovie(const std::string& name, int64_t left, int64_t top, int64_t width, int64_t height) {
  record = TMovieRecord();
  record.name = name;
  record.left = left;
  record.top = top;
  record.width = width;
  record.height = height;
  if (!UseMovie) {
    Refuse("skipped", "movies are off (--skip-movies)");
    return;
  }
  record.path = FindAssetFile(name, "Movie", AssetKind::Movie);
  if (record.path.empty()) {
    Refuse("failed", "file not found");
    return;
  }
  TMovieFile movie;
  if (!movie.Open(record.path)) {
    Refuse("failed", movie.Error());
    return;
  }
  if (!GameDraw) {
    Refuse("failed", "no screen to play on");
    return;
  }
  TOrvaneBoard& board = GameDraw->Board();
  // Declared after movie, so it is destroyed first and detaches the sound while the movie still
  // exists.
  TPlayback playback(board, movie);
  record.outcome = "played";
  int tail = 0;
  // Movie time comes from the pass count, not from a clock: tick 30 is 0.5 s.
  for (uint64_t tick = 0;; ++tick) {
    bool more;
    size_t queued;
    {
      // The mixer's thread takes the sound that Advance queues.
      TAudioEngine* mixer = playback.Mixer();
      // The lock is let go before the frame wait, so the mixer is held up only while packets are
      // decoded.
      if (mixer) {
        TAudioEngine::Guard lock(*mixer);
        more = movie.Advance(static_cast<double>(tick) / kTicksPerSecond);
        queued = movie.SoundQueued();
      } else {
        more = movie.Advance(static_cast<double>(tick) / kTicksPerSecond);
        // Without a mixer nothing drains the queue, so it counts as empty and the movie ends with
        // its pictures.
        queued = 0;
      }
    }
    record.ticks = tick;
    record.frames = movie.PicturesShown();
    // Leftover sound plays on over the last picture; tail grows only while some is queued, and the
    // 121st such pass ends the loop.
    if (!more && (queued == 0 || ++tail > kSoundTailTicks)) break;
    // Starts from the saved picture each pass, so the area around the rectangle stays as it was.
    board.CopyFrom(playback.Shown());
    board.Brightness = 100;
    StretchMovie(board, movie.Picture().data(), movie.Width(), movie.Height(), left, top, width,
                 height);
    GameDraw->PresentFrame();
    GameDraw->WaitFrame();
  }
}

}  // namespace velkor
