#pragma once
// Moves the push outbox's events from the store to the open channels: a thread that reads on from
// the last id it relayed as soon as the store's signal says events were committed (by this server,
// another one or the admin command), and at least every fallback interval in case a wake-up was
// lost, handing each event to the hub once, in id order.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <thread>

namespace brisk::server {

class PushEventSignal;
class PushHub;
class Store;

// Where the relay reports a storage fault.
using ProblemLog = std::function<void(std::string_view problem)>;

class PushRelay {
 public:
  static constexpr std::chrono::milliseconds kFallbackInterval{250};

  // Every reference must outlive the relay.
  PushRelay(Store& store, PushHub& hub, ProblemLog log, std::chrono::milliseconds fallback = kFallbackInterval);
  // Stops and joins the thread.
  ~PushRelay();
  PushRelay(const PushRelay&) = delete;
  PushRelay& operator=(const PushRelay&) = delete;

  // Starts the thread; events committed before it are not relayed (a phone that comes back asks
  // for what it missed). Without a signal from the store the outbox is only polled.
  void Start();
  // Waits for a round under way to end; no round starts after it. Safe to call twice.
  void Stop();

 private:
  void Run();
  // Reads the outbox's position once; false while the store cannot say.
  bool FindStart();
  void RelayNew();

  Store& store_;
  PushHub& hub_;
  ProblemLog log_;
  std::chrono::milliseconds fallback_;
  std::unique_ptr<PushEventSignal> signal_;
  std::int64_t lastId_ = 0;
  bool started_ = false;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace brisk::server
