// Handles to objects and components empty when their object is destroyed, even mid-wait.

#include <gtest/gtest.h>

#include <string>

#include "engine/Application.h"
#include "engine/Label.h"
#include "engine/UiBuilder.h"
#include "support/TableCase.h"

namespace brisk::engine {
namespace {

// Waits a frame while holding a handle to a label, then reports whether the label was still there.
// The tests destroy the target, or something above it, at chosen moments and check that handles
// read as empty from then on. A handle must be asked again after a wait, since a raw pointer kept
// across it could be left dangling.
class Painter : public Component {
 public:
  std::string outcome;

  Routine<> PaintLater(ComponentHandle<Label> label) {
    co_await NextFrame{};
    if (Label* live = label.Get()) {
      live->SetText("painted");
      outcome = "painted";
    } else {
      outcome = "gone";
    }
  }
};

TEST(ObjectHandleTest, EmptiesTheMomentItsObjectOrAnAncestorIsDestroyed) {
  struct Case {
    const char* what;
    bool destroyParent;
  };
  for (const Case& c : {Case{"the object", false}, Case{"its parent", true}}) {
    const test::TableCase row(c.what);
    Application app;
    GameObject& parent = app.CreateObject("Parent");
    GameObject& child = parent.AddChild("Child");
    ObjectHandle handle = child.Handle();
    ObjectHandle copy = handle;
    EXPECT_EQ(copy.Get(), &child);
    app.Destroy(c.destroyParent ? parent : child);
    EXPECT_EQ(handle.Get(), nullptr);  // at once, before the end of the frame frees it
    EXPECT_FALSE(copy);
    // The object is really freed here, and the copy must still give null instead of the old
    // address.
    app.RunFrame();
    EXPECT_EQ(copy.Get(), nullptr);
  }
  EXPECT_FALSE(ObjectHandle{});
}

TEST(ObjectHandleTest, ARoutineHoldingAComponentAcrossAWaitSeesItGone) {
  struct Case {
    const char* what;
    bool destroy;
    const char* expected;
  };
  for (const Case& c : {Case{"kept", false, "painted"}, Case{"destroyed mid-wait", true, "gone"}}) {
    const test::TableCase row(c.what);
    Application app;
    auto& painter = app.CreateObject("Painter").AddComponent<Painter>();
    GameObject& card = app.CreateObject("Card");
    Label& label = ui::AddLabel(card, "Text", "");
    // The painter sits on its own object, so destroying the card leaves the routine running; it
    // resumes in the next frame and finds the handle empty.
    painter.StartCoroutine(painter.PaintLater(ComponentHandle<Label>(label)));
    if (c.destroy) app.Destroy(card);
    app.RunFrame();
    EXPECT_EQ(painter.outcome, c.expected);
  }
}

}  // namespace
}  // namespace brisk::engine
