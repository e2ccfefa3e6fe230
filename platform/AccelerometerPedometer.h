#pragma once
// The real step source: a thread that samples the device's accelerometer 50 times a second, runs
// the samples through a StepDetector and takes a reading whenever the count grows. When the
// accelerometer stops answering, sampling ends and LastError() says why; no reading comes after.

#include <memory>
#include <string>

#include "platform/Accelerometer.h"
#include "platform/StepSource.h"
#include "platform/detail/SourceThread.h"

namespace brisk::platform {

class AccelerometerPedometer final : public StepSource {
 public:
  static constexpr double kSamplesPerSecond = 50.0;

  // Samples `accelerometer` `samplesPerSecond` times a second of real time.
  explicit AccelerometerPedometer(std::unique_ptr<Accelerometer> accelerometer,
                                  double samplesPerSecond = kSamplesPerSecond)
      : accelerometer_(std::move(accelerometer)), samplesPerSecond_(samplesPerSecond) {}
  ~AccelerometerPedometer() override { Stop(); }
  AccelerometerPedometer(const AccelerometerPedometer&) = delete;
  AccelerometerPedometer& operator=(const AccelerometerPedometer&) = delete;

  bool CountsSteps() const override { return true; }
  std::string Description() const override { return accelerometer_->Name(); }
  void Start(Sink sink) override;
  void Stop() override;

  // Why sampling ended early; empty while the accelerometer answers. Any thread.
  std::string LastError();

 private:
  void Run(Sink sink);

  std::unique_ptr<Accelerometer> accelerometer_;
  const double samplesPerSecond_;
  StepDetector detector_;  // the sampling thread's alone while it runs
  StepReading total_;      // likewise; kept across stops
  std::string lastError_;  // under the thread's lock
  detail::SourceThread thread_;  // last: it stops before the state it reads goes
};

// The device's accelerometer: an IIO device under `iioDevicesFolder`, else one SDL knows; null
// when the device has none. Main thread.
std::unique_ptr<Accelerometer> FindAccelerometer(const std::string& iioDevicesFolder);

}  // namespace brisk::platform
