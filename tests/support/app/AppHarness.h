#pragma once
// The app as its tests drive it: the engine's Application (headless unless a renderer is given)
// with a fixed 1/60 s frame and a fake wall clock, the fake platform over a temporary data folder,
// the AppContext with every screen of the app registered, and the log captured (the engine's
// diagnostics included). A test that talks to a server swaps in the real HTTP client with
// UseLoopbackServer, StartScriptedServer or StartGameServer before it opens a screen.
//
// Waits are counted in frames: RunUntil gives up after a number of frames of the app's own work.
// Frames that pass while the real HTTP client has requests in flight are spent waiting for a
// loopback server and do not count; a real-time cap stands behind them as a safety net.
//
// AppTest is the same harness as a GoogleTest fixture; a test that needs several apps, or one per
// row of a table, makes AppHarness objects of its own.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/core/AppContext.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "platform/LogSinks.h"
#include "platform/Platform.h"
#include "platform/SettingsValues.h"
#include "support/TempDir.h"
#include "support/app/InProcessGameServer.h"
#include "support/app/ScriptedGameServer.h"

namespace brisk::platform {
class FakeStepSource;
struct SimulatedAppleId;
}  // namespace brisk::platform

namespace brisk::test {

struct AppHarnessOptions {
  // The phone's local clock at the start; it moves only when the test moves it.
  std::chrono::system_clock::time_point now = std::chrono::system_clock::now();
  // Null: headless.
  std::unique_ptr<engine::Renderer> renderer;
};

// How long RunUntil waits before it gives up.
struct WaitLimits {
  // Frames of the app's own work: a minute of app time. Frames that pass while a request is in
  // flight on the real HTTP client or a background job is under way do not count.
  std::int64_t frames = 3600;
  // The safety net for frames spent waiting on a loopback server or a background job.
  std::chrono::milliseconds realTime{20000};
};

class AppHarness {
 public:
  // Seconds of app time each frame advances.
  static constexpr float kFrameSeconds = 1.0f / 60.0f;

  explicit AppHarness(AppHarnessOptions options = {});
  // Ends every routine and destroys every object first, then closes the shared database, then
  // stops the HTTP client, then the servers.
  ~AppHarness();
  AppHarness(const AppHarness&) = delete;
  AppHarness& operator=(const AppHarness&) = delete;

  // --- What the app runs on ---
  engine::Application& App() { return *app_; }
  const engine::Application& App() const { return *app_; }
  app::AppContext& Context() { return *context_; }
  platform::Platform& Platform() { return *fake_.platform; }
  // The scripted HTTP client; gone once a loopback server took its place.
  platform::FakeHttpClient& FakeHttp();
  // The step counter's fake source: the test takes the device's readings with it.
  platform::FakeStepSource& StepSource() { return *fake_.stepSource; }
  platform::FakeAdService& Ads() { return *fake_.ads; }
  // Makes the fake reachability report `state` from now on.
  void SetReachability(platform::Reachability state) { fake_.reachability->Force(state); }
  engine::FakeClock& Clock() { return *clock_; }
  // The persistent data directory (temporary; removed with the harness).
  const std::filesystem::path& DataDirectory() const { return dataDirectory_.Path(); }
  // The server base URL followed by `path`.
  std::string Url(std::string_view path) const { return context_->ServerUrl(path); }

  // Closes the app and starts it again, as a player does on the phone: every object and the device
  // services go, then start again over the same data folder with the settings as stored, and the
  // app makes what it makes at its start (main.cpp) and runs its first frame. Servers stay up; no
  // screen is open afterwards.
  // The fakes (step source, ads, HTTP) are new ones.
  void Restart();

  // --- Servers on loopback; call before the first screen opens ---
  // Sends the app's requests to `baseUrl` over the real HTTP client.
  void UseLoopbackServer(std::string baseUrl);
  // Starts the scripted stand-in server and points the app at it; it lives as long as the harness.
  ScriptedGameServer& StartScriptedServer();
  // The real server StartGameServer started; only after it succeeded.
  InProcessGameServer& GameServer() { return *gameServer_; }
  // Starts the real game server in-process and points the app at it; it lives as long as the
  // harness. Fails with the server's reason when it cannot start.
  ::testing::AssertionResult StartGameServer(const GameServerOptions& options = {});

