/*
 * Opens a movie with FFmpeg's libraries, decodes it packet by packet and keeps pictures and sound
 * in queues until the player asks for them. Open has to succeed first: it sets up the decoders in
 * TState and reads as far as the first picture. Advance then pulls packets through ReadPacket,
 * which hands them to the decoders and collects the output in pending_ and sound_. Advance makes
 * due pictures current, while TakeSound empties the sound queue. Nothing here locks, so a caller
 * that takes sound on another thread must guard both calls itself.
 */
#include "shell/MovieFile.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace velkor {
namespace {

// Pixels the scaler may write beyond the last one of a picture (its widest vector stores).
constexpr size_t kScalerSlack = 64;

// The container kinds movies come in; anything else is not opened at all.
constexpr const char* kFormats = "avi,mpeg,mpegts,mpegvideo";
// Packets read while looking for the first picture before the file counts as undecodable.
constexpr int kFirstPicturePackets = 4096;

// The library's own messages: errors only, one line per movie at most.
std::atomic<bool> logLineUsed{false};

// The first error takes the one slot through exchange, and later ones are dropped until Open
// clears the flag. The level is tested first, so a mere warning does not use the slot up.
void LogCallback(void*, int level, const char* format, va_list args) {
  if (level > AV_LOG_ERROR || logLineUsed.exchange(true)) return;
  char line[256];
  std::vsnprintf(line, sizeof line, format, args);
  std::string text(line);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
    text.pop_back();
  std::fprintf(stderr, "velkor: movie decoder: %s\n", text.c_str());
}

}  // namespace

// What the libraries allocate for one movie. Fields not reached yet stay null and the free calls
// accept null, so Open can give up at any point and still release what it holds.
struct TMovieFile::TState {
  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  int videoStream = -1, audioStream = -1;
  SwsContext* scaler = nullptr;
  SwrContext* resampler = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  // Seconds per timestamp unit of the picture stream: with a time base of 1/25, timestamp 50 is
  // 2.0 s.
  double videoBase = 0;
  // Time of the first stamped picture, subtracted from the stamped ones so that playback starts at
  // 0 whatever the file's first timestamp is.
  double origin = 0;
  bool originSet = false;

