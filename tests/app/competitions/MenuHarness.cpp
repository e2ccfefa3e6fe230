/*
 * Builds the app around a desktop platform in a temporary directory and drives it frame by frame
 * from the test's own thread. A test first stores a player through LogIn or SignUp, then calls
 * OpenMenu, then runs frames until the state it waits for is reached. After that the lookups read
 * live objects, the captured log or the database file. The file is read through a separate SQLite
 * connection, so Rows shows what has been committed and not what the screens hold in memory. The
 * app's database object is shared, so harnesses must not overlap.
 */
#include "MenuHarness.h"

#include <sqlite3.h>

#include <cstdio>
#include <ctime>
#include <thread>

#include "app/AppScreens.h"
#include "app/core/ScreenNames.h"
#include "app/core/SettingsKeys.h"
#include "platform/PlatformConfig.h"
#include "support/PumpUntil.h"
#include "protocol/Endpoints.h"
#include "protocol/FormFields.h"
#include "protocol/TaggedReply.h"

namespace brisk::test {

// The order of the steps matters: the platform must exist before the context and the pump refer to
// it, and the screens must be registered before OpenMenu loads one by name.
MenuHarness::MenuHarness(std::string serverBaseUrl, std::chrono::system_clock::time_point now,
                         std::unique_ptr<engine::Renderer> renderer)
    : dataDirectory_(dir_ / "data-dir"), log_(std::make_shared<platform::MemoryLogSink>()),
      clock_(std::make_shared<engine::FakeClock>(now)) {
  platform::PlatformConfig config;
  config.dataDirectory = dataDirectory_;
  config.serverBaseUrl = std::move(serverBaseUrl);
  // A fixed answer keeps the tests independent of the network state of the machine they run on.
  config.forcedReachability = platform::Reachability::ReachableViaLocalNetwork;
  config.logToStderr = false;
  auto made = platform::MakeDesktopPlatform(config);
  if (made.platform == nullptr) throw std::runtime_error("platform: " + made.errorText);
  platform_ = std::move(made.platform);
  platform_->log->AddSink(log_);

  engine::ApplicationOptions options;
  options.clock = clock_;
  // Engine lines join the platform's lines in one sink, so CountLines and LogText cover both. The
  // engine's level is dropped and each line is stored as Error. The lambda holds its own reference
  // to the sink.
  options.logSink = [log = log_](engine::LogLevel, std::string_view line) { log->Write(platform::LogLevel::Error, line); };
  app_ = std::make_unique<engine::Application>(std::move(options), std::move(renderer));
  context_ = std::make_unique<app::AppContext>(*platform_, *app_);
  // The pump keeps a raw pointer to the platform, so the application must be destroyed before
  // platform_.
  app_->AddPump([platform = platform_.get()] { platform->Pump(); });
  app::RegisterAppScreens(*context_);
}

MenuHarness::~MenuHarness() {
  // Goes first, while the context, platform and database its screens may use still exist. Left to
  // member order, context_ would be destroyed before app_.
  app_.reset();
  // The shared database outlives screens; close it so that the next test starts unconnected.
  app::LocalDatabase::Shared()->Dispose();
}

// Writes only settings and contacts no server, so made-up values work. Call it before OpenMenu,
// because the menu reads them while it sets up.
void MenuHarness::LogIn(const std::string& userId, const std::string& name, const std::string& email,
                        const std::string& token) {
  Settings().SetText(app::keys::UserID, userId);
  Settings().SetText(app::keys::Name, name);
  Settings().SetText(app::keys::Email, email);
  Settings().SetText(app::keys::Token, token);
  Settings().SetInt(app::keys::AutoLogin, 1);
}

bool MenuHarness::SignUp(const std::string& email) {
  namespace fields = protocol::fields;
  protocol::UrlForm form;
  form.Add(std::string(fields::kSignUpName), "Ann");
  form.Add(std::string(fields::kSignUpSurname), "Lee");
  form.Add(std::string(fields::kSignUpEmail), email);
  form.Add(std::string(fields::kSignUpCell), "0123456789");
  form.Add(std::string(fields::kPassword), "correct horse battery");
  form.Add(std::string(fields::kReferralCode), "");
  form.Add(std::string(fields::kExternalId), "");
  auto request = platform_->http->PostForm(context_->ServerUrl(protocol::endpoints::kSignUp), form, 10);
  // No frames run here, so the HTTP service is pumped directly until the reply is in or the time
  // is up.
  if (!PumpUntilDone(*platform_->http, *request, std::chrono::seconds(10))) return false;
  const std::string& reply = request->Outcome().text;
  const std::string token = protocol::GetDataValue(reply, "Token:");
  // The token decides success: a reply without one counts as a refusal, and the settings stay
  // untouched.
  if (token.empty()) return false;
  LogIn(protocol::GetDataValue(reply, "UserID:"), "Ann", email, token);
  return true;
}

void MenuHarness::OpenMenu() { app_->LoadScreen(app::screens::MainMenu); }

// The condition is tested before the first frame, so one that already holds returns true without
// running any. The deadline uses the real steady clock, so it passes even if the fake clock stands
// still. It is checked between frames only, so a slow frame can overrun it.
bool MenuHarness::RunUntil(const std::function<bool()>& condition, std::chrono::milliseconds watchdog) {
  const auto deadline = std::chrono::steady_clock::now() + watchdog;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    app_->RunFrame();
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  return true;
}

void MenuHarness::RunFrames(int count) {
  for (int i = 0; i < count; ++i) {
    app_->RunFrame();
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
}

app::FadeScreenScript* MenuHarness::Loading() const { return app_->FindComponent<app::FadeScreenScript>(); }

app::competitions::MainManagerScript* MenuHarness::Manager() const {
  engine::GameObject* manager = app_->Find("Manager");
  return manager != nullptr ? manager->GetComponent<app::competitions::MainManagerScript>() : nullptr;
}

// Empty when no list object is found. Children without a card component are skipped, so the result
// can be shorter than the child list. The pointers are not owned.
std::vector<app::competitions::CompUIScript*> MenuHarness::Cards() const {
  std::vector<app::competitions::CompUIScript*> cards;
  engine::GameObject* list = app_->Find("OpenCompContentGB");
  if (list == nullptr) return cards;
  for (engine::GameObject* child : list->Children()) {
    if (auto* card = child->GetComponent<app::competitions::CompUIScript>()) cards.push_back(card);
  }
  return cards;
}

// A missing file or table gives an empty result, just like an empty table, so a test expecting no
// rows should first know that the table exists. The table name goes into the SQL as it is.
std::vector<CachedRow> MenuHarness::Rows(const std::string& table) const {
  std::vector<CachedRow> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(DatabasePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // SQLite can hand back a handle even when opening fails, and it must still be closed.
    sqlite3_close(db);
    return rows;
  }
  sqlite3_stmt* statement = nullptr;
  const std::string sql = "SELECT ID, CompName, CompEndDate, UILocation, CompEnded FROM " + table;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
    // SQL NULL becomes an empty string. The text is copied because SQLite's pointer is valid only
    // until the next step.
    auto text = [statement](int column) {
      const auto* value = sqlite3_column_text(statement, column);
      return value != nullptr ? std::string(reinterpret_cast<const char*>(value)) : std::string{};
    };
    while (sqlite3_step(statement) == SQLITE_ROW) rows.push_back({text(0), text(1), text(2), text(3), text(4)});
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return rows;
}

void MenuHarness::Exec(const std::string& sql) const {
  sqlite3* db = nullptr;
  sqlite3_open(DatabasePath().c_str(), &db);
  char* error = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    // The message is copied before SQLite's buffer is freed, since the exception needs it
    // afterwards.
    const std::string message = error != nullptr ? error : "unknown";
    sqlite3_free(error);
    sqlite3_close(db);
    throw std::runtime_error("sqlite: " + message + " in " + sql);
  }
  sqlite3_close(db);
}

// Counts whole-line matches only: "Success" does not count "Success 2".
int MenuHarness::CountLines(const std::string& line) const {
  int count = 0;
  for (const auto& text : log_->Lines()) count += text == line ? 1 : 0;
  return count;
}

std::string MenuHarness::LogText() const {
  std::string text;
  for (const auto& line : log_->Lines()) text += line + "\n";
  return text;
}

// Values are joined unescaped, so they must not contain the "|" that separates the pairs.
std::string CatalogueRecord(const std::string& id, const std::string& name, const std::string& endDate,
                            const std::string& picture) {
  return "ID:" + id + "|CompName:" + name + "|CompEndDate:" + endDate +
         "|TicketAmount:2|CompDescription:About " + name + "|CompQuestion:Is it true?|CompAnswer:True" +
         "|CompRules:Be kind|UILocation:" + picture;
}

// The offset may be negative for an end date in the past. For example, 23:59:50 on 1 March 2024
// plus 15 s gives "2024-03-02-00-00-05".
std::string LocalEndDate(std::chrono::system_clock::time_point time, std::chrono::seconds offset) {
  const std::time_t at = std::chrono::system_clock::to_time_t(time + offset);
  std::tm local{};
  localtime_r(&at, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d-%H-%M-%S", &local);
  return text;
}

}  // namespace brisk::test
