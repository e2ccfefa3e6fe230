// Background jobs run off the main loop and hand their result back to it.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "engine/Application.h"
#include "engine/WaitCombinators.h"

namespace brisk::engine {
namespace {

// Sends work to worker threads and checks where it ran, where its result came back and what
// happens when nobody waits for it any more. Routines on a component start a job, await it and
// write what they saw into an outcome owned by the test, while the test runs frames until a
// condition holds. The pool tests at the end use no application: they poll the jobs directly
// against a ten-second deadline.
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
    // The job captures this pointer by value instead of the component, so it touches the outcome
    // but not the object that started it. The outcome must outlive the job.
    Outcome* outcome = &outcome_;
    auto job = RunInBackground([text, outcome] {
      outcome->jobThread = std::this_thread::get_id();
      return "hash of " + text;
    });
    std::string result = co_await std::move(job);
    // Recorded before the result is stored, because a non-empty result is what ends the test's
    // wait.
    outcome_.resumedThread = std::this_thread::get_id();
    outcome_.result = std::move(result);
  }

  // The flags are shared pointers copied into the job, so they stay alive after the routine's own
  // copies are destroyed with its frame.
  Routine<> HashBehind(std::shared_ptr<std::atomic<bool>> gate, std::shared_ptr<std::atomic<bool>> finished,
                       std::string text) {
    auto job = RunInBackground([gate, finished, text] {
      while (!gate->load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      finished->store(true);
      return "hash of " + text;
    });
    outcome_.result = co_await std::move(job);
  }

  Routine<> Both() {
    auto first = RunInBackground([] { return 1; });
    auto second = RunInBackground([] { return 2; });
    // The jobs are passed without a move, so both still hold their results for the awaits below,
    // which add up to 1 + 2 = 3.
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
  // The job cannot finish before its routine is ended: it waits for the gate the test opens after.
  auto gate = std::make_shared<std::atomic<bool>>(false);
  auto finished = std::make_shared<std::atomic<bool>>(false);
  hasher.StartCoroutine(hasher.HashBehind(gate, finished, "never read"));
  app.Destroy(hasher.Object());
  gate->store(true);
  // Waits on the job's own flag, since the result is not going to arrive. The flag is set just
  // before the job returns, so two more frames give a wrongly delivered result time to show.
  EXPECT_TRUE(RunUntilDone(app, [&] { return finished->load(); }));
  app.RunFrames(2);
  EXPECT_TRUE(outcome.result.empty());
}

TEST(BackgroundJobTest, ALongJobDoesNotHoldUpTheNextWhileAThreadIsFree) {
  // One thread is held by the slow job, which leaves one for the quick job. With a single thread
  // the quick job would stay queued until the deadline.
  WorkerPool pool(2);
  std::atomic<bool> release{false};
  auto slow = RunInBackground(pool, [&release] {
    while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 1;
  });
  auto quick = RunInBackground(pool, [] { return 2; });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!quick.IsDone() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  EXPECT_TRUE(quick.IsDone());
  EXPECT_FALSE(slow.IsDone());
  release = true;
}

TEST(BackgroundJobTest, EachWorkerThreadThatRanRunsTheEndHookOnItselfAsThePoolEnds) {
  std::mutex mutex;
  std::set<std::thread::id> ran, ended;
  {
    // The inner scope destroys the pool before the sets are compared, so the end hooks have run by
    // then.
    WorkerPool pool(2);
    pool.SetOnThreadEnd([&] {
      std::lock_guard lock(mutex);
      ended.insert(std::this_thread::get_id());
    });
    std::atomic<bool> release{false};
    // Two jobs held at once take both threads.
    auto first = RunInBackground(pool, [&] {
      { std::lock_guard lock(mutex); ran.insert(std::this_thread::get_id()); }
      while (!release.load()) std::this_thread::yield();
      return 1;
    });
    auto second = RunInBackground(pool, [&] {
      { std::lock_guard lock(mutex); ran.insert(std::this_thread::get_id()); }
      // The first job spins until this store, so the two cannot share a thread: run one after the
      // other, the first would not finish. That is why two distinct ids are expected.
      release = true;
      return 2;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!(first.IsDone() && second.IsDone()) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::yield();
    }
    ASSERT_TRUE(first.IsDone() && second.IsDone());
  }
  EXPECT_EQ(ran.size(), 2u);
  EXPECT_EQ(ended, ran);
}

}  // namespace
}  // namespace brisk::engine
