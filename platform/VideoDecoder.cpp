/*
 * Turns a video file into RGBA pictures, pulled one at a time. Open finds the best video stream,
 * starts its decoder and checks the size, and gives out an object only when all of that worked.
 * Each Next feeds packets until the decoder yields a frame, converts it into a reused padded
 * buffer and copies it into a new tightly packed image. Once failed_ is set, no further picture
 * comes.
 */
#include "platform/VideoDecoder.h"

#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

namespace brisk::platform {

struct VideoDecoder::Parts {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  SwsContext* scale = nullptr;
  AVFrame* frame = nullptr;
  AVFrame* rgba = nullptr;  // the converter's aligned target: swscale may write past a row's end
  AVPacket* packet = nullptr;
  int stream = -1;
  double timeBase = 0.0;

  // The FFmpeg calls here accept null, so an Open that gives up halfway can simply return and have
  // whatever it had made released.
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
// Defined here because destroying the unique_ptr needs the complete Parts.
VideoDecoder::~VideoDecoder() = default;

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const std::string& path, std::string& errorText) {
  av_log_set_level(AV_LOG_ERROR);  // the libraries' notes about ordinary files are not ours to print
  auto parts = std::make_unique<Parts>();
  if (avformat_open_input(&parts->format, path.c_str(), nullptr, nullptr) < 0) {
    errorText = "cannot open " + path;
    return nullptr;
  }
  if (avformat_find_stream_info(parts->format, nullptr) < 0) {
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
  parts->codec = avcodec_alloc_context3(decoder);
  parts->frame = av_frame_alloc();
  parts->rgba = av_frame_alloc();
  parts->packet = av_packet_alloc();
  if (parts->codec == nullptr || parts->frame == nullptr || parts->rgba == nullptr || parts->packet == nullptr ||
      avcodec_parameters_to_context(parts->codec, stream->codecpar) < 0 ||
      avcodec_open2(parts->codec, decoder, nullptr) < 0) {
    errorText = "cannot start the decoder for " + path;
    return nullptr;
  }
  const int width = parts->codec->width;
  const int height = parts->codec->height;
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    errorText = path + " is not a size this player shows";
    return nullptr;
  }
  // Seconds per timestamp unit: with a time base of 1/90000, timestamp 180000 falls at 2 s.
  parts->timeBase = av_q2d(stream->time_base);
  // The constructor is private, out of make_unique's reach. From here parts is empty and
  // everything is read through the new object, while stream stays valid because the format context
  // itself has not moved.
  auto decoderObject = std::unique_ptr<VideoDecoder>(new VideoDecoder(std::move(parts)));
  const AVFormatContext* format = decoderObject->parts_->format;
  // The stream's length counts in its own time base, the container's in AV_TIME_BASE units, where
  // 2500000 is 2.5 s. With neither known, the duration stays 0.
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
  // Asks for a frame before reading more, since one packet may yield several frames or none. Only
  // EAGAIN, the decoder's call for more input, leads on to the next packet.
  for (;;) {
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
      // The null packet makes the decoder give out the frames it still holds back, and draining_
      // prevents another read after it.
      draining_ = true;
      avcodec_send_packet(p.codec, nullptr);
      continue;
    }
    if (p.packet->stream_index == p.stream && avcodec_send_packet(p.codec, p.packet) < 0) {
      av_packet_unref(p.packet);
      failed_ = true;
      return std::nullopt;
    }
    // Packets of other streams, such as sound, are dropped here too; each must be released before
    // the packet is used again.
    av_packet_unref(p.packet);
  }

  const int width = p.frame->width;
  const int height = p.frame->height;
  // The converter is kept while size and pixel format stay the same and replaced when a frame
  // changes them.
  p.scale = sws_getCachedContext(p.scale, width, height, static_cast<AVPixelFormat>(p.frame->format), width, height,
                                 AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (p.scale == nullptr) {
    failed_ = true;
    return std::nullopt;
  }
  if (p.rgba->width != width || p.rgba->height != height) {
    // Unref also resets the frame's fields, so format and size have to be set after it and before
    // the buffer is allocated.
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
  // Rows are copied singly because the buffer's rows are padded: a width of 850 needs 3400 bytes,
  // but at 64-byte alignment its row takes at least 3456.
  for (int y = 0; y < height; ++y) {
    std::memcpy(image->rgba.data() + row * static_cast<std::size_t>(y), p.rgba->data[0] + y * p.rgba->linesize[0], row);
  }
  // Read before the unref below, which clears the timestamp. A frame without one is given 0
  // seconds.
  const std::int64_t pts = p.frame->best_effort_timestamp;
  const double seconds = pts == AV_NOPTS_VALUE ? 0.0 : static_cast<double>(pts) * p.timeBase;
  av_frame_unref(p.frame);
  return VideoFrame{std::move(image), seconds};
}

}  // namespace brisk::platform
