#pragma once
// Drives a client's Pump() like a main loop until a request is done, with a watchdog.

#include <chrono>
#include <thread>

#include "platform/HttpClient.h"

namespace brisk::test {

// Pumps every millisecond; false when `request` is still not done after `watchdog`.
inline bool PumpUntilDone(platform::HttpClient& client, const platform::HttpRequest& request,
                          std::chrono::milliseconds watchdog = std::chrono::seconds(5)) {
  const auto deadline = std::chrono::steady_clock::now() + watchdog;
  while (!request.IsDone()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    client.Pump();
  }
  return true;
}

}  // namespace brisk::test
