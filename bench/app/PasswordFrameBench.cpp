// The frames around a password hash: a sign-up and a password change against the real game server
// on loopback, frames paced every real 1/60 s as in a window. Each iteration's time is the longest
// gap between two frames' starts, from the press to the new verifier stored in the settings, so a
// hash that held up the main loop would show as that gap (an Argon2id verifier takes 50 ms or more
// here); a smooth screen shows one frame, 16.7 ms. The counter "frames" is how many frames the
// press took until then.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "FramePacing.h"
#include "FreshDirectory.h"
#include "LoopbackGameServer.h"
#include "app/AppScreens.h"
#include "app/core/AppContext.h"
#include "app/core/LocalDatabase.h"
#include "app/core/ScreenNames.h"
#include "app/core/SettingsKeys.h"
#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/TextInput.h"
#include "engine/Toggle.h"
#include "platform/Platform.h"
#include "server/GameServer.h"

namespace {

using namespace brisk;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A phone over the desktop platform talking to a game server of its own, on one screen at a time.
class Phone {
 public:
  Phone() {
    server_ = bench::StartLoopbackGameServer(serverDir_, port_);
    platform::PlatformConfig config;
    config.dataDirectory = phoneDir_;
    config.serverBaseUrl = "http://127.0.0.1:" + std::to_string(port_);
    config.forcedReachability = platform::Reachability::ReachableViaLocalNetwork;
    config.logToStderr = false;
    auto made = platform::MakeDesktopPlatform(config);
    problem_ = made.errorText;
    device_ = std::move(made.platform);
    if (device_ == nullptr) return;
    app_ = std::make_unique<engine::Application>();
    context_ = std::make_unique<app::AppContext>(*device_, *app_);
    context_->PumpPlatformEachFrame();
    app::RegisterAppScreens(*context_);
  }
  ~Phone() {
    if (app_ != nullptr) app_->LoadScreen(app::screens::LandingScreen);
    app::LocalDatabase::Shared()->Dispose();
    context_.reset();
    app_.reset();
    device_.reset();
    if (server_ != nullptr) server_->Stop();
    fs::remove_all(phoneDir_);
    fs::remove_all(serverDir_);
  }

  bool Ready(benchmark::State& state) const {
    if (port_ != 0 && device_ != nullptr) return true;
    state.SkipWithError(port_ == 0 ? "the game server did not start" : problem_.c_str());
    return false;
  }
  engine::Application& App() { return *app_; }
  std::string Setting(std::string_view key) { return device_->settings->GetText(key); }

  // Opens `screen` and lets its fade in finish.
  bool Open(std::string_view screen) {
    if (!app_->LoadScreen(screen)) return false;
    return Settle([this, screen] { return app_->CurrentScreen() == screen; });
  }
  bool Type(std::string_view input, std::string text) {
    engine::GameObject* object = app_->Find(input);
    if (object == nullptr) return false;
    object->GetComponent<engine::TextInput>()->SetText({});
    if (!app_->GetInput().TypeInto(*object, std::move(text))) return false;
    app_->RunFrame();  // a form's buttons follow its inputs in their Update
    return true;
  }
  bool Press(std::string_view control) {
    engine::GameObject* object = app_->Find(control);
    return object != nullptr && app_->GetInput().Press(*object);
  }
  // Fills the sign-up form for a new player, ready for its submit.
  bool FillSignUpForm(const std::string& email, const std::string& password) {
    const bool filled = Open(app::screens::Register) && Type("EmailInput", email) && Press("ContinueButton") &&
                        Settle([this] { return app_->CurrentScreen() == app::screens::RegisteComplete; }) &&
                        Type("NameInput", "Wanda") && Type("SurnameInput", "Walker") &&
                        Type("CellInput", "0820000001") && Type("PasswordInput", password);
    engine::GameObject* terms = filled ? app_->Find("TermsToggle") : nullptr;
    if (terms == nullptr) return false;
    terms->GetComponent<engine::Toggle>()->SetIsOn(true);
    return true;
  }
  // Runs frames back to back until `done` holds, then half a second more.
  bool Settle(const std::function<bool()>& done) {
    std::int64_t frames = 0;
    if (!bench::RunFramesUntil(*app_, false, done, std::chrono::seconds(20), frames)) return false;
    app_->RunFrames(30);
    return true;
  }

