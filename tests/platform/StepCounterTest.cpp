#include "platform/StepCounter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <utility>
#include <vector>

#include "platform/FakeStepSource.h"
#include "platform/LogSinks.h"
#include "platform/SimulatedWalker.h"
#include "support/TableCase.h"
#include "support/TempDir.h"

namespace brisk::platform {
namespace {

struct Report {
  int steps = 0;
  double distance = 0.0;
  bool operator==(const Report&) const = default;
};

class StepCounterTest : public ::testing::Test {
 protected:
  StepCounterTest() {
    auto fake = std::make_unique<FakeStepSource>();
    source = fake.get();
    counter = std::make_unique<StepCounter>(std::move(fake));
  }
  StepSubscription Record(std::vector<Report>& into) {
    return counter->Subscribe([&into](int steps, double distance) { into.push_back({steps, distance}); });
  }

  FakeStepSource* source = nullptr;
  std::unique_ptr<StepCounter> counter;
};

// The phone's own total is never reported: the first reading is the zero point, the later ones
// come as differences, all of one frame in order, and a reading equal to the zero point not at all.
TEST_F(StepCounterTest, ReportsDifferencesFromTheFirstReadingInOrder) {
  std::vector<Report> reports;
  Record(reports);
  ASSERT_TRUE(source->IsRunning());
  source->Take(5000, 3500.0);  // the phone's total since it was switched on
  source->Take(5000, 3500.0);
  source->Take(5003, 3502.0);
  source->Take(5010, 3507.0);
  EXPECT_TRUE(reports.empty()) << "nothing is delivered before the frame's pump";
  counter->Pump();
  EXPECT_EQ(reports, (std::vector<Report>{{3, 2.0}, {10, 7.0}}));
}

// Each subscription counts from the total at the moment it was made.
TEST_F(StepCounterTest, EachSubscriptionHasItsOwnZeroPoint) {
  std::vector<Report> first, second;
  Record(first);
  source->Take(40);
  source->Take(42);
  counter->Pump();
  Record(second);
  source->Take(45);
  counter->Pump();
  EXPECT_EQ(first, (std::vector<Report>{{2, 0.0}, {5, 0.0}}));
  EXPECT_EQ(second, (std::vector<Report>{{3, 0.0}}));
}

TEST_F(StepCounterTest, NoCallbackAfterTheSubscriptionEndsAndTheSourceStopsWithTheLast) {
  std::vector<Report> kept, ended;
  const StepSubscription keep = Record(kept);
  const StepSubscription end = Record(ended);
  source->Take(0);
  source->Take(10);
  counter->EndSubscription(end);
  counter->Pump();
  EXPECT_TRUE(ended.empty());
  EXPECT_EQ(kept, (std::vector<Report>{{10, 0.0}}));
  counter->EndSubscription(keep);
  EXPECT_FALSE(source->IsRunning());
  counter->EndSubscription(keep);  // twice is harmless

  Record(kept);
  EXPECT_EQ(source->Starts(), 2) << "the next subscription starts the source again";
}

// A callback that ends its own subscription, or another's, stops that one's reports at once.
TEST_F(StepCounterTest, ACallbackMayEndSubscriptionsMidPump) {
  std::vector<Report> later;
  StepSubscription self, other;
  int selfCalls = 0;
  self = counter->Subscribe([&](int, double) {
    ++selfCalls;
    counter->EndSubscription(self);
    counter->EndSubscription(other);
  });
  other = Record(later);
  source->Take(0);
  source->Take(1);
  source->Take(2);
  counter->Pump();
  EXPECT_EQ(selfCalls, 1);
  EXPECT_TRUE(later.empty());
}

// Readings taken on another thread reach the callbacks only on the thread that pumps.
TEST_F(StepCounterTest, ReadingsFromAnotherThreadAreDeliveredOnThePumpingThread) {
  std::vector<std::thread::id> callbackThreads;
  int lastSteps = 0;
  counter->Subscribe([&](int steps, double) {
    callbackThreads.push_back(std::this_thread::get_id());
    EXPECT_GT(steps, lastSteps) << "in the order taken";
    lastSteps = steps;
  });
  std::thread device([this] {
    for (int steps = 0; steps <= 500; ++steps) source->Take(steps);
  });
  // Pumps while the device's thread takes readings.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (lastSteps < 500 && std::chrono::steady_clock::now() < deadline) counter->Pump();
  device.join();
  EXPECT_EQ(lastSteps, 500);
  for (std::thread::id id : callbackThreads) ASSERT_EQ(id, std::this_thread::get_id());
}

// A run of the app: a counter over the kept file, its fake source, and what a kept subscription and
// a plain one were told.
struct AppRun {
  explicit AppRun(const std::filesystem::path& keptFile, Logger* log = nullptr) {
    auto fake = std::make_unique<FakeStepSource>();
    source = fake.get();
    counter = std::make_unique<StepCounter>(std::move(fake), keptFile, log);
  }
  FakeStepSource* source = nullptr;
  std::unique_ptr<StepCounter> counter;
  std::vector<int> kept;
  std::vector<int> plain;
};

// The kept count goes on where the last run left it, however the phone's total moved meanwhile;
// a plain subscription beside it counts from its own zero point.
TEST(KeptStepCountTest, OutlivesTheCounterAndGoesOnInTheNextRun) {
  const test::TempDir dir;
  const auto file = dir / "kept-steps.txt";
  {
    AppRun first(file);
    first.counter->SubscribeKept([&](int steps, double) { first.kept.push_back(steps); });
    first.source->Take(5000);
    first.source->Take(5120);
    first.counter->Pump();
    EXPECT_EQ(first.kept, std::vector<int>{120});
    EXPECT_EQ(first.counter->KeptSteps(), 120);
  }
  AppRun second(file);
  EXPECT_EQ(second.counter->KeptSteps(), 120) << "read back when the next run starts";
  second.counter->SubscribeKept([&](int steps, double) { second.kept.push_back(steps); });
  second.counter->Subscribe([&](int steps, double) { second.plain.push_back(steps); });
  second.source->Take(300);  // the phone restarted: its own total began again
  second.source->Take(330);
  second.counter->Pump();
  EXPECT_EQ(second.kept, std::vector<int>{150});
  EXPECT_EQ(second.plain, std::vector<int>{30});
}

// Clearing (a claim was paid) starts the count from 0 for the live subscription and the next run.
TEST(KeptStepCountTest, ClearingStartsItFromZeroForTheLiveSubscriptionAndTheNextRun) {
  const test::TempDir dir;
  const auto file = dir / "kept-steps.txt";
  {
    AppRun run(file);
    run.counter->SubscribeKept([&](int steps, double) { run.kept.push_back(steps); });
    run.source->Take(10);
    run.source->Take(1210);
    run.counter->Pump();
    run.counter->ClearKept();
    run.source->Take(1215);
    run.counter->Pump();
    EXPECT_EQ(run.kept, (std::vector<int>{1200, 5}));
    run.counter->ClearKept();
  }
  EXPECT_EQ(AppRun(file).counter->KeptSteps(), 0);
}

// A kept file that cannot be read: counting goes on from 0, the file as it was is kept beside it,
// and the log says so.
TEST(KeptStepCountTest, AFileThatCannotBeReadCountsFromZeroAndIsKept) {
  const test::TempDir dir;
  const auto file = dir / "kept-steps.txt";
  for (const char* content : {"kept twelve\n", "kept -4\n", "1250\n", "kept 12 steps\n"}) {
    const test::TableCase row(content);
    std::ofstream(file) << content;
    Logger log;
    auto lines = std::make_shared<MemoryLogSink>();
    log.AddSink(lines);
    AppRun run(file, &log);
    EXPECT_EQ(run.counter->KeptSteps(), 0);
    EXPECT_TRUE(lines->Contains("cannot be read"));
    std::ifstream broken(dir / "kept-steps.txt.broken");
    std::string kept;
    std::getline(broken, kept);
    EXPECT_EQ(kept + "\n", content);
  }
}

TEST(StepCounterWithoutSensor, NeverCallsBack) {
  StepCounter counter(std::make_unique<FakeStepSource>(false));
  bool called = false;
  counter.Subscribe([&](int, double) { called = true; });
  counter.Pump();
  EXPECT_FALSE(counter.CountsSteps());
  EXPECT_FALSE(called);
}

// The simulated walker's steps take the real path: its thread, the queue, the pump.
TEST(SimulatedWalkerTest, AWalkArrivesInSeveralReadingsOnThePump) {
  auto owned = std::make_unique<SimulatedWalker>(0.0);
  SimulatedWalker& walker = *owned;
  StepCounter counter(std::move(owned));
  ASSERT_EQ(counter.Walker(), &walker);
  std::vector<int> reports;
  counter.Subscribe([&](int steps, double) { reports.push_back(steps); });
  walker.Walk(1250);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while ((reports.empty() || reports.back() < 1250) && std::chrono::steady_clock::now() < deadline) {
    counter.Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back(), 1250);
  EXPECT_GE(reports.size(), 1250u / SimulatedWalker::kStepsPerReading);
}

TEST(SimulatedWalkerTest, APaceWalksOnItsOwn) {
  StepCounter counter(std::make_unique<SimulatedWalker>(300.0));  // a step every 0.2 s
  int steps = 0;
  counter.Subscribe([&](int total, double) { steps = total; });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (steps < 2 && std::chrono::steady_clock::now() < deadline) {
    counter.Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_GE(steps, 2);
}

}  // namespace
}  // namespace brisk::platform
