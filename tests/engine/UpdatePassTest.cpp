// The update pass: only components with an Update are visited, in tree order, and the pass stays
// sound while its own Updates add, switch off or destroy components.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Application.h"
#include "engine/UiBuilder.h"
#include "engine/WaitCombinators.h"

namespace brisk::engine {
namespace {

using Log = std::vector<std::string>;

// Notes its Start and each Update, then runs what the test gave it for that frame.
class Ticker : public Component {
 public:
  Ticker(Log& log, std::string tag) : log_(log), tag_(std::move(tag)) {}
  std::function<void()> onUpdate;

 protected:
  void Start() override { log_.push_back(tag_ + " start"); }
  void Update() override {
    log_.push_back(tag_);
    if (onUpdate) std::exchange(onUpdate, nullptr)();
  }

 private:
  Log& log_;
  std::string tag_;
};

// No Update of its own: counts frames with a routine instead.
class FrameCounter : public Component {
 public:
  int frames = 0;

 protected:
  void Start() override { StartCoroutine(Count()); }

 private:
  Routine<> Count() {
    for (;;) {
      co_await NextFrame{};
      ++frames;
    }
  }
};

struct UpdatePass : ::testing::Test {
  Log log;  // outlives the app
  Application app;
  GameObject& root = app.CreateObject("Root");

  Ticker& Add(GameObject& object, std::string tag) { return object.AddComponent<Ticker>(log, std::move(tag)); }
  Log Frame() {
    log.clear();
    app.RunFrame();
    return log;
  }
};

TEST_F(UpdatePass, RunsInTreeOrderAndFollowsChangesMadeDuringThePass) {
  GameObject& first = root.AddChild("First");
  GameObject& second = root.AddChild("Second");
  Ticker& a = Add(first, "a");
  Ticker& b = Add(first.AddChild("Below"), "b");
  Ticker& c = Add(second, "c");
  Ticker& d = Add(second, "d");
  Add(root, "root");
  app.RunFrame();  // the first frame starts them
  EXPECT_EQ(Frame(), (Log{"root", "a", "b", "c", "d"}));

  // An earlier Update switches one off, destroys another and adds a third: the two are not run
  // in this pass and the new one runs from the next frame, after its Start.
  a.onUpdate = [&] {
    b.SetEnabled(false);
    app.Destroy(second);
    Add(first, "new");
  };
  EXPECT_EQ(Frame(), (Log{"root", "a"}));
  EXPECT_EQ(Frame(), (Log{"new start", "root", "a", "new"}));
  (void)c;
  (void)d;

  b.SetEnabled(true);
  first.SetActive(false);
  EXPECT_EQ(Frame(), (Log{"root"}));
  first.SetActive(true);
  EXPECT_EQ(Frame(), (Log{"root", "a", "new", "b"}));
}

TEST_F(UpdatePass, AComponentHiddenBeforeItsStartStartsOnceWhenShownAgain) {
  GameObject& object = root.AddChild("Object");
  Add(object, "x");
  object.SetActive(false);
  EXPECT_EQ(Frame(), Log{});
  object.SetActive(true);
  object.SetActive(false);
  object.SetActive(true);
  EXPECT_EQ(Frame(), (Log{"x start", "x"}));
  object.SetActive(false);
  object.SetActive(true);
  EXPECT_EQ(Frame(), (Log{"x"}));
}

TEST_F(UpdatePass, SubtreesWithoutAnUpdateAreSkippedButTheirRoutinesRun) {
  GameObject& quiet = root.AddChild("Quiet");
  FrameCounter& counter = quiet.AddChild("Counter").AddComponent<FrameCounter>();
  ui::AddLabel(quiet, "Text", "no update");
  app.RunFrames(3);
  EXPECT_EQ(counter.frames, 2);  // its routine waits a frame at a time
  EXPECT_EQ(root.WorkBelow().updates, 0);
  EXPECT_EQ(quiet.WorkBelow().layouts, 0);

  // A ticker moved into the quiet subtree takes its count along, and leaves with its object.
  GameObject& elsewhere = app.CreateObject("Elsewhere");
  GameObject& mover = elsewhere.AddChild("Mover");
  Add(mover, "t");
  app.RunFrame();
  EXPECT_EQ(elsewhere.WorkBelow().updates, 1);
  mover.SetParent(&quiet);
  EXPECT_EQ(elsewhere.WorkBelow().updates, 0);
  EXPECT_EQ(root.WorkBelow().updates, 1);
  EXPECT_EQ(Frame(), (Log{"t"}));
  app.Destroy(mover);
  EXPECT_EQ(root.WorkBelow().updates, 0);
  EXPECT_EQ(Frame(), Log{});
  EXPECT_EQ(counter.frames, 5);
}

}  // namespace
}  // namespace brisk::engine
