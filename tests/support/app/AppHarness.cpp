/*
 * Runs the app inside the test process, over a fake platform, a fake clock and frames of fixed
 * length. The app moves on only when a helper here runs frames, so a test acts, runs frames and
 * then looks at the screen. HTTP starts out scripted and can be switched to a real client talking
 * to a loopback server. Settings, files and the clock carry over when the app is restarted.
 */
#include "support/app/AppHarness.h"

#include <cmath>
#include <thread>

#include "app/AppScreens.h"
#include "app/core/EngineLog.h"
#include "app/core/LocalDatabase.h"
#include "app/core/ScreenNames.h"
#include "app/core/SessionRefusal.h"
#include "app/core/SettingsKeys.h"
#include "app/core/Theme.h"
#include "app/wallet/StepManagerScript.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/TextInput.h"
#include "platform/CurlHttpClient.h"
#include "platform/FakeHttpClient.h"
#include "platform/MemorySettingsStore.h"
#include "platform/SimulatedAppleSignIn.h"
#include "protocol/Endpoints.h"
#include "protocol/FormFields.h"
#include "protocol/ReplyRecords.h"
#include "protocol/ReplyTags.h"
#include "protocol/TaggedReply.h"
#include "protocol/UrlForm.h"
#include "support/TestSigner.h"

