#pragma once
// Loading a picture from the cache: the file is read and decoded on the engine's worker pool, and
// the routine that awaits it resumes on the main loop with the picture or the reason it failed.

#include <string>

#include "engine/BackgroundJob.h"
#include "platform/Image.h"

namespace brisk::app {

struct CachedPicture {
  platform::ImagePtr image;  // null when the load failed
  std::string errorText;     // why, when it failed
};

// Reads and decodes the picture at `address`: "file://" followed by an absolute path, or the path
// alone.
engine::BackgroundJob<CachedPicture> LoadCachedPicture(engine::WorkerPool& pool, std::string address);

// A load that is done already: the picture (not null) is in hand, as a download decodes it, so
// nothing is read or decoded again.
engine::BackgroundJob<CachedPicture> PictureInHand(platform::ImagePtr image);

}  // namespace brisk::app
