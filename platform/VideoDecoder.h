#pragma once
// Reads a video file's pictures in order with FFmpeg's libraries, each converted to RGBA at the
// video's own size. A video larger than kMaxSide on a side is refused from its stream's parameters
// before any frame is decoded, and a frame that grows past it ends the video. Not thread-safe: one
// owner reads it.

#include <memory>
#include <optional>
#include <string>

#include "platform/Image.h"

namespace brisk::platform {

struct VideoFrame {
  ImagePtr image;
  double seconds = 0.0;  // when the picture is due, from the start of the video
};

class VideoDecoder {
 public:
  static constexpr int kMaxSide = 1280;

  // The opened video, or null with `errorText` saying why (not a video, no decoder, too large).
  static std::unique_ptr<VideoDecoder> Open(const std::string& path, std::string& errorText);
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  // The video's length in seconds, 0 when the file does not say.
  double Duration() const { return duration_; }
  int Width() const;
  int Height() const;
  // The next picture, or nullopt at the end of the video or when it cannot be decoded further
  // (Failed() tells which).
  std::optional<VideoFrame> Next();
  bool Failed() const { return failed_; }

 private:
  struct Parts;
  explicit VideoDecoder(std::unique_ptr<Parts> parts);

  std::unique_ptr<Parts> parts_;
  double duration_ = 0.0;
  bool failed_ = false;
  bool draining_ = false;
};

}  // namespace brisk::platform
