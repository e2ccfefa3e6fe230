// The video work, built as a module of its own (see VideoModule.h): FFmpeg's libraries are
// loaded only by the process that makes or checks a video.
#include "server/admin/VideoModule.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
}

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "protocol/PictureHeader.h"

namespace brisk::server {
namespace {

// FFmpeg's free functions take the address of a pointer and null it. Here that is the deleter's
// own parameter, which is enough because unique_ptr has already given the object up.
struct CodecContextFree {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFree {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFree {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
// avformat_free_context does not close the file behind pb, so that is closed first. pb is still
// null when encoding stops before avio_open.
struct OutputFree {
  void operator()(AVFormatContext* f) const {
    if (f->pb != nullptr) avio_closep(&f->pb);
    avformat_free_context(f);
  }
};
struct InputFree {
  void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};

// Signed 64-bit because both the "max_pixels" option and the codec context's field take that type.
constexpr std::int64_t kMaxVideoPixels = static_cast<std::int64_t>(protocol::kMaxPicturePixels);

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// One frame of the creative at `t` in [0, 1): a sky that darkens towards the foot, and a gold coin
// walking across it on a bouncing path.
void PaintFrame(AVFrame& frame, double t) {
  const int w = frame.width;
  const int h = frame.height;
  // The centre moves from 15% towards 85% of the width: 54 to nearly 306 in a 360-pixel frame.
  const double coinX = w * (0.15 + 0.7 * t);
  // 12.566 is about 4π, so the absolute sine makes four hops over the clip, each rising by up to
  // 12% of the height.
  const double coinY = h * (0.45 - 0.12 * std::fabs(std::sin(t * 12.566)));
  const double radius = w * 0.12;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const double dx = x - coinX;
      const double dy = y - coinY;
      const bool coin = dx * dx + dy * dy < radius * radius;
      // Rows are linesize bytes apart, which can be more than the width because FFmpeg pads them.
      // The sky's brightness falls from 180 in the top row to about 60 in the bottom one.
      frame.data[0][y * frame.linesize[0] + x] =
          static_cast<std::uint8_t>(coin ? 200 : 60 + 120 * (h - y) / h);
    }
  }
  // YUV420P stores both colour planes at half the width and height, so each position is doubled
  // before it is compared with the coin's centre, which is in full-size pixels.
  for (int y = 0; y < h / 2; ++y) {
    for (int x = 0; x < w / 2; ++x) {
      const double dx = 2 * x - coinX;
      const double dy = 2 * y - coinY;
      const bool coin = dx * dx + dy * dy < radius * radius;
      frame.data[1][y * frame.linesize[1] + x] = static_cast<std::uint8_t>(coin ? 40 : 160);
      frame.data[2][y * frame.linesize[2] + x] = static_cast<std::uint8_t>(coin ? 170 : 110);
    }
  }
}

// Moves each packet the encoder has ready into the file. EAGAIN means it wants another frame first
// and EOF that it has been flushed; both end the call normally, so it serves after each frame and
// once more at the end.
Status Drain(AVCodecContext& codec, AVFormatContext& output, AVStream& stream, AVPacket& packet) {
  for (;;) {
    const int received = avcodec_receive_packet(&codec, &packet);
    if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return Done{};
    if (received < 0) return Error{"encoding the demo video failed: " + AvError(received)};
    // The encoder counts in frames but the muxer in the stream's own units: with 24 frames a
    // second and a stream base of 1/12288, timestamp 24 becomes 12288.
    av_packet_rescale_ts(&packet, codec.time_base, stream.time_base);
    packet.stream_index = stream.index;
    // This call takes over the packet's data and leaves the packet blank, so the same one can be
    // used on the next turn.
    if (const int written = av_interleaved_write_frame(&output, &packet); written < 0) {
      return Error{"writing the demo video failed: " + AvError(written)};
    }
  }
}

// Builds the clip in the order FFmpeg asks for: open the encoder, copy its parameters to the
// stream, open the file, write the header, then the frames, the flush and the trailer. The
// unique_ptrs release everything on an early return.
Status EncodeDemoVideo(const std::filesystem::path& file, const DemoVideoShape& shape) {
  av_log_set_level(AV_LOG_ERROR);  // the libraries' notes about ordinary files are not ours to print
  const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  if (encoder == nullptr) return Error{"this FFmpeg has no MPEG-4 encoder"};
  AVFormatContext* rawOutput = nullptr;
  const std::string path = file.string();
  if (avformat_alloc_output_context2(&rawOutput, nullptr, "mp4", path.c_str()) < 0 || rawOutput == nullptr) {
    return Error{"cannot make an MP4 file"};
  }
  std::unique_ptr<AVFormatContext, OutputFree> output(rawOutput);
  AVStream* stream = avformat_new_stream(output.get(), nullptr);
  std::unique_ptr<AVCodecContext, CodecContextFree> codec(avcodec_alloc_context3(encoder));
  if (stream == nullptr || !codec) return Error{"out of memory making the demo video"};
  codec->width = shape.width;
  codec->height = shape.height;
  codec->pix_fmt = AV_PIX_FMT_YUV420P;
  codec->time_base = AVRational{1, shape.framesPerSecond};
  codec->framerate = AVRational{shape.framesPerSecond, 1};
  // At most one second between key frames.
  codec->gop_size = shape.framesPerSecond;
  codec->bit_rate = 600'000;
  // MP4 keeps the codec's headers once for the whole file instead of in the key frames. The flag
  // must be set before avcodec_open2, which produces those headers for the next step to copy.
  if (output->oformat->flags & AVFMT_GLOBALHEADER) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (const int opened = avcodec_open2(codec.get(), encoder, nullptr); opened < 0) {
    return Error{"cannot start the MPEG-4 encoder: " + AvError(opened)};
  }
  avcodec_parameters_from_context(stream->codecpar, codec.get());
  // Only a proposal: avformat_write_header may choose another base, which is why Drain reads it
  // from the stream for each packet.
  stream->time_base = codec->time_base;
  if (const int opened = avio_open(&output->pb, path.c_str(), AVIO_FLAG_WRITE); opened < 0) {
    return Error{"cannot write " + path + ": " + AvError(opened)};
  }
  if (const int written = avformat_write_header(output.get(), nullptr); written < 0) {
    return Error{"cannot write the video header: " + AvError(written)};
  }

  std::unique_ptr<AVFrame, FrameFree> frame(av_frame_alloc());
  std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
  if (!frame || !packet) return Error{"out of memory making the demo video"};
  // av_frame_get_buffer works out the planes' sizes from these three fields, so they come first.
  frame->format = codec->pix_fmt;
  frame->width = codec->width;
  frame->height = codec->height;
  if (av_frame_get_buffer(frame.get(), 0) < 0) return Error{"out of memory making the demo video"};
  const int frames = shape.seconds * shape.framesPerSecond;
  for (int i = 0; i < frames; ++i) {
    // The encoder may still hold a reference to the last picture; this gives the frame a buffer of
    // its own before it is painted over.
    if (av_frame_make_writable(frame.get()) < 0) return Error{"out of memory making the demo video"};
    PaintFrame(*frame, static_cast<double>(i) / frames);
    // Timestamps count frames, matching the time base of one over the frame rate.
    frame->pts = i;
    if (const int sent = avcodec_send_frame(codec.get(), frame.get()); sent < 0) {
      return Error{"encoding the demo video failed: " + AvError(sent)};
    }
    if (auto s = Drain(*codec, *output, *stream, *packet); !s) return s;
  }
  // A null frame tells the encoder that no more will come, so the Drain below receives the packets
  // it held back.
  avcodec_send_frame(codec.get(), nullptr);
  if (auto s = Drain(*codec, *output, *stream, *packet); !s) return s;
  // The trailer writes the MP4's index, without which the file does not play, so it follows the
  // last packet.
  if (const int written = av_write_trailer(output.get()); written < 0) {
    return Error{"cannot finish the video: " + AvError(written)};
  }
  return Done{};
}

// Checks the size three times, each nearer to the real pictures: as the container declares it, as
// probing finds it, and as the first decoded frame has it. Success means that one frame decoded
// within the bounds; later frames are not looked at.
Status CheckVideo(const std::filesystem::path& file) {
  const std::string notAVideo = file.string() + " is not a video this server can serve";
  // Without a size, the probe's decoder refused the first picture as over the bound (or could not
  // read it at all).
  const std::string overTheBounds = "the video " + file.string() + " has pictures larger than " +
                                    std::to_string(protocol::kMaxPictureSide) +
                                    " pixels a side or 16 megapixels, or none that decode";
  const auto sizeProblem = [&](int width, int height) -> Status {
    if (width <= 0 || height <= 0) return Error{overTheBounds};
    auto tooLarge = protocol::PictureSizeProblem(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height));
    if (tooLarge.empty()) return Done{};
    return Error{"the video " + file.string() + " has pictures of " + tooLarge};
  };
  AVFormatContext* raw = nullptr;
  if (avformat_open_input(&raw, file.string().c_str(), nullptr, nullptr) < 0) return Error{notAVideo};
  std::unique_ptr<AVFormatContext, InputFree> input(raw);
  // Containers that declare their pictures' size are checked before anything decodes.
  for (unsigned i = 0; i < input->nb_streams; ++i) {
    const AVCodecParameters& declared = *input->streams[i]->codecpar;
    // A stream with no declared size is passed over here, because probing may still find it.
    if (declared.codec_type != AVMEDIA_TYPE_VIDEO || declared.width <= 0 || declared.height <= 0) continue;
    if (auto size = sizeProblem(declared.width, declared.height); !size) return size;
  }
  // Finding the streams' parameters decodes a few frames: those decoders are held to the bound too.
  std::vector<AVDictionary*> probeOptions(input->nb_streams, nullptr);
  for (AVDictionary*& options : probeOptions) av_dict_set_int(&options, "max_pixels", kMaxVideoPixels, 0);
  const int found = avformat_find_stream_info(input.get(), probeOptions.data());
  // Freed before the result is looked at, so that a failed probe does not leak the dictionaries.
  for (AVDictionary*& options : probeOptions) av_dict_free(&options);
  if (found < 0) return Error{notAVideo};
  const AVCodec* decoder = nullptr;
  const int index = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (index < 0 || decoder == nullptr) return Error{notAVideo};
  const AVCodecParameters& parameters = *input->streams[index]->codecpar;
  if (auto size = sizeProblem(parameters.width, parameters.height); !size) return size;

