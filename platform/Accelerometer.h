#pragma once
// A device's accelerometer, read one sample at a time by the pedometer's thread. Two kinds:
// the kernel's IIO devices in sysfs (IioAccelerometer.h) and SDL's sensor API
// (SdlAccelerometer.h), found at start by FindAccelerometer (AccelerometerPedometer.h).

#include <optional>
#include <string>

#include "platform/StepDetector.h"

namespace brisk::platform {

class Accelerometer {
 public:
  virtual ~Accelerometer() = default;

  // Which device this is, for the log.
  virtual std::string Name() const = 0;
  // One sample in m/s^2 with the time on the steady clock; nullopt with `error` set when the
  // device cannot be read any more (unplugged, driver gone). The pedometer's thread only.
  virtual std::optional<AccelerometerSample> Read(std::string& error) = 0;
};

// Seconds on the steady clock, the time base of samples.
double SteadySeconds();

}  // namespace brisk::platform
