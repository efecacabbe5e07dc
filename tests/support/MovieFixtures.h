// Movie files for the movie tests, encoded at test time: a picture that changes colour every
// frame (frame n filled with grey level 4n) and, when asked, a 440 Hz tone.
#pragma once

#include <string>

namespace velkor::testing {

enum class MovieKind {
  Mpeg1Mp2,   // MPEG-1 pictures with an MP2 tone in an MPEG programme stream
  MjpegPcm,   // motion JPEG with 16-bit PCM in an AVI file
  Mpeg1Only,  // MPEG-1 pictures, no sound
};

// Writes `seconds` of 30 pictures a second at width × height; false when an encoder is missing.
bool WriteMovie(const std::string& path, MovieKind kind, int width, int height, double seconds);

}  // namespace velkor::testing
