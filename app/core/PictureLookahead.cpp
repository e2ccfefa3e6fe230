/*
 * Keeps a queue of picture loads in walk order, topped up to the window at construction and after
 * every turn taken.
 */
#include "app/core/PictureLookahead.h"

#include <algorithm>
#include <utility>

namespace brisk::app {

PictureLookahead::PictureLookahead(engine::WorkerPool& pool, std::vector<std::string> addresses, float aspect,
                                   std::size_t window)
    : pool_(pool), addresses_(std::move(addresses)), aspect_(aspect), window_(std::max<std::size_t>(window, 1)) {
  StartUpTo(window_);
}

void PictureLookahead::StartUpTo(std::size_t count) {
  while (queued_.size() < count && started_ < addresses_.size()) {
    std::string& address = addresses_[started_++];
    if (address.empty()) {
      // An empty address still takes a place in the queue, so later pictures stay matched to their
      // turns.
      queued_.emplace_back(std::nullopt);
    } else {
      queued_.emplace_back(LoadCachedPicture(pool_, std::exchange(address, {}), aspect_));
    }
  }
}

std::optional<engine::BackgroundJob<CachedPicture>> PictureLookahead::Take() {
  StartUpTo(1);
  if (queued_.empty()) return std::nullopt;
  auto next = std::move(queued_.front());
  queued_.pop_front();
  StartUpTo(window_);
  return next;
}

}  // namespace brisk::app
