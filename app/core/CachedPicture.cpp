/*
 * Turns a picture file or a finished download into a CachedPicture on the worker pool. Both entry
 * points end in FromDecoded, so cropping and decode errors are the same for bytes from disk and
 * from the network. Failures travel back inside the result, as a null image with a text.
 */
#include "app/core/CachedPicture.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "app/core/PictureFit.h"
#include "platform/ImageDecoder.h"

namespace brisk::app {
namespace {

constexpr std::string_view kFileScheme = "file://";

// An aspect of 0 or less keeps the decoded picture whole. Only a refusal sets the last field;
// undecodable bytes leave it false.
CachedPicture FromDecoded(platform::DecodedImage decoded, const std::string& path, float aspect) {
  if (decoded.image) return {path, aspect > 0.0f ? CropToAspect(decoded.image, aspect) : decoded.image, {}, false};
  if (decoded.refused) return {path, nullptr, "The picture " + path + " is refused: " + decoded.errorText, true};
  return {path, nullptr, "The file is not an image: " + path, false};
}

CachedPicture Load(const std::string& address, float aspect) {
  std::string_view path = address;
  if (path.starts_with(kFileScheme)) path.remove_prefix(kFileScheme.size());
  std::error_code error;
  // With the error_code overload a failing lookup yields false instead of throwing, so a missing
  // file, a directory and an empty path end alike.
  if (path.empty() || !std::filesystem::is_regular_file(std::filesystem::path(path), error)) {
    return {std::string(path), nullptr, "Couldn't open file " + std::string(path), false};
  }
  return FromDecoded(platform::LoadImageFile(std::filesystem::path(path)), std::string(path), aspect);
}

}  // namespace

engine::BackgroundJob<CachedPicture> LoadCachedPicture(engine::WorkerPool& pool, std::string address,
                                                       float aspect) {
  return engine::RunInBackground(pool, [address = std::move(address), aspect] { return Load(address, aspect); });
}

engine::BackgroundJob<CachedPicture> DecodeDownloadedPicture(engine::WorkerPool& pool,
                                                             platform::HttpRequestPtr download, std::string path,
                                                             float aspect) {
  // The request is done, so its outcome no longer changes and the worker may read it.
  return engine::RunInBackground(
      pool, [download = std::move(download), path = std::move(path), aspect]() -> CachedPicture {
        return FromDecoded(platform::DecodeImage(download->Outcome().bytes), path, aspect);
      });
}

}  // namespace brisk::app
