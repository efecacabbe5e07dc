#include "audio/Mp3Decoder.h"

#include <mpg123.h>
#include <sys/types.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "audio/AudioFile.h"

namespace velkor {

struct TMp3Decoder::Library {
  std::vector<uint8_t> bytes;
  size_t position = 0;
  mpg123_handle* handle = nullptr;
  bool ended = false;

  static ssize_t ReadMemory(void* self, void* out, size_t count) {
    auto* lib = static_cast<Library*>(self);
    const size_t n = std::min(count, lib->bytes.size() - lib->position);
    // An empty file has no buffer at all, and memcpy wants one even for no bytes.
    if (n == 0) return 0;
    std::memcpy(out, lib->bytes.data() + lib->position, n);
    lib->position += n;
    return static_cast<ssize_t>(n);
  }
  static off_t SeekMemory(void* self, off_t offset, int whence) {
    auto* lib = static_cast<Library*>(self);
    const off_t size = static_cast<off_t>(lib->bytes.size());
    off_t target = whence == SEEK_SET   ? offset
                   : whence == SEEK_CUR ? static_cast<off_t>(lib->position) + offset
                                        : size + offset;
    if (target < 0 || target > size) return -1;
    lib->position = static_cast<size_t>(target);
    return target;
  }
};

TMp3Decoder::TMp3Decoder(std::vector<uint8_t> bytes) : library_(std::make_unique<Library>()) {
  static std::once_flag init;
  std::call_once(init, [] { mpg123_init(); });
  library_->bytes = std::move(bytes);
  int error = 0;
  // The portable decoder: the same file gives the same samples on every processor.
  mpg123_handle* h = mpg123_new("generic", &error);
  if (h == nullptr) h = mpg123_new(nullptr, &error);
  if (h == nullptr) throw EAudioError("Cannot create the MP3 decoder");
  library_->handle = h;
  mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  mpg123_format_none(h);
  const long* rates = nullptr;
  size_t count = 0;
  mpg123_rates(&rates, &count);
  for (size_t i = 0; i < count; ++i)
    mpg123_format(h, rates[i], MPG123_STEREO, MPG123_ENC_FLOAT_32);
  long rate = 0;
  int channels = 0, encoding = 0;
  if (mpg123_replace_reader_handle(h, &Library::ReadMemory, &Library::SeekMemory, nullptr) !=
          MPG123_OK ||
      mpg123_open_handle(h, library_.get()) != MPG123_OK ||
      mpg123_getformat(h, &rate, &channels, &encoding) != MPG123_OK || rate <= 0) {
    mpg123_delete(h);
    throw EAudioError("No MP3 frames");
  }
  rate_ = static_cast<int>(rate);
  // A stream that yields no sample at all is refused here, so that looping it cannot spin.
  float probe[2 * 64];
  if (Read(probe, 64) == 0) {
    mpg123_delete(h);
    throw EAudioError("No MP3 frames");
  }
  Rewind();
}

TMp3Decoder::~TMp3Decoder() {
  mpg123_close(library_->handle);
  mpg123_delete(library_->handle);
}

int TMp3Decoder::Read(float* stereo, int frames) {
  int done = 0;
  // Each pass decodes at least one frame or ends; a bounded number of passes guards against a
  // decoder that keeps reporting progress without output.
  for (int pass = 0; done < frames && !library_->ended && pass < 64; ++pass) {
    size_t bytes = 0;
    const int result =
        mpg123_read(library_->handle, reinterpret_cast<unsigned char*>(stereo + 2 * done),
                    static_cast<size_t>(frames - done) * 2 * sizeof(float), &bytes);
    done += static_cast<int>(bytes / (2 * sizeof(float)));
    if (result == MPG123_NEW_FORMAT) {
      long rate = 0;
      int channels = 0, encoding = 0;
      if (mpg123_getformat(library_->handle, &rate, &channels, &encoding) == MPG123_OK && rate > 0)
        rate_ = static_cast<int>(rate);
    } else if (result != MPG123_OK) {
      library_->ended = true;
    }
  }
  return done;
}

int64_t TMp3Decoder::CountFrames() {
  int64_t frames = 0;
  if (mpg123_scan(library_->handle) == MPG123_OK) {
    const off_t length = mpg123_length(library_->handle);
    if (length > 0) frames = static_cast<int64_t>(length);
  }
  Rewind();
  return frames;
}

void TMp3Decoder::Rewind() {
  mpg123_seek(library_->handle, 0, SEEK_SET);
  library_->ended = false;
}

}  // namespace velkor
