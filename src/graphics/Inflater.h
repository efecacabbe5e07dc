// TInflater: a zlib inflate stream for the image readers. A stream that simply runs out of input
// is not an error (the image keeps zeros where data is missing); data, stream, memory and
// dictionary errors are "Zlib Error".
#pragma once

#include <zlib.h>

#include <cstddef>
#include <cstdint>

namespace velkor {

class TInflater {
 public:
  TInflater();
  ~TInflater();
  TInflater(const TInflater&) = delete;
  TInflater& operator=(const TInflater&) = delete;

  void SetInput(const uint8_t* data, size_t size);
  size_t InputLeft() const { return leftover_ + stream_.avail_in; }
  bool Finished() const { return finished_; }
  // Inflates into out until it is full, the input is used up or the stream ends; returns the
  // number of bytes written.
  size_t Inflate(uint8_t* out, size_t size);

 private:
  z_stream stream_{};
  size_t leftover_ = 0;  // input beyond what one zlib call can take
  bool finished_ = false;
};

}  // namespace velkor