  // --- Settings ---
  platform::SettingsStore& Settings() { return *fake_.platform->settings; }
  // Every stored key with its value.
  const platform::SettingsMap& Keys() const;
  // Stores a logged-in player, as a login leaves it, for screens that read it at set-up.
  void LogIn(const std::string& userId, const std::string& name, const std::string& email,
             const std::string& token);
  // Stores the player's ticket and coin totals, as text as the store keeps them.
  void SetTotals(const std::string& tickets, const std::string& coins);
  // Signs a new player up on the server through its sign-up script and logs them in.
  ::testing::AssertionResult SignUp(const std::string& email);
  // Logs the player `userId` that SignUp made in on this phone too, with a session of its own
  // (the password check answers the token alone).
  ::testing::AssertionResult LogInAgain(const std::string& userId, const std::string& email);

  // --- Sign in with Apple ---
  // Makes a simulated Apple service signed in with `appleId` the platform's, its tokens signed by
  // TestSigner(); call before opening a screen. `now` is the clock its tokens are issued by (null:
  // the system clock). The service lives as long as the harness.
  platform::SimulatedAppleSignIn& UseSimulatedApple(platform::SimulatedAppleId appleId,
                                                    std::function<std::int64_t()> now = {});

  // --- The captured log ---
  const platform::MemoryLogSink& Log() const { return *fake_.logLines; }
  bool LogHas(std::string_view line) const { return fake_.logLines->HasLine(line); }
  bool LogContains(std::string_view text) const { return fake_.logLines->Contains(text); }
  // How many lines equal `line`.
  int CountLogLines(std::string_view line) const;
  // Every line, one a line: for failure messages.
  std::string LogText() const;

  // --- Frames ---
  void RunFrame() { app_->RunFrame(); }
  void RunFrames(int count) { app_->RunFrames(count); }
  // Runs frames for `seconds` of app time (unscaled; the time scale does not change the count).
  void RunSeconds(float seconds);
  // Runs frames until `condition` holds (checked before each frame and after the last); fails
  // saying how many frames went by when a limit is reached first.
  ::testing::AssertionResult RunUntil(const std::function<bool()>& condition, WaitLimits limits = {});

  // --- Screens ---
  // Registers (or replaces) a screen of the test's own beside the app's, built in its context.
  void RegisterScreen(std::string_view name, std::function<void(app::AppContext&)> builder);
  // Loads `screen` at once and runs until its fade has cleared, so that its controls take input.
  void Open(std::string_view screen);
  // Runs frames until `screen` is the current screen.
  ::testing::AssertionResult WaitForScreen(std::string_view screen);
  // Waits for the login screen a refused session leads to, and holds when it shows `email` filled
  // in and the one line that says why.
  ::testing::AssertionResult ArrivesToLogInAgain(const std::string& email);

  // --- Objects and controls, found by name or "Parent/Child" path among the active objects ---
  // The object; a missing one fails the test and ends the run.
  engine::GameObject& Object(std::string_view path);
  // The control of type T on the object; a missing one fails the test and ends the run.
  template <class T>
  T& Control(std::string_view path);
  // Presses the control through the input path, then runs a frame.
  void Press(std::string_view path);
  // Replaces the input's text by typing into it, as a player would, then runs a frame.
  void Type(std::string_view path, std::string text);
  // The text of the label on the object.
  std::string Text(std::string_view path);
  // Whether the button on the object takes presses.
  bool Interactable(std::string_view path);
  // The screen's message line (the label "ErrorText"): its text, and whether it shows in the
  // theme's success or error colour.
  std::string ErrorText() { return Text("ErrorText"); }
  bool ShowsSuccess();
  bool ShowsError();

 private:
  // True while the real HTTP client waits for answers.
  bool WaitingOnOtherThreads() const;
  // The engine and the app's context over the current platform, with every screen registered.
  void StartEngine(std::unique_ptr<engine::Renderer> renderer);
  // Ends the app, then its shared database, then the device services.
  void StopApp();

  // Declared first so that the folder outlives everything that writes into it.
  TempDir dataDirectory_;
  std::unique_ptr<ScriptedGameServer> scriptedServer_;
  std::unique_ptr<InProcessGameServer> gameServer_;
  std::shared_ptr<engine::FakeClock> clock_;
  platform::FakePlatform fake_;
  bool realHttp_ = false;
  std::unique_ptr<engine::Application> app_;
  std::unique_ptr<app::AppContext> context_;
};

template <class T>
T& AppHarness::Control(std::string_view path) {
  T* control = Object(path).GetComponent<T>();
  if (control == nullptr) {
    ADD_FAILURE() << path << " has no such control on " << app_->CurrentScreen();
    std::abort();
  }
  return *control;
}

// The harness as a fixture: TEST_F bodies drive it directly.
class AppTest : public ::testing::Test, public AppHarness {
 protected:
  explicit AppTest(AppHarnessOptions options = {}) : AppHarness(std::move(options)) {}
};

}  // namespace brisk::test
