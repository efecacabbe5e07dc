/*
 * Encodes a short test movie with FFmpeg's libraries: flat grey pictures whose brightness steps up
 * with each frame, and a 440 Hz tone unless the kind is Mpeg1Only. WriteMovie opens the encoders,
 * creates their streams, then opens the file and writes the header. After that each picture and
 * its share of sound go through Writer::Drain, and both encoders are flushed before the trailer.
 * Writer owns the contexts, so every early return releases them.
 */
#include "support/MovieFixtures.h"

#include <cmath>
#include <cstdint>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

namespace velkor::testing {
namespace {

constexpr int kFps = 30;
constexpr int kRate = 44100;

struct Writer {
  AVFormatContext* out = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  AVStream* videoStream = nullptr;
  AVStream* audioStream = nullptr;
  AVPacket* packet = av_packet_alloc();
  // Runs after early failures too, when some pointers are still null. The file is closed before
  // the format context goes, because avformat_free_context does not close it.
  ~Writer() {
    av_packet_free(&packet);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    if (out) {
      if (out->pb) avio_closep(&out->pb);
      avformat_free_context(out);
    }
  }
  // Sends one frame and writes every packet the encoder has ready, which may be none; a null frame
  // makes it give up what it still holds. Timestamps are rescaled because writing the header may
  // change a stream's time base. The interleaved write takes over the packet's data and leaves it
  // blank for the next round.
  void Drain(AVCodecContext* c, AVStream* s, AVFrame* frame) {
    avcodec_send_frame(c, frame);
    while (avcodec_receive_packet(c, packet) >= 0) {
      av_packet_rescale_ts(packet, c->time_base, s->time_base);
      packet->stream_index = s->index;
      av_interleaved_write_frame(out, packet);
    }
  }
};

// Null when the FFmpeg build lacks this encoder; WriteMovie then returns false.
AVCodecContext* Encoder(AVCodecID id) {
  const AVCodec* codec = avcodec_find_encoder(id);
  return codec ? avcodec_alloc_context3(codec) : nullptr;
}

}  // namespace

bool WriteMovie(const std::string& path, MovieKind kind, int width, int height, double seconds) {
  Writer w;
  const bool avi = kind == MovieKind::MjpegPcm;
  if (avformat_alloc_output_context2(&w.out, nullptr, avi ? "avi" : "mpeg", path.c_str()) < 0)
    return false;
  w.video = Encoder(avi ? AV_CODEC_ID_MJPEG : AV_CODEC_ID_MPEG1VIDEO);
  if (!w.video) return false;
  w.video->width = width;
  w.video->height = height;
  w.video->time_base = {1, kFps};
  w.video->framerate = {kFps, 1};
  w.video->pix_fmt = avi ? AV_PIX_FMT_YUVJ420P : AV_PIX_FMT_YUV420P;
  w.video->bit_rate = 400000;
  w.video->gop_size = 10;
  // Has to be set before avcodec_open2, which is when the encoder decides where its header data
  // goes.
  if (w.out->oformat->flags & AVFMT_GLOBALHEADER) w.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (avcodec_open2(w.video, w.video->codec, nullptr) < 0) return false;
  w.videoStream = avformat_new_stream(w.out, nullptr);
  // Copied after opening, since opening can fill in parameters such as the extra data.
  avcodec_parameters_from_context(w.videoStream->codecpar, w.video);
  w.videoStream->time_base = w.video->time_base;
  if (kind != MovieKind::Mpeg1Only) {
    w.audio = Encoder(avi ? AV_CODEC_ID_PCM_S16LE : AV_CODEC_ID_MP2);
    if (!w.audio) return false;
    w.audio->sample_rate = kRate;
    w.audio->sample_fmt = AV_SAMPLE_FMT_S16;
    w.audio->bit_rate = 128000;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    av_channel_layout_copy(&w.audio->ch_layout, &stereo);
    w.audio->time_base = {1, kRate};
    if (avcodec_open2(w.audio, w.audio->codec, nullptr) < 0) return false;
    w.audioStream = avformat_new_stream(w.out, nullptr);
    avcodec_parameters_from_context(w.audioStream->codecpar, w.audio);
    w.audioStream->time_base = w.audio->time_base;
  }
  if (avio_open(&w.out->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return false;
  if (avformat_write_header(w.out, nullptr) < 0) return false;

  // No return lies between here and the end, where both frames are freed; Writer does not own
  // them.
  AVFrame* picture = av_frame_alloc();
  picture->format = w.video->pix_fmt;
  picture->width = width;
  picture->height = height;
  av_frame_get_buffer(picture, 0);
  // Half a second gives 15 pictures here and 22050 samples below.
  const int frames = static_cast<int>(std::lround(seconds * kFps));
  AVFrame* sound = av_frame_alloc();
  // MP2 demands a fixed frame size, while PCM reports 0 and gets blocks of 1024.
  const int soundFrame = w.audio && w.audio->frame_size > 0 ? w.audio->frame_size : 1024;
  int64_t soundDone = 0;
  const int64_t soundTotal = static_cast<int64_t>(std::lround(seconds * kRate));
  for (int n = 0; n < frames; ++n) {
    // The encoder may still hold a reference to the last picture's buffer; this makes a copy if
    // so, to keep that picture from being overwritten.
    av_frame_make_writable(picture);
    // Brightness is 16 + (4n mod 220): picture 54 has 232 and picture 55 starts again at 16.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        picture->data[0][y * picture->linesize[0] + x] = static_cast<uint8_t>(16 + 4 * n % 220);
    // In 4:2:0 the colour planes have half the width and height; 128 is neutral, which leaves
    // grey.
    for (int y = 0; y < height / 2; ++y)
      for (int x = 0; x < width / 2; ++x) {
        picture->data[1][y * picture->linesize[1] + x] = 128;
        picture->data[2][y * picture->linesize[2] + x] = 128;
      }
    picture->pts = n;
    w.Drain(w.video, w.videoStream, picture);
    // The tone keeps pace with the pictures.
    while (w.audio && soundDone < soundTotal && soundDone * kFps < int64_t{n + 1} * kRate) {
      // One picture lasts 44100 / 30 = 1470 samples, so with blocks of 1024 the first picture is
      // followed by two blocks, which reach 2048.
      const int count = static_cast<int>(std::min<int64_t>(soundFrame, soundTotal - soundDone));
      // A fixed-size encoder gets full frames only. With 1152 samples a frame, half a second makes
      // 19 frames and the last 162 samples are dropped; PCM writes its short last block.
      if (count < soundFrame && w.audio->frame_size > 0) break;
      // The unref at the end of the loop resets the frame, so format, rate, layout and size are
      // set anew for each block.
      sound->format = AV_SAMPLE_FMT_S16;
      sound->sample_rate = kRate;
      av_channel_layout_copy(&sound->ch_layout, &w.audio->ch_layout);
      sound->nb_samples = count;
      av_frame_get_buffer(sound, 0);
      auto* samples = reinterpret_cast<int16_t*>(sound->data[0]);
      for (int i = 0; i < count; ++i) {
        // Time counts from the start of the movie, not of the block, so the wave runs on without a
        // jump between blocks.
        const double t = static_cast<double>(soundDone + i) / kRate;
        const auto v = static_cast<int16_t>(16000 * std::sin(2 * M_PI * 440 * t));
        samples[2 * i] = samples[2 * i + 1] = v;
      }
      sound->pts = soundDone;
      soundDone += count;
      w.Drain(w.audio, w.audioStream, sound);
      av_frame_unref(sound);
    }
  }
  // Both encoders must be emptied before the trailer, as no packet can follow it.
  w.Drain(w.video, w.videoStream, nullptr);
  if (w.audio) w.Drain(w.audio, w.audioStream, nullptr);
  av_write_trailer(w.out);
  av_frame_free(&picture);
  av_frame_free(&sound);
  return true;
}

}  // namespace velkor::testing
