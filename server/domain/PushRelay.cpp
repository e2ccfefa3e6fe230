/*
 * Runs the thread that carries committed events from the store to the hub. Start chooses the
 * signal and reads the outbox's position; Run then alternates relaying with a wait that a wake-up,
 * Interrupt or the fallback interval ends. A failed read leaves lastId_ as it was, so the next
 * round resumes there.
 */
#include "server/domain/PushRelay.h"

#include <condition_variable>
#include <mutex>
#include <string>

#include "server/domain/PushHub.h"
#include "server/store/Store.h"

namespace brisk::server {
namespace {
constexpr int kBatch = 100;

// Waits without a signal: the poll alone, still ended at once by Stop.
class PollOnly final : public PushEventSignal {
 public:
  void Wait(std::chrono::milliseconds upTo) override {
    std::unique_lock lock(mutex_);
    // The flag is tested before sleeping and stays set, so an Interrupt that comes before the wait
    // is not lost.
    woken_.wait_for(lock, upTo, [&] { return interrupted_; });
  }
  void Interrupt() override {
    {
      std::lock_guard lock(mutex_);
      interrupted_ = true;
    }
    woken_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable woken_;
  bool interrupted_ = false;
};

}  // namespace

PushRelay::PushRelay(Store& store, PushHub& hub, ProblemLog log, std::chrono::milliseconds fallback)
    : store_(store), hub_(hub), log_(std::move(log)), fallback_(fallback) {}

PushRelay::~PushRelay() { Stop(); }

void PushRelay::Start() {
  auto signal = store_.ListenForPushEvents();
  if (!signal) log_("push relay: no wake-up, the outbox is polled: " + signal.ErrorText());
  if (signal && !*signal) log_("push relay: another server here takes the wake-ups; the outbox is polled");
  signal_ = signal && *signal ? std::move(*signal) : std::make_unique<PollOnly>();
  // Read before the thread exists, so events committed once Start has returned are relayed; if the
  // read fails, Run tries again each round.
  FindStart();
  thread_ = std::thread([this] { Run(); });
}

void PushRelay::Stop() {
  if (!thread_.joinable()) return;
  // Set before the interrupt, so that the woken thread finds it true and leaves its loop.
  stop_ = true;
  signal_->Interrupt();
  thread_.join();
  // Gives up the wake-up socket or the LISTEN connection now, for a server that starts next.
  signal_.reset();
}

void PushRelay::Run() {
  while (!stop_) {
    if (started_ || FindStart()) RelayNew();
    if (!stop_) signal_->Wait(fallback_);
  }
}

bool PushRelay::FindStart() {
  auto latest = store_.LatestPushMessageId();
  if (!latest) {
    log_("push relay: " + latest.ErrorText());
    return false;
  }
  lastId_ = *latest;
  hub_.StartAfter(lastId_);
  started_ = true;
  return true;
}

void PushRelay::RelayNew() {
  for (;;) {
    auto events = store_.PushMessagesAfter(lastId_, kBatch);
    if (!events) {
      log_("push relay: " + events.ErrorText());
      return;
    }
    for (const PushMessage& event : *events) {
      hub_.Deliver(event);
      lastId_ = event.id;
    }
    // A short batch means the outbox is drained: 250 events are read as 100, 100 and 50.
    if (events->size() < static_cast<std::size_t>(kBatch)) return;
  }
}

}  // namespace brisk::server
