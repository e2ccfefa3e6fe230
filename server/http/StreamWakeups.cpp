/*
 * Collects weak references to streams and has the network thread write them in one go. The first
 * Wake after a WriteWoken posts the next one, or inside a Gather marks it as held, and later ones
 * join it. WriteWoken swaps the list out and writes without the lock, so a WriteFeed may call Wake
 * again.
 */
#include "server/http/StreamWakeups.h"

#include <boost/asio/post.hpp>

namespace brisk::server {
namespace {

// While Gather runs on this thread: the network threads it is to wake when it ends.
thread_local std::vector<StreamWakeups*>* gathering = nullptr;

}  // namespace

void StreamWakeups::Wake(std::weak_ptr<StreamWriter> stream) {
  std::lock_guard lock(mutex_);
  woken_.push_back(std::move(stream));
  if (!std::exchange(posted_, true)) {
    if (!gathering) return Post();
    held_ = true;
    gathering->push_back(this);
  } else if (held_ && woken_.size() >= kBatch) {
    held_ = false;
    Post();
  }
}

void StreamWakeups::Gather(const std::function<void()>& work) {
  if (gathering) return work();
  std::vector<StreamWakeups*> due;
  struct Ending {
    std::vector<StreamWakeups*>& due;
    ~Ending() {
      gathering = nullptr;
      for (StreamWakeups* wakeups : due) wakeups->PostIfHeld();
    }
  } ending{due};
  gathering = &due;
  work();
}

void StreamWakeups::Post() { boost::asio::post(io_, [this] { WriteWoken(); }); }

void StreamWakeups::PostIfHeld() {
  std::lock_guard lock(mutex_);
  // A full batch may have been posted already, or this object may stand in the list twice; the
  // exchange then posts nothing more.
  if (std::exchange(held_, false)) Post();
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
