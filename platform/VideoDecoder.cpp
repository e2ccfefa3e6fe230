/*
 * Demuxes a file, decodes its best video stream and converts each frame to tightly packed RGBA.
 * Open fills a Parts in stages and returns null with a message at the first stage that fails; Next
 * then pulls pictures one at a time from the same Parts. Sizes are tested as the container
 * declares them, on the chosen stream, in the opened codec and on every decoded frame. failed_ and
 * draining_ last between Next calls, so a video that ended or broke keeps returning nullopt.
 */
#include "platform/VideoDecoder.h"

#include <cstring>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

namespace brisk::platform {
namespace {

// 1280 * 1280 gives 1638400 pixels. This bounds the area only: a 2560x640 frame has the same
// count, and it is the per-side test in WithinBounds that turns it away.
constexpr std::int64_t kMaxPixels = static_cast<std::int64_t>(VideoDecoder::kMaxSide) * VideoDecoder::kMaxSide;

bool WithinBounds(int width, int height) {
  return width > 0 && height > 0 && width <= VideoDecoder::kMaxSide && height <= VideoDecoder::kMaxSide;
}

std::string SizeProblem(const std::string& path, int width, int height) {
  if (width <= 0 || height <= 0) return path + " does not say the size of its pictures";
  return path + " is " + std::to_string(width) + "x" + std::to_string(height) +
         " pixels, not a size this player shows (at most " + std::to_string(VideoDecoder::kMaxSide) + " a side)";
}

}  // namespace

// Owns every FFmpeg object of one video, so an early return from Open frees whatever exists by
// then. The pointers start null, which all these free functions accept.
struct VideoDecoder::Parts {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  SwsContext* scale = nullptr;
  AVFrame* frame = nullptr;
  AVFrame* rgba = nullptr;  // the converter's aligned target: swscale may write past a row's end
  AVPacket* packet = nullptr;
  int stream = -1;
  double timeBase = 0.0;

