// The HTTP front: unknown scripts, wrong methods, body limits and malformed bodies.

#include "protocol/Endpoints.h"
#include "protocol/FormFields.h"
#include "server/GameServer.h"
#include "support/TableCase.h"
#include "support/TestServer.h"

namespace brisk::server::testing {
namespace {

namespace fields = protocol::fields;
namespace paths = protocol::endpoints;

// Adds nothing to the base fixture. The tests send requests through Client() and look at the
// status, the Allow header and the body, since a script's own refusal comes with status 200 and
// only the front's refusals change the status.
class HttpFrontTest : public ServerTest {};

TEST_P(HttpFrontTest, RootAnswersSoScriptsCanSeeTheServerIsUp) {
  EXPECT_EQ(Client().Get("/").status, 200u);
}

// The network threads share their port with each other, never with another server: a second
// server on a port in use is refused, and the first goes on serving.
TEST_P(HttpFrontTest, ASecondServerOnThePortInUseIsRefused) {
  // Copies the running server's settings and takes the port from the client, which is the one
  // really being served. As the rest is shared as well, the error must say "in use" to show that
  // the port was the cause.
  auto second = config_;
  second.port = Client().Port();
  GameServer server(second);
  const auto started = server.Start();
  ASSERT_FALSE(started.Ok());
  EXPECT_NE(started.ErrorText().find("in use"), std::string::npos) << started.ErrorText();
  EXPECT_EQ(Client().Get("/").status, 200u);
}

TEST_P(HttpFrontTest, UnknownPathsAre404AndWrongMethods405) {
  struct Case {
    const char* method;
    std::string target;
    unsigned status;
    const char* allow;
  };
  // An unknown path is a 404 whatever the method, and has no Allow header. A known path with the
  // wrong method is a 405 that lists the right ones. The last row shows that a query string does
  // not stop a path from matching.
  const Case cases[] = {
      {"POST", "/Brisklane/ServerPHP/Nope.php", 404, ""},
      {"POST", "/Brisklane/ServerPHP/signup.php", 404, ""},
      {"GET", "/Brisklane/ServerPHP/", 404, ""},
      {"GET", "/index.html", 404, ""},
      {"GET", std::string(paths::kSignUp), 405, "POST"},
      {"PUT", std::string(paths::kUpdateCurrency), 405, "POST"},
      {"DELETE", std::string(paths::kCheckNewContent), 405, "POST"},
      {"POST", std::string(paths::kGetComps), 405, "GET, HEAD"},
      {"GET", std::string(paths::kGetComps) + "?x=1", 200, ""},
  };
  for (const auto& c : cases) {
    const test::TableCase row(c.method, c.target);
    const auto answer = Client().Send(c.method, c.target, "");
    EXPECT_EQ(answer.status, c.status);
    EXPECT_EQ(answer.allow, c.allow);
  }
}

TEST_P(HttpFrontTest, BodiesOver64KiBAre413) {
  // The limit itself is allowed: 65536 bytes reach the script, and one more gives 413.
  const std::string justFits(64 * 1024, 'a');
  EXPECT_EQ(Client().PostRaw(paths::kSignUp, justFits).status, 200u);
  const auto tooBig = Client().PostRaw(paths::kSignUp, std::string(64 * 1024 + 1, 'a'));
  EXPECT_EQ(tooBig.status, 413u);
  // A body of 1 MiB, sixteen times the limit, goes to another script, so the bound is not tied to
  // sign-up.
  EXPECT_EQ(Client().PostRaw(paths::kUpdateCurrency, std::string(1 << 20, 'b')).status, 413u);
  // The server keeps serving.
  EXPECT_EQ(Client().Get("/").status, 200u);
}

TEST_P(HttpFrontTest, MalformedFormsGetTheScriptsRefusal) {
  struct Case {
    std::string_view path;
    const char* body;
    const char* reply;
  };
  // The first three bodies break percent-encoding in different ways: digits that are not
  // hexadecimal, none at all, and only one. Each script answers in its own words, and for the
  // currency update that is an empty body.
  const Case cases[] = {
      {paths::kSignUp, "Namestring=%zz", "Error"},
      {paths::kUpdateCurrency, "ticketstring=%", ""},
      {paths::kGetComingSoonComps, "CompNamestring=%4", "No Data"},
      {paths::kUserLoginEmail, "", "Error"},
      {paths::kConfirmLogin, "&&&==&", "Error"},
  };
  for (const auto& c : cases) {
    const test::TableCase row(c.path, c.body);
    const auto answer = Client().PostRaw(c.path, c.body);
    EXPECT_EQ(answer.status, 200u);
    EXPECT_EQ(answer.body, c.reply);
  }
}

TEST_P(HttpFrontTest, OverlongFieldsAreRefusedWithAMessage) {
  // 60000 characters keep the whole form under the 65536-byte body limit, so the request gets past
  // the front and the field's own limit answers. A longer name could end in a 413 instead.
  const auto reply = Reply(paths::kSignUp, Form({{fields::kSignUpName, std::string(60000, 'n')},
                                                 {fields::kSignUpSurname, "S"},
                                                 {fields::kSignUpEmail, "a@example.com"},
                                                 {fields::kSignUpCell, "1"},
                                                 {fields::kPassword, "p"}}));
  EXPECT_EQ(reply, "Error: Name is too long (at most 100 characters)");
}

BRISK_ON_SQLITE_ONLY(HttpFrontTest);

}  // namespace
}  // namespace brisk::server::testing
