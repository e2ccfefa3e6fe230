// Routines: starting, waiting, ending, and time scale.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "support/TableCase.h"

namespace brisk::engine {
namespace {

// Records its steps; clean-up shows through a local's destructor.
struct Trace {
  std::vector<std::string> steps;
};

// Pushes its line when destroyed, so the trace shows the moment a routine's locals go, both when
// the body runs out and when the routine is ended at a wait.
struct CleanUp {
  Trace* trace;
  ~CleanUp() { trace->steps.push_back("cleanup"); }
};

struct FakeJob {
  bool done = false;
  bool IsDone() const { return done; }
};

// Each routine here notes its progress in the caller's Trace, which the worker holds by reference;
// the Trace must therefore outlive any routine that can still write to it.
class Worker : public Component {
 public:
  explicit Worker(Trace& trace) : trace_(trace) {}

  Routine<> Steps() {
    CleanUp guard{&trace_};
    trace_.steps.push_back("a");
    co_await NextFrame{};
    trace_.steps.push_back("b");
    co_await NextFrame{};
    trace_.steps.push_back("c");
  }

  // Runs at once to its first wait and ends in the frame numbered `frames` after that; with 0 it
  // would end without waiting.
  Routine<> Child(int frames) {
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    trace_.steps.push_back("child done");
  }

  Routine<> Parent() {
    trace_.steps.push_back("parent start");
    co_await Child(3);
    trace_.steps.push_back("parent after child");
  }

  // Drops the result of the await, so the same step is recorded whether the other routine finished
  // or was stopped.
  Routine<> Waiter(RoutineHandle other) {
    co_await other;
    trace_.steps.push_back("other ended");
  }

  Routine<> ScaledWait() {
    co_await WaitForSeconds{1.0f};
    trace_.steps.push_back("scaled");
  }

  Routine<> RealWait() {
    co_await WaitForSecondsRealtime{1.0f};
    trace_.steps.push_back("real");
  }

  // The pointer is taken by value: it then lives in the coroutine's own frame and keeps the job
  // alive for as long as the wait lasts.
  Routine<> JobWait(std::shared_ptr<FakeJob> job) {
    co_await WaitFor(job);
    trace_.steps.push_back("job");
  }

  Routine<> SelfDestruct() {
    Object().SetActive(false);
    trace_.steps.push_back("after deactivating");  // runs: a routine is ended at its next wait
    co_await NextFrame{};
    trace_.steps.push_back("never");
  }