  ~Parts() {
    sws_freeContext(scale);
    av_packet_free(&packet);
    av_frame_free(&frame);
    av_frame_free(&rgba);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
  }
};

VideoDecoder::VideoDecoder(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}
VideoDecoder::~VideoDecoder() = default;

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const std::string& path, std::string& errorText) {
  av_log_set_level(AV_LOG_ERROR);  // the libraries' notes about ordinary files are not ours to print
  auto parts = std::make_unique<Parts>();
  if (avformat_open_input(&parts->format, path.c_str(), nullptr, nullptr) < 0) {
    errorText = "cannot open " + path;
    return nullptr;
  }
  // Containers that declare their pictures' size are checked before anything decodes.
  for (unsigned i = 0; i < parts->format->nb_streams; ++i) {
    const AVCodecParameters& declared = *parts->format->streams[i]->codecpar;
    // A stream without a size is passed over here, since probing may still find it; the check
    // after av_find_best_stream refuses one that is still missing.
    if (declared.codec_type != AVMEDIA_TYPE_VIDEO || declared.width <= 0 || declared.height <= 0) continue;
    if (!WithinBounds(declared.width, declared.height)) {
      errorText = SizeProblem(path, declared.width, declared.height);
      return nullptr;
    }
  }
  // Finding the streams' parameters decodes a few frames: those decoders are held to the bound too.
  std::vector<AVDictionary*> probeOptions(parts->format->nb_streams, nullptr);
  for (AVDictionary*& options : probeOptions) av_dict_set_int(&options, "max_pixels", kMaxPixels, 0);
  const int found = avformat_find_stream_info(parts->format, probeOptions.data());
  // The probe takes one dictionary per stream and may replace the entries, so they are freed
  // before its result is tested, whether it failed or not.
  for (AVDictionary*& options : probeOptions) av_dict_free(&options);
  if (found < 0) {
    errorText = path + " holds no readable streams";
    return nullptr;
  }
  const AVCodec* decoder = nullptr;
  parts->stream = av_find_best_stream(parts->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (parts->stream < 0 || decoder == nullptr) {
    errorText = path + " holds no video this device can decode";
    return nullptr;
  }
  const AVStream* stream = parts->format->streams[parts->stream];
  if (!WithinBounds(stream->codecpar->width, stream->codecpar->height)) {
    errorText = SizeProblem(path, stream->codecpar->width, stream->codecpar->height);
    return nullptr;
  }
  parts->codec = avcodec_alloc_context3(decoder);
  parts->frame = av_frame_alloc();
  parts->rgba = av_frame_alloc();
  parts->packet = av_packet_alloc();
  if (parts->codec == nullptr || parts->frame == nullptr || parts->rgba == nullptr || parts->packet == nullptr ||
      avcodec_parameters_to_context(parts->codec, stream->codecpar) < 0) {
    errorText = "cannot start the decoder for " + path;
    return nullptr;
  }
  // The decoder itself refuses a frame larger than the player shows, whatever the stream's
  // parameters said.
  parts->codec->max_pixels = kMaxPixels;
  if (avcodec_open2(parts->codec, decoder, nullptr) < 0) {
    errorText = "cannot start the decoder for " + path;
    return nullptr;
  }
  // Opening the codec can change the size the parameters gave, and Width() and Height() report
  // these fields.
  if (!WithinBounds(parts->codec->width, parts->codec->height)) {
    errorText = SizeProblem(path, parts->codec->width, parts->codec->height);
    return nullptr;
  }
  // A time base is a fraction: 1/25 becomes 0.04, so timestamp 50 falls at 2 seconds.
  parts->timeBase = av_q2d(stream->time_base);
  // The constructor is private, out of reach of make_unique. parts is empty after the move, so the
  // lines below go through decoderObject.
  auto decoderObject = std::unique_ptr<VideoDecoder>(new VideoDecoder(std::move(parts)));
  const AVFormatContext* format = decoderObject->parts_->format;
  // A stream counts its length in its own time base, the container in microseconds: 2500000 there
  // is 2.5 seconds. With neither, duration_ stays 0.
  if (stream->duration != AV_NOPTS_VALUE) {
    decoderObject->duration_ = static_cast<double>(stream->duration) * decoderObject->parts_->timeBase;
  } else if (format->duration != AV_NOPTS_VALUE) {
    decoderObject->duration_ = static_cast<double>(format->duration) / AV_TIME_BASE;
  }
  return decoderObject;
}

int VideoDecoder::Width() const { return parts_->codec->width; }
int VideoDecoder::Height() const { return parts_->codec->height; }

std::optional<VideoFrame> VideoDecoder::Next() {
  if (failed_) return std::nullopt;
  Parts& p = *parts_;
  for (;;) {
    // Asking for a frame comes before feeding a packet: one packet may yield several frames or
    // none, and a decoder just emptied has room for the next packet.
    const int received = avcodec_receive_frame(p.codec, p.frame);
    if (received == 0) break;
    if (received == AVERROR_EOF) return std::nullopt;
    if (received != AVERROR(EAGAIN)) {
      failed_ = true;
      return std::nullopt;
    }
    if (draining_) return std::nullopt;
    const int read = av_read_frame(p.format, p.packet);
    if (read < 0) {
      draining_ = true;
      // The null packet starts the flush, so that frames held back for reordering still come out
      // in later rounds. draining_ keeps it from being sent twice.
      avcodec_send_packet(p.codec, nullptr);
      continue;
    }
    // Packets of other streams, such as sound, are read and dropped. Each packet is released
    // before the next read reuses the struct.
    if (p.packet->stream_index == p.stream && avcodec_send_packet(p.codec, p.packet) < 0) {
      av_packet_unref(p.packet);
      failed_ = true;
      return std::nullopt;
    }
    av_packet_unref(p.packet);
  }

  const int width = p.frame->width;
  const int height = p.frame->height;
  // A stream may change its size from one frame to the next.
  if (!WithinBounds(width, height)) {
    av_frame_unref(p.frame);
    failed_ = true;
    return std::nullopt;
  }
  // The converter is kept while size and pixel format stay the same and rebuilt when they change.
  // Source and target sizes are equal, so nothing is scaled.
  p.scale = sws_getCachedContext(p.scale, width, height, static_cast<AVPixelFormat>(p.frame->format), width, height,
                                 AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (p.scale == nullptr) {
    failed_ = true;
    return std::nullopt;
  }
  // The target buffer is reused until the size changes. Unreferencing resets the frame's fields,
  // so format and size must be set again before the new buffer is requested.
  if (p.rgba->width != width || p.rgba->height != height) {
    av_frame_unref(p.rgba);
    p.rgba->format = AV_PIX_FMT_RGBA;
    p.rgba->width = width;
    p.rgba->height = height;
    if (av_frame_get_buffer(p.rgba, 64) < 0) {
      failed_ = true;
      return std::nullopt;
    }
  }
  sws_scale(p.scale, p.frame->data, p.frame->linesize, 0, height, p.rgba->data, p.rgba->linesize);
  auto image = std::make_shared<Image>();
  image->width = width;
  image->height = height;
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  image->rgba.resize(row * static_cast<std::size_t>(height));
  // Rows are copied singly because the converter's are padded and the image's are not: at width
  // 100 a row holds 400 bytes, while its 64-byte alignment spaces rows 448 apart.
  for (int y = 0; y < height; ++y) {
    std::memcpy(image->rgba.data() + row * static_cast<std::size_t>(y), p.rgba->data[0] + y * p.rgba->linesize[0], row);
  }
  const std::int64_t pts = p.frame->best_effort_timestamp;
  // A frame for which FFmpeg finds no timestamp is reported at 0 seconds.
  const double seconds = pts == AV_NOPTS_VALUE ? 0.0 : static_cast<double>(pts) * p.timeBase;
  av_frame_unref(p.frame);
  return VideoFrame{std::move(image), seconds};
}

}  // namespace brisk::platform
