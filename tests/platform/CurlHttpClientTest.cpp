/*
 * Runs CurlHttpClient against a stub HTTP server and local files, and checks what each kind of
 * request reports when it ends. A test gives a handler to Serve, starts a request on the client
 * and passes it to Finish, which pumps the client until the request is done and returns its
 * HttpOutcome. The outcome keeps three failures apart: networkError when no reply came, httpError
 * for an error status and decodeError for a body that is no picture. The server's recorded
 * requests and the lines in the memory log show what was sent and what was logged.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>

#include "support/PumpUntil.h"
#include "support/StubHttpServer.h"
#include "support/TempDir.h"
#include "support/TestImages.h"
#include "platform/CurlHttpClient.h"
#include "platform/LogSinks.h"
#include "support/TableCase.h"

namespace brisk::platform {
namespace {

using test::StubReply;
using test::StubRequest;
using ::testing::HasSubstr;
using ::testing::Not;

// Members are destroyed from the last to the first: the client goes while the server and the
// logger it was given still exist, so the order of the fields below matters.
class CurlHttpClientTest : public ::testing::Test {
 protected:
  // The sink is added once the members are built, so a line logged while client_ is constructed
  // would not be recorded.
  CurlHttpClientTest() { logger_.AddSink(logLines_); }

  // Starts the stub server with `handler`; one per test.
  test::StubHttpServer& Serve(test::StubHttpServer::Handler handler) {
    // The fixture owns the server, so the reference returned holds until the test ends; a second
    // call would destroy the first server and leave the earlier reference dangling.
    server_ = std::make_unique<test::StubHttpServer>(std::move(handler));
    return *server_;
  }

  // Runs `request` to completion, failing the test when the watchdog fires.
  HttpOutcome Finish(const HttpRequestPtr& request) {
    // ASSERT cannot be used in a function that returns a value, so after a watchdog failure the
    // outcome is still read and the caller's checks go on.
    EXPECT_TRUE(test::PumpUntilDone(client_, *request)) << "watchdog: " << request->Url() << " never finished";
    return request->Outcome();
  }

  std::shared_ptr<MemoryLogSink> logLines_ = std::make_shared<MemoryLogSink>();
  Logger logger_;
  std::unique_ptr<test::StubHttpServer> server_;  // stops after the client, so no request hangs on it
  CurlHttpClient client_{logger_};
};

TEST_F(CurlHttpClientTest, GetReadsTheReplyAndLogsIt) {
  auto& server = Serve([](const StubRequest&) { return StubReply{200, "UserID:7|Coins:12"}; });
  const auto request = client_.Get(server.Url("/Brisklane/ServerPHP/GetComps.php"), 10);
  // Nothing has pumped the client yet, so the request must still be open even if the reply has
  // already arrived.
  EXPECT_FALSE(request->IsDone()) << "a request completes only in Pump()";
  const HttpOutcome outcome = Finish(request);

  EXPECT_FALSE(outcome.networkError);
  EXPECT_FALSE(outcome.httpError);
  EXPECT_EQ(outcome.status, 200);
  EXPECT_EQ(outcome.errorText, "");
  EXPECT_EQ(outcome.text, "UserID:7|Coins:12");
  EXPECT_EQ(std::string(outcome.bytes.begin(), outcome.bytes.end()), outcome.text);
  EXPECT_EQ(client_.InFlight(), 0u);
  EXPECT_EQ(server.Requests().at(0).method, "GET");
  EXPECT_TRUE(logLines_->HasLine("HTTP GET " + server.Url("/Brisklane/ServerPHP/GetComps.php")));
  EXPECT_TRUE(logLines_->Contains("HTTP 200 "));
}

TEST_F(CurlHttpClientTest, ErrorStatusIsAReplyWithItsBody) {
  auto& server = Serve([](const StubRequest&) { return StubReply{404, "No Data"}; });
  const HttpOutcome outcome = Finish(client_.Get(server.Url("/missing.php"), 10));
  EXPECT_FALSE(outcome.networkError);
  // The server did answer, so httpError is set without networkError and the body stays readable;
  // Failed() covers this case too.
  EXPECT_TRUE(outcome.httpError);
  EXPECT_EQ(outcome.status, 404);
  EXPECT_EQ(outcome.text, "No Data");
  EXPECT_TRUE(outcome.Failed());
}

TEST_F(CurlHttpClientTest, RefusedConnectionIsANetworkError) {
  // Nothing listens on this port, so the connection is refused and there is no status to report,
  // which leaves it at 0.
  const std::string url = "http://127.0.0.1:" + std::to_string(test::UnusedLoopbackPort()) + "/x.php";
  const HttpOutcome outcome = Finish(client_.Get(url, 10));
  EXPECT_TRUE(outcome.networkError);
  EXPECT_FALSE(outcome.httpError);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_THAT(outcome.errorText, Not(::testing::IsEmpty()));
  // Both a refusal and a timeout set networkError; the text is what tells them apart.
  EXPECT_NE(outcome.errorText, kRequestTimeoutText);
  EXPECT_TRUE(logLines_->Contains("HTTP failed " + url));
}

TEST_F(CurlHttpClientTest, SilentServerEndsWithRequestTimeoutAfterTheTimeout) {
  auto& server = Serve([](const StubRequest&) { return StubReply::Silent(); });
  const auto started = std::chrono::steady_clock::now();
  // The last argument is the limit in seconds. The clock is read before the request starts, so a
  // limit of 1 must end it between 0.95 and 3 seconds later.
  const HttpOutcome outcome = Finish(client_.PostForm(server.Url("/slow.php"), protocol::UrlForm().Add("a", "1"), 1));
  const auto elapsed = std::chrono::steady_clock::now() - started;
  EXPECT_TRUE(outcome.networkError);
  EXPECT_EQ(outcome.errorText, "Request timeout");
  EXPECT_GE(elapsed, std::chrono::milliseconds(950));
  EXPECT_LT(elapsed, std::chrono::seconds(3));
}

TEST_F(CurlHttpClientTest, FormArrivesInFieldOrderEscapedAndNoSecretIsLogged) {
  auto& server = Serve([](const StubRequest&) { return StubReply{200, "Record updated successfully"}; });
  protocol::UrlForm form;
  // The values hold characters that would break the form if sent as they are: & and = would split
  // a field, and a bare + would be read back as a space, so it travels as %2B while a space
  // travels as +. The two bytes \xC3\xA9 are escaped one by one, as %C3%A9.
  form.Add("userIDstring", "7")
      .Add("namestring", "O'Neil & Co=1 \xC3\xA9|;")
      .Add("Passwordstring", "hunter2 secret")
      .Add("OldPasswordstring", "old-s3cret")
      .Add("passstring", "p@ss%word")
      .Add("Emailstring", "ann+lee@example.com");
  const HttpOutcome outcome = Finish(client_.PostForm(server.Url("/Brisklane/ServerPHP/UpdatePassword.php"), form, 10));
  ASSERT_FALSE(outcome.networkError) << outcome.errorText;
  EXPECT_EQ(outcome.text, "Record updated successfully");

  const StubRequest received = server.Requests().at(0);
  EXPECT_EQ(received.method, "POST");
  EXPECT_EQ(received.headers.at("content-type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(received.body,
            "userIDstring=7&namestring=O%27Neil+%26+Co%3D1+%C3%A9%7C%3B&Passwordstring=hunter2+secret"
            "&OldPasswordstring=old-s3cret&passstring=p%40ss%25word&Emailstring=ann%2Blee%40example.com");
  // Decoding the received body must give back the fields in the same order, so the escaping loses
  // nothing.
  const auto decoded = protocol::UrlForm::Decode(received.body);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->Fields(), form.Fields());

  EXPECT_TRUE(logLines_->Contains("Passwordstring")) << "field names are logged";
  // One value is looked for both raw and escaped (p@ss and p%40ss), because a log of the encoded
  // body would hold only the second.
  for (const char* secret : {"hunter2", "secret", "s3cret", "p@ss", "p%40ss"}) {
    const test::TableCase row(secret);
    for (const std::string& line : logLines_->Lines()) EXPECT_THAT(line, Not(HasSubstr(secret)));
  }
}

TEST_F(CurlHttpClientTest, ImageGetDecodesPngOverHttpAndFromAFile) {
  const std::vector<std::uint8_t> png = test::TwoByTwoPng();
  ASSERT_FALSE(png.empty());
  auto& server = Serve([&](const StubRequest&) {
    return StubReply{200, std::string(png.begin(), png.end()), "image/png"};
  });
  test::TempDir dir;
  const auto file = dir / "Comp 1.png";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the client reads it.
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));

  // The same picture must give the same result from both places. The file URL is joined as plain
  // text, so the space in the file's name reaches the client unescaped.
  for (const std::string& url : {server.Url("/Brisklane/CompetitionsUI/comp1.png"), "file://" + file.string()}) {
    const test::TableCase row(url);
    const HttpOutcome outcome = Finish(client_.GetImage(url));
    ASSERT_FALSE(outcome.Failed()) << outcome.errorText;
    ASSERT_TRUE(outcome.image);
    EXPECT_EQ(outcome.image->width, 2);
    EXPECT_EQ(outcome.image->height, 2);
    EXPECT_EQ(outcome.image->rgba, test::TwoByTwoRgba());
    // Decoding does not replace the body: the PNG as it came is still there beside the pixels.
    EXPECT_EQ(outcome.bytes, png);
  }
}

// Both picture GETs: the one that decodes, and the one that keeps the body as it came.
class PictureGetKind : public CurlHttpClientTest, public ::testing::WithParamInterface<HttpRequestKind> {
 protected:
  // The picture file request gets an empty path here, so both kinds can be held to the same
  // failures without a file to look at.
  HttpRequestPtr Start(const std::string& url) {
    return GetParam() == HttpRequestKind::GetImage ? client_.GetImage(url) : client_.GetPictureFile(url, {});
  }
};

TEST_P(PictureGetKind, FailsForABodyThatIsNoImageAndForAMissingFile) {
  auto& server = Serve([](const StubRequest&) { return StubReply{200, "<html>not a picture</html>", "text/html"}; });
  const HttpOutcome notImage = Finish(Start(server.Url("/Brisklane/CompetitionsUI/x.png")));
  // The status is 200, so only the look at the body itself can fail this request; the text is
  // still kept.
  EXPECT_TRUE(notImage.decodeError);
  EXPECT_TRUE(notImage.Failed());
  EXPECT_FALSE(notImage.image);
  EXPECT_THAT(notImage.errorText, Not(::testing::IsEmpty()));
  EXPECT_EQ(notImage.text, "<html>not a picture</html>");

  // A local file that cannot be read is reported like a server that cannot be reached, as a
  // networkError.
  const HttpOutcome missing = Finish(Start("file:///nonexistent/brisk/none.png"));
  EXPECT_TRUE(missing.networkError);
  EXPECT_FALSE(missing.image);
  EXPECT_THAT(missing.errorText, Not(::testing::IsEmpty()));
}

INSTANTIATE_TEST_SUITE_P(Kinds, PictureGetKind,
                         ::testing::Values(HttpRequestKind::GetImage, HttpRequestKind::GetPictureFile),
                         [](const auto& kind) { return kind.param == HttpRequestKind::GetImage ? "Image" : "File"; });

TEST_F(CurlHttpClientTest, PictureFileGetKeepsThePngAsItCameWithoutDecodingIt) {
  const std::vector<std::uint8_t> png = test::TwoByTwoPng();
  // The end of the requested path picks the answer: a 200 whose body is no picture, a 404, or the
  // real PNG for any other name.
  auto& server = Serve([&](const StubRequest& request) {
    if (request.target.ends_with("broken.png")) return StubReply{200, "<html>not a picture</html>", "text/html"};
    if (request.target.ends_with("gone.png")) return StubReply{404, "gone", "text/plain"};
    return StubReply{200, std::string(png.begin(), png.end()), "image/png"};
  });
  test::TempDir dir;
  // Neither folder exists yet, so keeping the file has to make both of them.
  const auto kept = dir / "CompImages" / "sub" / "comp1.png";
  const HttpOutcome outcome =
      Finish(client_.GetPictureFile(server.Url("/Brisklane/CompetitionsUI/comp1.png"), kept));
  ASSERT_FALSE(outcome.Failed()) << outcome.errorText;
  EXPECT_EQ(outcome.bytes, png);
  // This kind of request hands over the bytes without pixels, so an empty image is no failure
  // here.
  EXPECT_FALSE(outcome.image);
  EXPECT_EQ(outcome.keepError, "");
  std::ifstream file(kept, std::ios::binary);
  EXPECT_EQ(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), {}), png) << "kept, its folders made";

  // A body that is no picture, or an error answer, is never kept: the file there stays as it was.
  for (const char* name : {"broken.png", "gone.png"}) {
    // Both requests aim at the file kept above. The refused bodies are 26 and 4 bytes long,
    // shorter than any PNG can be, so the file's size is enough to show that neither replaced it.
    const HttpOutcome refused = Finish(client_.GetPictureFile(server.Url(std::string("/p/") + name), kept));
    EXPECT_TRUE(refused.Failed()) << name;
    EXPECT_EQ(std::filesystem::file_size(kept), png.size()) << name;
    EXPECT_FALSE(std::filesystem::exists(kept.string() + ".tmp")) << name;
  }
}

TEST_F(CurlHttpClientTest, TextRequestsRefuseLocalFiles) {
  // The picture requests accept file URLs, but a text request must not read the disk, even for a
  // file that exists.
  const HttpOutcome outcome = Finish(client_.Get("file:///etc/hostname", 10));
  EXPECT_TRUE(outcome.networkError);
  EXPECT_EQ(outcome.text, "");
}

TEST_F(CurlHttpClientTest, ManyRequestsInFlightAllComplete) {
  auto& server = Serve([](const StubRequest& request) { return StubReply{200, request.target}; });
  std::vector<HttpRequestPtr> requests;
  for (int i = 0; i < 24; ++i) requests.push_back(client_.Get(server.Url("/n/" + std::to_string(i)), 10));
  // Requests complete only in Pump(), so the count is exact even if some replies are already in.
  EXPECT_EQ(client_.InFlight(), 24u);
  // Pumping for one request can complete others too. Each reply repeats its own path, so an
  // outcome given to the wrong request would show.
  for (int i = 0; i < 24; ++i) EXPECT_EQ(Finish(requests[i]).text, "/n/" + std::to_string(i));
}

TEST(CurlHttpClientShutdown, DestroyingTheClientCancelsRequestsInFlight) {
  // Declared outside the block below, the server outlives the client and still holds the request
  // unanswered when the client is destroyed.
  test::StubHttpServer server([](const StubRequest&) { return StubReply::Silent(); });
  Logger logger;
  // The handle is kept outside the block so that the outcome can be read after the client is gone.
  HttpRequestPtr request;
  {
    CurlHttpClient client(logger);
    request = client.Get(server.Url("/never.php"), 10);
    // Give the worker time to connect, so the cancel meets a live transfer.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (server.Requests().empty() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(server.Requests().empty()) << "watchdog: the request never reached the server";
  }
  // No one pumps any more, so the client's destructor itself must have completed the request;
  // otherwise a caller waiting on it would never see an end.
  ASSERT_TRUE(request->IsDone());
  EXPECT_TRUE(request->Outcome().networkError);
  EXPECT_EQ(request->Outcome().errorText, "Request cancelled");
}

}  // namespace
}  // namespace brisk::platform