namespace brisk::test {
namespace {

platform::FakePlatform MakeQuietFakePlatform(const std::filesystem::path& dataDirectory) {
  platform::PlatformConfig config;
  config.dataDirectory = dataDirectory;
  config.logToStderr = false;
  return platform::MakeFakePlatform(config);
}

}  // namespace

AppHarness::AppHarness(AppHarnessOptions options)
    : clock_(std::make_shared<engine::FakeClock>(options.now)),
      fake_(MakeQuietFakePlatform(dataDirectory_.Path())) {
  StartEngine(std::move(options.renderer));
}

AppHarness::~AppHarness() { StopApp(); }

void AppHarness::StartEngine(std::unique_ptr<engine::Renderer> renderer) {
  engine::ApplicationOptions engineOptions;
  engineOptions.fixedFrameTime = kFrameSeconds;
  engineOptions.clock = clock_;
  engineOptions.logSink = app::EngineLogTo(*fake_.platform->log);
  app_ = std::make_unique<engine::Application>(std::move(engineOptions), std::move(renderer));
  context_ = std::make_unique<app::AppContext>(*fake_.platform, *app_);
  // The pump holds a bare pointer to the platform, so the engine must be gone before the platform
  // is.
  app_->AddPump([platform = fake_.platform.get()] { platform->Pump(); });
  app::RegisterAppScreens(*context_);
}

// Takes the app down in the order its parts depend on each other: the engine, whose pump points at
// the platform, goes first and the platform last.
void AppHarness::StopApp() {
  app_.reset();
  context_.reset();
  // The shared database outlives screens; closing it lets the next app start unconnected.
  app::LocalDatabase::Shared()->Dispose();
  fake_.platform.reset();
}

// Acts as the user closing the app and opening it again: a new platform and engine over the same
// data directory, the same clock and the settings as they were. A server the test started keeps
// running.
void AppHarness::Restart() {
  // A copy, since StopApp destroys the platform and the settings store with it.
  platform::SettingsMap stored = fake_.settings->Values();
  const std::string serverBaseUrl = fake_.platform->config.serverBaseUrl;
  StopApp();
  fake_ = MakeQuietFakePlatform(dataDirectory_.Path());
  auto settings = std::make_unique<platform::MemorySettingsStore>(std::move(stored));
  // Taken before the move below, which leaves the local pointer empty.
  fake_.settings = settings.get();
  fake_.platform->settings = std::move(settings);
  // The new platform comes with the scripted client again, so a test on a loopback server is
  // switched back to the same address.
  if (realHttp_) UseLoopbackServer(serverBaseUrl);
  // The renderer given to the constructor went into the first engine, so there is none to pass on.
  StartEngine(nullptr);
  app::wallet::ResumeStepCounting(*context_);
  app_->RunFrame();
}

// Only usable until UseLoopbackServer replaces the scripted client. The function returns a
// reference and so cannot report a failure to its caller; it records one and aborts.
platform::FakeHttpClient& AppHarness::FakeHttp() {
  if (fake_.http == nullptr) {
    ADD_FAILURE() << "the app talks to a loopback server, not to the scripted HTTP client";
    std::abort();
  }
  return *fake_.http;
}

void AppHarness::UseLoopbackServer(std::string baseUrl) {
  platform::Platform& platform = *fake_.platform;
  platform.config.serverBaseUrl = std::move(baseUrl);
  platform.http = std::make_unique<platform::CurlHttpClient>(*platform.log);
  // The scripted client has just been replaced; clearing the pointer is what makes FakeHttp refuse
  // from now on.
  fake_.http = nullptr;
  realHttp_ = true;
}

ScriptedGameServer& AppHarness::StartScriptedServer() {
  scriptedServer_ = std::make_unique<ScriptedGameServer>();
  UseLoopbackServer(scriptedServer_->BaseUrl());
  return *scriptedServer_;
}

::testing::AssertionResult AppHarness::StartGameServer(const GameServerOptions& options) {
  gameServer_ = std::make_unique<InProcessGameServer>(options);
  // On failure the harness keeps the HTTP client it had.
  if (!gameServer_->Started()) return ::testing::AssertionFailure() << "game server: " << gameServer_->Problem();
  UseLoopbackServer(gameServer_->BaseUrl());
  return ::testing::AssertionSuccess();
}

const platform::SettingsMap& AppHarness::Keys() const { return fake_.settings->Values(); }

// Writes the settings of a logged-in user without asking a server. SignUp and LogInAgain finish
// here with the token the server gave them.
void AppHarness::LogIn(const std::string& userId, const std::string& name, const std::string& email,
                       const std::string& token) {
  Settings().SetText(app::keys::UserID, userId);
  Settings().SetText(app::keys::Name, name);
  Settings().SetText(app::keys::Email, email);
  Settings().SetText(app::keys::Token, token);
  Settings().SetInt(app::keys::AutoLogin, 1);
}

void AppHarness::SetTotals(const std::string& tickets, const std::string& coins) {
  Settings().SetText(app::keys::TicketTotal, tickets);
  Settings().SetText(app::keys::CoinTotal, coins);
}

::testing::AssertionResult AppHarness::SignUp(const std::string& email) {
  namespace fields = protocol::fields;
  protocol::UrlForm form;
  form.Add(std::string(fields::kSignUpName), "Ann");
  form.Add(std::string(fields::kSignUpSurname), "Lee");
  form.Add(std::string(fields::kSignUpEmail), email);
  form.Add(std::string(fields::kSignUpCell), "0123456789");
  form.Add(std::string(fields::kPassword), "correct horse battery");
  form.Add(std::string(fields::kReferralCode), "");
  form.Add(std::string(fields::kExternalId), "");
  const auto request = context_->Http().PostForm(Url(protocol::endpoints::kSignUp), form, 10);
  // The request completes while frames run, so it is waited for with RunUntil and not by blocking.
  if (auto done = RunUntil([&] { return request->IsDone(); }); !done) return done << " (signing up " << email << ")";
  const auto account = protocol::AccountRecord::Read(request->Outcome().text);
  // A reply without a token counts as a refusal, and its text goes into the failure message.
  if (account.token.empty()) {
    return ::testing::AssertionFailure() << "sign-up of " << email << " refused: " << request->Outcome().text;
  }
  LogIn(account.userID, "Ann", email, account.token);
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult AppHarness::LogInAgain(const std::string& userId, const std::string& email) {
  namespace fields = protocol::fields;
  protocol::UrlForm form;
  form.Add(std::string(fields::kSignUpEmail), email);
  // Must stay the same password that SignUp registers.
  form.Add(std::string(fields::kPassword), "correct horse battery");
  const auto request = context_->Http().PostForm(Url(protocol::endpoints::kConfirmLogin), form, 10);
  if (auto done = RunUntil([&] { return request->IsDone(); }); !done) return done << " (logging " << email << " in)";
  // Only the token is read from the reply, which is why the caller passes the user id.
  const std::string token = protocol::GetDataValue(request->Outcome().text, protocol::tags::kToken);
  if (token.empty()) return ::testing::AssertionFailure() << "log-in of " << email << " refused: " << request->Outcome().text;
  LogIn(userId, "Ann", email, token);
  return ::testing::AssertionSuccess();
}

// Set on the present fake platform, which Restart replaces with a new one.
platform::SimulatedAppleSignIn& AppHarness::UseSimulatedApple(platform::SimulatedAppleId appleId,
                                                              std::function<std::int64_t()> now) {
  platform::SimulatedAppleSignInOptions options;
  options.appleId = std::move(appleId);
  options.signer = TestSigner();
  options.now = std::move(now);
  return fake_.UseSimulatedAppleSignIn(std::move(options));
}

int AppHarness::CountLogLines(std::string_view line) const {
  int count = 0;
  // The whole line must match, not a part of it.
  for (const std::string& text : fake_.logLines->Lines()) count += text == line ? 1 : 0;
  return count;
}

std::string AppHarness::LogText() const {
  std::string text;
  for (const std::string& line : fake_.logLines->Lines()) text += line + "\n";
  return text;
}

void AppHarness::RunSeconds(float seconds) {
  // Rounds to the nearest frame, so a division that lands just under a whole number does not lose
  // one.
  app_->RunFrames(static_cast<int>(std::lround(seconds / kFrameSeconds)));
}

::testing::AssertionResult AppHarness::RunUntil(const std::function<bool()>& condition, WaitLimits limits) {
  // Two limits apply. Frames in which only the app works count against limits.frames; frames spent
  // waiting on other threads do not, because their number depends on the machine's speed, and only
  // real time bounds them. With a limit of 100, a request that takes 400 waiting frames uses up
  // none of it.
  const auto started = std::chrono::steady_clock::now();
  std::int64_t ownFrames = 0;
  std::int64_t waitingFrames = 0;
  auto gaveUp = [&](const char* limit) {
    return ::testing::AssertionFailure() << "the condition still did not hold after " << limit << ": " << ownFrames
                                         << " frames of the app's own work and " << waitingFrames
                                         << " waiting on the network or a background job, on screen \"" << app_->CurrentScreen() << "\"";
  };
  // The condition is tested before the limits, so one that already holds succeeds without running
  // a frame.
  while (!condition()) {
    if (ownFrames >= limits.frames) return gaveUp("its frame limit");
    if (std::chrono::steady_clock::now() - started >= limits.realTime) return gaveUp("its real-time limit");
    ++(WaitingOnOtherThreads() ? waitingFrames : ownFrames);
    app_->RunFrame();
    // Lends the core to the threads that may do the waited-for work: a loopback server, the HTTP
    // client's worker, the engine's worker pool.
    std::this_thread::yield();
  }
  return ::testing::AssertionSuccess();
}

bool AppHarness::WaitingOnOtherThreads() const {
  // Requests count only with the real client; jobs in the engine's worker pool count with either.
  return (realHttp_ && fake_.platform->http->InFlight() > 0) || app_->Workers().Pending() > 0;
}

void AppHarness::RegisterScreen(std::string_view name, std::function<void(app::AppContext&)> builder) {
  app::RegisterAppScreen(*context_, name, std::move(builder));
}

void AppHarness::Open(std::string_view screen) {
  // A failed ASSERT leaves only this function; the calling test goes on.
  ASSERT_TRUE(app_->LoadScreen(screen)) << screen;
  RunSeconds(0.5f);
}

::testing::AssertionResult AppHarness::WaitForScreen(std::string_view screen) {
  return RunUntil([&] { return app_->CurrentScreen() == screen; }) << " (waiting for screen \"" << screen << "\")";
}

::testing::AssertionResult AppHarness::ArrivesToLogInAgain(const std::string& email) {
  if (auto arrived = WaitForScreen(app::screens::Login); !arrived) return arrived;
  // The screen fills its fields in its own set-up, which a slow frame may put after the load.
  const auto shows = [&] {
    // Both must hold in the same frame, so a half-filled screen does not pass.
    return Control<engine::TextInput>("EmailInput").Text() == email && Text("ErrorText") == app::kLogInAgainMessage;
  };
  // RunUntil's message is dropped on failure in favour of one quoting what the screen shows.
  if (RunUntil(shows)) return ::testing::AssertionSuccess();
  const std::string shownEmail = Control<engine::TextInput>("EmailInput").Text();
  const std::string reason = Text("ErrorText");
  return ::testing::AssertionFailure() << "the login screen shows \"" << shownEmail << "\" and \"" << reason << "\"";
}

// A missing object ends the whole run, since there is nothing a reference could refer to.
engine::GameObject& AppHarness::Object(std::string_view path) {
  engine::GameObject* object = app_->Find(path);
  if (object == nullptr) {
    ADD_FAILURE() << path << " is not on " << app_->CurrentScreen();
    std::abort();
  }
  return *object;
}

void AppHarness::Press(std::string_view path) {
  ASSERT_TRUE(app_->GetInput().Press(Object(path))) << path;
  // One frame lets the app act on the press before the test looks.
  app_->RunFrame();
}

void AppHarness::Type(std::string_view path, std::string text) {
  // Emptied first so that nothing typed earlier remains. An empty text stops there, which is how a
  // test clears a field.
  Control<engine::TextInput>(path).SetText({});
  if (!text.empty()) {
    ASSERT_TRUE(app_->GetInput().TypeInto(Object(path), std::move(text))) << path;
  }
  app_->RunFrame();
}

std::string AppHarness::Text(std::string_view path) { return Control<engine::Label>(path).Text(); }

bool AppHarness::Interactable(std::string_view path) { return Control<engine::Button>(path).IsInteractable(); }

// Success and error messages share one label and differ by colour alone; in any other colour, both
// this and ShowsError are false.
bool AppHarness::ShowsSuccess() { return Control<engine::Label>("ErrorText").colour == app::theme::kSuccess; }

bool AppHarness::ShowsError() { return Control<engine::Label>("ErrorText").colour == app::theme::kError; }

}  // namespace brisk::test
