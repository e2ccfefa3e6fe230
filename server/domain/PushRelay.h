#pragma once
// Moves the operator's push messages from the store to the open channels: a thread that looks for
// new ones a few times a second, from the last id it saw when it started, and hands each one to
// the hub once. The admin command may run in another process: the database is all they share.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string_view>

#include "server/domain/PeriodicThread.h"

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

  // Starts the thread; messages queued before it are not sent again.
  void Start();
  // Stops and joins the thread; the destructor does too.
  void Stop() { thread_.Stop(); }

 private:
  void RelayNew();

  Store& store_;
  PushHub& hub_;
  ProblemLog log_;
  std::int64_t lastId_ = 0;
  PeriodicThread thread_;
};

}  // namespace brisk::server
