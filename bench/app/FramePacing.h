#pragma once
// Running an app's frames for a benchmark: back to back, or one every real 1/60 s as a window paces
// them, until a condition holds.

#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

#include "engine/Application.h"

namespace brisk::bench {

// Runs frames until `done` holds; counts them into `frames`. False after `limit` of real time.
inline bool RunFramesUntil(engine::Application& app, bool paced, const std::function<bool()>& done,
                           std::chrono::seconds limit, std::int64_t& frames) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  auto next = start;
  while (!done()) {
    if (Clock::now() - start > limit) return false;
    app.RunFrame();
    ++frames;
    if (paced) {
      next += std::chrono::microseconds(16667);
      std::this_thread::sleep_until(next);
    }
  }
  return true;
}

}  // namespace brisk::bench
