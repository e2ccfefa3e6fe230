#include "app/competitions/CompImageCache.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "app/competitions/CompCardTemplate.h"
#include "app/core/AppContext.h"
#include "engine/Application.h"
#include "platform/Files.h"
#include "platform/HttpClient.h"
#include "platform/Log.h"
#include "protocol/Endpoints.h"

namespace brisk::app::competitions {

std::filesystem::path CompImagesDirectory(const std::filesystem::path& dataDirectory) {
  return dataDirectory / "data" / "CompImages";
}

std::optional<std::filesystem::path> CompImagePath(const std::filesystem::path& dataDirectory,
                                                   std::string_view fileName) {
  if (fileName.empty() || fileName.back() == '/') return std::nullopt;
  const std::filesystem::path name(fileName);
  // A rooted name has to go before the join below: operator/ would let it replace the cache
  // directory instead of extending it.
  if (name.is_absolute() || name.has_root_path()) return std::nullopt;
  for (const auto& part : name) {
    if (part == "..") return std::nullopt;
  }
  return CompImagesDirectory(dataDirectory) / name;
}

std::string BackslashForm(const std::filesystem::path& path) {
  std::string text = path.string();
  std::replace(text.begin(), text.end(), '/', '\\');
  return text;
}

bool ReportSave(platform::Logger& log, const std::filesystem::path& path, const std::string& errorText) {
  if (errorText.empty()) {
    log.Log("Saved Data to: " + BackslashForm(path));
    return true;
  }
  log.Warning("Failed To Save Data to: " + BackslashForm(path));
  log.Warning("Error: " + errorText);
  return false;
}

void ForgetCachedPicture(platform::Logger& log, const std::filesystem::path& path, std::string_view reason) {
  std::error_code error;
  if (std::filesystem::remove(path, error)) {
    log.Warning("Removed the " + std::string(reason) + " picture " + path.string() +
                "; the next visit fetches it again");
  }
}

CompImageCache::Walk::Walk(std::vector<std::optional<engine::BackgroundJob<CachedPicture>>> inHand,
                           PictureLookahead fromFiles)
    : inHand_(std::move(inHand)), fromFiles_(std::move(fromFiles)) {}

std::optional<engine::BackgroundJob<CachedPicture>> CompImageCache::Walk::Take() {
  // Every turn takes its place in the lookahead, so that the loads ahead stay the walk's next ones.
  auto picture = fromFiles_.Take();
  if (turn_ < inHand_.size() && inHand_[turn_]) picture = std::move(inHand_[turn_]);
  ++turn_;
  return picture;
}

CompImageCache::CompImageCache(AppContext& context) : context_(context) {}

std::string CompImageCache::PictureUrl(const std::string& fileName) const {
  return context_.ServerUrl(protocol::endpoints::kPicturesPrefix) + fileName;
}

std::optional<std::string> CompImageCache::PicturePath(const std::string& fileName) const {
  auto path = CompImagePath(context_.DataDirectory(), fileName);
  if (!path) {
    context_.Log().Error("Picture name refused, it does not name a file inside the picture cache: " + fileName);
    return std::nullopt;
  }
  return path->string();
}

engine::Routine<bool> CompImageCache::Download(std::string url, std::string savePath) {
  // The client writes the body to its file as it arrives, so the walk need not wait for a write.
  auto download = context_.Http().GetPictureFile(url, savePath);
  co_await engine::WaitFor(download);
  // A body that is not a picture is a failed download too: saving it would leave the competition
  // cached for good with a picture that never shows.
  const platform::HttpOutcome& outcome = download->Outcome();
  if (outcome.Failed()) {
    context_.Log().Error(outcome.errorText);
    co_return false;
  }
  context_.Log().Log("Success");
  if (ReportSave(context_.Log(), savePath, outcome.keepError)) {
    // The decode runs beside the next download instead of before the walk may go on.
    inHand_.insert_or_assign(
        savePath, DecodeDownloadedPicture(context_.Engine().Workers(), download, savePath, kCardPictureAspect));
  }
  co_return true;
}

std::optional<engine::BackgroundJob<CachedPicture>> CompImageCache::TakeInHand(const std::string& path) {
  auto kept = inHand_.find(path);
  if (kept == inHand_.end()) return std::nullopt;
  engine::BackgroundJob<CachedPicture> picture = std::move(kept->second);
  inHand_.erase(kept);
  return picture;
}

engine::BackgroundJob<CachedPicture> CompImageCache::Load(const std::string& path) {
  if (auto kept = TakeInHand(path)) return std::move(*kept);
  return LoadCachedPicture(context_.Engine().Workers(), "file://" + path, kCardPictureAspect);
}

CompImageCache::Walk CompImageCache::StartWalk(const std::vector<std::string>& paths) {
  std::vector<std::optional<engine::BackgroundJob<CachedPicture>>> inHand;
  std::vector<std::string> fromFiles;
  for (const std::string& path : paths) {
    const bool onDisk = !path.empty() && context_.Files().Exists(path);
    inHand.push_back(onDisk ? TakeInHand(path) : std::nullopt);
    fromFiles.push_back(onDisk && !inHand.back() ? "file://" + path : "");
  }
  return Walk(std::move(inHand),
              PictureLookahead(context_.Engine().Workers(), std::move(fromFiles), kCardPictureAspect));
}

void CompImageCache::ForgetUnreadable(const std::string& path) {
  // A cached file that does not decode (a body that only began as a picture, or a file a power cut
  // left empty) would fail on every visit; without it, the next visit fetches the picture again.
  ForgetCachedPicture(context_.Log(), path, "unreadable");
}

}  // namespace brisk::app::competitions
