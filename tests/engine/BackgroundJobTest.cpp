// Background jobs run off the main loop and hand their result back to it.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "engine/Application.h"
#include "engine/WaitCombinators.h"

namespace brisk::engine {
namespace {

struct Outcome {
  std::thread::id jobThread;
  std::thread::id resumedThread;
  std::string result;
  bool both = false;
};

class Hasher : public Component {
 public:
  explicit Hasher(Outcome& outcome) : outcome_(outcome) {}

  Routine<> Hash(std::string text) {
    Outcome* outcome = &outcome_;
    auto job = RunInBackground([text, outcome] {
      outcome->jobThread = std::this_thread::get_id();
      return "hash of " + text;
    });
    std::string result = co_await std::move(job);
    outcome_.resumedThread = std::this_thread::get_id();
    outcome_.result = std::move(result);
  }

  Routine<> Both() {
    auto first = RunInBackground([] { return 1; });
    auto second = RunInBackground([] { return 2; });
    co_await WhenAll(first, second);
    outcome_.both = (co_await std::move(first)) + (co_await std::move(second)) == 3;
  }

 private:
  Outcome& outcome_;
};

// Headless frames take microseconds, so the real-time cap is the watchdog here, not a frame count.
bool RunUntilDone(Application& app, const std::function<bool()>& done) {
  return app.RunUntil(done, {.maxFrames = 1000000000, .maxRealTime = std::chrono::seconds(10)});
}

TEST(BackgroundJobTest, TheJobRunsOnAWorkerAndItsResultArrivesOnTheMainLoop) {
  Application app;
  Outcome outcome;
  auto& hasher = app.CreateObject("Hasher").AddComponent<Hasher>(outcome);
  hasher.StartCoroutine(hasher.Hash("secret"));
  ASSERT_TRUE(RunUntilDone(app, [&] { return !outcome.result.empty(); }));
  EXPECT_EQ(outcome.result, "hash of secret");
  EXPECT_NE(outcome.jobThread, std::this_thread::get_id());
  EXPECT_EQ(outcome.resumedThread, std::this_thread::get_id());
}

TEST(BackgroundJobTest, JobsCanBeAwaitedTogether) {
  Application app;
  Outcome outcome;
  auto& hasher = app.CreateObject("Hasher").AddComponent<Hasher>(outcome);
  hasher.StartCoroutine(hasher.Both());
  EXPECT_TRUE(RunUntilDone(app, [&] { return outcome.both; }));
}

TEST(BackgroundJobTest, AJobWhoseRoutineEndedStillFinishesAndItsResultIsDropped) {
  Application app;
  Outcome outcome;
  auto& hasher = app.CreateObject("Hasher").AddComponent<Hasher>(outcome);
  std::atomic<bool> ran{false};
  auto slow = RunInBackground(app.Workers(), [&ran] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ran = true;
    return 0;
  });
  hasher.StartCoroutine(hasher.Hash("never read"));
  app.Destroy(hasher.Object());
  EXPECT_TRUE(RunUntilDone(app, [&] { return ran.load() && slow.IsDone(); }));
  app.RunFrames(2);
  EXPECT_TRUE(outcome.result.empty());
}

}  // namespace
}  // namespace brisk::engine