  ~TState() {
    sws_freeContext(scaler);
    swr_free(&resampler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    avformat_close_input(&format);
  }
};

// Defined here because unique_ptr needs the complete TState to delete it.
TMovieFile::TMovieFile() = default;
TMovieFile::~TMovieFile() = default;

// Dropping the state makes a later Advance return false at once instead of touching half-opened
// decoders; the reason stays for Error().
void TMovieFile::Fail(const std::string& reason) {
  error_ = reason;
  state_.reset();
}

namespace {
// Gives an opened decoder that the caller must free, or null when the codec is unknown or refuses
// the stream's parameters.
AVCodecContext* OpenDecoder(AVStream* stream) {
  const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
  if (!codec) return nullptr;
  AVCodecContext* context = avcodec_alloc_context3(codec);
  if (!context) return nullptr;
  context->thread_count = 1;
  if (avcodec_parameters_to_context(context, stream->codecpar) < 0 ||
      avcodec_open2(context, codec, nullptr) < 0) {
    avcodec_free_context(&context);
    return nullptr;
  }
  return context;
}
}  // namespace

bool TMovieFile::Open(const std::string& path) {
  // The static initialiser runs once per process, because the log settings are global to the
  // library.
  static const bool logInstalled = [] {
    av_log_set_level(AV_LOG_ERROR);
    av_log_set_callback(LogCallback);
    return true;
  }();
  (void)logInstalled;
  logLineUsed = false;
  // Replacing the state frees the previous movie, so one object can open several in turn.
  state_ = std::make_unique<TState>();
  error_.clear();
  width_ = height_ = 0;
  hasSound_ = ended_ = false;
  picture_.clear();
  pictureTime_ = lastTime_ = -1;
  picturesShown_ = packetsLastAdvance_ = 0;
  pending_.clear();
  sound_.clear();
  soundDecoded_ = 0;
  TState& s = *state_;

  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  av_dict_set(&options, "format_whitelist", kFormats, 0);
  const int opened = avformat_open_input(&s.format, path.c_str(), nullptr, &options);
  // Options the library did not use are left in the dictionary, which the caller has to free.
  av_dict_free(&options);
  if (opened < 0) {
    s.format = nullptr;
    Fail(opened == AVERROR(ENOENT) ? "file not found" : "not a movie this runtime reads");
    return false;
  }
  if (avformat_find_stream_info(s.format, nullptr) < 0) {
    Fail("no stream information");
    return false;
  }
  s.videoStream = av_find_best_stream(s.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (s.videoStream < 0) {
    Fail("no picture stream");
    return false;
  }
  AVStream* vs = s.format->streams[s.videoStream];
  const int w = vs->codecpar->width, h = vs->codecpar->height;
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
    Fail("picture size " + std::to_string(w) + " x " + std::to_string(h) + " out of range");
    return false;
  }
  s.video = OpenDecoder(vs);
  if (!s.video) {
    Fail("no decoder for its pictures");
    return false;
  }
  width_ = w;
  height_ = h;
  s.videoBase = av_q2d(vs->time_base);
  const AVRational rate = av_guess_frame_rate(s.format, vs, nullptr);
  // 25 pictures a second give 0.04 s, the step for pictures without a timestamp. The clamp keeps
  // an odd rate from making that step almost nothing or many seconds.
  if (rate.num > 0 && rate.den > 0) frameSeconds_ = std::clamp(av_q2d(av_inv_q(rate)), 0.001, 1.0);

  s.audioStream = av_find_best_stream(s.format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (s.audioStream >= 0) {
    s.audio = OpenDecoder(s.format->streams[s.audioStream]);
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    if (s.audio && s.audio->sample_rate > 0 &&
        swr_alloc_set_opts2(&s.resampler, &stereo, AV_SAMPLE_FMT_FLT, kSoundRate,
                            &s.audio->ch_layout, s.audio->sample_fmt, s.audio->sample_rate, 0,
                            nullptr) == 0 &&
        swr_init(s.resampler) == 0) {
      hasSound_ = true;
    } else {
      // A sound the decoder cannot read leaves a silent movie, not a failed one.
      avcodec_free_context(&s.audio);
      swr_free(&s.resampler);
      s.audioStream = -1;
    }
  }
  s.packet = av_packet_alloc();
  s.frame = av_frame_alloc();
  if (!s.packet || !s.frame) {
    Fail("out of memory");
    return false;
  }
  // Sound packets may come before the first picture, so several reads can be needed; what they
  // decode to waits in sound_.
  for (int i = 0; i < kFirstPicturePackets && pending_.empty() && !ended_; ++i)
    ReadPacket();
  if (pending_.empty()) {
    Fail("no picture could be decoded");
    return false;
  }
  Advance(0);
  return true;
}

// Handles one packet. At the end of the data a null packet switches each decoder to draining, its
// last output is collected and false is returned; Open and Advance test ended_ before they call
// again.
bool TMovieFile::ReadPacket() {
  TState& s = *state_;
  const int read = av_read_frame(s.format, s.packet);
  if (read < 0) {
    // The data's end (or a cut-off file): the decoders give what they still hold.
    avcodec_send_packet(s.video, nullptr);
    TakeVideoFrames();
    if (s.audio) {
      avcodec_send_packet(s.audio, nullptr);
      TakeAudioFrames();
    }
    ended_ = true;
    return false;
  }
  if (s.packet->stream_index == s.videoStream) {
    // A damaged packet is dropped; the pictures already inside the decoder still come.
    avcodec_send_packet(s.video, s.packet);
    TakeVideoFrames();
  } else if (s.packet->stream_index == s.audioStream && s.audio) {
    avcodec_send_packet(s.audio, s.packet);
    TakeAudioFrames();
  }
  // Each packet read holds a reference, also one from a stream that is not decoded, so it is
  // released whichever branch ran.
  av_packet_unref(s.packet);
  return true;
}

// One packet may yield no picture or several, so this takes frames until the decoder wants more
// input or is drained.
void TMovieFile::TakeVideoFrames() {
  TState& s = *state_;
  while (avcodec_receive_frame(s.video, s.frame) >= 0) {
    AVFrame& f = *s.frame;
    if (f.width <= 0 || f.height <= 0 || f.width > kMaxSide || f.height > kMaxSide) {
      av_frame_unref(&f);
      continue;
    }
    // An untimed picture follows the last one by a frame.
    double time;
    if (f.best_effort_timestamp == AV_NOPTS_VALUE) {
      time = lastTime_ + frameSeconds_;
    } else {
      // With a base of 0.001, a first stamp of 500 makes the origin 0.5, and stamp 540 then
      // becomes 0.04 s.
      time = static_cast<double>(f.best_effort_timestamp) * s.videoBase;
      if (!s.originSet) {
        s.origin = time;
        s.originSet = true;
      }
      time -= s.origin;
    }
    // lastTime_ starts at -1, so an untimed first picture would land at about -0.97 with 1/30 s a
    // frame; it is moved to 0.
    if (lastTime_ < 0 && time < 0) time = 0;
    // Times never run backwards, which keeps pending_ in order: Advance looks only at its front.
    time = std::max(time, lastTime_);
    // Without sound to follow, no stated time holds a picture for more than a second.
    if (!hasSound_ && lastTime_ >= 0) time = std::min(time, lastTime_ + 1.0);
    lastTime_ = time;
    // The context is reused while size and format stay the same and rebuilt when they change, so a
    // picture that changes size midway still comes out at the size Open announced.
    s.scaler = sws_getCachedContext(s.scaler, f.width, f.height,
                                    static_cast<AVPixelFormat>(f.format), width_, height_,
                                    AV_PIX_FMT_RGB565, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!s.scaler) {
      av_frame_unref(&f);
      continue;
    }
    // The scaler's vector code may write past the end of a row; the last row gets a spare row
    // and more behind it, which the shrink below gives up without moving the picture.
    const size_t size = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    // For 320 x 240 this allocates 76800 + 320 + 64 = 77184 pixels, cut back to 76800 after
    // scaling.
    std::vector<uint16_t> pixels(size + static_cast<size_t>(width_) + kScalerSlack);
    uint8_t* planes[4] = {reinterpret_cast<uint8_t*>(pixels.data()), nullptr, nullptr, nullptr};
    int strides[4] = {width_ * 2, 0, 0, 0};
    sws_scale(s.scaler, f.data, f.linesize, 0, f.height, planes, strides);
    pixels.resize(size);
    pending_.emplace_back(time, std::move(pixels));
    av_frame_unref(&f);
  }
}

void TMovieFile::TakeAudioFrames() {
  TState& s = *state_;
  while (avcodec_receive_frame(s.audio, s.frame) >= 0) {
    AVFrame& f = *s.frame;
    // An upper bound, counting samples the resampler still holds: 1024 samples at 24 kHz become
    // about 2048 frames. Only the frames really written are queued, two floats each.
    const int room = swr_get_out_samples(s.resampler, f.nb_samples);
    if (room > 0) {
      std::vector<float> out(static_cast<size_t>(room) * 2);
      uint8_t* planes[1] = {reinterpret_cast<uint8_t*>(out.data())};
      const int got = swr_convert(s.resampler, planes, room,
                                  const_cast<const uint8_t**>(f.extended_data), f.nb_samples);
      if (got > 0) {
        sound_.insert(sound_.end(), out.begin(), out.begin() + got * 2);
        soundDecoded_ += static_cast<uint64_t>(got);
      }
    }
    av_frame_unref(&f);
  }
}

bool TMovieFile::Advance(double seconds) {
  packetsLastAdvance_ = 0;
  if (!state_) return false;
  // Due pictures are taken before anything is read, so a late call skips on to the newest one,
  // though each picture passed counts as shown. Packets are read only while no picture waits,
  // which keeps the look-ahead short. After 512 packets without a picture still to come, the call
  // returns and the next one carries on.
  for (;;) {
    if (!pending_.empty() && pending_.front().first <= seconds) {
      pictureTime_ = pending_.front().first;
      picture_ = std::move(pending_.front().second);
      pending_.pop_front();
      ++picturesShown_;
      continue;
    }
    if (!pending_.empty() || ended_ || packetsLastAdvance_ >= kPacketsPerAdvance) break;
    ReadPacket();
    ++packetsLastAdvance_;
  }
  return !(ended_ && pending_.empty());
}

// The buffer needs room for frames * 2 floats. With 300 pairs queued and 512 asked for, 300 are
// written, the rest of the buffer stays untouched and 300 is returned.
size_t TMovieFile::TakeSound(float* stereo, size_t frames) {
  const size_t n = std::min(frames, SoundQueued());
  std::copy_n(sound_.begin(), n * 2, stereo);
  sound_.erase(sound_.begin(), sound_.begin() + static_cast<std::ptrdiff_t>(n * 2));
  return n;
}

}  // namespace velkor
