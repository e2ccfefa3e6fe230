// What the front does with what a script answers, on scripts of the test's own: a script that
// throws ends only its own request (answered 500, logged with the request line and never the
// form, and the front goes on serving, light and heavy scripts alike); an answer held back waits
// on a timer, within the front's cap, while other requests go on.

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>
#include <vector>

#include "server/http/HttpServer.h"
#include "server/http/PictureFiles.h"
#include "server/http/RequestHandler.h"
#include "server/http/Router.h"
#include "server/http/ServerLog.h"
#include "support/TempDir.h"
#include "support/TestHttpClient.h"
#include "support/TableCase.h"

namespace brisk::server::testing {
namespace {

// Each test gets its own front on a free port, with scripts added here as lambdas, and talks to it
// over real HTTP. The order of the members matters: each is built from ones above it and is
// destroyed before them, so the client and the front go first, then the handler, the pictures, the
// log and the router, and the folder last. dir_ refers to the path inside tempDir_, so it has to
// stay below it.
class ScriptAnswersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const auto cost : {HandlerCost::Light, HandlerCost::Heavy}) {
      // The kind becomes part of both paths, so a test reaches either cost by adding "light" or
      // "heavy" to the same prefix.
      const std::string kind = cost == HandlerCost::Light ? "light" : "heavy";
      router_.Add("/throws-" + kind,
                  Route{HttpMethod::Post, cost, "Error", [](const protocol::UrlForm&, const RequestContext&) -> std::string {
                          throw std::runtime_error("the store vanished");
                        }, {}});
      router_.Add("/works-" + kind, Route{HttpMethod::Post, cost, "Error",
                                          [](const protocol::UrlForm& form, const RequestContext&) {
                                            return "got " + std::string(form.Get("a"));
                                          }, {}});
    }
    router_.Add("/held", Route{HttpMethod::Post, HandlerCost::Light, "Error",
                               [](const protocol::UrlForm& form, const RequestContext&) {
                                 ScriptReply reply("held");
                                 // The client picks the hold through its form, in whole seconds.
                                 // std::stoi throws on an absent or non-numeric value, so a
                                 // request to this path has to send "seconds".
                                 reply.hold = std::chrono::seconds(std::stoi(std::string(form.Get("seconds"))));
                                 return reply;
                               }, {}});
    auto log = ServerLog::Open(dir_ / "server.log");
    ASSERT_TRUE(log.Ok());
    log_ = std::move(*log);
    pictures_.emplace(dir_);
    requests_.emplace(router_, *pictures_, *log_);
    http_.emplace(*requests_, *log_);
    HttpServerSettings settings;
    // Port 0 lets the system choose a free port; Start returns the one in use, which the client is
    // then given.
    settings.port = 0;
    settings.networkThreads = 2;
    // With a single heavy worker, a throwing script that took it down would leave nothing to run
    // the "/works-heavy" request that follows.
    settings.heavyWorkers = 1;
    // The cap is long enough to look at the answers while they wait, and far shorter than the hour
    // the test asks for.
    settings.maxAnswerHold = std::chrono::milliseconds(1500);
    auto port = http_->Start(settings);
    ASSERT_TRUE(port.Ok()) << port.ErrorText();
    client_.emplace(*port);
  }
  std::string Log() {
    // Flushing first puts the lines logged so far into the file before it is read.
    log_->Flush();
    std::ifstream in(dir_ / "server.log");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  test::TempDir tempDir_;
  const std::filesystem::path& dir_ = tempDir_.Path();
  Router router_;
  std::unique_ptr<ServerLog> log_;
  std::optional<PictureFiles> pictures_;
  std::optional<RequestHandler> requests_;
  std::optional<HttpServer> http_;
  std::optional<TestHttpClient> client_;
};

TEST_F(ScriptAnswersTest, AThrowingScriptIsAnswered500AndLoggedAndTheServerGoesOn) {
  for (const std::string kind : {"light", "heavy"}) {
    const test::TableCase row(kind);
    for (int i = 0; i < 3; ++i) {
      // Both the query and the form carry text that can be recognised, "q=1" and "secret", so the
      // end of the test can search the log for either.
      const auto answer = client_->PostRaw("/throws-" + kind + "?q=1", "a=secret+form+value");
      EXPECT_EQ(answer.status, 500u);
      EXPECT_EQ(answer.body, "Internal Server Error");
      const auto next = client_->PostRaw("/works-" + kind, "a=1");
      EXPECT_EQ(next.status, 200u);
      EXPECT_EQ(next.body, "got 1");
    }
    const auto log = Log();
    // The expected text goes through the log's own escaping, so that it is compared in the form in
    // which it is written.
    const auto line = ServerLog::Escape("exception in POST /throws-" + kind + ": the store vanished");
    EXPECT_NE(log.find(line), std::string::npos) << log;
  }
  const auto log = Log();
  EXPECT_EQ(log.find("secret"), std::string::npos) << "the form reached the log";
  EXPECT_EQ(log.find("q=1"), std::string::npos) << "the query reached the log";
}

TEST_F(ScriptAnswersTest, AHeldAnswerWaitsItsTimeWithinTheCapWhileOthersAreServed) {
  using Clock = std::chrono::steady_clock;
  std::vector<std::thread> held;
  std::atomic<int> answered{0};
  const auto started = Clock::now();
  // More held answers than the front has network threads: none of them occupies one.
  for (int i = 0; i < 4; ++i) {
    held.emplace_back([&] {
      if (client_->PostRaw("/held", "seconds=3600").body == "held") ++answered;
    });
  }
  // This gives the four requests time to arrive, and still leaves most of their 1500 ms hold for
  // the checks below.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(client_->PostRaw("/works-light", "a=2").body, "got 2");
  EXPECT_EQ(answered.load(), 0) << "the held answers still wait";
  for (auto& thread : held) thread.join();
  // The time is taken after the last join, so it covers the slowest of the four answers. The clock
  // started before the first was sent, so a slow machine can only lengthen it; that is why the
  // upper bound is as loose as a minute.
  const auto took = Clock::now() - started;
  EXPECT_EQ(answered.load(), 4);
  EXPECT_GE(took, std::chrono::milliseconds(1500)) << "held for the cap";
  EXPECT_LT(took, std::chrono::seconds(60)) << "the cap, not the hour the script asked for";
}

}  // namespace
}  // namespace brisk::server::testing
