// Bytes as a movie file: opened as the runtime opens movies and played for up to 600 ticks
// (ten seconds), the sound taken as the mixer takes it. No input may crash, hang or make one
// tick read more than its packet bound.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSeeds.h"
#include "shell/MovieFile.h"

namespace {

std::string ScratchPath() {
  return "/tmp/velkor_fuzz_movie_" + std::to_string(getpid());
}

// An MPEG programme stream: pack header, then a video packet holding a 64 × 48 sequence
// header and the start of a picture.
std::vector<uint8_t> MpegSeed() {
  std::vector<uint8_t> s{0x00, 0x00, 0x01, 0xBA, 0x21, 0x00, 0x01, 0x00, 0x01, 0x80, 0x1B, 0x91};
  const std::vector<uint8_t> sequence{0x00, 0x00, 0x01, 0xB3, 0x04, 0x00, 0x30, 0x13,
                                      0xFF, 0xFF, 0xE0, 0x18, 0x00, 0x00, 0x01, 0xB8,
                                      0x00, 0x08, 0x00, 0x40, 0x00, 0x00, 0x01, 0x00,
                                      0x00, 0x0F, 0xFF, 0xF8, 0x00, 0x00, 0x01, 0x01};
  s.insert(s.end(),
           {0x00, 0x00, 0x01, 0xE0, 0x00, static_cast<uint8_t>(sequence.size() + 1), 0x0F});
  s.insert(s.end(), sequence.begin(), sequence.end());
  s.insert(s.end(), {0x00, 0x00, 0x01, 0xB9});
  return s;
}

std::vector<uint8_t> AviSeed() {
  std::vector<uint8_t> s{'R', 'I', 'F', 'F', 0x40, 0,    0,    0, 'A', 'V', 'I',
                         ' ', 'L', 'I', 'S', 'T',  0x34, 0,    0, 0,   'h', 'd',
                         'r', 'l', 'a', 'v', 'i',  'h',  0x28, 0, 0,   0};
  s.resize(s.size() + 0x28, 0);
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  velkor::fuzz::WriteSeedsIfEmpty(argc, argv, {{"seq.mpg", MpegSeed()}, {"head.avi", AviSeed()}});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = ScratchPath();
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  } else {
    return 0;
  }
  velkor::TMovieFile movie;
  if (movie.Open(path)) {
    std::vector<float> sound(2 * 800);
    for (int tick = 0; tick < 600; ++tick) {
      const bool more = movie.Advance(tick / 60.0);
      if (movie.PacketsLastAdvance() > velkor::TMovieFile::kPacketsPerAdvance) std::abort();
      if (movie.Picture().size() !=
          static_cast<size_t>(movie.Width()) * static_cast<size_t>(movie.Height()))
        std::abort();
      movie.TakeSound(sound.data(), 800);
      if (!more) break;
    }
  }
  std::remove(path.c_str());
  return 0;
}
