#pragma once
// The real step source: a thread that samples the device's accelerometer 50 times a second, runs
// the samples through a StepDetector and takes a reading whenever the count grows. When the
// accelerometer stops answering, sampling ends and LastError() says why; no reading comes after.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/Accelerometer.h"
#include "platform/StepSource.h"

namespace brisk::platform {

class AccelerometerPedometer final : public StepSource {
 public:
  static constexpr double kSamplesPerSecond = 50.0;

  explicit AccelerometerPedometer(std::unique_ptr<Accelerometer> accelerometer)
      : accelerometer_(std::move(accelerometer)) {}
  ~AccelerometerPedometer() override { Stop(); }

  bool CountsSteps() const override { return true; }
  std::string Description() const override { return accelerometer_->Name(); }
  void Start(Sink sink) override;
  void Stop() override;

  // Why sampling ended early; empty while the accelerometer answers. Any thread.
  std::string LastError() const;

 private:
  void Run(Sink sink);

  std::unique_ptr<Accelerometer> accelerometer_;
  StepDetector detector_;  // the sampling thread's alone while it runs
  StepReading total_;      // likewise; kept across stops
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::string lastError_;
  std::thread thread_;
};

// The device's accelerometer: an IIO device under `iioDevicesFolder`, else one SDL knows; null
// when the device has none. Main thread.
std::unique_ptr<Accelerometer> FindAccelerometer(const std::string& iioDevicesFolder);

}  // namespace brisk::platform
