/*
 * Passes content to one worker thread through a single slot, pending_, and results back through
 * outcome_. Write() fills the slot; WriteUntilStopped() empties it and does the disk work with the
 * mutex released. One condition variable serves both the worker and those in WaitUntilWritten(),
 * so each change is announced with notify_all().
 */
#include "platform/detail/BackgroundFileWriter.h"

#include <cstdint>
#include <span>
#include <utility>

#include "platform/detail/AtomicFile.h"

namespace brisk::platform::detail {

BackgroundFileWriter::BackgroundFileWriter(std::filesystem::path path)
    : path_(std::move(path)), thread_([this] { WriteUntilStopped(); }) {}

BackgroundFileWriter::~BackgroundFileWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void BackgroundFileWriter::Write(std::string content) {
  {
    std::lock_guard lock(mutex_);
    pending_ = std::move(content);
  }
  changed_.notify_all();
}

void BackgroundFileWriter::WaitUntilWritten() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !pending_ && !writing_; });
}

std::optional<std::string> BackgroundFileWriter::TakeOutcome() {
  std::lock_guard lock(mutex_);
  return std::exchange(outcome_, std::nullopt);
}

void BackgroundFileWriter::WriteUntilStopped() {
  std::unique_lock lock(mutex_);
  for (;;) {
    // Stopping still writes what was handed over last: the destructor's promise.
    changed_.wait(lock, [this] { return pending_ || stopping_; });
    if (!pending_) return;
    const std::string content = *std::exchange(pending_, std::nullopt);
    // Set before the lock is released: pending_ is already empty here, so without this flag
    // WaitUntilWritten() would return while the write is still under way.
    writing_ = true;
    lock.unlock();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(content.data());
    std::string error = ReplaceFileAtomically(path_, std::span(bytes, content.size()));
    lock.lock();
    writing_ = false;
    outcome_ = std::move(error);
    changed_.notify_all();
  }
}

}  // namespace brisk::platform::detail
