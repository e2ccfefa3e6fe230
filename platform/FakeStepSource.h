#pragma once
// A step source for tests: the test takes each reading itself, from any thread, while the
// source runs, and sees when the counter starts and stops it.

#include <atomic>
#include <mutex>

#include "platform/StepSource.h"

namespace brisk::platform {

class FakeStepSource final : public StepSource {
 public:
  // `countsSteps` false plays a device with no step counting.
  explicit FakeStepSource(bool countsSteps = true) : countsSteps_(countsSteps) {}

  bool CountsSteps() const override { return countsSteps_; }
  std::string Description() const override { return "fake step source"; }
  void Start(Sink sink) override;
  void Stop() override;

  // Hands a reading of these running totals to the counter, as the device's thread would; false
  // (and nothing taken) while the source is stopped. Any thread.
  bool Take(std::int64_t steps, double distance = 0.0);
  bool IsRunning() const { return running_; }
  int Starts() const { return starts_; }

 private:
  const bool countsSteps_;
  std::mutex mutex_;
  Sink sink_;
  std::atomic<bool> running_ = false;
  std::atomic<int> starts_ = 0;
};

}  // namespace brisk::platform
