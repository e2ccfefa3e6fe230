#pragma once
// Loading a picture from the cache: the file is read and decoded on the engine's worker pool, and
// the routine that awaits it resumes on the main loop with the picture or the reason it failed.
// Given the shape of the band it will be shown in, the worker also crops it to that shape, so that
// the main loop neither copies the full picture nor frees it (a free of megabytes another thread
// allocated hands pages back to the kernel on the freeing thread).

#include <string>

#include "engine/BackgroundJob.h"
#include "platform/HttpClient.h"
#include "platform/Image.h"

namespace brisk::app {

struct CachedPicture {
  std::string path;          // the picture's file
  platform::ImagePtr image;  // null when the load failed
  std::string errorText;     // why, when it failed
  // The file holds a picture this app never decodes (too large, or a format it does not read),
  // so the cache should let it go.
  bool refused = false;
};

// Reads and decodes the picture at `address`: "file://" followed by an absolute path, or the path
// alone; cropped to width:height `aspect` when it is above 0 (see CropToAspect).
engine::BackgroundJob<CachedPicture> LoadCachedPicture(engine::WorkerPool& pool, std::string address,
                                                       float aspect = 0.0f);

// Decodes the body of a finished picture download that was saved at `path`, so that its card need
// not read the file again; the error names `path` as a failed load of the file would.
engine::BackgroundJob<CachedPicture> DecodeDownloadedPicture(engine::WorkerPool& pool,
                                                             platform::HttpRequestPtr download, std::string path,
                                                             float aspect = 0.0f);

}  // namespace brisk::app
