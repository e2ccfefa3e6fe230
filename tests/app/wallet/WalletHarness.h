#pragma once
// What the wallet and voting tests share: a headless app with every screen registered, its
// requests going through the real HTTP client to a scripted server on loopback (or, for the cases
// a real server cannot produce quickly, such as a 10-second timeout, to the fake client), a
// logged-in player in the settings store, and the input path a player uses.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/core/AppContext.h"
#include "app/core/AppScreens.h"
#include "app/core/SettingsKeys.h"
#include "engine/Application.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "platform/CurlHttpClient.h"
#include "platform/FakeHttpClient.h"
#include "platform/LogSinks.h"
#include "platform/Platform.h"
#include "protocol/UrlForm.h"
#include "support/QuietFakePlatform.h"
#include "support/StubHttpServer.h"
#include "support/TempDir.h"

namespace brisk::test {

// A plain-text answer.
inline StubReply TextReply(std::string body, int status = 200) {
  StubReply reply;
  reply.status = status;
  reply.body = std::move(body);
  return reply;
}

// A stand-in for the game server whose answer per script path the test sets; unset paths answer
// "No Data". Every request is kept.
class ScriptedWalletServer {
 public:
  // Answers a request to one path from its form (on the server's thread).
  using Handler = std::function<StubReply(const protocol::UrlForm& form)>;

  ScriptedWalletServer() : stub_([this](const StubRequest& request) { return Reply(request); }) {}

  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(stub_.Port()); }
  // Every later request to `path` gets `reply`.
  void SetReply(std::string_view path, StubReply reply) {
    SetHandler(path, [reply](const protocol::UrlForm&) { return reply; });
  }
  void SetHandler(std::string_view path, Handler handler) {
    std::lock_guard lock(mutex_);
    handlers_[std::string(path)] = std::move(handler);
  }
  void SetReply(std::string_view path, std::string body, int status = 200) {
    SetReply(path, TextReply(std::move(body), status));
  }
  // The forms posted to `path`, oldest first.
  std::vector<protocol::UrlForm> FormsTo(std::string_view path) const {
    std::vector<protocol::UrlForm> forms;
    for (const StubRequest& request : stub_.Requests()) {
      if (request.target != path) continue;
      if (auto form = protocol::UrlForm::Decode(request.body)) forms.push_back(std::move(*form));
    }
    return forms;
  }

 private:
  StubReply Reply(const StubRequest& request) {
    Handler handler;
    {
      std::lock_guard lock(mutex_);
      const auto found = handlers_.find(request.target);
      if (found != handlers_.end()) handler = found->second;
    }
    if (handler) return handler(protocol::UrlForm::Decode(request.body).value_or(protocol::UrlForm{}));
    StubReply noData;
    noData.body = "No Data";
    return noData;
  }

  mutable std::mutex mutex_;
  std::map<std::string, Handler> handlers_;
  StubHttpServer stub_;  // last: its threads stop before the replies go
};

// The names and fields a form carries, in order, for comparisons.
inline std::vector<std::string> FieldNames(const protocol::UrlForm& form) {
  std::vector<std::string> names;
  for (const auto& field : form.Fields()) names.push_back(field.first);
  return names;
}

class WalletTest : public ::testing::Test {
 protected:
  WalletTest() {
    fake.platform->config.serverBaseUrl = server.BaseUrl();
    fakeHttp_ = std::move(fake.platform->http);
    fake.platform->http = std::make_unique<platform::CurlHttpClient>(*fake.platform->log);
    app.AddPump([platform = fake.platform.get()] { platform->Pump(); });
    RegisterAppScreens(context);
  }

  // Sends every later request to the fake client (fake.http) instead of the scripted server.
  void UseFakeHttp() {
    if (fakeHttp_ != nullptr) std::swap(fake.platform->http, fakeHttp_);
  }
  // A logged-in player with these stored totals (text, as the store keeps them).
  void LogIn(std::string tickets, std::string coins) {
    platform::SettingsStore& settings = *fake.platform->settings;
    settings.SetText(app::keys::UserID, "7");
    settings.SetText(app::keys::Name, "Wanda");
    settings.SetText(app::keys::Surname, "Walker");
    settings.SetText(app::keys::Email, "walker@example.com");
    settings.SetText(app::keys::Token, "session-token");
    settings.SetText(app::keys::TicketTotal, std::move(tickets));
    settings.SetText(app::keys::CoinTotal, std::move(coins));
  }
  std::string Stored(std::string_view key) { return fake.platform->settings->GetText(key); }

  // Loads `screen` at once and runs until its fade has cleared.
  void Open(std::string_view screen) {
    ASSERT_TRUE(app.LoadScreen(screen)) << screen;
    RunSeconds(0.5f);
  }
  // Frames of 1/60 s of app time at the current time scale.
  void RunSeconds(float seconds) { app.RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }
  // Runs frames until `condition` holds, sleeping a little between them so that the HTTP worker
  // and the server can answer; false after `watchdog` of real time.
  bool RunUntil(const std::function<bool()>& condition, std::chrono::milliseconds watchdog = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + watchdog;
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      app.RunFrame();
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return true;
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
  // Whether a press at the control's centre would reach it and act.
  bool Pressable(std::string_view path) {
    engine::GameObject* object = app.Find(path);
    if (object == nullptr) return false;
    auto* button = object->GetComponent<engine::Button>();
    return button != nullptr && button->IsInteractable() && app.GetInput().Reaches(*object);
  }
  // Presses the control through the input path, then runs a frame.
  void Press(std::string_view path) {
    ASSERT_TRUE(app.GetInput().Press(Object(path))) << path;
    app.RunFrame();
  }
  std::string Text(std::string_view path) { return Control<engine::Label>(path).Text(); }
  bool Shown(std::string_view path) {
    engine::GameObject* object = app.Find(path);
    return object != nullptr && object->ActiveInHierarchy();
  }
  bool LogHas(std::string_view line) const { return fake.logLines->HasLine(line); }

  ScriptedWalletServer server;
  TempDir dataDirectory;
  platform::FakePlatform fake = MakeQuietFakePlatform(dataDirectory.Path());
  engine::Application app;
  app::AppContext context{*fake.platform, app};

 private:
  std::unique_ptr<platform::HttpClient> fakeHttp_;
};

}  // namespace brisk::test
