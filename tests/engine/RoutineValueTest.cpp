// Routines that return values, nest without costing frames, and wait for one another.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/WaitCombinators.h"
#include "engine/detail/RoutineScheduler.h"
#include "support/TableCase.h"

namespace brisk::engine {
namespace {

// The smallest thing that can be waited for: the tests set it by hand and the waits ask IsDone().
struct Flag {
  bool set = false;
  bool IsDone() const { return set; }
};

class Nester : public Component {
 public:
  std::vector<std::string> steps;
  // Frame numbers are -1 until the routine concerned has got that far.
  std::int64_t resumedAtFrame = -1;
  std::int64_t leafEndedAtFrame = -1;

  // Started outside a frame, it ends `frames` frames later; with 0 it would return its value
  // without waiting.
  Routine<int> Leaf(int frames, int value) {
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    leafEndedAtFrame = App().GetTime().FrameCount();
    co_return value;
  }

  // Each level adds one to what the level below returns, and level 0 passes the leaf's 7 on
  // unchanged. Level(2) therefore gives 7, then 8, then 9, which is 7 + depth.
  Routine<int> Level(int depth) {
    if (depth == 0) co_return co_await Leaf(1, 7);
    co_return co_await Level(depth - 1) + 1;
  }

  Routine<> Caller(int depth) {
    const int value = co_await Level(depth);
    resumedAtFrame = App().GetTime().FrameCount();
    steps.push_back("value " + std::to_string(value));
  }

  Routine<std::string> Immediate() { co_return "at once"; }

  Routine<> TakesImmediate() {
    steps.push_back(co_await Immediate());
  }

  // The wait is far longer than any test runs, so "done" is not expected; what matters is the
  // note's destructor, which tells when this routine's locals go. The name is taken by value so
  // that it stays valid across the wait.
  Routine<> Guarded(std::string name) {
    struct Note {
      std::vector<std::string>* steps;
      std::string name;
      ~Note() { steps->push_back(name + " cleaned"); }
    } note{&steps, name};
    co_await WaitForSeconds{100.0f};
    steps.push_back(name + " done");
  }

  Routine<> ParentOfGuarded() {
    struct Note {
      std::vector<std::string>* steps;
      ~Note() { steps->push_back("parent cleaned"); }
    } note{&steps};
    co_await Guarded("child");
    steps.push_back("parent done");
  }

  // Awaiting a handle yields true if the routine ran to its end and false if it was stopped.
  Routine<> AwaitHandle(RoutineHandle other) {
    const bool finished = co_await other;
    steps.push_back(finished ? "finished" : "ended");
  }

  Routine<> Frames(int count) {
    for (int i = 0; i < count; ++i) co_await NextFrame{};
    steps.push_back("frames " + std::to_string(count));
  }

  Routine<> Limited(float seconds, int frames) {
    // Around a routine with a value the limit yields an optional, empty when time ran out. Around
    // a plain wait or a routine without a value, as in the two routines below, it yields a bool.
    const std::optional<int> value = co_await WithTimeLimit(seconds, Leaf(frames, 5));
    steps.push_back(value ? "value " + std::to_string(*value) : "timed out");
  }

  Routine<> LimitedWait(float seconds, std::shared_ptr<Flag> flag) {
    const bool inTime = co_await WithTimeLimit(seconds, WaitFor(flag));
    steps.push_back(inTime ? "in time" : "timed out");
  }

  Routine<> LimitedNested() {
    const bool inTime = co_await WithTimeLimit(0.5f, ParentOfGuarded());
    steps.push_back(inTime ? "in time" : "timed out");
    co_await NextFrame{};
    steps.push_back("went on");
  }

  Routine<> All(std::shared_ptr<Flag> flag, RoutineHandle handle) {
    // Mixes the three kinds of member: an object with IsDone(), a routine started elsewhere, and a
    // child that starts here.
    co_await WhenAll(flag, handle, Frames(2));
    steps.push_back("all at " + std::to_string(App().GetTime().FrameCount()));
  }

