// Screens: loading at once and asynchronously, survivors, unknown names.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Application.h"

namespace brisk::engine {
namespace {

// Loads another screen from its own Start, and so replaces the screen its object belongs to while
// that object is still starting up.
class Router : public Component {
 public:
  std::string target;

 protected:
  void Start() override { App().LoadScreen(target); }
};

// Registers as a survivor in Awake rather than Start: the tests load the next screen without
// running a frame in between, so the mark has to be in place by then.
class Overlay : public Component {
 protected:
  void Awake() override { App().DontDestroyOnLoad(Object()); }
};

struct ScreenFixture : ::testing::Test {
  // Declared before `app`, because the log sink writes here and so needs it to exist from the
  // application's construction to its destruction.
  std::vector<std::string> errors;
  Application app{Options()};

  ApplicationOptions Options() {
    ApplicationOptions options;
    options.logSink = [this](LogLevel level, std::string_view line) {
      if (level == LogLevel::kError) errors.emplace_back(line);
    };
    return options;
  }

  void SetUp() override {
    app.RegisterScreen("LandingScreen", [](Application& a) {
      a.CreateObject("RegisterButton");
      a.CreateObject("Overlay").AddComponent<Overlay>();
    });
    app.RegisterScreen("MainMenu", [](Application& a) { a.CreateObject("Manager"); });
  }
};

TEST_F(ScreenFixture, ALoadReplacesEverythingButSurvivors) {
  ASSERT_TRUE(app.LoadScreen("LandingScreen"));
  EXPECT_EQ(app.CurrentScreen(), "LandingScreen");
  GameObject* overlay = app.Find("Overlay");
  ASSERT_NE(overlay, nullptr);
  // No frame runs between the loads, so the old screen's objects must be out of Find's reach as
  // soon as this returns. The overlay is compared by pointer to show that it is the same object,
  // not a rebuilt one.
  ASSERT_TRUE(app.LoadScreen("MainMenu"));
  EXPECT_EQ(app.Find("RegisterButton"), nullptr);
  EXPECT_NE(app.Find("Manager"), nullptr);
  EXPECT_EQ(app.Find("Overlay"), overlay);
  app.RunFrames(2);
  EXPECT_EQ(app.Roots().size(), 2u);
  EXPECT_EQ(app.CurrentScreen(), "MainMenu");
}

TEST_F(ScreenFixture, SurvivorsStayOverEveryScreenLoadedAfterThem) {
  ASSERT_TRUE(app.LoadScreen("LandingScreen"));
  GameObject* overlay = app.Find("Overlay");
  ASSERT_TRUE(app.LoadScreen("MainMenu"));
  app.RunFrame();
  // Later roots are drawn over earlier ones and take the pointer first.
  ASSERT_EQ(app.Roots().size(), 2u);
  // The overlay was created first, yet the load puts the new screen's root ahead of it.
  EXPECT_EQ(app.Roots().front()->Name(), "Manager");
  EXPECT_EQ(app.Roots().back(), overlay);
}

TEST_F(ScreenFixture, AnAsynchronousLoadHappensAtTheEndOfTheFrameAndTheLastCallWins) {
  ASSERT_TRUE(app.LoadScreen("MainMenu"));
  auto first = app.LoadScreenAsync("LandingScreen");
  auto second = app.LoadScreenAsync("MainMenu");
  // Until the frame runs, nothing is replaced. The overtaken request then counts as done but not
  // succeeded, so code waiting on it is released rather than left hanging.
  EXPECT_FALSE(second->IsDone());
  EXPECT_NE(app.Find("Manager"), nullptr);
  app.RunFrame();
  EXPECT_TRUE(first->IsDone());
  EXPECT_FALSE(first->Succeeded());
  EXPECT_TRUE(second->Succeeded());
  EXPECT_EQ(app.CurrentScreen(), "MainMenu");
  EXPECT_EQ(app.FindAll("Manager").size(), 1u);  // a fresh build, the old one gone
}

TEST_F(ScreenFixture, AnUnknownScreenFailsAndLeavesTheAppAsItWas) {
  ASSERT_TRUE(app.LoadScreen("MainMenu"));
  EXPECT_FALSE(app.LoadScreen("Nowhere"));
  auto load = app.LoadScreenAsync("Nowhere");
  // An unknown name fails within the call, without waiting for the end of a frame. Each of the two
  // calls logs one error, hence two in all.
  EXPECT_TRUE(load->IsDone());
  EXPECT_FALSE(load->Succeeded());
  app.RunFrame();
  EXPECT_EQ(app.CurrentScreen(), "MainMenu");
  EXPECT_NE(app.Find("Manager"), nullptr);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("Nowhere"), std::string::npos);
}

TEST_F(ScreenFixture, AStartStepMayLoadAnotherScreenAtOnce) {
  app.RegisterScreen("Start", [](Application& a) {
    // The target is assigned after AddComponent has returned, which works because Start runs later
    // than that.
    a.CreateObject("AutoLogin").AddComponent<Router>().target = "MainMenu";
  });
  ASSERT_TRUE(app.LoadScreen("Start"));
  app.RunFrame();
  EXPECT_EQ(app.CurrentScreen(), "MainMenu");
  EXPECT_EQ(app.Find("AutoLogin"), nullptr);
  app.RunFrames(2);
  // Only the Manager is left: LandingScreen was not loaded here, so there is no surviving overlay
  // to count.
  EXPECT_EQ(app.Roots().size(), 1u);
}

}  // namespace
}  // namespace brisk::engine
