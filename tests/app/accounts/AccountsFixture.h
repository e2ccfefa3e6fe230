#pragma once
// Shared helpers of the account tests: a headless app over the fake platform with every screen
// registered, driven through the normal input path, and one RSA key for the whole run.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/AppScreens.h"
#include "app/core/AppContext.h"
#include "app/core/Theme.h"
#include "engine/Application.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/TextInput.h"
#include "engine/Toggle.h"
#include "platform/FakeHttpClient.h"
#include "platform/IdentityTokenSigner.h"
#include "platform/LogSinks.h"
#include "platform/MemorySettingsStore.h"
#include "platform/Platform.h"
#include "platform/SimulatedAppleSignIn.h"
#include "support/QuietFakePlatform.h"
#include "support/TempDir.h"

namespace brisk::app::accounts {

using platform::ApplePersonName;
using platform::IdentityTokenSigner;
using platform::kAppleIssuer;
using platform::kSimulatedAppleAudience;
using platform::SimulatedAppleId;
using platform::SimulatedAppleSignIn;
using platform::SimulatedAppleSignInOptions;
using platform::SimulatedLoginOutcome;
using test::TempDir;

// One RSA key for the whole test run: making one costs tens of milliseconds.
inline std::shared_ptr<const IdentityTokenSigner> TestSigner() {
  static const auto signer = IdentityTokenSigner::Generate().signer;
  return signer;
}

class AccountsTest : public ::testing::Test {
 protected:
  AccountsTest() {
    app.AddPump([platform = fake.platform.get()] { platform->Pump(); });
    RegisterAppScreens(context);
  }

  // Makes a simulated Apple service signed in with `appleId` the platform's; call before opening a
  // screen.
  // `now` fixes the clock its tokens are issued by (null: the system clock).
  SimulatedAppleSignIn& UseSimulatedApple(SimulatedAppleId appleId, std::function<std::int64_t()> now = {}) {
    SimulatedAppleSignInOptions options;
    options.appleId = std::move(appleId);
    options.signer = TestSigner();
    options.now = std::move(now);
    return fake.UseSimulatedAppleSignIn(std::move(options));
  }

  // Loads `screen` at once and runs until its fade has cleared, so its controls take input.
  void Open(std::string_view screen) {
    ASSERT_TRUE(app.LoadScreen(screen)) << screen;
    RunSeconds(0.5f);
  }
  void RunSeconds(float seconds) { app.RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }
  // Runs frames until the fade has opened `screen` (watchdog: the engine's run limits).
  bool WaitForScreen(std::string_view screen) {
    return app.RunUntil([&] { return app.CurrentScreen() == screen; });
  }

  engine::GameObject& Object(std::string_view path) {
    engine::GameObject* object = app.Find(path);
    EXPECT_NE(object, nullptr) << path << " on " << app.CurrentScreen();
    if (object == nullptr) std::abort();
    return *object;
  }
  template <class T>
  T& Control(std::string_view path) {
    T* control = Object(path).GetComponent<T>();
    if (control == nullptr) {
      ADD_FAILURE() << path << " has no such control";
      std::abort();
    }
    return *control;
  }
  // Replaces the input's text by typing into it, as a player would, then runs a frame.
  void Type(std::string_view path, std::string text) {
    Control<engine::TextInput>(path).SetText({});
    if (!text.empty()) {
      ASSERT_TRUE(app.GetInput().TypeInto(Object(path), std::move(text))) << path;
    }
    app.RunFrame();
  }
  // Presses the control through the input path, then runs a frame.
  void Press(std::string_view path) {
    ASSERT_TRUE(app.GetInput().Press(Object(path))) << path;
    app.RunFrame();
  }
  std::string ErrorText() { return Control<engine::Label>("ErrorText").Text(); }
  // The message line's colour: the theme's success or error colour.
  bool ShowsSuccess() { return Control<engine::Label>("ErrorText").colour == theme::kSuccess; }
  bool ShowsError() { return Control<engine::Label>("ErrorText").colour == theme::kError; }
  bool Interactable(std::string_view path) { return Control<engine::Button>(path).IsInteractable(); }
  std::string Url(std::string_view path) const { return context.ServerUrl(path); }
  const platform::SettingsMap& Keys() const { return fake.settings->Values(); }
  platform::SettingsStore& Settings() { return *fake.platform->settings; }

  TempDir dataDirectory;
  platform::FakePlatform fake = test::MakeQuietFakePlatform(dataDirectory.Path());
  engine::Application app;
  AppContext context{*fake.platform, app};
};

}  // namespace brisk::app::accounts
