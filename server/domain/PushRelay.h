#pragma once
// Moves the operator's push messages from the store to the open channels: a thread that looks for
// new ones a few times a second, from the last id it saw when it started, and hands each one to
// the hub once. The admin command may run in another process: the database is all they share.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string_view>

#include "server/domain/PeriodicWork.h"

namespace brisk::server {

class PushHub;
class Store;

// Where the relay reports a storage fault.
using ProblemLog = std::function<void(std::string_view problem)>;

class PushRelay {
 public:
  // Every reference must outlive the relay.
  PushRelay(Store& store, PushHub& hub, ProblemLog log,
            std::chrono::milliseconds interval = std::chrono::milliseconds(250));
  // Stops and joins the thread.
  ~PushRelay();
  PushRelay(const PushRelay&) = delete;
  PushRelay& operator=(const PushRelay&) = delete;

  // Starts the thread; messages queued before it are not sent again.
  void Start();
  void Stop();

 private:
  void RelayNew();

  Store& store_;
  PushHub& hub_;
  ProblemLog log_;
  std::int64_t lastId_ = 0;
  PeriodicWork rounds_;
};

}  // namespace brisk::server
