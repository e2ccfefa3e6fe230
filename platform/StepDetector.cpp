#include "platform/StepDetector.h"

#include <algorithm>
#include <cmath>

namespace brisk::platform {
namespace {

// Time constants of the filters, in seconds.
constexpr double kGravityTime = 1.0;   // the slow average: passes the walking band
constexpr double kSmoothTime = 0.045;  // each of two low-pass stages: about 3.5 Hz
constexpr double kStepSizeTime = 3.0;  // how fast the step size forgets a big step
// A gap in the samples longer than this starts the filters afresh.
constexpr double kMaxGap = 0.5;

// The upper threshold in m/s^2: never below the floor that noise and rumble stay under (a bus's
// slow sway reaches about 0.4 with noise), yet under the peaks of a gentle walk with the phone held
// steady (about 0.75), else a share of the recent step size. The lower one is the upper one mirrored, halved.
constexpr double kThresholdFloor = 0.47;
constexpr double kThresholdShare = 0.35;
constexpr double kLowerShare = 0.5;
// A step's interval may differ from the one before by this share at most.
constexpr double kPaceTolerance = 0.5;

double Follow(double value, double target, double dt, double timeConstant) {
  return value + (target - value) * (1.0 - std::exp(-dt / timeConstant));
}

}  // namespace

void StepDetector::Add(const AccelerometerSample& sample) {
  const double length = std::sqrt(double(sample.x) * sample.x + double(sample.y) * sample.y +
                                   double(sample.z) * sample.z);
  const double dt = sample.time - lastTime_;
  if (started_ && dt <= 0.0) return;
  if (!started_ || dt > kMaxGap) {
    started_ = true;
    lastTime_ = sample.time;
    gravity_ = length;
    smooth_ = 0.0;
    band_ = 0.0;
    armed_ = false;
    return;
  }
  lastTime_ = sample.time;
  gravity_ = Follow(gravity_, length, dt, kGravityTime);
  band_ = Follow(band_, length - gravity_, dt, kSmoothTime);
  smooth_ = Follow(smooth_, band_, dt, kSmoothTime);
  stepSize_ = Follow(stepSize_, 0.0, dt, kStepSizeTime);
  peak_ = std::max(peak_, smooth_);

  const double upper = std::max(kThresholdFloor, kThresholdShare * stepSize_);
  if (smooth_ < -kLowerShare * upper) {
    armed_ = true;
  } else if (armed_ && smooth_ > upper) {
    armed_ = false;
    OnRise(sample.time);
  }
}

void StepDetector::OnRise(double time) {
  const double interval = lastRise_ < 0.0 ? -1.0 : time - lastRise_;
  if (interval < 0.0 || interval > kMaxStepInterval) {
    run_ = 1;
  } else if (interval < kMinStepInterval) {
    run_ = 0;  // faster than anyone walks: shaking, or a knock's ringing
  } else if (run_ >= 2 && std::abs(interval - lastInterval_) > kPaceTolerance * lastInterval_) {
    run_ = 1;  // the pace jumped: not the same walk
  } else {
    ++run_;
  }
  if (run_ >= 2) stepSize_ = std::max(stepSize_, peak_);
  peak_ = 0.0;
  lastInterval_ = interval;
  lastRise_ = time;
  if (run_ == kStepsToConfirm) {
    steps_ += kStepsToConfirm;
  } else if (run_ > kStepsToConfirm) {
    ++steps_;
  }
}

}  // namespace brisk::platform
