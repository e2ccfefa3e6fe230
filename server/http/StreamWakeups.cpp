#include "server/http/StreamWakeups.h"

#include <boost/asio/post.hpp>

namespace brisk::server {

void StreamWakeups::Wake(std::weak_ptr<StreamWriter> stream) {
  std::lock_guard lock(mutex_);
  woken_.push_back(std::move(stream));
  if (std::exchange(posted_, true)) return;
  boost::asio::post(io_, [this] { WriteWoken(); });
}

void StreamWakeups::WriteWoken() {
  {
    std::lock_guard lock(mutex_);
    writing_.swap(woken_);
    posted_ = false;
  }
  for (const auto& weak : writing_) {
    if (const auto stream = weak.lock()) stream->WriteFeed();
  }
  writing_.clear();
}

}  // namespace brisk::server
