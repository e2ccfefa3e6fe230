#pragma once
// Decodes the cached pictures of a walk ahead of it: a walk that shows its pictures one after
// another in a fixed order hands the addresses over up front, and the loads run on the worker
// pool a few ahead of the one the walk takes, so that each is usually decoded when its turn comes.
// The window bounds the decoded pictures held at once.

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/core/CachedPicture.h"

namespace brisk::app {

class PictureLookahead {
 public:
  // `addresses` in the order the walk takes them; an empty one is a turn without a cached picture.
  // Each picture is cropped to width:height `aspect` when it is above 0 (LoadCachedPicture).
  PictureLookahead(engine::WorkerPool& pool, std::vector<std::string> addresses, float aspect = 0.0f,
                   std::size_t window = 8);

  // The next turn's load (started now if it was not yet), and the next one past the window is
  // started; nullopt for a turn without a cached picture or past the end.
  std::optional<engine::BackgroundJob<CachedPicture>> Take();

 private:
  void StartUpTo(std::size_t count);

  engine::WorkerPool& pool_;
  std::vector<std::string> addresses_;
  float aspect_;
  std::size_t window_;
  std::size_t started_ = 0;  // addresses whose turn was queued
  std::deque<std::optional<engine::BackgroundJob<CachedPicture>>> queued_;
};

}  // namespace brisk::app
