#pragma once
// The phone's step-counter service. Subscribers get (steps, distance) counted from their own
// starting point, on the main loop only:
// - the first reading after a subscription is its zero point and is not reported; every later
//   reading whose steps differ from the zero point is reported as the difference from it;
// - readings are taken on the source's thread, queued under a lock, and handed to the callbacks
//   in Pump(), which the main loop calls once per frame (Platform::Pump), in the order they were
//   taken, so several reports may come in one frame;
// - the source runs while at least one subscription is live; no callback comes for a
//   subscription once it has ended;
// - a kept subscription reports the service's kept count instead, which grows with the steps it
//   counts and outlives the run (KeptStepCount.h), as a phone's counter keeps counting when an
//   app closes: the next run's kept subscription goes on from there, until ClearKept.
//
//   StepSubscription pedometer = platform.stepCounter->Subscribe(
//       [this](int steps, double distance) { OnStep(steps, distance); });
//   ...
//   platform.stepCounter->EndSubscription(pedometer);

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "platform/KeptStepCount.h"
#include "platform/StepSource.h"

namespace brisk::platform {

class Logger;
class SimulatedWalker;

// A subscription's id; 0 is no subscription.
struct StepSubscription {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

class StepCounter {
 public:
  using Callback = std::function<void(int steps, double distance)>;

  // Owns `source`, which must not be running. `keptFile` holds the kept count across runs (empty:
  // it lasts as long as the counter); `log`, when given, hears of a kept count that cannot be read
  // or written and must outlive the counter.
  explicit StepCounter(std::unique_ptr<StepSource> source, std::filesystem::path keptFile = {},
                       Logger* log = nullptr);
  // A counter over a simulated walker, kept reachable through Walker().
  explicit StepCounter(std::unique_ptr<SimulatedWalker> walker, std::filesystem::path keptFile = {},
                       Logger* log = nullptr);
  // Stops the source.
  ~StepCounter();
  StepCounter(const StepCounter&) = delete;
  StepCounter& operator=(const StepCounter&) = delete;

  // False where the device counts no steps: subscriptions then never get a callback.
  bool CountsSteps() const { return source_->CountsSteps(); }
  const StepSource& Source() const { return *source_; }
  // The walker when the source is simulated, for scripted sessions; null otherwise. Not owned.
  SimulatedWalker* Walker() const { return walker_; }

  // Main loop. Starts the source with the first subscription.
  StepSubscription Subscribe(Callback callback);
  // Main loop. As Subscribe, but the steps reported are the kept count: KeptSteps() as it stands
  // when the subscription's zero point is read, plus the steps since. Distance counts from the
  // zero point, as for any subscription.
  StepSubscription SubscribeKept(Callback callback);
  // The kept count: every step that kept subscriptions counted, in this run and earlier ones,
  // since the last ClearKept. Main loop.
  std::int64_t KeptSteps() const { return kept_.Steps(); }
  // Main loop. The kept count starts again from 0; live kept subscriptions count on from there.
  void ClearKept();
  // Main loop. No callback comes for `subscription` afterwards (also when called from inside one);
  // the source stops with the last subscription. Ending an ended subscription does nothing.
  void EndSubscription(StepSubscription subscription);
  // Main loop, once per frame: hands every queued reading to the live subscriptions.
  void Pump();

 private:
  struct Queued {
    std::uint64_t sequence = 0;
    StepReading reading;
    std::uint64_t onlyFor = 0;  // a new subscription's zero point; 0: a reading for everyone
  };
  struct Subscriber {
    std::shared_ptr<const Callback> callback;
    std::uint64_t firstSequence = 0;  // readings taken earlier are not this subscription's
    bool hasZero = false;
    StepReading zero;
    bool kept = false;
    std::int64_t keptBase = 0;  // the kept count at the zero point
    std::int64_t lastSteps = 0;  // the last reading's steps handed to this subscription
  };

  StepSubscription Add(Callback callback, bool kept);
  // Hands `reading` to `subscriber`: its zero point, or a report.
  void Deliver(Subscriber& subscriber, const StepReading& reading);
  // The source's thread.
  void Take(const StepReading& reading);

  std::unique_ptr<StepSource> source_;
  SimulatedWalker* walker_ = nullptr;
  KeptStepCount kept_;
  std::map<std::uint64_t, Subscriber> subscribers_;
  std::uint64_t nextId_ = 1;
  bool running_ = false;

  std::mutex mutex_;  // guards what follows, shared with the source's thread
  std::deque<Queued> queue_;
  std::uint64_t nextSequence_ = 1;
  StepReading latest_;  // the last reading taken since the source started
  bool hasLatest_ = false;
};

}  // namespace brisk::platform
