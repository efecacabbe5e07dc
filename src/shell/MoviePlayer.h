// Playing a movie in a rectangle of the screen board, one tick per pass of the frame loop, its
// sound one more source of the mixer; and what the last movie did, for the state dump.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/OrvaneBoard.h"

namespace velkor {

struct TMovieRecord {
  std::string name, path;
  int64_t left = 0, top = 0, width = 0, height = 0;
  std::string outcome;  // empty before the first movie; played, skipped or failed
  std::string reason;
  int frames = 0;      // pictures shown
  uint64_t ticks = 0;  // loop passes spent
};

// Off (--skip-movies): movies are neither opened nor waited for.
extern bool UseMovie;
const TMovieRecord& LastMovie();
void ClearMovieRecord();

// The picture (width × height RGB565) stretched nearest-neighbour into the rectangle, clipped
// to the board; the rectangle's edges are counted in 64 bits, so none overflows.
void StretchMovie(TOrvaneBoard& board, const uint16_t* pixels, int width, int height, int64_t left,
                  int64_t top, int64_t destWidth, int64_t destHeight);

// Plays the movie asset `name` until its pictures and sound are used up. Outside the rectangle
// the picture as shown stays, inside is at full brightness; both come back after. A missing or
// undecodable movie is skipped with one standard-error line.
void PlayMovie(const std::string& name, int64_t left, int64_t top, int64_t width, int64_t height);

}  // namespace velkor
