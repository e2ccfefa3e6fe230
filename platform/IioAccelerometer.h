#pragma once
// An accelerometer of the Linux kernel's industrial I/O subsystem, as phones and convertibles
// running Linux expose it: a folder under /sys/bus/iio/devices with in_accel_{x,y,z}_raw, and a
// scale (in_accel_scale, or one per axis) and optional offset that turn raw values into m/s^2.

#include <array>
#include <filesystem>
#include <memory>

#include "platform/Accelerometer.h"

namespace brisk::platform {

inline constexpr char kIioDevicesFolder[] = "/sys/bus/iio/devices";

class IioAccelerometer final : public Accelerometer {
 public:
  // The first device under `devicesFolder` that has the three raw axes and can be read now;
  // null when there is none.
  static std::unique_ptr<IioAccelerometer> Find(const std::filesystem::path& devicesFolder = kIioDevicesFolder);

  std::string Name() const override;
  std::optional<AccelerometerSample> Read(std::string& error) override;

 private:
  struct Axis {
    std::filesystem::path raw;
    double scale = 1.0;
    double offset = 0.0;
  };
  IioAccelerometer(std::filesystem::path device, std::array<Axis, 3> axes)
      : device_(std::move(device)), axes_(std::move(axes)) {}

  std::filesystem::path device_;
  std::array<Axis, 3> axes_;
};

}  // namespace brisk::platform