  Routine<> AllOfOne() {
    co_await WhenAll(Frames(2));
    steps.push_back("all of one at " + std::to_string(App().GetTime().FrameCount()));
  }

  Routine<> Any(std::shared_ptr<Flag> flag) {
    // The result is the position in this argument list, counted from 0: 1 is the flag and 2 is
    // Frames(3).
    const std::size_t first = co_await WhenAny(Frames(30), flag, Frames(3));
    steps.push_back("first " + std::to_string(first));
  }
};

struct RoutineValueTest : ::testing::Test {
  Application app;
  Nester& nester = app.CreateObject("Nester").AddComponent<Nester>();
};

TEST_F(RoutineValueTest, NestedChildrenHandTheirValueUpInTheFrameTheLeafEnds) {
  // A leaf that waits one frame, under 2 and under 6 levels of routines that only await it.
  for (int depth : {0, 2, 6}) {
    const test::TableCase row("levels", depth);
    nester.steps.clear();
    const std::int64_t start = app.GetTime().FrameCount();
    nester.StartCoroutine(nester.Caller(depth));
    app.RunFrames(3);
    EXPECT_EQ(nester.steps, (std::vector<std::string>{"value " + std::to_string(7 + depth)}));
    // The leaf waits one frame however deep it sits, and the caller resumes in that same frame. If
    // handing a value up cost a frame per level, the second check would fail.
    EXPECT_EQ(nester.leafEndedAtFrame, start + 1);
    EXPECT_EQ(nester.resumedAtFrame, nester.leafEndedAtFrame);
  }
}

TEST_F(RoutineValueTest, AChildThatNeverWaitsReturnsWithoutGivingUpTheFrame) {
  nester.StartCoroutine(nester.TakesImmediate());
  EXPECT_EQ(nester.steps, (std::vector<std::string>{"at once"}));
}

TEST_F(RoutineValueTest, EndingTheParentEndsTheChildItAwaitsInnermostFirst) {
  RoutineHandle parent = nester.StartCoroutine(nester.ParentOfGuarded());
  parent.Stop();
  // No frame has run since Stop, so both clean-ups happened inside it, the child's before the
  // parent's.
  EXPECT_EQ(nester.steps, (std::vector<std::string>{"child cleaned", "parent cleaned"}));
  EXPECT_FALSE(parent.Finished());
}

TEST_F(RoutineValueTest, AWaitedRoutineTellsWhetherItFinishedOrWasEnded) {
  struct Case {
    const char* how;
    bool stop;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"runs to its end", false, {"frames 2", "finished"}},
      {"stopped from outside", true, {"ended"}},
  };
  for (const Case& c : cases) {
    const test::TableCase row(c.how);
    nester.steps.clear();
    RoutineHandle other = nester.StartCoroutine(nester.Frames(2));
    nester.StartCoroutine(nester.AwaitHandle(other));
    // The waiter is already suspended on the routine, and no frame has run, so "frames 2" is
    // missing from this row's expected steps.
    if (c.stop) other.Stop();
    app.RunFrames(2);
    EXPECT_EQ(nester.steps, c.expected);
  }
}

TEST_F(RoutineValueTest, AWaiterAheadOfItsTargetInThePassGoesOnInTheFrameTheTargetEnds) {
  // The child of WhenAll is started after the routine that awaits it, so it runs later in the pass.
  const std::int64_t start = app.GetTime().FrameCount();
  nester.StartCoroutine(nester.AllOfOne());
  app.RunFrames(2);
  EXPECT_EQ(nester.steps, (std::vector<std::string>{"frames 2", "all of one at " + std::to_string(start + 2)}));
}

TEST_F(RoutineValueTest, TimeLimits) {
  struct Case {
    const char* what;
    float seconds;
    int leafFrames;
    int framesRun;
    std::vector<std::string> expected;
  };
  // At 1/60 s a frame, 0.1 s is six frames: five leave the routine still waiting and the sixth
  // ends it. In the first row the leaf needs ten frames, about 0.17 s, well inside its limit of 1
  // s.
  const Case cases[] = {
      {"child ends first", 1.0f, 10, 10, {"value 5"}},
      {"limit not yet passed", 0.1f, 60, 5, {}},
      {"limit passes first", 0.1f, 60, 6, {"timed out"}},
  };
  for (const Case& c : cases) {
    const test::TableCase row(c.what);
    nester.steps.clear();
    nester.StartCoroutine(nester.Limited(c.seconds, c.leafFrames));
    app.RunFrames(c.framesRun);
    EXPECT_EQ(nester.steps, c.expected);
    // The second row leaves its routine waiting; unless ended, it could write into the steps of
    // the next row.
    nester.StopAllCoroutines();
  }
}

TEST_F(RoutineValueTest, ATimeLimitEndsEveryFrameBelowItAndTheLimitedRoutineGoesOn) {
  nester.StartCoroutine(nester.LimitedNested());
  // Half a second is 30 frames, so nothing may happen in the first 29. Frame 30 ends the inner
  // routines before the limited one records its timeout, and its own NextFrame then puts "went on"
  // one frame later.
  app.RunFrames(29);
  EXPECT_TRUE(nester.steps.empty());
  app.RunFrame();
  EXPECT_EQ(nester.steps, (std::vector<std::string>{"child cleaned", "parent cleaned", "timed out"}));
  app.RunFrame();
  EXPECT_EQ(nester.steps.back(), "went on");
}

TEST_F(RoutineValueTest, ATimeLimitAroundAPlainWaitCountsRealTime) {
  auto flag = std::make_shared<Flag>();
  nester.StartCoroutine(nester.LimitedWait(1.0f, flag));
  app.GetTime().SetTimeScale(0.0f);
  app.RunFrames(30);
  flag->set = true;
  app.RunFrame();
  EXPECT_EQ(nester.steps, (std::vector<std::string>{"in time"}));

  nester.steps.clear();
  // The scale is still 0 and nobody sets this flag, so only a limit that counts real time can pass
  // in these 30 frames.
  nester.StartCoroutine(nester.LimitedWait(0.5f, std::make_shared<Flag>()));
  app.RunFrames(30);
  EXPECT_EQ(nester.steps, (std::vector<std::string>{"timed out"}));
}

TEST_F(RoutineValueTest, WhenAllWaitsForEveryMember) {
  auto flag = std::make_shared<Flag>();
  RoutineHandle other = nester.StartCoroutine(nester.Frames(4));
  nester.StartCoroutine(nester.All(flag, other));
  // Frames(2) and Frames(4) are both over after five frames, which leaves the flag as the one
  // member still holding WhenAll back.
  app.RunFrames(5);
  EXPECT_EQ(nester.steps, (std::vector<std::string>{"frames 2", "frames 4"}));
  flag->set = true;
  app.RunFrame();
  EXPECT_EQ(nester.steps.back(), "all at " + std::to_string(app.GetTime().FrameCount()));
}

TEST_F(RoutineValueTest, WhenAnyYieldsTheFirstDoneAndEndsTheChildrenItStarted) {
  struct Case {
    const char* what;
    bool setFlagAtOnce;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"the third member ends first", false, {"frames 3", "first 2"}},
      {"the flag holds from the start", true, {"first 1"}},
  };
  for (const Case& c : cases) {
    const test::TableCase row(c.what);
    nester.steps.clear();
    auto flag = std::make_shared<Flag>();
    flag->set = c.setFlagAtOnce;
    nester.StartCoroutine(nester.Any(flag));
    // More than the 30 frames the longest child needs, so it would have recorded its end if it
    // were still running.
    app.RunFrames(40);
    EXPECT_EQ(nester.steps, c.expected);  // "frames 30" never comes: that child was ended
    EXPECT_EQ(app.Routines().LiveCount(), 0u);
  }
}

}  // namespace
}  // namespace brisk::engine
