// The frame's budget loop: pumps and the routines they unblock alternate within one frame, so a
// chain of requests runs at the pace of whatever completes them, not one step a frame.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "engine/Application.h"
#include "engine/BackgroundJob.h"

namespace brisk::engine {
namespace {

// A request that a pump completes, as the platform's HTTP client does.
struct Request {
  std::atomic<bool> arrived{false};  // set by the "network" (any thread)
  bool done = false;                 // set by the pump, on the main loop
  // Reports the pump's flag, not the arrival, so a waiting routine goes on after a pump has seen
  // the answer.
  bool IsDone() const { return done; }
};

// Keeps the requests that no pump has completed yet. Each is shared with the routine that sent it,
// so dropping it from the list leaves the waiter's copy valid.
struct Network {
  std::vector<std::shared_ptr<Request>> inFlight;
  bool answerAtOnce = true;
  std::shared_ptr<Request> Send() {
    auto request = std::make_shared<Request>();
    // An instant answer still needs a pump to mark it done, so each step costs one pump round.
    if (answerAtOnce) request->arrived = true;
    inFlight.push_back(request);
    return request;
  }
  void Pump() {
    std::erase_if(inFlight, [](const std::shared_ptr<Request>& request) {
      if (!request->arrived) return false;
      request->done = true;
      return true;
    });
  }
};

class Walker : public Component {
 public:
  explicit Walker(Network& network) : network_(network) {}
  int steps = 0;

  Routine<> Walk(int count) {
    // The next request is not sent until the previous step has ended, so 20 steps need 20 rounds
    // of pump and resume.
    for (int i = 0; i < count; ++i) co_await Step();
  }
  // Adds one step inside the nested routine and one after the frame wait, so the count tells which
  // of the two waits has passed.
  Routine<> StepThenNextFrame() {
    co_await Step();
    co_await NextFrame{};
    ++steps;
  }
  Routine<> Hash() {
    auto job = RunInBackground([] {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      return 7;
    });
    steps += co_await std::move(job);
  }

 private:
  Routine<> Step() {  // a nested await, as the app's picture walk makes
    auto request = network_.Send();
    co_await WaitFor(request);
    ++steps;
  }
  Network& network_;
};

Application WithBudget(std::chrono::microseconds budget) {
  ApplicationOptions options;
  options.workBudget = budget;
  return Application(options);
}

TEST(FrameBudgetTest, AChainOfCompletedRequestsRunsWithinOneFrame) {
  struct Case {
    std::chrono::microseconds budget;
    int stepsAfterOneFrame;
  };
  // Budget 0 still runs one round: the pump and what it unblocked.
  for (const Case& c : {Case{std::chrono::seconds(10), 20}, Case{std::chrono::microseconds(0), 1}}) {
    // A fresh application for each budget starts the count at 0. Ten seconds is ample for all 20
    // rounds, while a zero budget stops after the first, leaving 1 step.
    Application app = WithBudget(c.budget);
    Network network;
    app.AddPump([&network] { network.Pump(); });
    auto& walker = app.CreateObject("Walker").AddComponent<Walker>(network);
    walker.StartCoroutine(walker.Walk(20));
    app.RunFrame();
    EXPECT_EQ(walker.steps, c.stepsAfterOneFrame) << "budget " << c.budget.count() << " us";
  }
}

TEST(FrameBudgetTest, FrameAndTimeWaitsStillWaitForTheNextFrame) {
  Application app = WithBudget(std::chrono::seconds(10));
  Network network;
  app.AddPump([&network] { network.Pump(); });
  auto& walker = app.CreateObject("Walker").AddComponent<Walker>(network);
  walker.StartCoroutine(walker.StepThenNextFrame());
  app.RunFrame();
  EXPECT_EQ(walker.steps, 1);
  app.RunFrame();
  EXPECT_EQ(walker.steps, 2);
}

TEST(FrameBudgetTest, AnAnswerFromAnotherThreadWakesTheWaitingFrame) {
  Application app = WithBudget(std::chrono::seconds(10));
  Network network;
  network.answerAtOnce = false;
  // The second callback tells the frame that requests are still in flight, so that it has
  // something to wait for when the pump completes nothing.
  app.AddPump([&network] { network.Pump(); }, [&network] { return !network.inFlight.empty(); });
  auto& walker = app.CreateObject("Walker").AddComponent<Walker>(network);
  walker.StartCoroutine(walker.Walk(1));
  // Starting the routine has already sent its request, so the list is not empty here. The pointer
  // is copied before the thread starts, which keeps the list itself on the main thread.
  std::thread answer([&app, request = network.inFlight.front()] {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    request->arrived = true;
    // The wake must follow the flag: woken earlier, the pump could find nothing arrived and the
    // frame would go back to waiting.
    app.WakeMainLoop();
  });
  app.RunFrame();
  answer.join();
  EXPECT_EQ(walker.steps, 1) << "the frame waited for the request in flight and went on with its routine";
}

TEST(FrameBudgetTest, ABackgroundJobThatFinishesWithinTheBudgetResumesInThatFrame) {
  Application app = WithBudget(std::chrono::seconds(10));
  Network network;
  auto& walker = app.CreateObject("Walker").AddComponent<Walker>(network);
  walker.StartCoroutine(walker.Hash());
  // No pump is registered by the test; the job's own completion, after about 5 ms, brings the
  // routine back. The 7 is the job's result added to the count.
  app.RunFrame();
  EXPECT_EQ(walker.steps, 7);
}

TEST(FrameBudgetTest, FrameEndCallbacksRunOnceAFrameWhateverThePumpsDid) {
  Application app = WithBudget(std::chrono::seconds(10));
  Network network;
  int pumps = 0;
  int ends = 0;
  app.AddPump([&] {
    ++pumps;
    network.Pump();
  });
  app.AddFrameEnd([&] { ++ends; });
  auto& walker = app.CreateObject("Walker").AddComponent<Walker>(network);
  walker.StartCoroutine(walker.Walk(5));
  app.RunFrames(2);
  // Five chained requests take at least five pump rounds, so more than two pumps over two frames
  // shows that they repeat within a frame.
  EXPECT_GT(pumps, 2);
  EXPECT_EQ(ends, 2);
}

}  // namespace
}  // namespace brisk::engine
