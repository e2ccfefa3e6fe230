#pragma once
// Moves the operator's messages from the push outbox to the open channels: a thread that looks
// for new rows a few times a second, from the last id it saw when it started, and hands each one
// to the hub once.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <string_view>
#include <mutex>
#include <thread>

namespace brisk::server {

class PushHub;
class PushOutbox;

// Where the relay reports a storage fault.
using ProblemLog = std::function<void(std::string_view problem)>;

class PushRelay {
 public:
  // Every reference must outlive the relay.
  PushRelay(PushOutbox& outbox, PushHub& hub, ProblemLog log,
            std::chrono::milliseconds interval = std::chrono::milliseconds(250));
  // Stops and joins the thread.
  ~PushRelay();
  PushRelay(const PushRelay&) = delete;
  PushRelay& operator=(const PushRelay&) = delete;

  // Starts the thread; messages already in the outbox are not sent again.
  void Start();
  void Stop();

 private:
  void Run();
  void RelayNew();

  PushOutbox& outbox_;
  PushHub& hub_;
  ProblemLog log_;
  std::chrono::milliseconds interval_;
  std::int64_t lastId_ = 0;
  std::mutex mutex_;
  std::condition_variable stopped_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace brisk::server
