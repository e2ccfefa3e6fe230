/*
 * Exercises an accelerometer reader against attribute files in a temporary folder, and the
 * pedometer that samples such a reader on a thread of its own. The first tests write raw counts,
 * scales and offsets as text, let Find pick a device and compare what Read returns. The pedometer
 * tests hand over an accelerometer, collect readings in a callback and poll LastError, which turns
 * non-empty once Read fails. Failing is thus also how a finite trace signals its end. Stop is
 * called before the collected readings are checked.
 */
#include "platform/IioAccelerometer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/AccelerometerPedometer.h"
#include "support/AccelerometerTraces.h"
#include "support/TempDir.h"

namespace brisk::platform {
namespace {

// The stream is a temporary, so the file is flushed and closed by the end of the statement and a
// reader sees the whole text. Opening truncates, so writing the same path again replaces the
// value.
void Write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text << "\n"; }

// A sysfs folder as the kernel lays it out: devices with attributes of one number each.
class FakeSysfs {
 public:
  // Also works for a folder that was removed earlier, which lets a device come back under the same
  // name.
  std::filesystem::path Device(const std::string& folder) {
    const std::filesystem::path path = root.Path() / folder;
    std::filesystem::create_directories(path);
    return path;
  }
  test::TempDir root;
};

TEST(IioAccelerometerTest, FindsTheFirstDeviceWithThreeAxesAndAppliesScaleAndOffset) {
  FakeSysfs sysfs;
  const auto light = sysfs.Device("iio:device0");  // a light sensor: no accelerometer axes
  Write(light / "in_illuminance_raw", "120");
  const auto accel = sysfs.Device("iio:device1");
  Write(accel / "name", "accel_3d");
  Write(accel / "in_accel_x_raw", "100");
  Write(accel / "in_accel_y_raw", "-50");
  Write(accel / "in_accel_z_raw", "1000");
  Write(accel / "in_accel_scale", "0.009806");
  Write(accel / "in_accel_z_scale", "0.00981");  // an axis's own scale wins over the shared one
  Write(accel / "in_accel_y_offset", "10");

  auto accelerometer = IioAccelerometer::Find(sysfs.root.Path());
  ASSERT_NE(accelerometer, nullptr);
  EXPECT_EQ(accelerometer->Name(), "accelerometer iio:device1 (accel_3d)");
  std::string error;
  const auto sample = accelerometer->Read(error);
  ASSERT_TRUE(sample) << error;
  EXPECT_NEAR(sample->x, 0.9806, 1e-4);
  // The offset is added before scaling: (-50 + 10) * 0.009806 = -0.39224.
  EXPECT_NEAR(sample->y, -40 * 0.009806, 1e-4);
  // 1000 * 0.00981 = 9.81. The shared scale would give 9.806, which is off by 0.004 and so well
  // outside the tolerance.
  EXPECT_NEAR(sample->z, 9.81, 1e-4);

  Write(accel / "in_accel_x_raw", "-200");  // sysfs attributes are read afresh each time
  EXPECT_NEAR(accelerometer->Read(error)->x, -1.9612, 1e-4);
}

TEST(IioAccelerometerTest, NoDeviceOrAnIncompleteOneIsNone) {
  FakeSysfs sysfs;
  // A root folder that does not exist gives null, just like a root without a usable device.
  EXPECT_EQ(IioAccelerometer::Find(sysfs.root.Path() / "missing"), nullptr);
  const auto partial = sysfs.Device("iio:device0");
  Write(partial / "in_accel_x_raw", "1");
  Write(partial / "in_accel_y_raw", "1");
  // The z axis is absent, and two axes are not enough to be chosen.
  EXPECT_EQ(IioAccelerometer::Find(sysfs.root.Path()), nullptr);
}

// A device that vanishes gives an error, and the pedometer over it stops sampling and says why.
TEST(IioAccelerometerTest, AVanishedDeviceEndsSamplingWithAReason) {
  FakeSysfs sysfs;
  const auto accel = sysfs.Device("iio:device0");
  // Neither a name nor a scale is written here, and Find still accepts the device: the three raw
  // axes suffice.
  for (const char* axis : {"x", "y", "z"}) Write(accel / (std::string("in_accel_") + axis + "_raw"), "0");
  auto accelerometer = IioAccelerometer::Find(sysfs.root.Path());
  ASSERT_NE(accelerometer, nullptr);
  std::filesystem::remove_all(accel);
  std::string error;
  EXPECT_FALSE(accelerometer->Read(error));
  EXPECT_NE(error.find("iio:device0"), std::string::npos) << error;

  const auto again = sysfs.Device("iio:device0");
  for (const char* axis : {"x", "y", "z"}) Write(again / (std::string("in_accel_") + axis + "_raw"), "0");
  AccelerometerPedometer pedometer(IioAccelerometer::Find(sysfs.root.Path()));
  int readings = 0;
  // The counter is a plain int changed from the callback, so it is read only after Stop.
  pedometer.Start([&readings](const StepReading&) { ++readings; });
  std::filesystem::remove_all(again);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The loop leaves as soon as an error appears; the five seconds are spent in full only when none
  // is ever reported.
  while (pedometer.LastError().empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_NE(pedometer.LastError(), "");
  pedometer.Stop();
  EXPECT_EQ(readings, 1) << "the start's reading, and none after the device went";
}

// An accelerometer that plays a generated trace back, then reports itself gone.
class TraceAccelerometer final : public Accelerometer {
 public:
  explicit TraceAccelerometer(test::AccelerometerTrace trace) : trace_(std::move(trace)) {}
  std::string Name() const override { return "accelerometer (trace)"; }
  // Hands out one sample per call. At the end next_ stays equal to the size, so further calls
  // repeat the same error, and it is this error that ends the polling loop in the test below.
  std::optional<AccelerometerSample> Read(std::string& error) override {
    if (next_ == trace_.samples.size()) {
      error = "The trace has ended.";
      return std::nullopt;
    }
    return trace_.samples[next_++];
  }

 private:
  test::AccelerometerTrace trace_;
  std::size_t next_ = 0;
};

// The pedometer takes a reading at its start and one each time the count grows, on its thread.
TEST(AccelerometerPedometerTest, CountsAWalkAndReportsRunningTotals) {
  const test::AccelerometerTrace walk = test::WalkingTrace(2.0, test::Carry::Hand, 20.0, 9);
  AccelerometerPedometer pedometer(std::make_unique<TraceAccelerometer>(walk), 20000.0);
  std::mutex mutex;
  std::vector<std::int64_t> totals;
  pedometer.Start([&](const StepReading& reading) {
    // The callback runs on the pedometer's thread while the vector belongs to the test, hence the
    // lock on both sides.
    std::lock_guard lock(mutex);
    totals.push_back(reading.steps);
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (pedometer.LastError().empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  pedometer.Stop();
  std::lock_guard lock(mutex);
  // Two readings are needed so that the first and last are different ones, and front() and back()
  // must not be called on an empty vector.
  ASSERT_GE(totals.size(), 2u);
  EXPECT_EQ(totals.front(), 0) << "the reading at the start";
  EXPECT_TRUE(std::is_sorted(totals.begin(), totals.end()));
  // The count may be off by three percent either way: for 100 true steps, 97 to 103 would pass.
  EXPECT_NEAR(double(totals.back()), walk.trueSteps, 0.03 * walk.trueSteps);
}

}  // namespace
}  // namespace brisk::platform
