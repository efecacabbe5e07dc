/*
 * Feeds a caller's buffer through zlib in pieces its counters can hold and collects output on
 * request. Input position and the end-of-stream flag persist, so successive calls continue where
 * the last one stopped.
 */
#include "graphics/Inflater.h"

#include <algorithm>
#include <limits>

#include "graphics/ImageErrors.h"

namespace velkor {

namespace {
// The stream's byte counts are uInt, which can be narrower than size_t.
constexpr size_t kMaxChunk = std::numeric_limits<uInt>::max();
}

TInflater::TInflater() {
  if (inflateInit(&stream_) != Z_OK) throw EImageError("Zlib Error");
}

TInflater::~TInflater() {
  inflateEnd(&stream_);
}

// Only the pointer is kept, so the data must outlive the inflating.
void TInflater::SetInput(const uint8_t* data, size_t size) {
  stream_.next_in = const_cast<Bytef*>(data);
  stream_.avail_in = static_cast<uInt>(std::min(size, kMaxChunk));
  leftover_ = size - stream_.avail_in;
}

size_t TInflater::Inflate(uint8_t* out, size_t size) {
  size_t written = 0;
  while (written < size && !finished_) {
    // Just the count needs refilling: zlib has already advanced next_in to the first unread byte.
    if (stream_.avail_in == 0 && leftover_ > 0) {
      const size_t take = std::min(leftover_, kMaxChunk);
      stream_.avail_in = static_cast<uInt>(take);
      leftover_ -= take;
    }
    const size_t want = std::min(size - written, kMaxChunk);
    stream_.next_out = out + written;
    stream_.avail_out = static_cast<uInt>(want);
    const int result = inflate(&stream_, Z_NO_FLUSH);
    const size_t produced = want - stream_.avail_out;
    written += produced;
    if (result == Z_STREAM_END) {
      // From here on, further calls write nothing and return 0.
      finished_ = true;
    } else if (result == Z_BUF_ERROR) {
      // No progress possible: the input is used up (a truncated stream, or the rest of it is
      // still to come).
      break;
    } else if (result != Z_OK) {
      throw EImageError("Zlib Error");
    } else if (produced == 0 && stream_.avail_in == 0 && leftover_ == 0) {
      break;
    }
  }
  return written;
}

}  // namespace velkor