 private:
  Trace& trace_;
};

struct RoutineFixture : ::testing::Test {
  Application app;
  Trace trace;
  // Declared last because its initialiser uses both `app` and `trace`, and members are initialised
  // in declaration order.
  Worker& worker = app.CreateObject("Worker").AddComponent<Worker>(trace);
};

TEST_F(RoutineFixture, StartingRunsAtOnceUpToTheFirstWaitThenOneStepPerFrame) {
  RoutineHandle handle = worker.StartCoroutine(worker.Steps());
  EXPECT_EQ(trace.steps, (std::vector<std::string>{"a"}));
  app.RunFrame();
  EXPECT_EQ(trace.steps, (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(handle.IsDone());
  app.RunFrame();
  // The guard is destroyed as the body ends, so "cleanup" follows "c" within the same frame.
  EXPECT_EQ(trace.steps, (std::vector<std::string>{"a", "b", "c", "cleanup"}));
  EXPECT_TRUE(handle.IsDone());
}

TEST_F(RoutineFixture, AnEndedRoutineNeverResumesAndItsLocalsAreCleanedUp) {
  struct Case {
    const char* how;
    // A plain function pointer: the lambdas below capture nothing, so whatever a case acts on has
    // to come in as an argument.
    void (*end)(Application&, Worker&, RoutineHandle&);
  };
  const Case cases[] = {
      {"handle stopped", [](Application&, Worker&, RoutineHandle& h) { h.Stop(); }},
      {"owner deactivated", [](Application&, Worker& w, RoutineHandle&) { w.Object().SetActive(false); }},
      {"owner disabled", [](Application&, Worker& w, RoutineHandle&) { w.SetEnabled(false); }},
      {"owner destroyed", [](Application& a, Worker& w, RoutineHandle&) { a.Destroy(w.Object()); }},
      {"all stopped", [](Application&, Worker& w, RoutineHandle&) { w.StopAllCoroutines(); }},
  };
  for (const Case& c : cases) {
    const test::TableCase row(c.how);
    // A fresh application for each row, since most rows leave the owner inactive, disabled or
    // destroyed.
    Application local;
    Trace steps;
    Worker& owner = local.CreateObject("Worker").AddComponent<Worker>(steps);
    RoutineHandle handle = owner.StartCoroutine(owner.Steps());
    c.end(local, owner, handle);
    // Checked before any frame runs: each way of ending takes effect inside the call, locals
    // included. The three frames that follow would show "b" and "c" if the routine were still
    // scheduled.
    EXPECT_TRUE(handle.IsDone());
    EXPECT_EQ(steps.steps, (std::vector<std::string>{"a", "cleanup"}));
    local.RunFrames(3);
    EXPECT_EQ(steps.steps, (std::vector<std::string>{"a", "cleanup"}));
  }
}

TEST_F(RoutineFixture, ARoutineThatEndsItsOwnerRunsToItsNextWaitOnly) {
  RoutineHandle handle = worker.StartCoroutine(worker.SelfDestruct());
  EXPECT_EQ(trace.steps, (std::vector<std::string>{"after deactivating"}));
  EXPECT_TRUE(handle.IsDone());
  // Activating the owner again does not revive a routine that has ended; "never" would appear in
  // these frames if it did.
  worker.Object().SetActive(true);
  app.RunFrames(3);
  EXPECT_EQ(trace.steps, (std::vector<std::string>{"after deactivating"}));
}

TEST_F(RoutineFixture, AwaitingAChildRoutineResumesInTheFrameTheChildEnds) {
  worker.StartCoroutine(worker.Parent());
  EXPECT_EQ(trace.steps, (std::vector<std::string>{"parent start"}));
  // Child(3) takes its first wait while Parent is starting, so frames one and two only move its
  // loop on. In frame three the loop runs out, and both "child done" and the parent's last step
  // land in that one frame.
  app.RunFrames(2);
  EXPECT_EQ(trace.steps.size(), 1u);
  app.RunFrame();
  EXPECT_EQ(trace.steps, (std::vector<std::string>{"parent start", "child done", "parent after child"}));
}

TEST_F(RoutineFixture, StoppingAParentEndsTheChildItIsAwaiting) {
  RoutineHandle parent = worker.StartCoroutine(worker.Parent());
  parent.Stop();
  // Child(3) would report in the third frame, so five frames are enough to show that it went with
  // its parent.
  app.RunFrames(5);
  EXPECT_EQ(trace.steps, (std::vector<std::string>{"parent start"}));
}

TEST_F(RoutineFixture, AwaitingAStartedRoutineAndAStoppedOne) {
  RoutineHandle steps = worker.StartCoroutine(worker.Steps());
  worker.StartCoroutine(worker.Waiter(steps));
  app.RunFrames(3);
  EXPECT_EQ(trace.steps, (std::vector<std::string>{"a", "b", "c", "cleanup", "other ended"}));

  trace.steps.clear();
  RoutineHandle child = worker.StartCoroutine(worker.Child(100));
  worker.StartCoroutine(worker.Waiter(child));
  // The waiter is already suspended on the child here. Child(100) could not end by itself within
  // the one frame that follows, so the waiter can only have been released by the stop.
  child.Stop();
  app.RunFrame();
  EXPECT_EQ(trace.steps, (std::vector<std::string>{"other ended"}));
}

TEST_F(RoutineFixture, ScaledWaitsFreezeAtTimeScaleZeroWhileRealTimeWaitsGoOn) {
  worker.StartCoroutine(worker.ScaledWait());
  worker.StartCoroutine(worker.RealWait());
  app.GetTime().SetTimeScale(0.0f);
  // The real-time wait of 1 s passes about halfway through, while the scaled one has gathered
  // nothing, so its full second is still to come once the scale is back at 1.
  app.RunFrames(120);  // two seconds of frames at 1/60 s
  EXPECT_EQ(trace.steps, (std::vector<std::string>{"real"}));
  app.GetTime().SetTimeScale(1.0f);
  // 59 frames make about 0.983 s, just short of the second. Two more make 61 frames, about 1.017
  // s, which leaves a frame of slack for rounding in the summed frame times.
  app.RunFrames(59);
  EXPECT_EQ(trace.steps.size(), 1u);
  app.RunFrames(2);
  EXPECT_EQ(trace.steps, (std::vector<std::string>{"real", "scaled"}));
}

TEST_F(RoutineFixture, WaitingForAJobResumesInTheFrameAfterItIsDone) {
  auto job = std::make_shared<FakeJob>();
  worker.StartCoroutine(worker.JobWait(job));
  app.RunFrames(5);
  EXPECT_TRUE(trace.steps.empty());
  job->done = true;
  app.RunFrame();
  EXPECT_EQ(trace.steps, (std::vector<std::string>{"job"}));

  trace.steps.clear();
  worker.StartCoroutine(worker.JobWait(job));  // already done: no wait at all
  EXPECT_EQ(trace.steps, (std::vector<std::string>{"job"}));
}

TEST_F(RoutineFixture, RunUntilStopsAtItsFrameCapWhenTheConditionNeverHolds) {
  auto job = std::make_shared<FakeJob>();
  worker.StartCoroutine(worker.JobWait(job));
  const auto before = app.GetTime().FrameCount();
  EXPECT_FALSE(app.RunUntil([&] { return !trace.steps.empty(); }, {.maxFrames = 30}));
  // The cap is exact: 30 frames are run, no more, before giving up. The routine is still waiting
  // on the job afterwards, which is why the second call can succeed.
  EXPECT_EQ(app.GetTime().FrameCount() - before, 30);
  job->done = true;
  EXPECT_TRUE(app.RunUntil([&] { return !trace.steps.empty(); }, {.maxFrames = 30}));
}

}  // namespace
}  // namespace brisk::engine
