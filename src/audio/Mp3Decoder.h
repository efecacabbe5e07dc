// The MP3 decoder: a whole file held in memory, decoded on demand to float stereo frames.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace velkor {

class TMp3Decoder {
 public:
  // EAudioError when the bytes hold no decodable frame.
  explicit TMp3Decoder(std::vector<uint8_t> bytes);
  ~TMp3Decoder();
  TMp3Decoder(const TMp3Decoder&) = delete;
  TMp3Decoder& operator=(const TMp3Decoder&) = delete;

  int Rate() const { return rate_; }
  // Decodes up to `frames` stereo frames; fewer only at the end of the stream, 0 after it.
  int Read(float* stereo, int frames);
  void Rewind();
  // The frames one pass yields, found from the frame headers without decoding (0 when they
  // cannot be counted); leaves the stream rewound.
  int64_t CountFrames();

 private:
  struct Library;
  std::unique_ptr<Library> library_;
  int rate_ = 0;
};

}  // namespace velkor
