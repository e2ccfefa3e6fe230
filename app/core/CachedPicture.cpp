/*
 * Turns picture bytes, from a cached file or a finished download, into an image on a worker
 * thread. Both entry points return a job whose result carries either the image with an empty error
 * text, or a null image with the reason.
 */
#include "app/core/CachedPicture.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/ImageDecoder.h"

namespace brisk::app {
namespace {

constexpr std::string_view kFileScheme = "file://";

CachedPicture Load(const std::string& address) {
  std::string_view path = address;
  if (path.starts_with(kFileScheme)) path.remove_prefix(kFileScheme.size());
  std::error_code error;
  // An empty path is refused before the file system is asked; passing `error` makes a failed query
  // count as no file instead of throwing.
  if (path.empty() || !std::filesystem::is_regular_file(std::filesystem::path(path), error)) {
    return {nullptr, "Couldn't open file " + std::string(path)};
  }
  platform::ImagePtr image = platform::LoadImageFile(std::filesystem::path(path));
  if (!image) return {nullptr, "The file is not an image: " + std::string(path)};
  return {std::move(image), {}};
}

}  // namespace

engine::BackgroundJob<CachedPicture> LoadCachedPicture(engine::WorkerPool& pool, std::string address) {
  // The lambda owns the address, because this function has returned by the time the worker may run
  // it.
  return engine::RunInBackground(pool, [address = std::move(address)] { return Load(address); });
}

engine::BackgroundJob<CachedPicture> DecodeDownloadedPicture(engine::WorkerPool& pool,
                                                             platform::HttpRequestPtr download, std::string path) {
  // The request is done, so its outcome no longer changes and the worker may read it.
  return engine::RunInBackground(pool, [download = std::move(download), path = std::move(path)]() -> CachedPicture {
    platform::ImagePtr image = platform::DecodeImage(download->Outcome().bytes);
    if (!image) return {nullptr, "The file is not an image: " + path};
    return {std::move(image), {}};
  });
}

}  // namespace brisk::app