 private:
  fs::path serverDir_ = bench::FreshDirectory("brisk-bench-password-server-");
  fs::path phoneDir_ = bench::FreshDirectory("brisk-bench-password-phone-");
  std::unique_ptr<server::GameServer> server_;
  std::uint16_t port_ = 0;
  std::string problem_;
  std::unique_ptr<platform::Platform> device_;
  std::unique_ptr<engine::Application> app_;
  std::unique_ptr<app::AppContext> context_;
};

// Runs paced frames from a press until the settings hold a new verifier; the longest gap between
// two frames' starts, in seconds, or a negative value when the verifier never came.
double LongestGapUntilNewVerifier(Phone& phone, const std::string& before, std::int64_t& frames) {
  auto last = Clock::now();
  Clock::duration longest{};
  const bool stored = bench::RunFramesUntil(phone.App(), true, [&] {
    const auto now = Clock::now();
    longest = std::max(longest, now - last);
    last = now;
    return phone.Setting(app::keys::Pass) != before;
  }, std::chrono::seconds(20), frames);
  return stored ? std::chrono::duration<double>(longest).count() : -1.0;
}

// A new player's sign-up: the form's submit, the server's answer, then the verifier's hash.
void BM_SignUpFrames(benchmark::State& state) {
  Phone phone;
  if (!phone.Ready(state)) return;
  std::int64_t frames = 0;
  int players = 0;
  for (auto _ : state) {
    const std::string email = "walker" + std::to_string(players++) + "@example.com";
    if (!phone.FillSignUpForm(email, "first pass")) {
      state.SkipWithError("the sign-up form could not be filled");
      return;
    }
    const std::string before = phone.Setting(app::keys::Pass);
    phone.Press("SubmitButton");
    const double gap = LongestGapUntilNewVerifier(phone, before, frames);
    if (gap < 0) {
      state.SkipWithError("the sign-up stored no verifier");
      return;
    }
    state.SetIterationTime(gap);
  }
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}

// A logged-in player's password change: the old password's check, the server's answer, then the
// new verifier's hash; the password goes back and forth between two.
void BM_PasswordChangeFrames(benchmark::State& state) {
  Phone phone;
  if (!phone.Ready(state)) return;
  const bool signedUp = phone.FillSignUpForm("changer@example.com", "pass 0") && phone.Press("SubmitButton") &&
                        phone.Settle([&] { return !phone.Setting(app::keys::Pass).empty(); });
  if (!signedUp) {
    state.SkipWithError("the player could not sign up");
    return;
  }
  std::int64_t frames = 0;
  int changes = 0;
  for (auto _ : state) {
    const std::string oldPassword = "pass " + std::to_string(changes % 2);
    const std::string newPassword = "pass " + std::to_string(++changes % 2);
    if (!(phone.Open(app::screens::SettingsScene) && phone.Type("OldPassword", oldPassword) &&
          phone.Type("NewPassword", newPassword) && phone.Type("ConfirmPassword", newPassword))) {
      state.SkipWithError("the password form could not be filled");
      return;
    }
    const std::string before = phone.Setting(app::keys::Pass);
    phone.Press("ChangePasswordButton");
    const double gap = LongestGapUntilNewVerifier(phone, before, frames);
    if (gap < 0) {
      state.SkipWithError("the change stored no verifier");
      return;
    }
    state.SetIterationTime(gap);
  }
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_SignUpFrames)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PasswordChangeFrames)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