  // The stream's parameters may not be what its frames hold: the first frame is decoded, by a
  // decoder that refuses one over the bound.
  std::unique_ptr<AVCodecContext, CodecContextFree> codec(avcodec_alloc_context3(decoder));
  std::unique_ptr<AVFrame, FrameFree> frame(av_frame_alloc());
  std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
  if (!codec || !frame || !packet || avcodec_parameters_to_context(codec.get(), &parameters) < 0) {
    return Error{"out of memory checking " + file.string()};
  }
  // Set after the parameters are copied in and before the decoder opens, so the limit holds from
  // the first packet.
  codec->max_pixels = kMaxVideoPixels;
  if (avcodec_open2(codec.get(), decoder, nullptr) < 0) return Error{notAVideo};
  while (av_read_frame(input.get(), packet.get()) >= 0) {
    const bool ours = packet->stream_index == index;
    // Packets of other streams, such as sound, are not sent to the decoder but are still released
    // below.
    const int sent = ours ? avcodec_send_packet(codec.get(), packet.get()) : 0;
    av_packet_unref(packet.get());
    if (sent < 0) break;
    // No frame yet usually means that the decoder wants more input, so reading goes on.
    if (ours && avcodec_receive_frame(codec.get(), frame.get()) == 0) return sizeProblem(frame->width, frame->height);
  }
  // Decoders can hold frames back to put them in order. The null packet makes them give up what
  // they have, so a very short video can still pass.
  avcodec_send_packet(codec.get(), nullptr);
  if (avcodec_receive_frame(codec.get(), frame.get()) == 0) return sizeProblem(frame->width, frame->height);
  return Error{overTheBounds};
}

// Gives nothing when the file cannot be opened or probed, or when its duration is unknown or zero.
std::optional<std::int64_t> ReadWholeSeconds(const std::filesystem::path& file) {
  AVFormatContext* raw = nullptr;
  if (avformat_open_input(&raw, file.string().c_str(), nullptr, nullptr) < 0) return std::nullopt;
  std::unique_ptr<AVFormatContext, InputFree> input(raw);
  if (avformat_find_stream_info(input.get(), nullptr) < 0 || input->duration <= 0) return std::nullopt;
  // The duration is in microseconds and the division drops the rest: 6,500,000 gives 6.
  return input->duration / AV_TIME_BASE;
}

// The order must follow VideoModule's fields, as the functions are matched by position.
constexpr VideoModule kModule{EncodeDemoVideo, CheckVideo, ReadWholeSeconds};

}  // namespace
}  // namespace brisk::server

// The name must stay equal to kVideoModuleEntry, and extern "C" keeps it unmangled so that it can
// be looked up by that text. The pointer refers to static data and holds for as long as the module
// stays loaded.
extern "C" __attribute__((visibility("default"))) const brisk::server::VideoModule* BriskVideoModule() {
  return &brisk::server::kModule;
}
