/*
 * Finds an accelerometer among Linux IIO device folders and reads samples from its sysfs files.
 * Find settles the raw file, scale and offset of each axis once; Read then opens only the three
 * raw files per sample and applies the stored numbers.
 */
#include "platform/IioAccelerometer.h"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <vector>

namespace brisk::platform {
namespace {

// A sysfs attribute holds one number and a newline.
std::optional<double> ReadNumber(const std::filesystem::path& path) {
  std::ifstream in(path);
  double value = 0.0;
  if (!(in >> value)) return std::nullopt;
  return value;
}

// The axis's own attribute, else the one the axes share, else `fallback`.
double AxisValue(const std::filesystem::path& device, char axis, const std::string& what, double fallback) {
  // For axis x and "scale" this tries in_accel_x_scale, then in_accel_scale.
  const std::string own = std::string("in_accel_") + axis + "_" + what;
  if (auto value = ReadNumber(device / own)) return *value;
  if (auto value = ReadNumber(device / ("in_accel_" + what))) return *value;
  return fallback;
}

}  // namespace

std::unique_ptr<IioAccelerometer> IioAccelerometer::Find(const std::filesystem::path& devicesFolder) {
  std::error_code error;
  std::vector<std::filesystem::path> devices;
  for (const auto& entry : std::filesystem::directory_iterator(devicesFolder, error)) devices.push_back(entry.path());
  // Directory order is unspecified, so sorting makes the choice repeatable. It compares text, so
  // "iio:device10" comes before "iio:device2". A missing folder leaves the list empty and the
  // result null.
  std::sort(devices.begin(), devices.end());
  for (const std::filesystem::path& device : devices) {
    std::array<Axis, 3> axes;
    bool complete = true;
    for (int i = 0; i < 3; ++i) {
      const char axis = "xyz"[i];
      axes[i].raw = device / (std::string("in_accel_") + axis + "_raw");
      axes[i].scale = AxisValue(device, axis, "scale", 1.0);
      axes[i].offset = AxisValue(device, axis, "offset", 0.0);
      // Each axis must have a readable raw value; scale and offset may be absent, as 1 and 0 leave
      // the reading unchanged.
      complete = complete && ReadNumber(axes[i].raw).has_value();
    }
    if (complete) return std::unique_ptr<IioAccelerometer>(new IioAccelerometer(device, std::move(axes)));
  }
  return nullptr;
}

std::string IioAccelerometer::Name() const {
  std::ifstream in(device_ / "name");
  std::string name;
  std::getline(in, name);
  const std::string folder = device_.filename().string();
  return name.empty() ? "accelerometer " + folder : "accelerometer " + folder + " (" + name + ")";
}

std::optional<AccelerometerSample> IioAccelerometer::Read(std::string& error) {
  AccelerometerSample sample;
  // One time, taken before the reads, stands for all three axes.
  sample.time = SteadySeconds();
  float* values[] = {&sample.x, &sample.y, &sample.z};
  for (int i = 0; i < 3; ++i) {
    // The offset is in raw units and is added before scaling: raw 100, offset -20 and scale 0.5
    // give 40. One unreadable axis discards the whole sample.
    const std::optional<double> raw = ReadNumber(axes_[i].raw);
    if (!raw) {
      error = "The accelerometer " + device_.filename().string() + " cannot be read any more.";
      return std::nullopt;
    }
    *values[i] = static_cast<float>((*raw + axes_[i].offset) * axes_[i].scale);
  }
  return sample;
}

}  // namespace brisk::platform
