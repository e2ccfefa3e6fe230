// A script that throws ends only its own request: answered 500, logged with the request line and
// never the form, and the front goes on serving, light and heavy scripts alike.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "server/http/HttpServer.h"
#include "server/http/PictureFiles.h"
#include "server/http/Router.h"
#include "server/http/ServerLog.h"
#include "support/TestHttpClient.h"

namespace brisk::server::testing {
namespace {

// Starts the HTTP front on a router of test scripts, a picture directory and a log, all in a
// temporary directory that TearDown removes. Both costs get a script that throws and one that
// answers, and the test alternates between them, so that the request after each failure shows
// whether the front still works. Afterwards it reads the log for what must be there and what must
// not.
class ScriptFaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/brisk-fault-test-XXXXXX";
    // mkdtemp writes the final name over the X's, so the array has to be writable, and it returns
    // null on failure.
    ASSERT_NE(mkdtemp(name), nullptr);
    dir_ = name;
    for (const auto cost : {HandlerCost::Light, HandlerCost::Heavy}) {
      const std::string kind = cost == HandlerCost::Light ? "light" : "heavy";
      router_.Add("/throws-" + kind,
                  Route{HttpMethod::Post, cost, "Error", [](const protocol::UrlForm&, const RequestContext&) -> std::string {
                          throw std::runtime_error("the store vanished");
                        }});
      router_.Add("/works-" + kind, Route{HttpMethod::Post, cost, "Error",
                                          [](const protocol::UrlForm& form, const RequestContext&) {
                                            return "got " + std::string(form.Get("a"));
                                          }});
    }
    auto log = ServerLog::Open(dir_ / "server.log");
    ASSERT_TRUE(log.Ok());
    log_ = std::move(*log);
    pictures_.emplace(dir_);
    http_.emplace(router_, *pictures_, *log_);
    HttpServerSettings settings;
    // The system picks a free port, which Start returns for the client.
    settings.port = 0;
    settings.networkThreads = 2;
    // With a single heavy worker, an exception that ended its thread would leave the next heavy
    // request without one.
    settings.heavyWorkers = 1;
    auto port = http_->Start(settings);
    ASSERT_TRUE(port.Ok()) << port.ErrorText();
    client_.emplace(*port);
  }
  void TearDown() override {
    // The server goes first, before the directory that holds its log and pictures disappears.
    http_.reset();
    std::filesystem::remove_all(dir_);
  }
  std::string Log() {
    // Without the flush, the newest lines could be missing from the file.
    log_->Flush();
    std::ifstream in(dir_ / "server.log");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::filesystem::path dir_;
  Router router_;
  std::unique_ptr<ServerLog> log_;
  std::optional<PictureFiles> pictures_;
  std::optional<HttpServer> http_;
  std::optional<TestHttpClient> client_;
};

TEST_F(ScriptFaultTest, AThrowingScriptIsAnswered500AndLoggedAndTheServerGoesOn) {
  for (const std::string kind : {"light", "heavy"}) {
    SCOPED_TRACE(kind);
    for (int i = 0; i < 3; ++i) {
      // Both the query and the form carry markers that the last checks search for in the log.
      const auto answer = client_->PostRaw("/throws-" + kind + "?q=1", "a=secret+form+value");
      EXPECT_EQ(answer.status, 500u);
      EXPECT_EQ(answer.body, "Internal Server Error");
      const auto next = client_->PostRaw("/works-" + kind, "a=1");
      EXPECT_EQ(next.status, 200u);
      EXPECT_EQ(next.body, "got 1");
    }
    const auto log = Log();
    // Built with the log's own escaping, and with the path only: the "?q=1" that was sent must not
    // appear.
    const auto line = ServerLog::Escape("exception in POST /throws-" + kind + ": the store vanished");
    EXPECT_NE(log.find(line), std::string::npos) << log;
  }
  const auto log = Log();
  EXPECT_EQ(log.find("secret"), std::string::npos) << "the form reached the log";
  EXPECT_EQ(log.find("q=1"), std::string::npos) << "the query reached the log";
}

}  // namespace
}  // namespace brisk::server::testing
