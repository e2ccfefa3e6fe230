#pragma once
// An accelerometer through SDL's sensor API, as SDL exposes the sensors of phones and tablets.
// The sensor subsystem is started by Find and stopped when the accelerometer goes.

#include <memory>

#include "platform/Accelerometer.h"

namespace brisk::platform {

class SdlAccelerometer final : public Accelerometer {
 public:
  // The first accelerometer SDL knows; null when there is none (most desktops). Main thread.
  static std::unique_ptr<SdlAccelerometer> Find();
  ~SdlAccelerometer() override;

  std::string Name() const override;
  std::optional<AccelerometerSample> Read(std::string& error) override;

 private:
  SdlAccelerometer(void* sensor, std::string name) : sensor_(sensor), name_(std::move(name)) {}

  void* sensor_;  // SDL_Sensor*, kept opaque so that no header of this layer includes SDL
  std::string name_;
};

}  // namespace brisk::platform
