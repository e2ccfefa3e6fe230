#pragma once
// The main menu running headless against a real server on loopback: real platform services (curl,
// files, settings) in a temporary data directory, a fake wall clock, the log captured, and the
// app's screens registered.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/competitions/CompUIScript.h"
#include "app/competitions/MainManagerScript.h"
#include "app/core/AppContext.h"
#include "app/core/FadeScreenScript.h"
#include "app/core/LocalDatabase.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Renderer.h"
#include "platform/LogSinks.h"
#include "platform/Platform.h"
#include "support/TempDir.h"

namespace brisk::test {

// One row of CompetitionInfo as the tests read it back.
struct CachedRow {
  std::string id, name, endDate, uiLocation, ended;
};

class MenuHarness {
 public:
  // `serverBaseUrl` is where the app's requests go; `now` is the phone's local clock at start.
  explicit MenuHarness(std::string serverBaseUrl,
                       std::chrono::system_clock::time_point now = std::chrono::system_clock::now(),
                       std::unique_ptr<engine::Renderer> renderer = nullptr);
  ~MenuHarness();

  // The logged-in player the menu reads at set-up.
  void LogIn(const std::string& userId, const std::string& name, const std::string& email,
             const std::string& token);
  // Signs a new player up through SignUp.php and logs them in; false when the server refused.
  bool SignUp(const std::string& email);

  // Loads "MainMenu" at once, as the start screen does for a logged-in player.
  void OpenMenu();
  // Runs frames until `condition` holds, with a real-time watchdog; sleeps a little between
  // frames so the HTTP worker can answer.
  bool RunUntil(const std::function<bool()>& condition, std::chrono::milliseconds watchdog = std::chrono::seconds(10));
  // Runs frames until the open list is ready (the loading screen's flag).
  bool RunUntilReady() { return RunUntil([this] { return Loading() && Loading()->IsOpenCompReady; }); }
  // Runs frames until the manager has no routine waiting on the network and the log is quiet.
  void RunFrames(int count);

  app::FadeScreenScript* Loading() const;
  app::competitions::MainManagerScript* Manager() const;
  // The open list's cards in list order.
  std::vector<app::competitions::CompUIScript*> Cards() const;
  // Every row of CompetitionInfo in table order, read with SQLite directly.
  std::vector<CachedRow> Rows(const std::string& table = "CompetitionInfo") const;
  // Runs one statement on the database file directly (test set-up).
  void Exec(const std::string& sql) const;

  const platform::MemoryLogSink& LogSink() const { return *log_; }
  bool LogHas(const std::string& line) const { return log_->HasLine(line); }
  bool LogContains(const std::string& text) const { return log_->Contains(text); }
  int CountLines(const std::string& line) const;
  std::string LogText() const;

  const std::filesystem::path& DataDirectory() const { return dataDirectory_; }
  std::filesystem::path DatabasePath() const { return dataDirectory_ / "Brisklane.db"; }
  platform::SettingsStore& Settings() { return *platform_->settings; }
  engine::FakeClock& Clock() { return *clock_; }
  engine::Application& App() { return *app_; }
  app::AppContext& Context() { return *context_; }

 private:
  TempDir dir_;
  std::filesystem::path dataDirectory_;
  std::unique_ptr<platform::Platform> platform_;
  std::shared_ptr<platform::MemoryLogSink> log_;
  std::shared_ptr<engine::FakeClock> clock_;
  std::unique_ptr<engine::Application> app_;
  std::unique_ptr<app::AppContext> context_;
};

// A competition record of a catalogue reply, each pair as the server writes it.
std::string CatalogueRecord(const std::string& id, const std::string& name, const std::string& endDate,
                            const std::string& picture);

// The local "YYYY-MM-DD-hh-mm-ss" text of `time` plus `offset`.
std::string LocalEndDate(std::chrono::system_clock::time_point time, std::chrono::seconds offset);

}  // namespace brisk::test
