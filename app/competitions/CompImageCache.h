#pragma once
// Where competition pictures are cached: one file per picture under "data" / "CompImages" in the
// persistent data directory, named after the server's file name, holding the bytes as served.
// CompImageCache is the cache one visit of the main menu works with: the pictures' addresses and
// paths, the download and save of a picture, the decoded pictures this visit holds in hand, and
// forgetting a cached file that does not show. The pictures it decodes are cropped to the open
// card's picture band on the worker pool.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/core/CachedPicture.h"
#include "app/core/PictureLookahead.h"
#include "engine/BackgroundJob.h"
#include "engine/Routine.h"

namespace brisk::platform {
class Logger;
}  // namespace brisk::platform

namespace brisk::app {
class AppContext;
}

namespace brisk::app::competitions {

// "data" / "CompImages" under `dataDirectory`.
std::filesystem::path CompImagesDirectory(const std::filesystem::path& dataDirectory);

// Where the picture the server names `fileName` is saved: the name, folder parts included, under
// CompImagesDirectory. nullopt when the file would not lie inside that directory (an absolute
// name, a ".." part) or when the name names no file (empty, or ending in "/").
std::optional<std::filesystem::path> CompImagePath(const std::filesystem::path& dataDirectory,
                                                   std::string_view fileName);

// `path` as the save log lines show it: every "/" written as "\".
std::string BackslashForm(const std::filesystem::path& path);

// The log lines of a picture's save (the client keeps a picture file as it arrives, a cache copy:
// an app killed at any moment leaves no part of a picture under its name): "Saved Data to: " + the
// path in backslash form when `errorText` is empty, otherwise the two warnings "Failed To Save Data
// to: " + that form and "Error: " + the reason. Returns whether it was saved.
bool ReportSave(platform::Logger& log, const std::filesystem::path& path, const std::string& errorText);

// Removes the cached picture at `path` because of `reason`, with a warning that says so; nothing
// when no file is there. The visit that finds it missing fetches it again.
void ForgetCachedPicture(platform::Logger& log, const std::filesystem::path& path, std::string_view reason);

class CompImageCache {
 public:
  // The loads of a walk that shows cached pictures one after another: the pictures in hand, and
  // the others decoded a few turns ahead from their files.
  class Walk {
   public:
    // The next turn's load; nullopt for a turn without a cached picture or past the end.
    std::optional<engine::BackgroundJob<CachedPicture>> Take();

   private:
    friend class CompImageCache;
    Walk(std::vector<std::optional<engine::BackgroundJob<CachedPicture>>> inHand, PictureLookahead fromFiles);

    std::vector<std::optional<engine::BackgroundJob<CachedPicture>>> inHand_;
    PictureLookahead fromFiles_;
    std::size_t turn_ = 0;
  };

  // `context` outlives the cache.
  explicit CompImageCache(AppContext& context);

  // The download address of the picture the server names `fileName`: unchanged, no escaping.
  std::string PictureUrl(const std::string& fileName) const;
  // The save path of that picture; nullopt, with an error logged, for a name that does not name a
  // file inside the cache.
  std::optional<std::string> PicturePath(const std::string& fileName) const;

  // Downloads the picture at `url` and saves it at `savePath`; its decoding starts on the worker
  // pool at once and is held in hand for the card that shows it. False, with the error logged,
  // when the download failed; a file that could not be written is logged and still counts as
  // saved (the visit that finds it missing fetches it again).
  engine::Routine<bool> Download(std::string url, std::string savePath);

  // The load of the picture saved at `path`: the decoding in hand when this visit downloaded it,
  // otherwise the file read and decoded on the worker pool.
  engine::BackgroundJob<CachedPicture> Load(const std::string& path);
  // A walk over the pictures at `paths`, in the walk's order; a turn whose path is empty or names
  // no file has no picture.
  Walk StartWalk(const std::vector<std::string>& paths);

  // Removes the cached file at `path`, which did not show, so that the next visit fetches it again.
  void ForgetUnreadable(const std::string& path);

 private:
  std::optional<engine::BackgroundJob<CachedPicture>> TakeInHand(const std::string& path);

  AppContext& context_;
  // Pictures this visit downloaded and saved, decoding on the worker pool from the downloads' bodies,
  // by file path: the cards built from those files take them instead of reading and decoding the
  // files again.
  std::unordered_map<std::string, engine::BackgroundJob<CachedPicture>> inHand_;
};

}  // namespace brisk::app::competitions
